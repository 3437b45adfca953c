// The main calculator window in the browser: the core's window rules for the page's script, as
// plain exported functions (no binding library, so that the core stays small to download).
// The page answers through the one object it hands the core's Module (Module.page, from
// Core.js): its main window's texts and, while a result is shortened, a text's width in the
// field's font; texts cross as UTF-8.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "copied_error_box.h"
#include "format_settings.h"
#include "shown_result.h"
#include "utf.h"
#include "window_rules.h"

// The page's side, written in its script's terms.
EM_JS(char*, PageText, (const char* field),
      { return allocateUTF8(Module.page.text(UTF8ToString(field))); });
EM_JS(void, PageSetText, (const char* field, const char* text),
      { Module.page.setText(UTF8ToString(field), UTF8ToString(text)); });
EM_JS(void, PageShowExample, (), { Module.page.showExample(); });
EM_JS(double, PageResultWidth, (const char* text),
      { return Module.page.resultWidth(UTF8ToString(text)); });

namespace {

class Page : public halvex::MainWindowView {
  public:
    std::u16string Text(std::string_view field) const override {
        char* text = PageText(std::string(field).c_str());
        std::u16string converted = halvex::FromUtf8(text);
        std::free(text);
        return converted;
    }
    void SetText(std::string_view field, const std::u16string& text) override {
        PageSetText(std::string(field).c_str(), halvex::ToUtf8(text).c_str());
    }
    void ShowExample() override { PageShowExample(); }
};

// A text handed back to the page, kept in the returning function's own buffer until that
// function's next call: a press's message stays valid whatever a result field asks meanwhile.
const char* Returned(std::string& buffer, const std::u16string& text) {
    buffer = halvex::ToUtf8(text);
    return buffer.c_str();
}

}  // namespace

extern "C" {

// What a click on a control does under this decimal separator; the error box's text when it
// fails, else "".
EMSCRIPTEN_KEEPALIVE const char* press(const char* control, const char* separator) {
    try {
        Page page;
        halvex::Press(control, page, halvex::FormatSettingsForSymbol(halvex::FromUtf8(separator)));
        return "";
    } catch (...) {
        static std::string message;
        return Returned(message, halvex::ErrorText(std::current_exception()));
    }
}

// How a result field shows a result while it does not have the focus: what it draws from its
// beginning, "" for the text itself where it fits; *fadeFrom is set to where the fade begins, in
// UTF-16 code units (the page's string indexes), or -1. The field has `room` CSS pixels for
// text, and the page measures a text's width in its font. The text comes as UTF-16 in the
// core's memory, `length` code units, so that a long paste crosses without being converted.
EMSCRIPTEN_KEEPALIVE const char* shownResult(const char16_t* text, size_t length, double room,
                                             int* fadeFrom) {
    const halvex::ShownResult shown = halvex::ShownResultOf(
        std::u16string_view(text, length),
        [](std::u16string_view t) {
            return PageResultWidth(halvex::ToUtf8(std::u16string(t)).c_str());
        },
        room, halvex::kSmallestFade);
    *fadeFrom = shown.fadeFrom == shown.shown.npos ? -1 : int(shown.fadeFrom);
    static std::string drawn;
    return Returned(drawn, shown.cut ? shown.shown : std::u16string());
}

// The error box as Ctrl+C copies it.
EMSCRIPTEN_KEEPALIVE const char* copiedErrorBox(const char* title, const char* message) {
    static std::string copied;
    return Returned(copied,
                    halvex::CopiedErrorBox(halvex::FromUtf8(title), halvex::FromUtf8(message)));
}
}
