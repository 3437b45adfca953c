#include "window_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "utf.h"

namespace {

using halvex::TitleFromFileName;
using halvex::WithFullStop;

TEST(WindowRules, TitleIsTheFileNameUpToItsFirstDotLowercasedAfterTheFirstCharacter) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"PROJECT31.EXE", u"Project31"},
        {u"level.calc.exe", u"level"},
        {u"MYCALC.EXE", u"Mycalc"},
        {u"calc.exe", u"calc"},
        {u"Project31", u"Project31"},
        {u".hidden", u""},
        {u"", u""},
        {u"ÄÖÜ-ŁÓDŹ.EXE", u"Äöü-łódź"},
        {u"ΑΒΓ.exe", u"Αβγ"},
        {u"РАСЧЁТ.exe", u"Расчёт"},
        {u"ÉCHELLE×2.exe", u"Échelle×2"},  // the multiplication sign has no lowercase
        {u"İSTANBUL.exe", u"İstanbul"},
    };
    for (const auto& [file, title] : cases) EXPECT_EQ(TitleFromFileName(file), title);
}

TEST(WindowRules, FullStopIsAppendedAfterCharactersAboveIt) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"abc", u"abc."},    {u"x 1", u"x 1."}, {u"Gleitkommaüberlauf", u"Gleitkommaüberlauf."},
        {u"done.", u"done."}, {u"a,", u"a,"},    {u"(a)", u"(a)"},
        {u"a-", u"a-"},       {u"a/", u"a/."},   {u"", u""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(WithFullStop(message), shown);
}

TEST(WindowRules, EveryFieldBelongsToOneCalculationAndClearEmptiesThemAll) {
    std::set<std::string_view> seen;
    for (const halvex::Button& c : halvex::kButtons) {
        if (c.action != halvex::ButtonAction::Calculate) continue;
        for (std::string_view field : {c.first, c.second, c.result}) {
            if (field.empty()) continue;
            EXPECT_TRUE(seen.insert(field).second) << field;
        }
        EXPECT_EQ(halvex::ButtonOf(c.button), &c);
    }
    EXPECT_EQ(seen, std::set<std::string_view>(std::begin(halvex::kClearedFields),
                                               std::end(halvex::kClearedFields)));
    EXPECT_EQ(halvex::ButtonOf("Label1"), nullptr);
}

TEST(WindowRules, ACutResultKeepsItsBeginningAndItsExponent) {
    const auto upTo = [](size_t characters) {
        return [characters](std::u16string_view text) { return text.size() <= characters; };
    };
    // Shown text for a field of so many characters, and how many fit whole.
    const std::tuple<std::u16string, size_t, std::u16string, size_t> cases[] = {
        {u"9.99999974737875E-5", 19, u"9.99999974737875E-5", 19},  // fits: whole
        {u"9.99999974737875E-5", 8, u"9.99…E-5", 8},
        {u"3.00000000549776E38", 7, u"3.0…E38", 7},
        // A beginning never ends in the separator: no "9.…" beside the ellipsis.
        {u"9.99999974737875E-5", 6, u"9…E-5", 6},
        {u"-9,55E-5", 7, u"-9…E-5", 7},
        {u"1E-5", 2, u"1…E-5", 2},                   // never less than one digit
        {u"-9.87654313461834E30", 4, u"-9…E30", 4},  // and a sign is not one
        // Without an exponent the text stays whole, to be drawn cut at the edge and faded.
        {u"1.47000002861023", 6, u"1.47000002861023", 6},
        {u"-0.00270000100135803", 3, u"-0.00270000100135803", 3},
        {u"E12345", 3, u"E12345", 3},  // a text starting with E has no exponent
        {u"", 0, u"", 0},
    };
    for (const auto& [text, room, shown, whole] : cases) {
        EXPECT_EQ(halvex::ShortenedResult(text, upTo(room)), shown) << halvex::ToUtf8(text);
        EXPECT_EQ(halvex::WholeCharacters(text, upTo(room)), std::min(whole, text.size()));
    }
}

