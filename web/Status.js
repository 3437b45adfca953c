// What the page says while it starts, and why it could not, with a button that reloads it.
// A classic script that runs before the page's modules and the core's script (the first of
// the page's deferred scripts), so that it can say so when one of them never loads or never
// runs: a module that fails takes its whole graph with it, Application.js too. It also notes
// what the host's security policy refused.
"use strict";

globalThis.PageStatus = {
  // Set by the page as it starts: its modules ran, the core's script ran.
  modulesRan: false,
  coreScriptRan: false,
  // The files that did not load, and what the security policy refused, in order.
  missing: [],
  violations: [],

  // A reason the page gives, from the texts it was written with: "didNotLoad", "didNotRun",
  // "mayNotCompile" or "didNotCompile", about `what` (a file's name, or names).
  reason(text, what) {
    return document.getElementById("Status").dataset[text].replace("%1", what);
  },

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

// A script that fails as it runs, or a file that fails to load from now on.
addEventListener("error", (event) => {
  const file = event.target;
  if (file instanceof HTMLScriptElement || file instanceof HTMLLinkElement)
    PageStatus.missing.push(new URL(file.src || file.href).pathname.split("/").pop());
  else if (event.message)
    PageStatus.failed(event.message);
}, true);

addEventListener("securitypolicyviolation", (event) => {
  PageStatus.violations.push(event.effectiveDirective + " " + (event.blockedURI || "inline"));
});

// The page's scripts the server does not give now, by name: those that failed before this
// script ran could not say so.
async function Unreachable() {
  const files = [...document.querySelectorAll("script[src], link[rel=modulepreload]")]
    .map((file) => file.src || file.href);
  const reached = await Promise.all(files.map((file) =>
    fetch(file).then((response) => response.ok, () => false)));
  return files.filter((_, k) => !reached[k]).map((file) => new URL(file).pathname.split("/").pop());
}

// By now every module and the core's script has run, or never will.
addEventListener("DOMContentLoaded", async () => {
  if (PageStatus.modulesRan && PageStatus.coreScriptRan) return;
  const missing = [...new Set([...PageStatus.missing, ...await Unreachable()])];
  const reason = missing.length ? PageStatus.reason("didNotLoad", missing.join(", ")) : "";
  if (!PageStatus.modulesRan)
    PageStatus.failed(reason || PageStatus.reason("didNotRun", "its scripts"));
  else
    PageStatus.failed(reason || PageStatus.reason("didNotRun", "halvex.js"));
});
