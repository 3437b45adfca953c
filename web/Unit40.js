// The worked-example window: made once, brought to the front when asked for again, its picture
// fetched when it first opens; Escape closes it; it scrolls where the screen is small. Its
// title bar moves it, with a mouse or a finger, and it opens again where it was left, as far
// as the screen allows: the window is never off the screen.
// Where the picture cannot come (offline before it was ever kept), the window says that it
// needs a connection, and tries again when it next opens.
export function ShowExample() {
  const example = document.getElementById("Form40");
  const offline = example.querySelector(".offline");
  for (const picture of example.querySelectorAll("img[data-src]")) {
    const { src, srcset } = picture.dataset;
    picture.addEventListener("load", () => { offline.hidden = true; }, { once: true });
    picture.addEventListener("error", () => {
      offline.hidden = false;
      Object.assign(picture.dataset, { src, srcset });
    }, { once: true });
    picture.srcset = srcset;
    picture.src = src;
    picture.removeAttribute("data-src");
    picture.removeAttribute("data-srcset");
  }
  if (!example.open) example.show();
  KeepOnScreen(example);
  example.focus();
}

// Puts the window at (left, top), or as near as keeps it on the screen: across it (the close
// control ends its title bar) and down to its bottom edge, as far as the screen holds it.
function MoveTo(example, left, top) {
  const box = example.getBoundingClientRect();
  const screen = document.documentElement;  // the viewport less its scrollbars
  const right = Math.max(screen.clientWidth - box.width, 0);
  const bottom = Math.max(screen.clientHeight - box.height, 0);
  example.classList.add("moved");
  example.style.left = Math.min(Math.max(left, 0), right) + "px";
  example.style.top = Math.min(Math.max(top, 0), bottom) + "px";
}

// A moved window brought back where the screen has shrunk since (a narrower window, a turned
// tablet); one that was never moved stands in the middle anyway.
function KeepOnScreen(example) {
  if (!example.open || !example.classList.contains("moved")) return;
  const box = example.getBoundingClientRect();
  MoveTo(example, box.left, box.top);
}

// Moves the window by its title bar.
function MoveByTitleBar(example) {
  const title = example.querySelector(".title");
  title.addEventListener("pointerdown", (down) => {
    if (down.button !== 0 || down.target.closest(".close")) return;
    const box = example.getBoundingClientRect();
    const dx = down.clientX - box.left, dy = down.clientY - box.top;
    title.setPointerCapture(down.pointerId);
    const move = (event) => MoveTo(example, event.clientX - dx, event.clientY - dy);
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
  addEventListener("resize", () => KeepOnScreen(example));
});
