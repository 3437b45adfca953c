// The main calculator window: its events mapped to the core's window rules (Press), and
// the texts written back. Its buttons wait, looking and announced as unavailable, until the
// core is ready. It stands in one column wherever its design cannot hold.
import { ConnectMainWindow, Press } from "./Core.js";
import { ShowErrorBox } from "./ErrorBox.js";
import { CopyFieldsWhole } from "./FieldClipboard.js";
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
  if (message) {
    ShowErrorBox(Application.Title, message);
    return;
  }
  const result = document.getElementById(control).dataset.result;
  if (result && InColumn()) ShowInSight(document.getElementById(result));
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
const InColumn = () => matchMedia(Column.media).matches;

// Asked only where the design is to show: it lays out a probe.
function DesignHolds() {
  const design = getComputedStyle(Client);
  const size = (property) => parseFloat(design.getPropertyValue("--" + property));
  const smallestFont = size("smallest-font");
  const probe = document.createElement("div");
  probe.className = "probe";
  probe.style.fontSize = smallestFont + "px";
  document.body.append(probe);
  const enlarged = parseFloat(getComputedStyle(probe).fontSize) > smallestFont;
  const scrolls = innerHeight < size("height");
  const scrollbar = scrolls ? probe.offsetWidth - probe.clientWidth : 0;
  probe.remove();
  return !enlarged && innerWidth - scrollbar >= size("width");
}

function FitLayout() {
  const media = matchMedia(ColumnMedia).matches || DesignHolds() ? ColumnMedia : "all";
  if (Column.media !== media) Column.media = media;
}

// An on-screen keyboard covers the bottom of the page without shrinking it (it shrinks the
// visual viewport): the column gets as much room below it, so that its last row can be
// scrolled above the keyboard.
function KeyboardRoom() {
  const view = visualViewport;
  const covered = Math.max(0, innerHeight - view.height * view.scale - view.offsetTop);
  document.documentElement.style.setProperty("--keyboard", Math.round(covered) + "px");
}

// Scrolls the page so that an element shows whole in the visual viewport, above an on-screen
// keyboard.
function ShowInSight(element) {
  const margin = 8;
  const box = element.getBoundingClientRect();
  const view = window.visualViewport;
  const top = view ? view.offsetTop : 0;
  const bottom = view ? view.offsetTop + view.height : innerHeight;
  if (box.bottom + margin > bottom) scrollBy(0, box.bottom + margin - bottom);
  else if (box.top - margin < top) scrollBy(0, box.top - margin - top);
}

{
  FitLayout();
  addEventListener("resize", FitLayout);
  if (window.visualViewport) visualViewport.addEventListener("resize", KeyboardRoom);
  const form = document.getElementById("Form38");
  CopyFieldsWhole(form);
  for (const button of form.querySelectorAll("button[data-click]"))
    button.addEventListener("click", () => Click(button.id));
  for (const input of form.querySelectorAll("input")) {
    // Enter in a field presses the button the design binds it to. In the column, a row's first
    // field goes on to its second while that is empty, as the keypad's Next says.
    input.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || !input.dataset.enter) return;
      event.preventDefault();
      const next = input.dataset.next && document.getElementById(input.dataset.next);
      if (next && !next.value && InColumn()) next.focus();
      else document.getElementById(input.dataset.enter).click();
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
  // design's tab order, which is the order the page writes the focusable controls in, and the
  // first row of the column.
  Client.querySelector("input, button").focus({ preventScroll: true });
}
