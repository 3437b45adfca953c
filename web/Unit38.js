// The main calculator window: its events mapped to the core's window rules (press), and
// the texts written back. Its buttons wait, looking and announced as unavailable, until the
// core is ready.
import { ErrorBoxTitle } from "./Application.js";
import { ShowErrorBox } from "./ErrorBox.js";
import { DecimalSeparator } from "./RegionalSettings.js";
import { UpdateResult } from "./TResultEdit.js";
import { ShowExample } from "./Unit40.js";

const MainWindow = {
  text: (field) => document.getElementById(field).value,
  setText: (field, text) => {
    const input = document.getElementById(field);
    input.value = text;
    input.setSelectionRange(0, 0);
    input.scrollLeft = 0;  // from its first character: the leading digits matter most
    if (input.parentElement.classList.contains("result")) UpdateResult(input);
  },
  showExample: () => ShowExample(),
};

function Click(control) {
  if (document.getElementById(control).getAttribute("aria-disabled") === "true") return;
  const message = Module.ccall("press", "string", ["string", "string"],
    [control, DecimalSeparator]);
  if (message) ShowErrorBox(ErrorBoxTitle, message);
}

// The page's side of the window, as the core calls it.
export function StartMainWindow() {
  Module.mainWindow = MainWindow;
  for (const button of document.querySelectorAll("#Form38 button[data-click]"))
    button.removeAttribute("aria-disabled");
}

{
  const form = document.getElementById("Form38");
  for (const button of form.querySelectorAll("button[data-click]"))
    button.addEventListener("click", () => Click(button.id));
  for (const input of form.querySelectorAll("input")) {
    // Enter in a field presses the button the design binds it to.
    input.addEventListener("keydown", (event) => {
      if (event.key === "Enter" && input.dataset.enter) {
        event.preventDefault();
        document.getElementById(input.dataset.enter).click();
      }
    });
    // A field shows the beginning of its text once it loses the focus.
    input.addEventListener("blur", () => {
      input.setSelectionRange(0, 0);
      input.scrollLeft = 0;
      if (input.parentElement.classList.contains("result")) UpdateResult(input);
    });
    if (input.parentElement.classList.contains("result"))
      input.addEventListener("input", () => UpdateResult(input));
  }
  // The first focus, without scrolling: the page opens at its top.
  document.getElementById("Edit1").focus({ preventScroll: true });
}
