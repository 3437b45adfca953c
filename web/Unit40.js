// The worked-example window: made once, brought to the front when asked for again, its picture
// fetched when it first opens; Escape closes it; it scrolls where the viewport is small.
"use strict";

function ShowExample() {
  const example = document.getElementById("Form40");
  for (const picture of example.querySelectorAll("img[data-src]")) {
    picture.src = picture.dataset.src;
    picture.removeAttribute("data-src");
  }
  if (!example.open) example.show();
  example.focus();
}

addEventListener("DOMContentLoaded", () => {
  const example = document.getElementById("Form40");
  example.tabIndex = -1;
  example.querySelector(".close").addEventListener("click", () => example.close());
  example.addEventListener("keydown", (event) => {
    if (event.key === "Escape") example.close();
  });
});
