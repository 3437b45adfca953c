// The worked-example window: made once, brought to the front when asked for again, its picture
// fetched when it first opens; Escape closes it; it scrolls where the screen is small. Its
// title bar moves it, with a mouse or a finger, and it opens again where it was left.
export function ShowExample() {
  const example = document.getElementById("Form40");
  for (const picture of example.querySelectorAll("img[data-src]")) {
    picture.srcset = picture.dataset.srcset;
    picture.src = picture.dataset.src;
    picture.removeAttribute("data-src");
    picture.removeAttribute("data-srcset");
  }
  if (!example.open) example.show();
  example.focus();
}

// Moves the window by its title bar, keeping the title bar on the screen.
function MoveByTitleBar(example) {
  const title = example.querySelector(".title");
  title.addEventListener("pointerdown", (down) => {
    if (down.button !== 0 || down.target.closest(".close")) return;
    const box = example.getBoundingClientRect();
    const dx = down.clientX - box.left, dy = down.clientY - box.top;
    title.setPointerCapture(down.pointerId);
    const move = (event) => {
      const left = Math.min(Math.max(event.clientX - dx, 48 - box.width), innerWidth - 48);
      const top = Math.min(Math.max(event.clientY - dy, 0), innerHeight - title.offsetHeight);
      example.classList.add("moved");
      example.style.left = left + "px";
      example.style.top = top + "px";
    };
    const end = () => {
      title.removeEventListener("pointermove", move);
      title.removeEventListener("pointerup", end);
      title.removeEventListener("pointercancel", end);
    };
    title.addEventListener("pointermove", move);
    title.addEventListener("pointerup", end);
    title.addEventListener("pointercancel", end);
  });
}

addEventListener("DOMContentLoaded", () => {
  const example = document.getElementById("Form40");
  example.tabIndex = -1;
  example.querySelector(".close").addEventListener("click", () => example.close());
  example.addEventListener("keydown", (event) => {
    if (event.key === "Escape") example.close();
  });
  MoveByTitleBar(example);
});
