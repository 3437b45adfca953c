// The application: starts the main window once the core is ready; the title the desktop
// programs take from their file name is the error box's caption here too.
"use strict";

const ErrorBoxTitle = "Project31";

var Module = {
  onRuntimeInitialized() {
    StartMainWindow();
    document.documentElement.dataset.ready = "true";
    window.readyAt = performance.now();
  },
};

if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("service-worker.js");
