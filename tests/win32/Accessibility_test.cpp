// What screen readers hear: the design's names and descriptions.
#include "Program.h"

namespace {

// What a screen reader hears of a window: its accessible object's name and description, as the
// window hands the object out. (Wine cannot hand it to another process, so this runs inside.)
std::pair<std::wstring, std::wstring> AccessibleText(HWND window) {
    const LRESULT handed = SendMessageW(window, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT));
    IAccessible* object = nullptr;
    if (!handed || FAILED(ObjectFromLresult(handed, __uuidof(IAccessible), 0,
                                            reinterpret_cast<void**>(&object))))
        return {L"(none)", L"(none)"};
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    std::pair<std::wstring, std::wstring> texts = {name ? name : L"",
                                                   description ? description : L""};
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return texts;
}

TEST(Accessibility, ScreenReadersHearTheDesignsNames) {
    MainWindowInProcess window(false);
    TForm38& form = window.Form();
    int named = 0;
    for (const design::Control& c : design::TForm38::kControls) {
        if (c.kind == design::Kind::Picture || !*c.accessibleName) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccessibleText(form.Control(c.name)).first, Widen(c.accessibleName));
        ++named;
    }
    int focusable = 0;  // every field and button: what the tab order holds
    for (const char* const* name = design::TForm38::kTabOrder; *name; ++name) ++focusable;
    EXPECT_EQ(named, focusable);
    // The two take-profit buttons (and the two stop-loss ones) no longer sound alike.
    EXPECT_NE(AccessibleText(form.Control("Button2")).first,
              AccessibleText(form.Control("Button5")).first);

    // The example window is its picture: its name and the description of its numbers.
    TForm40 example(form.Handle());
    const design::Control& picture = design::TForm40::kControls[0];
    ASSERT_EQ(picture.kind, design::Kind::Picture);
    const auto [name, description] = AccessibleText(example.Handle());
    EXPECT_EQ(name, Widen(picture.accessibleName));
    EXPECT_EQ(description, Widen(picture.accessibleDescription));
    EXPECT_NE(description.find(L"1.46720004081726"), std::wstring::npos);
}

}  // namespace
