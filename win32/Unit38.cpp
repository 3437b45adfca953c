#include "Unit38.h"

#include "Application.h"
#include "Unit38_design.h"
#include "Unit40.h"
#include "window_rules.h"

TForm38* Form38 = nullptr;

namespace {

using Handler = void (TForm38::*)();
constexpr std::pair<std::string_view, Handler> kHandlers[] = {
    {"Button1Click()", &TForm38::Button1Click}, {"Button2Click()", &TForm38::Button2Click},
    {"Button3Click()", &TForm38::Button3Click}, {"Button4Click()", &TForm38::Button4Click},
    {"Button5Click()", &TForm38::Button5Click}, {"Button6Click()", &TForm38::Button6Click},
    {"Button7Click()", &TForm38::Button7Click}, {"Button8Click()", &TForm38::Button8Click},
    {"Button9Click()", &TForm38::Button9Click}};

void SetText(HWND field, const std::u16string& text) {
    SetWindowTextW(field, reinterpret_cast<const wchar_t*>(text.c_str()));
}

}  // namespace

TForm38::TForm38()
    : TForm(design::TForm38::kWindow, design::TForm38::kControls, design::TForm38::kTabOrder,
            design::TForm38::kConnections),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    Form38 = this;
    // Fixed size, on top of the windows that are not themselves on top.
    Create(L"Halvex.TForm38",
           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
           WS_EX_TOPMOST | WS_EX_CONTROLPARENT, nullptr);
}

TForm38::~TForm38() {
    Form40.reset();
    Form38 = nullptr;
}

void TForm38::Calculate(std::string_view button) {
    const halvex::Calculation& calculation = halvex::CalculationOf(button);
    const auto textOf = [this](std::string_view field) { return TextOf(Control(field)); };
    const std::u16string result = halvex::Calculate(calculation, textOf, halvex::FormatSettings);
    HWND field = Control(calculation.result);
    SetText(field, result);
    // Shown from its first character: the leading digits matter most.
    SendMessageW(field, EM_SETSEL, 0, 0);
    SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

void TForm38::Button1Click() {
    Calculate("Button1");
}
void TForm38::Button2Click() {
    Calculate("Button2");
}
void TForm38::Button3Click() {
    Calculate("Button3");
}
void TForm38::Button4Click() {
    Calculate("Button4");
}
void TForm38::Button5Click() {
    Calculate("Button5");
}
void TForm38::Button6Click() {
    Calculate("Button6");
}

void TForm38::Button7Click() {
    for (std::string_view field : halvex::kClearedFields) SetText(Control(field), u"");
}

void TForm38::Button8Click() {
    if (!Form40) Form40 = std::make_unique<TForm40>(Handle());
    Form40->ShowInFront();
}

void TForm38::Button9Click() {
    Calculate("Button9");
}

void TForm38::Click(std::string_view button) {
    const design::Connection* click = ConnectionOf(button, "clicked()");
    for (const auto& [slot, handler] : kHandlers) {
        if (click && slot == click->slot) (this->*handler)();
    }
}

void TForm38::Enter() {
    const std::string_view focused = NameOf(GetFocus());
    if (const design::Connection* enter = ConnectionOf(focused, "returnPressed()"))
        Click(enter->receiver);
    else
        Click(focused);  // a focused button, or nothing
}

LRESULT TForm38::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                Enter();  // from the dialog keys of the message loop
                return 0;
            }
            if (HIWORD(wParam) == BN_CLICKED && lParam) {
                Click(NameOf(HWND(lParam)));
                return 0;
            }
            break;
        case WM_SETTINGCHANGE:
            if (lParam && lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
                TApplication::TakeRegionalSettings();
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            if (message == taskbarCreated_) TApplication::TakeRegionalSettings();
            break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
