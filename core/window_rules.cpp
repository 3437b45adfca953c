/*
 * Leads a control's name through the button table to its effect on the window, and turns a failure
 * thrown on the way into the error box's text.
 */
#include "window_rules.h"

#include "texts.h"
#include "utf.h"

namespace halvex {

std::u16string WithFullStop(std::u16string_view message) {
    std::u16string shown(message);
    // Codes are compared, so "Done" gains a full stop, while a message ending in "!" or ")" stays
    // as it is.
    if (!shown.empty() && shown.back() > u'.') shown += u'.';
    return shown;
}

const Button* ButtonOf(std::string_view button) {
    for (const Button& b : kButtons) {
        if (b.button == button) return &b;
    }
    return nullptr;
}

void Press(std::string_view control, MainWindowView& window, const TFormatSettings& settings) {
    const Button* button = ButtonOf(control);
    if (!button) return;
    switch (button->action) {
        case ButtonAction::Calculate: {
            const auto textOf = [&](std::string_view field) { return window.Text(field); };
            // Calculate returns before SetText is called, so a throw leaves the old result
            // standing.
            window.SetText(button->result, Calculate(*button, textOf, settings));
            break;
        }
        case ButtonAction::Clear:
            for (std::string_view field : kClearedFields) window.SetText(field, u"");
            break;
        case ButtonAction::ShowExample:
            window.ShowExample();
            break;
    }
}

std::u16string ErrorText(std::exception_ptr failure) {
    std::u16string message;
    try {
        // Rethrowing is the way to reach the exception's type; `failure` must hold one. Message()
        // is taken without conversion, what() is read as UTF-8.
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = FromUtf8(e.what());
    } catch (...) {
        message = texts::kUnknownFailure;
    }
    return WithFullStop(message);
}

}  // namespace halvex
