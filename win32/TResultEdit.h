// A result field: a text field that, while it does not have the focus, shows a text too long
// for it as a cut result: from its beginning with the character the edge cuts fading out, or,
// with an exponent, its beginning, an ellipsis and the exponent ("9.99…E-5"), so that a cut
// result can never pass for a whole one. The text itself stays whole: it is what is copied,
// what the tooltip shows and what assistive technology reads.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

// Makes an edit control of `form` a result field.
void MakeResultField(HWND edit, HWND form);

// Answers the tooltip's request for a result field's text: the whole text, kept in `text`,
// where the field shows it cut; false (no tooltip) where it shows it whole.
bool ResultToolTip(NMTTDISPINFOW& request, std::wstring& text);

// How many characters result fields have measured or laid out to paint since the program
// started: what their work grows with, counted so that it can be checked to stay within what a
// field shows, whatever the length of its text.
long long ResultCharactersHandled();
