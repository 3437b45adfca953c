// The decimal separator from the browser's languages, followed as they change. (A browser
// knows the user's languages, not the desktop's regional settings.) The separator is the one
// that goes with Latin digits, the digits prices are written in: in Arabic and Persian too
// it is ".". A language that Intl does not know, such as "C" from a browser started under the
// C locale, counts as none.
function BrowserDecimalSeparator() {
  let parts;
  try {
    parts = new Intl.NumberFormat(navigator.languages, { numberingSystem: "latn" })
      .formatToParts(1.5);
  } catch {
    return ".";
  }
  const decimal = parts.find((part) => part.type === "decimal");
  return decimal ? decimal.value : ".";
}

export let DecimalSeparator = BrowserDecimalSeparator();
addEventListener("languagechange", () => { DecimalSeparator = BrowserDecimalSeparator(); });
