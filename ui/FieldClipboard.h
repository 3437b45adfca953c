// A field is copied whole: a number is one word to a trader. In every field of a window, a
// double-click selects all of its text, and Copy with nothing selected (Ctrl+C, or the
// context menu's Copy) takes the whole text exactly as the field holds it, a cut result's
// every digit included. With a selection, Copy takes the selection, as always.
#pragma once

class QWidget;

// Makes every field of `window` behave so.
void CopyFieldsWhole(QWidget* window);
