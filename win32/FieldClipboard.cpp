#include "FieldClipboard.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "WideText.h"

namespace {

bool NothingSelected(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return start == end;
}

// The field's whole text on the clipboard.
void CopyWhole(HWND edit) {
    const std::u16string text = TextOf(edit);
    if (!text.empty()) CopyText(edit, text);
}

LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_LBUTTONDBLCLK:
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return 0;
        case WM_COPY:  // Ctrl+C and the context menu's Copy both send it
            if (!NothingSelected(edit)) break;
            CopyWhole(edit);
            return 0;
        case WM_CONTEXTMENU:
            // The edit control's own menu offers Copy only for a selection: the whole field
            // is selected, as it is copied.
            if (NothingSelected(edit)) SendMessageW(edit, EM_SETSEL, 0, -1);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(edit, Procedure, 0);
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void CopyFieldWhole(HWND edit) {
    SetWindowSubclass(edit, Procedure, 0, 0);
}

void CopyText(HWND owner, std::u16string_view text) {
    std::u16string lines;
    lines.reserve(text.size() + 16);
    for (const char16_t c : text) {
        if (c == u'\n') lines += u'\r';
        lines += c;
    }
    // Another program (a clipboard manager, one reading what was copied) may hold the clipboard
    // for a moment: it is asked again for a while before the copy is given up.
    bool open = false;
    for (int attempt = 0; attempt < 50 && !(open = OpenClipboard(owner)); ++attempt) Sleep(10);
    if (!open) return;
    EmptyClipboard();
    const size_t bytes = (lines.size() + 1) * sizeof(char16_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), lines.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}
