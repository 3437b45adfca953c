// The application: starts the main window once the core is ready, and says so on the page when
// it cannot start, with a button that reloads it; the title the desktop programs take from
// their file name is the error box's caption here too.
import { StartMainWindow } from "./Unit38.js";

export const ErrorBoxTitle = "Project31";

// This build's name, which the page gives every script it loads ("?" and the name); the core
// is fetched by it too, so that a page never runs with another build's core.
const Build = new URL(import.meta.url).search;

function ShowStartFailure(reason) {
  if (CoreReady()) return;
  const status = document.getElementById("Status");
  const reload = document.createElement("button");
  reload.type = "button";
  reload.textContent = "Reload";
  reload.addEventListener("click", () => location.reload());
  status.textContent = "Halvex could not start (" + reason + "). Reload the page to try again. ";
  status.append(reload);
  status.classList.add("failed");
  status.setAttribute("role", "alert");
}

// A script that fails to load or to run before the core is ready, or a core that aborts.
addEventListener("error", (event) => {
  const file = event.target && event.target.src
    ? new URL(event.target.src).pathname.split("/").pop() : null;
  ShowStartFailure(file ? file + " did not load" : event.message || "a script failed");
}, true);

export function CoreReady() {
  return document.documentElement.dataset.ready === "true";
}

// The core's WebAssembly, compiled while it downloads where the server names its type.
async function InstantiateCore(imports) {
  const response = await fetch("halvex.wasm" + Build, { credentials: "same-origin" });
  if (!response.ok) throw new Error(response.status + " " + response.statusText);
  if (response.headers.get("Content-Type") === "application/wasm")
    return WebAssembly.instantiateStreaming(response, imports);
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

// The core's script (halvex.js, run after this module) finds its settings in the global Module.
globalThis.Module = {
  instantiateWasm(imports, receive) {
    InstantiateCore(imports).then(
      (core) => receive(core.instance, core.module),
      () => ShowStartFailure("halvex.wasm did not load"));
    return {};
  },
  onRuntimeInitialized() {
    StartMainWindow();
    document.documentElement.dataset.ready = "true";
    document.getElementById("Status").textContent = "";
    window.readyAt = performance.now();
  },
  onAbort(what) { ShowStartFailure(String(what)); },
};

// Kept for visits without a network: what the main window needs, by the service worker
// itself, and the pictures this screen shows once they are in.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service-worker.js");
  addEventListener("load", () => {
    const shown = [...document.images].filter((image) => image.complete && image.naturalWidth)
      .map((image) => image.currentSrc);
    navigator.serviceWorker.ready.then((worker) => worker.active.postMessage({ keep: shown }));
  });
}
