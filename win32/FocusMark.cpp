// The focus mark: bands of design::kFocusMarkWidth pixels round the focused field or button, on
// the window, in colours that stand out from the control's edge and background and from the
// window (design::FocusMarkColoursFor); the system's own mark (a caret, a dotted frame) is hard
// to find.
#include "FocusMark.h"

#include <set>
#include <utility>

#include "Colours.h"

namespace {

// The marks of the windows alive.
std::set<FocusMark*>& Marks() {
    // A function-local static, so the set exists before the first mark registers, whatever the
    // order of construction.
    static std::set<FocusMark*> marks;
    return marks;
}

}  // namespace

FocusMark::FocusMark(const design::Window& design,
                     std::function<const design::Control*(HWND)> designOf)
    : design_(design), designOf_(std::move(designOf)) {
    Marks().insert(this);
}

// Leaving the set here keeps FocusMoved from calling a mark that no longer exists.
FocusMark::~FocusMark() {
    Marks().erase(this);
}

void FocusMark::FocusMoved() {
    for (FocusMark* mark : Marks()) mark->Follow();
}

// Only a direct child of the window that `designOf_` knows and that takes the focus is marked;
// focus in another window clears this one's mark.
void FocusMark::Follow() {
    if (!window_) return;
    HWND focus = GetFocus();
    const design::Control* c = focus && GetParent(focus) == window_ ? designOf_(focus) : nullptr;
    HWND marked = c && design::TakesFocus(c->kind) ? focus : nullptr;
    if (marked == marked_) return;
    // Both places are invalidated: the old one so that its bands are erased, the new one so that
    // Paint draws them. Either may be null.
    for (HWND control : {marked_, marked}) {
        if (!control) continue;
        const RECT place = Place(control);
        InvalidateRect(window_, &place, TRUE);
    }
    marked_ = marked;
}

int FocusMark::Scaled(int pixels) const {
    return MulDiv(pixels, int(GetDpiForWindow(window_)), 96);
}

// Doubling the scaled width, not scaling the doubled one, lets Paint undo this exactly: at 120 DPI
// a width of 1 scales to 1, so the room is 2, while scaling 2 would give 3.
RECT FocusMark::Place(HWND control) const {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    const int room = 2 * Scaled(design::kFocusMarkWidth);
    InflateRect(&r, room, room);
    return r;
}

void FocusMark::Paint(HDC dc) const {
    if (!marked_ || !IsWindowVisible(marked_)) return;
    // Not null as long as `designOf_` still knows the control, since Follow marks no control
    // without a design.
    const design::Control* c = designOf_(marked_);
    const design::SystemColours desktop = DesktopColours();
    const design::Surface surface =
        c->kind == design::Kind::Button ? design::Surface::Button : design::Surface::Field;
    const auto rgb = [](COLORREF c) {
        return design::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    const design::FocusMarkColours colours = design::FocusMarkColoursFor(
        {design::ColoursToPaint(surface, c, design_, desktop).background,
         rgb(GetSysColor(COLOR_BTNSHADOW))},
        design::ColoursToPaint(design::Surface::Window, nullptr, design_, desktop).background,
        desktop, rgb(GetSysColor(COLOR_HIGHLIGHT)));
    const int width = Scaled(design::kFocusMarkWidth);
    RECT band = Place(marked_);
    InflateRect(&band, -2 * width, -2 * width);  // the control itself
    // Each call first grows `band` by one width, so the order of calls matters: with a width of 3,
    // a control spanning 100 to 200 gets its inner band out to 97 and 203, its outer out to 94 and
    // 206.
    const auto paint = [&](const design::Rgb& colour) {
        InflateRect(&band, width, width);
        HBRUSH brush = BrushOf(colour);
        const RECT sides[] = {{band.left, band.top, band.right, band.top + width},
                              {band.left, band.bottom - width, band.right, band.bottom},
                              {band.left, band.top, band.left + width, band.bottom},
                              {band.right - width, band.top, band.right, band.bottom}};
        for (const RECT& side : sides) FillRect(dc, &side, brush);
    };
    paint(colours.inner);
    // Where one colour serves for both, the mark stays one band wide.
    if (colours.outer != colours.inner) paint(colours.outer);
}
