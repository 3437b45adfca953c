// A field is copied whole: a number is one word to a trader. In every field of a window, a
// double-click (or a double tap) selects all of its text, and Copy with nothing selected
// (Ctrl+C, or ⌘C on a Mac) takes the whole text exactly as the field holds it, a cut result's
// every digit included. With a selection, Copy takes the selection, as always.
export function CopyFieldsWhole(window) {
  for (const input of window.querySelectorAll("input")) {
    input.addEventListener("dblclick", () => input.select());
    input.addEventListener("copy", (event) => {
      if (input.selectionStart !== input.selectionEnd || !input.value) return;
      event.clipboardData.setData("text/plain", input.value);
      event.preventDefault();
    });
  }
}