TEST(WindowRules, AShortenedResultMeasuresNoMoreThanCanShow) {
    // 100,000 digits and an exponent in a field that shows 8 characters: no text measured is
    // longer than the 8 characters an ellipsis and the exponent may join.
    const std::u16string text = std::u16string(100000, u'7') + u"E12";
    size_t longest = 0;
    const auto fits = [&](std::u16string_view shown) {
        longest = std::max(longest, shown.size());
        return shown.size() <= 8;
    };
    EXPECT_EQ(halvex::ShortenedResult(text, fits, 8), u"7777\u2026E12");
    EXPECT_LE(longest, 8u + 4u);
}

TEST(WindowRules, ACutTextFadesFromACharacterItCutsOrFromItsLastWholeOne) {
    // Every character 3 pixels wide: text, the field's pixels, the pixels a fade needs to be
    // seen, where the fade begins.
    const auto width = [](std::u16string_view head) { return 3 * int(head.size()); };
    const std::tuple<std::u16string, int, int, size_t> cases[] = {
        {u"1.4735", 10, 1, 3},  // 9 pixels whole, the fourth character cut at the edge
        {u"1.4735", 10, 2, 2},  // a 1-pixel fade could not be seen: from the third one
        {u"1.4735", 12, 1, 3},  // the edge between the fourth and fifth characters
        {u"1.47", 12, 1, 4},    // fits: nothing fades
        {u"1.47", 2, 1, 0},     // not one character whole: from the first
    };
    for (const auto& [text, pixels, smallestFade, from] : cases) {
        const int room = pixels, fade = smallestFade;  // lambdas can't capture bindings in C++20
        EXPECT_EQ(halvex::FadedFrom(
                      text, [&](std::u16string_view head) { return width(head) <= room; },
                      [&](std::u16string_view head) { return width(head) > room - fade; }),
                  from)
            << halvex::ToUtf8(text) << " in " << room;
    }
}

TEST(WindowRules, AResultShowsWholeShortenedOrPlainlyCut) {
    // Every character one unit wide; whole characters that reach the edge fade the last one.
    // Text, the field's room, what shows and where it fades from.
    constexpr size_t kNone = std::u16string::npos;
    const std::tuple<std::u16string, size_t, std::u16string, size_t> cases[] = {
        {u"1.4728000164032", 15, u"1.4728000164032", kNone},  // fits
        {u"1.47350001335144", 7, u"1.47350001335144", 6},     // cut: the seventh fades
        {u"9.99999974737875E-5", 8, u"9.99…E-5", kNone},      // shortened, fits whole
        {u"-9.87654313461834E30", 6, u"-9…E30", kNone},
        // Not even the shortest form fits: it is cut and fades, never "-1…E-2" or "-9…E3".
        {u"-1.23456780970895E-25", 6, u"-1…E-25", 5},
        {u"-9.87654313461834E29", 5, u"-9…E29", 4},
        {u"1.5E15", 4, u"1…E15", 3},
        {u"", 0, u"", kNone},
    };
    for (const auto& [text, room, shown, from] : cases) {
        const size_t r = room;
        const halvex::ShownResult result = halvex::ShownResultOf(
            text, [&](std::u16string_view t) { return t.size() <= r; },
            [&](std::u16string_view head) { return head.size() + 1 > r; });
        EXPECT_EQ(result.shown, shown) << halvex::ToUtf8(text) << " in " << room;
        EXPECT_EQ(result.fadeFrom, from) << halvex::ToUtf8(text) << " in " << room;
        EXPECT_EQ(result.cut, shown != text || from != kNone) << halvex::ToUtf8(text);
    }
    // A long cut text: no more than can show is kept or measured.
    const std::u16string digits(100000, u'7');
    size_t longest = 0;
    const auto fits = [&](std::u16string_view t) {
        longest = std::max(longest, t.size());
        return t.size() <= 8;
    };
    const halvex::ShownResult result = halvex::ShownResultOf(
        digits, fits, [](std::u16string_view head) { return head.size() > 7; }, 8);
    EXPECT_EQ(result.shown, std::u16string(9, u'7'));
    EXPECT_EQ(result.fadeFrom, 7u);
    EXPECT_LE(longest, 9u);
}

