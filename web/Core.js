// The core: the window rules built as WebAssembly (halvex.js and halvex.wasm), loaded once.
// This module alone speaks to it: it owns the settings of the core's script (the global
// Module), knows whether the core is ready, wraps what the core exports in typed functions,
// and hands the core the page's side as one object, which the core calls back.

// This build's name, which the page gives every script it loads ("?" and the name); the core
// is fetched by it too, so that a page never runs with another build's core.
const Build = new URL(import.meta.url).search;

// The main window the core reads and writes ({ text, setText, showExample }), and, while a
// result is being shortened, the field it must fit ({ width }: a text's width in its font).
let mainWindow = null;
let resultField = null;

// The page's side, as the core calls it (Unit38.cpp).
const PageSide = {
  text: (field) => mainWindow.text(field),
  setText: (field, text) => mainWindow.setText(field, text),
  showExample: () => mainWindow.showExample(),
  resultWidth: (text) => resultField.width(text),
};

export function CoreReady() {
  return document.documentElement.dataset.ready === "true";
}

// Whether the page may compile WebAssembly at all: a host's Content-Security-Policy without
// 'wasm-unsafe-eval' refuses even the smallest module (WebKit only once it is instantiated).
function MayCompile() {
  try {
    new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0])));
    return true;
  } catch {
    return false;
  }
}

// The core's WebAssembly, compiled while it downloads where the server names its type; where
// it fails, why.
async function InstantiateCore(imports) {
  let response;
  try {
    response = await fetch("halvex.wasm" + Build, { credentials: "same-origin" });
  } catch {
    throw new Error(PageStatus.reason("didNotLoad", "halvex.wasm"));
  }
  if (!response.ok)
    throw new Error(PageStatus.reason("didNotLoad", "halvex.wasm") + ": " + response.status);
  if (!MayCompile()) throw new Error(PageStatus.reason("mayNotCompile", "halvex.wasm"));
  try {
    if (response.headers.get("Content-Type") === "application/wasm")
      return await WebAssembly.instantiateStreaming(response, imports);
    return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
  } catch (error) {
    throw new Error(PageStatus.reason("didNotCompile", "halvex.wasm") + ": " + error.message);
  }
}

// Starts the core: started() once it is ready (the page's ready state set after it), failed(why)
// where it cannot load or aborts. The core's script (halvex.js, run after the page's modules)
// finds its settings in the global Module, which must stand before it runs.
export function StartCore({ started, failed }) {
  globalThis.Module = {
    page: PageSide,
    instantiateWasm(imports, receive) {
      PageStatus.coreScriptRan = true;
      InstantiateCore(imports).then(
        (core) => receive(core.instance, core.module),
        (error) => failed(error.message));
      return {};
    },
    onRuntimeInitialized() {
      started();
      document.documentElement.dataset.ready = "true";
    },
    onAbort(what) { failed(String(what)); },
  };
}

// The main window the core works on from now.
export function ConnectMainWindow(window) {
  mainWindow = window;
}

// A click on a control under this decimal separator: the error box's text where it fails,
// else "".
export function Press(control, separator) {
  return Module.ccall("press", "string", ["string", "string"], [control, separator]);
}

// The error box as Ctrl+C copies it: its title, message and button between lines of dashes.
export function CopiedErrorBox(title, message) {
  return Module.ccall("copiedErrorBox", "string", ["string", "string"], [title, message]);
}

// What a result field shows of its text while it does not have the focus: the text drawn,
// "" for the text itself, and where its fade begins (-1: none). The field has `room` CSS pixels
// for text and measures a text's width in its font (width). The text crosses as UTF-16 in the
// core's memory: converting a long paste each way would cost more than all else.
// One call into the core: where the fade begins comes back in the same block of its memory.
export function ShownResult(text, room, field) {
  const fadeAt = Module._malloc(4 + 2 * text.length);
  const at = fadeAt + 4;
  resultField = field;
  try {
    const units = new Uint16Array(Module.HEAPU16.buffer, at, text.length);
    for (let k = 0; k < text.length; ++k) units[k] = text.charCodeAt(k);
    const shown = Module.ccall("shownResult", "string", ["number", "number", "number", "number"],
      [at, text.length, room, fadeAt]);
    return { shown, fadeFrom: Module.HEAP32[fadeAt >> 2] };
  } finally {
    resultField = null;
    Module._free(fadeAt);
  }
}
