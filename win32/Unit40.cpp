#include "Unit40.h"

#include "Unit40_design.h"

TForm40::TForm40(HWND owner)
    : TForm(design::TForm40::kWindow, design::TForm40::kControls, design::TForm40::kTabOrder,
            design::TForm40::kConnections) {
    Create(L"Halvex.TForm40",
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, owner);
}

void TForm40::ShowInFront() {
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Handle());
    BringWindowToTop(Handle());
}

LRESULT TForm40::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            ShowWindow(Handle(), SW_HIDE);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {  // Escape, from the dialog keys of the message loop
                ShowWindow(Handle(), SW_HIDE);
                return 0;
            }
            break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
