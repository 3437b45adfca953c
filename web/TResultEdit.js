// Result fields: while a field does not have the focus, a result too long for it shows as cut,
// as the core decides: from its beginning with the character the edge cuts fading out (the last
// whole one where the edge falls between two), or, with an exponent, its beginning, an ellipsis
// and the exponent, drawn over the field (and faded too where even that does not fit). The
// text itself stays whole: it is what is copied, what the tooltip shows and what assistive
// technology reads.
import { CoreReady, ShownResult } from "./Core.js";

const measuring = document.createElement("canvas").getContext("2d");

export function UpdateResult(input) {
  if (!CoreReady()) return;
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
  // What the core asks: a text's width in the field's font. It measures no more characters
  // than the field has pixels, so a pasted text of any length costs what a short one costs.
  const text = input.value;
  const { shown, fadeFrom } = ShownResult(text, room, { width });
  const cut = shown !== "";
  // The field draws a beginning of its text itself; anything else is drawn over it.
  const over = cut && !text.startsWith(shown);
  if (fadeFrom >= 0)
    field.style.setProperty("--fade", room - width(shown.slice(0, fadeFrom)) + "px");
  field.classList.toggle("cut", fadeFrom >= 0);
  field.classList.toggle("exponent", over);
  field.querySelector(".shown").textContent = over ? shown : "";
  if (cut) input.title = text; else input.removeAttribute("title");
  field.dataset.charactersMeasured = Number(field.dataset.charactersMeasured || 0) + measured;
}
