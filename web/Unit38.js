// The main calculator window: its events mapped to the core's window rules (Press), and
// the texts written back. Its buttons wait, looking and announced as unavailable, until the
// core is ready. It stands in one column wherever its design cannot hold.
import { ConnectMainWindow, Press } from "./Core.js";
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

// The application whose title the error box takes, once the main window has started.
let Application = null;

function Click(control) {
  if (!Application) return;
  const message = Press(control, DecimalSeparator);
  if (message) ShowErrorBox(Application.Title, message);
}

// Once the core is ready: the window as the core works on it, and the buttons no longer wait.
export function StartMainWindow(application) {
  Application = application;
  ConnectMainWindow(MainWindow);
  for (const button of document.querySelectorAll("#Form38 button[data-click]"))
    button.removeAttribute("aria-disabled");
}

// The one column (column.css) comes where the page's <link> says (fingers, windows narrower
// than the design) and also where the design cannot hold: where the browser enlarges text past
// the design's smallest font, or where a classic scrollbar leaves less than its width.
const Column = document.getElementById("Column");
const ColumnMedia = Column.media;
const Client = document.querySelector("#Form38 .client");
const Design = (element, property) => element.style.getPropertyValue("--" + property);
const SmallestFont = Math.min(...[...Client.querySelectorAll("[style*='--font:']")]
  .map((control) => parseFloat(/([\d.]+)px/.exec(Design(control, "font"))[1])));

function DesignHolds() {
  const probe = document.createElement("div");
  probe.style.cssText = "position: absolute; visibility: hidden; overflow: scroll; width: 50px;" +
    "font-size: " + SmallestFont + "px";
  document.body.append(probe);
  const enlarged = parseFloat(getComputedStyle(probe).fontSize) > SmallestFont;
  const scrolls = innerHeight < parseFloat(Design(Client, "height"));
  const scrollbar = scrolls ? probe.offsetWidth - probe.clientWidth : 0;
  probe.remove();
  return !enlarged && innerWidth - scrollbar >= parseFloat(Design(Client, "width"));
}

function FitLayout() {
  const media = DesignHolds() ? ColumnMedia : "all";
  if (Column.media !== media) Column.media = media;
}

{
  FitLayout();
  addEventListener("resize", FitLayout);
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
  // The first focus, without scrolling (the page opens at its top): the first control of the
  // design's tab order, which is the order the page writes the focusable controls in.
  Client.querySelector("input, button").focus({ preventScroll: true });
}
