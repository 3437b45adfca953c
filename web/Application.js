// The application: starts the core and, once it is ready, the main window; says so on the page
// when it cannot start, with a button that reloads it. The title the desktop programs take
// from their file name is the error box's caption here too.
import { CoreReady, StartCore } from "./Core.js";
import { StartMainWindow } from "./Unit38.js";

const Application = { Title: "Project31" };

function ShowStartFailure(reason) {
  if (CoreReady()) return;
  const status = document.getElementById("Status");
  const reload = document.createElement("button");
  reload.type = "button";
  reload.textContent = status.dataset.reload;
  reload.addEventListener("click", () => location.reload());
  status.textContent = status.dataset.failed.replace("%1", reason) + " ";
  status.append(reload);
  status.classList.add("failed");
  status.setAttribute("role", "alert");
}

// A script that fails to load or to run before the core is ready, or a core that aborts.
addEventListener("error", (event) => {
  const file = event.target && event.target.src
    ? new URL(event.target.src).pathname.split("/").pop() : null;
  ShowStartFailure(file ? file + " did not load" : event.message || "a script failed");
}, true);

StartCore({
  started() {
    StartMainWindow(Application);
    document.getElementById("Status").textContent = "";
  },
  failed: ShowStartFailure,
});

// Kept for visits without a network: what the main window needs, by the service worker
// itself, and the pictures this screen shows once they are in.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service-worker.js");
  addEventListener("load", () => {
    const shown = [...document.images].filter((image) => image.complete && image.naturalWidth)
      .map((image) => image.currentSrc);
    navigator.serviceWorker.ready.then((worker) => worker.active.postMessage({ keep: shown }));
  });
}
