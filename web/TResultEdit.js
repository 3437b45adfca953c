// Result fields: while a field does not have the focus, a result too long for it shows as cut:
// from its beginning with the character the edge cuts fading out (the last whole one where the
// edge falls between two), or, with an exponent, its beginning, an ellipsis and the exponent.
// The text itself stays whole: it is what is copied, what the tooltip shows and what assistive
// technology reads.
import { CoreReady } from "./Application.js";

const measuring = document.createElement("canvas").getContext("2d");


export function UpdateResult(input) {
  const field = input.parentElement;
  const style = getComputedStyle(input);
  const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  measuring.font = style.font;
  const width = (text) => measuring.measureText(text).width;
  const fits = (text) => width(text) <= room;
  const text = input.value;
  const cut = !fits(text);
  // What the core asks while it shortens: whether a text fits the field, and whether it
  // reaches so near its edge that a fade over the rest could not be seen.
  Module.resultFits = fits;
  Module.resultFills = (text) => width(text) > room - Module._smallestFade();
  const shown = cut && CoreReady() ?
    Module.ccall("shortenedResult", "string", ["string"], [text]) : text;
  if (cut && shown === text && CoreReady()) {
    const faded = Module.ccall("fadedFrom", "number", ["string"], [text]);
    field.style.setProperty("--fade", room - width(text.slice(0, faded)) + "px");
  }
  field.classList.toggle("cut", cut && shown === text);
  field.classList.toggle("exponent", cut && shown !== text);
  field.querySelector(".shown").textContent = shown;
  if (cut) input.title = text; else input.removeAttribute("title");
}
