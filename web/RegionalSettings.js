// The decimal separator from the browser's languages, followed as they change. (A browser
// knows the user's languages, not the desktop's regional settings.)
"use strict";

function BrowserDecimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
  const decimal = parts.find((part) => part.type === "decimal");
  return decimal ? decimal.value : ".";
}

let DecimalSeparator = BrowserDecimalSeparator();
addEventListener("languagechange", () => { DecimalSeparator = BrowserDecimalSeparator(); });
