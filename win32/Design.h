// The window base: a window built from its design tables (design/, made from the .ui files):
// the controls at their design places scaled to the window's DPI, their fonts and colours,
// the pictures, and the tab order. The windows derive from TForm and add their events.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "FocusMark.h"
#include "design_data.h"

// The identifier of a window's control: its place in the design's list, above the identifiers
// the dialog manager uses itself (IDOK, IDCANCEL, ...).
constexpr int kFirstControlId = 100;

class TForm {
  public:
    TForm(const design::Window& window, std::span<const design::Control> controls,
          const char* const* tabOrder, const design::Connection* connections);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const { return hwnd_; }
    // The control of this name, or null.
    HWND Control(std::string_view name) const;
    // The design name of a control of this window, or "".
    std::string_view NameOf(HWND control) const;
    // Where the design binds a signal of a control, or null.
    const design::Connection* ConnectionOf(std::string_view sender, std::string_view signal) const;

  protected:
    // Creates the window with its client area at the design size and its controls, owned by
    // owner (null for none). Not shown.
    void Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND owner);
    // The window procedure's work; TForm handles colours, painting, DPI changes and closing.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    // The client area at the design size for the current DPI.
    SIZE DesignSize() const { return {Scaled(window_.width), Scaled(window_.height)}; }
    // Where the design's top-left corner is drawn, in client pixels: above and left of the
    // client area while the window is scrolled.
    POINT origin_ = {0, 0};

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Places the controls and makes the fonts for a DPI.
    void Layout(UINT dpi);
    void PaintPictures(HDC dc);
    const design::Control* DesignOf(HWND control) const;
    // The focus when the window is left, and back when it is active again (at first, the first
    // control in tab order), with the caret and selection of a field, as dialogs do it.
    void KeepFocus();
    bool GiveBackFocus();

    const design::Window& window_;
    std::span<const design::Control> controls_;
    const char* const* tabOrder_;
    const design::Connection* connections_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    std::map<std::string_view, HWND> handles_;
    std::map<HWND, const design::Control*> designs_;
    std::map<std::tuple<std::string_view, bool, int>, HFONT> fonts_;  // by face and size
    std::wstring toolTipText_;
    HWND focus_ = nullptr;
    DWORD selectionStart_ = 0, selectionEnd_ = 0;
    FocusMark focusMark_;
};
