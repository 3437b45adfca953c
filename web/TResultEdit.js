// Result fields: while a field does not have the focus, a result too long for it shows as cut:
// from its beginning with the character the edge cuts fading out, or, with an exponent, its
// beginning, an ellipsis and the exponent. The text itself stays whole: it is what is copied,
// what the tooltip shows and what assistive technology reads.
"use strict";

const measuring = document.createElement("canvas").getContext("2d");

// Whether a text fits the result field being shortened: the core asks while it shortens.
let ResultFits = () => true;

function UpdateResult(input) {
  const field = input.parentElement;
  const style = getComputedStyle(input);
  const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  measuring.font = style.font;
  const fits = (text) => measuring.measureText(text).width <= room;
  const text = input.value;
  const cut = !fits(text);
  ResultFits = fits;
  const shown = cut && CoreReady() ?
    Module.ccall("shortenedResult", "string", ["string"], [text]) : text;
  field.classList.toggle("cut", cut && shown === text);
  field.classList.toggle("exponent", cut && shown !== text);
  field.querySelector(".shown").textContent = shown;
  if (cut) input.title = text; else input.removeAttribute("title");
}
