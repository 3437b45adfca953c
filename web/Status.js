// What the page says while it starts, and why it could not, with a button that reloads it.
// A classic script that runs before the page loads anything else, so that it can say so when
// a module or the core's script never loads or never runs: a module that fails takes its whole
// graph with it, Application.js too. It also notes what the host's security policy refused.
"use strict";

globalThis.PageStatus = {
  // Set by the page as it starts: its modules ran, the core's script ran.
  modulesRan: false,
  coreScriptRan: false,
  // The files that did not load, and what the security policy refused, in order.
  missing: [],
  violations: [],

  started() {
    document.getElementById("Status").textContent = "";
  },

  // Shows why the page could not start, once; nothing once the calculator is ready.
  failed(reason) {
    const status = document.getElementById("Status");
    if (document.documentElement.dataset.ready === "true" || status.classList.contains("failed"))
      return;
    const reload = document.createElement("button");
    reload.type = "button";
    reload.textContent = status.dataset.reload;
    reload.addEventListener("click", () => location.reload());
    status.textContent = status.dataset.failed.replace("%1", reason) + " ";
    status.append(reload);
    status.classList.add("failed");
    status.setAttribute("role", "alert");
  },
};

// A script or a preloaded module that fails to load, or a script that fails as it runs.
addEventListener("error", (event) => {
  const file = event.target;
  if (file instanceof HTMLScriptElement || file instanceof HTMLLinkElement) {
    PageStatus.missing.push(new URL(file.src || file.href).pathname.split("/").pop());
  } else if (event.message) {
    PageStatus.failed(event.message);
  }
}, true);

addEventListener("securitypolicyviolation", (event) => {
  PageStatus.violations.push(event.effectiveDirective + " " + (event.blockedURI || "inline"));
});

// By now every module and the core's script has run, or never will.
addEventListener("DOMContentLoaded", () => {
  const missing = PageStatus.missing.length ? PageStatus.missing.join(", ") + " did not load" : "";
  if (!PageStatus.modulesRan)
    PageStatus.failed(missing || "its scripts did not run");
  else if (!PageStatus.coreScriptRan)
    PageStatus.failed(missing || "halvex.js did not run");
});
