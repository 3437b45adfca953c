// The worked-example window.
#include "Unit40.h"

#include <algorithm>
#include <tuple>

#include "Unit40_design.h"

// Shows a picture of one design size in a window that may be smaller than it, and lets the user
// scroll to the rest. FitOnMonitor, which needs the window already created, settles the size, the
// scroll bars and their ranges; it runs at creation and again after a DPI change. Scroll-bar, key
// and wheel messages all end in Scroll, which keeps origin_ equal to the negated scroll positions.
// Closing and Escape hide the window, so ShowInFront brings back the same one, still scrolled
// where it was.
TForm40::TForm40(HWND owner)
    : TForm(design::TForm40::kWindow, design::TForm40::kControls, design::TForm40::kTabOrder,
            design::TForm40::kConnections) {
    Create(L"Halvex.TForm40",
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, owner);
    FitOnMonitor();
}

void TForm40::FitOnMonitor() {
    const UINT dpi = GetDpiForWindow(Handle());
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const SIZE design = DesignSize();
    // Outer window size for a client area under a given style, so that each choice of scroll bars
    // can be tried before the window changes.
    const auto frameFor = [&](SIZE client, DWORD style) {
        RECT frame = {0, 0, client.cx, client.cy};
        AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
        // Scroll bars are not part of what AdjustWindowRectEx adds.
        const int bar = style & WS_VSCROLL ? GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) : 0;
        const int barBelow = style & WS_HSCROLL ? GetSystemMetricsForDpi(SM_CYHSCROLL, dpi) : 0;
        return SIZE{frame.right - frame.left + bar, frame.bottom - frame.top + barBelow};
    };
    const SIZE room = {monitor.rcWork.right - monitor.rcWork.left,
                       monitor.rcWork.bottom - monitor.rcWork.top};
    // Starts without scroll bars, so that bars from an earlier fit go away when the new monitor
    // has room.
    DWORD style = DWORD(GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~(WS_VSCROLL | WS_HSCROLL);
    // A scroll bar takes its room beside the picture.
    if (frameFor(design, style).cy > room.cy) style |= WS_VSCROLL;
    if (frameFor(design, style).cx > room.cx) style |= WS_HSCROLL;
    // The height is tested again because a horizontal bar adds to it: in a room of 1000 by 700, a
    // frame of 1010 by 690 gets the horizontal bar, and with 17 more pixels its 707 no longer fit.
    if (frameFor(design, style).cy > room.cy) style |= WS_VSCROLL;
    const SIZE frame = frameFor(design, style);
    SetWindowLongPtrW(Handle(), GWL_STYLE, LONG_PTR(style));
    // SWP_FRAMECHANGED makes Windows apply the new style; without it the client area read below
    // could still ignore the bars.
    SetWindowPos(Handle(), nullptr, 0, 0, std::min(frame.cx, room.cx), std::min(frame.cy, room.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(Handle(), &client);
    for (const auto& [bar, length, page] : {std::tuple{SB_VERT, design.cy, client.bottom},
                                            std::tuple{SB_HORZ, design.cx, client.right}}) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range includes its last value, and Windows stops a page short of the end: a length
        // of 900 with a page of 600 gives a maximum of 899 and a last position of 300.
        info.nMax = length - 1;
        info.nPage = UINT(page);
        SetScrollInfo(Handle(), bar, &info, TRUE);
    }
    origin_ = {0, 0};
}

void TForm40::Scroll(int bar, int request, int wheelPixels) {
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    // Keys and the wheel arrive whether or not there is a bar; without one, that direction is
    // wholly in view.
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), bar, &info);
    const int line = Scaled(40);
    int position = info.nPos;
    switch (request) {
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        case SB_LINEUP:
            position -= line;
            break;
        case SB_LINEDOWN:
            position += line;
            break;
        case SB_PAGEUP:
            position -= int(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += int(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The full 32-bit position; the message itself carries only 16 bits of it.
            position = info.nTrackPos;
            break;
        // Wheel turns come here with request -1. Other requests, such as the end of a scroll,
        // bring zero pixels and move nothing.
        default:
            position -= wheelPixels;
            break;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(Handle(), bar, &info, TRUE);
    GetScrollInfo(Handle(), bar, &info);  // kept within the range
    // The distance really moved, after clamping: from position 100 to 140 it is 40, origin_.y goes
    // from -100 to -140 and the picture shifts up by 40.
    const int moved = info.nPos - (bar == SB_VERT ? -origin_.y : -origin_.x);
    if (moved == 0) return;
    if (bar == SB_VERT)
        origin_.y -= moved;
    else
        origin_.x -= moved;
    ScrollWindowEx(Handle(), bar == SB_HORZ ? -moved : 0, bar == SB_VERT ? -moved : 0, nullptr,
                   nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

void TForm40::ShowInFront() {
    // SW_SHOW would leave a minimized window minimized.
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Handle());
    BringWindowToTop(Handle());
}

LRESULT TForm40::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            ShowWindow(Handle(), SW_HIDE);
            return 0;
        case WM_VSCROLL:
            Scroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            Scroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;  // the arrows scroll; there are no controls to move between
        case WM_KEYDOWN: {
            // The keys scroll as the scroll bars and the wheel do.
            constexpr struct {
                WPARAM key;
                int bar, request;
            } kKeys[] = {{VK_UP, SB_VERT, SB_LINEUP},    {VK_DOWN, SB_VERT, SB_LINEDOWN},
                         {VK_LEFT, SB_HORZ, SB_LINEUP},  {VK_RIGHT, SB_HORZ, SB_LINEDOWN},
                         {VK_PRIOR, SB_VERT, SB_PAGEUP}, {VK_NEXT, SB_VERT, SB_PAGEDOWN},
                         {VK_HOME, SB_VERT, SB_TOP},     {VK_END, SB_VERT, SB_BOTTOM}};
            for (const auto& k : kKeys) {
                if (k.key == wParam) {
                    Scroll(k.bar, k.request);
                    return 0;
                }
            }
            break;
        }
        case WM_MOUSEWHEEL:
            // A full notch scrolls Scaled(120) pixels, about three arrow-key steps, and finer
            // wheels move in proportion. Turning forward is positive and scrolls up.
            Scroll(SB_VERT, -1, MulDiv(GET_WHEEL_DELTA_WPARAM(wParam), Scaled(120), WHEEL_DELTA));
            return 0;
        case WM_DPICHANGED: {
            // The base class handles the change first, so that the fit has the last word on the
            // size; it also returns the picture to its top left corner.
            const LRESULT result = TForm::HandleMessage(message, wParam, lParam);
            FitOnMonitor();
            return result;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {  // Escape, from the dialog keys of the message loop
                ShowWindow(Handle(), SW_HIDE);
                return 0;
            }
            break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
