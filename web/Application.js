// The application: starts the main window once the core is ready, and says so on the page when
// it cannot start; the title the desktop programs take from their file name is the error box's
// caption here too.
import { StartMainWindow } from "./Unit38.js";

export const ErrorBoxTitle = "Project31";

function ShowStartFailure(reason) {
  if (CoreReady()) return;
  const status = document.getElementById("Status");
  status.textContent = "Halvex could not start (" + reason + "). Reload the page to try again.";
  status.classList.add("failed");
  status.setAttribute("role", "alert");
}

// A script that fails to load or to run before the core is ready, or a core that aborts.
addEventListener("error", (event) => {
  const what = event.target && event.target.src ? event.target.src.split("/").pop() : null;
  ShowStartFailure(what ? what + " did not load" : event.message || "a script failed");
}, true);

export function CoreReady() {
  return document.documentElement.dataset.ready === "true";
}

// The core's script (halvex.js, run after this module) finds its settings in the global Module.
globalThis.Module = {
  onRuntimeInitialized() {
    StartMainWindow();
    document.documentElement.dataset.ready = "true";
    document.getElementById("Status").textContent = "";
    window.readyAt = performance.now();
  },
  onAbort(what) { ShowStartFailure(String(what)); },
};

if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("service-worker.js");
