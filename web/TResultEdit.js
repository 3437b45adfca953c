// Result fields: while a field does not have the focus, a result too long for it shows as cut:
// from its beginning with the character the edge cuts fading out (the last whole one where the
// edge falls between two), or, with an exponent, its beginning, an ellipsis and the exponent.
// The text itself stays whole: it is what is copied, what the tooltip shows and what assistive
// technology reads.
import { CoreReady } from "./Application.js";

const measuring = document.createElement("canvas").getContext("2d");


// The core's shortened text, or "" where the text shows cut at the edge. The text crosses as
// UTF-16 in the core's memory: converting a long paste each way would cost more than all else.
function Shortened(text, visible) {
  const at = Module._malloc(2 * text.length + 2);
  try {
    const units = new Uint16Array(Module.HEAPU16.buffer, at, text.length);
    for (let k = 0; k < text.length; ++k) units[k] = text.charCodeAt(k);
    return Module.ccall("shortenedResult", "string", ["number", "number", "number"],
      [at, text.length, visible]);
  } finally {
    Module._free(at);
  }
}

export function UpdateResult(input) {
  const field = input.parentElement;
  const style = getComputedStyle(input);
  const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  measuring.font = style.font;
  // What the work grows with, counted on the field (data-characters-measured), so that it can
  // be checked to stay within what the field shows, whatever the length of its text.
  let measured = 0;
  const width = (text) => {
    measured += text.length;
    return measuring.measureText(text).width;
  };
  const fits = (text) => width(text) <= room;
  // No glyph is narrower than a pixel: no more characters than that are ever measured, so a
  // pasted text of any length costs what a short one costs.
  const visible = Math.max(Math.floor(room), 0);
  const text = input.value, seen = text.slice(0, visible + 1);
  const cut = text.length > visible || !fits(text);
  // What the core asks while it shortens: whether a text fits the field, and whether it
  // reaches so near its edge that a fade over the rest could not be seen.
  Module.resultFits = fits;
  Module.resultFills = (text) => width(text) > room - Module._smallestFade();
  const shown = cut && CoreReady() ? Shortened(text, visible) || text : text;
  if (cut && shown === text && CoreReady()) {
    const faded = Module.ccall("fadedFrom", "number", ["string"], [seen]);
    field.style.setProperty("--fade", room - width(text.slice(0, faded)) + "px");
  }
  field.classList.toggle("cut", cut && shown === text);
  field.classList.toggle("exponent", cut && shown !== text);
  // Shown over the field only with an exponent.
  field.querySelector(".shown").textContent = shown === text ? "" : shown;
  if (cut) input.title = text; else input.removeAttribute("title");
  field.dataset.charactersMeasured = Number(field.dataset.charactersMeasured || 0) + measured;
}