TEST(WindowRules, CalculateReadsTheInputsInOrderAndRunsTheButtonsOperation) {
    std::map<std::string_view, std::u16string> fields = {{"Edit4", u"1.4700"},
                                                         {"Edit5", u"0.0014"},
                                                         {"Edit1", u"0.00014"},
                                                         {"Edit13", u"x"},
                                                         {"Edit14", u"y"}};
    std::u16string order;
    const auto textOf = [&](std::string_view name) {
        order += fields[name] + u"|";
        return fields[name];
    };
    const halvex::TFormatSettings dot;
    EXPECT_EQ(Calculate(*halvex::ButtonOf("Button1"), textOf, dot), u"1.4728000164032");
    EXPECT_EQ(order, u"1.4700|0.0014|");
    order.clear();
    EXPECT_EQ(Calculate(*halvex::ButtonOf("Button9"), textOf, dot), u"0.00140000006649643");
    EXPECT_EQ(order, u"0.00014|");  // a one-operand calculation reads one field
    try {
        Calculate(*halvex::ButtonOf("Button4"), textOf, dot);
        FAIL();
    } catch (const halvex::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' ist kein gültiger Gleitkommawert");
    }
}

// A main window of plain strings, recording what the model does to it.
class FakeWindow : public halvex::MainWindowView {
  public:
    std::map<std::string_view, std::u16string> fields;
    std::vector<std::string> log;

    std::u16string Text(std::string_view field) const override {
        const auto it = fields.find(field);
        return it == fields.end() ? u"" : it->second;
    }
    void SetText(std::string_view field, const std::u16string& text) override {
        fields[field] = text;
        log.push_back(std::string(field) + "=" + halvex::ToUtf8(text));
    }
    void ShowExample() override { log.push_back("example"); }
};

TEST(WindowRules, PressRunsWhatEachButtonDoes) {
    const halvex::TFormatSettings comma{u','};
    FakeWindow window;
    window.fields = {{"Edit4", u"1,4700"}, {"Edit5", u"0,0014"}, {"Edit6", u"old"}};
    Press("Button1", window, comma);
    EXPECT_EQ(window.log, std::vector<std::string>{"Edit6=1,4728000164032"});

    // A failing calculation writes nothing; a control that is not a button does nothing.
    window.log.clear();
    window.fields["Edit5"] = u"0.0014";
    try {
        Press("Button1", window, comma);
        FAIL();
    } catch (const halvex::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'0.0014' ist kein gültiger Gleitkommawert");
    }
    Press("Edit4", window, comma);
    Press("Label1", window, comma);
    EXPECT_TRUE(window.log.empty());

    Press("Button8", window, comma);
    EXPECT_EQ(window.log, std::vector<std::string>{"example"});

    window.log.clear();
    Press("Button7", window, comma);
    ASSERT_EQ(window.log.size(), std::size(halvex::kClearedFields));
    for (size_t k = 0; k < window.log.size(); ++k)
        EXPECT_EQ(window.log[k], std::string(halvex::kClearedFields[k]) + "=");
    for (const auto& [field, text] : window.fields) EXPECT_EQ(text, u"") << field;
}

TEST(WindowRules, ErrorTextOfEveryKindOfFailure) {
    const auto textOf = [](auto failure) {
        return halvex::ErrorText(std::make_exception_ptr(failure));
    };
    EXPECT_EQ(textOf(halvex::EOverflow(u"Gleitkommaüberlauf")), u"Gleitkommaüberlauf.");
    EXPECT_EQ(textOf(halvex::EConvertError(u"'a)' ist kein gültiger Gleitkommawert")),
              u"'a)' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(textOf(std::runtime_error("Bild \xc3\xa4.jpg fehlt")), u"Bild ä.jpg fehlt.");
    EXPECT_EQ(textOf(42), u"Unbekannter Fehler.");
}

TEST(WindowRules, Utf8RoundTripAndMalformedBytes) {
    const std::u16string text = u"a\u00e4\u20ac\U0001F600'";
    EXPECT_EQ(halvex::FromUtf8(halvex::ToUtf8(text)), text);
    const std::pair<std::string, std::u16string> malformed[] = {
        {"\xc3", u"\uFFFD"},                                // cut short
        {"\xc0\xaf", u"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\x80"
         "b",
         u"a\uFFFD"
         "b"},
    };
    for (const auto& [bytes, shown] : malformed) EXPECT_EQ(halvex::FromUtf8(bytes), shown);
}

}  // namespace
