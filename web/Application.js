// The application: starts the core and, once it is ready, the main window; where it cannot,
// the page says so (Status.js). The title the desktop programs take from their file name is
// the error box's caption here too.
import { StartCore } from "./Core.js";
import { StartMainWindow } from "./Unit38.js";

const Application = { Title: "Project31" };

PageStatus.modulesRan = true;

StartCore({
  started() {
    StartMainWindow(Application);
    PageStatus.started();
  },
  failed: (reason) => PageStatus.failed(reason),
});

// Kept for visits without a network: what the main window needs, by the service worker
// itself, and the pictures this screen shows once they are in, by the worker that controls
// the page (the one that will, after an update). The worker starts once the page has loaded:
// what it fetches would otherwise share a slow network with the core.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  const keepShown = () => {
    const shown = [...document.images].filter((image) => image.complete && image.naturalWidth)
      .map((image) => image.currentSrc);
    const worker = navigator.serviceWorker.controller;
    if (worker && shown.length) worker.postMessage({ keep: shown });
  };
  addEventListener("load", () => {
    navigator.serviceWorker.register("service-worker.js");
    navigator.serviceWorker.ready.then(keepShown);
  });
  navigator.serviceWorker.addEventListener("controllerchange", keepShown);
}
