// The colour rule: a control shows the design's colours or the system's, never a mix.
#include <gtest/gtest.h>

#include "Unit38_design.h"
#include "colour_rule.h"

namespace {

using design::Pair;
using design::Rgb;
using design::Surface;

const design::Control& Named(const char* name) {
    for (const design::Control& c : design::TForm38::kControls) {
        if (std::string_view(c.name) == name) return c;
    }
    throw std::out_of_range(name);
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kFace{240, 240, 240};
constexpr Rgb kDarkText{230, 230, 230}, kDarkField{30, 30, 30}, kDarkFace{50, 50, 50};
constexpr Rgb kYellow{255, 255, 0};

// Light (Windows' default), dark (a dark theme), and high contrast black.
constexpr design::SystemColours kLight{{kBlack, kFace}, {kBlack, kWhite}, {kBlack, kFace}, false};
constexpr design::SystemColours kDark{
    {kDarkText, kDarkFace}, {kDarkText, kDarkField}, {kDarkText, kDarkFace}, false};
constexpr design::SystemColours kHighContrast{
    {kWhite, kBlack}, {kYellow, kBlack}, {kWhite, kBlack}, true};

TEST(ColourRule, DesignOrSystemNeverAMix) {
    const design::Window& window = design::TForm38::kWindow;
    const Rgb green{0, 128, 0}, moneyGreen{192, 220, 192}, purple{128, 0, 128}, blue{0, 0, 255};
    const struct {
        const char* control;
        Surface surface;
        const design::SystemColours& system;
        Pair expected;
    } cases[] = {
        {"Edit1", Surface::Field, kLight, {purple, kWhite}},  // the design's text on white
        {"Edit1", Surface::Field, kDark, kDark.field},        // the scheme's pair
        {"Edit1", Surface::Field, kHighContrast, kHighContrast.field},
        {"Button1", Surface::Button, kLight, {green, kFace}},  // on the system's light button
        {"Button1", Surface::Button, kDark, kDark.button},
        {"Button1", Surface::Button, kHighContrast, kHighContrast.button},
        {"Label1", Surface::Label, kLight, {blue, moneyGreen}},  // on the design's window
        {"Label1", Surface::Label, kDark, {blue, moneyGreen}},   // still: the window is designed
        {"Label1", Surface::Label, kHighContrast, kHighContrast.window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const Pair shown = design::ColoursToPaint(c.surface, &Named(c.control), window, c.system);
        EXPECT_EQ(shown, c.expected);
    }
    EXPECT_EQ(design::ColoursToPaint(Surface::Window, nullptr, window, kLight).background,
              moneyGreen);
    EXPECT_EQ(design::ColoursToPaint(Surface::Window, nullptr, window, kHighContrast),
              kHighContrast.window);
}

}  // namespace
