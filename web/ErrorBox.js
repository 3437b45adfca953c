// The error box: a modal alert dialog with the title, the message exactly as it reads (runs of
// spaces and tabs kept) and OK, which has the focus. Enter or Escape closes it and the focus
// goes back where it was. Copy with nothing selected (Ctrl+C, ⌘C) takes the whole box, as the
// desktops' message boxes give it; a selected part of the message is copied as it is.
//
// A message longer than SHOWN_EACH_SIDE characters twice shows its start and its end with an
// ellipsis between them, as on Windows: browsers lay a long run of some characters out in time
// growing with the square of its length (mathematical digits, direction overrides), so a pasted
// million of them would hold the tab for half a minute. Copying takes the whole message.
import { CopiedErrorBox } from "./Core.js";

const SHOWN_EACH_SIDE = 10000;
let wholeMessage = "";

// The message as the box shows it: whole, or its start, an ellipsis and its end, cut between
// characters (never inside a surrogate pair).
function ShownMessage(message) {
  if (message.length <= 2 * SHOWN_EACH_SIDE) return message;
  const isLow = (at) => /[\uDC00-\uDFFF]/.test(message[at]);
  let head = SHOWN_EACH_SIDE, tail = message.length - SHOWN_EACH_SIDE;
  if (isLow(head)) head--;
  if (isLow(tail)) tail++;
  return message.slice(0, head) + "\u2026" + message.slice(tail);
}

export function ShowErrorBox(title, message) {
  const box = document.getElementById("ErrorBox");
  const back = document.activeElement;
  wholeMessage = message;
  document.getElementById("ErrorBoxTitle").textContent = title;
  document.getElementById("ErrorBoxMessage").textContent = ShownMessage(message);
  box.addEventListener("close", () => { if (back) back.focus(); }, { once: true });
  box.showModal();
  document.getElementById("ErrorBoxOk").focus();
}

addEventListener("DOMContentLoaded", () => {
  const box = document.getElementById("ErrorBox");
  document.getElementById("ErrorBoxOk").addEventListener("click", () => box.close());
  // Enter anywhere in the box closes it, and goes no further.
  box.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      box.close();
    }
  });
  document.addEventListener("copy", (event) => {
    if (!box.open || !getSelection().isCollapsed) return;
    event.clipboardData.setData("text/plain", CopiedErrorBox(
      document.getElementById("ErrorBoxTitle").textContent, wholeMessage));
    event.preventDefault();
  });
});
