// The error box: a modal alert dialog with the title, the message exactly as it reads (runs of
// spaces and tabs kept) and OK, which has the focus. Enter or Escape closes it and the focus
// goes back where it was. Copy with nothing selected (Ctrl+C, ⌘C) takes the whole box, as the
// desktops' message boxes give it; a selected part of the message is copied as it is.
import { CopiedErrorBox } from "./Core.js";

export function ShowErrorBox(title, message) {
  const box = document.getElementById("ErrorBox");
  const back = document.activeElement;
  document.getElementById("ErrorBoxTitle").textContent = title;
  document.getElementById("ErrorBoxMessage").textContent = message;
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
      document.getElementById("ErrorBoxTitle").textContent,
      document.getElementById("ErrorBoxMessage").textContent));
    event.preventDefault();
  });
});
