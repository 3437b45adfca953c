// The main calculator window in the browser: the core's window rules for the page's script.
// The page hands in itself (its fields by design name, the example window); texts cross as
// UTF-8.
#include <emscripten/bind.h>

#include <string>

#include "format_settings.h"
#include "utf.h"
#include "window_rules.h"

namespace {

using emscripten::val;

class Page : public halvex::MainWindowView {
  public:
    explicit Page(val page) : page_(std::move(page)) {}

    std::u16string Text(std::string_view field) const override {
        return halvex::FromUtf8(page_.call<std::string>("text", std::string(field)));
    }
    void SetText(std::string_view field, const std::u16string& text) override {
        page_.call<void>("setText", std::string(field), halvex::ToUtf8(text));
    }
    void ShowExample() override { page_.call<void>("showExample"); }

  private:
    val page_;
};

// What a click on a control does under this decimal separator; the error box's text when it
// fails, else "".
std::string Press(const std::string& control, val page, const std::string& separator) {
    try {
        Page view(std::move(page));
        halvex::Press(control, view, halvex::FormatSettingsForSymbol(halvex::FromUtf8(separator)));
        return "";
    } catch (...) {
        return halvex::ToUtf8(halvex::ErrorText(std::current_exception()));
    }
}

// A result as a field too narrow for it shows it; fits(text) says whether a text fits.
std::string ShortenedResult(const std::string& text, val fits) {
    return halvex::ToUtf8(halvex::ShortenedResult(
        halvex::FromUtf8(text),
        [&](std::u16string_view shown) { return fits(halvex::ToUtf8(shown)).as<bool>(); }));
}

}  // namespace

EMSCRIPTEN_BINDINGS(halvex) {
    emscripten::function("press", &Press);
    emscripten::function("shortenedResult", &ShortenedResult);
}
