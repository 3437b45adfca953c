// How a result too long for its field shows: shortened around its exponent, or cut and faded
// at the field's edge, measuring no more than can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "shown_result.h"
#include "utf.h"

namespace {

TEST(ShownResult, ACutResultKeepsItsBeginningAndItsExponent) {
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

TEST(ShownResult, AShortenedResultMeasuresNoMoreThanCanShow) {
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

TEST(ShownResult, ACutTextFadesFromACharacterItCutsOrFromItsLastWholeOne) {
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

TEST(ShownResult, AResultShowsWholeShortenedOrPlainlyCut) {
    // Text, the field's room, what shows and where it fades from: whole characters that reach
    // the edge fade the last one.
    constexpr size_t kNone = std::u16string::npos;
    const std::tuple<std::u16string, size_t, std::u16string, size_t> cases[] = {
        {u"1.4728000164032", 15, u"1.4728000164032", kNone},  // fits
        {u"1.47350001335144", 7, u"1.473500", 6},  // cut: the seventh fades, the eighth is cut off
        {u"9.99999974737875E-5", 8, u"9.99…E-5", kNone},  // shortened, fits whole
        {u"-9.87654313461834E30", 6, u"-9…E30", kNone},
        // Not even the shortest form fits: it is cut and fades, never "-1…E-2" or "-9…E3".
        {u"-1.23456780970895E-25", 6, u"-1…E-25", 5},
        {u"-9.87654313461834E29", 5, u"-9…E29", 4},
        {u"1.5E15", 4, u"1…E15", 3},
        {u"", 0, u"", kNone},
    };
    // Every character one unit wide; a fade under one unit cannot be seen.
    const auto width = [](std::u16string_view t) { return t.size(); };
    for (const auto& [text, room, shown, from] : cases) {
        const halvex::ShownResult result = halvex::ShownResultOf(text, width, double(room), 1);
        EXPECT_EQ(result.shown, shown) << halvex::ToUtf8(text) << " in " << room;
        EXPECT_EQ(result.fadeFrom, from) << halvex::ToUtf8(text) << " in " << room;
        EXPECT_EQ(result.cut, shown != text || from != kNone) << halvex::ToUtf8(text);
    }
    // A long cut text: no more than can show is kept or measured.
    const std::u16string digits(100000, u'7');
    size_t longest = 0;
    const auto measured = [&](std::u16string_view t) {
        longest = std::max(longest, t.size());
        return t.size();
    };
    const halvex::ShownResult result = halvex::ShownResultOf(digits, measured, 8, 1);
    EXPECT_EQ(result.shown, std::u16string(9, u'7'));
    EXPECT_EQ(result.fadeFrom, 7u);
    EXPECT_LE(longest, 9u);
    // A room of a fraction of a pixel more shows no more characters; none shows in no room.
    EXPECT_EQ(halvex::ShownResultOf(u"1.4735", width, 4.5, 1).shown, u"1.473");
    EXPECT_EQ(halvex::ShownResultOf(u"1.4735", width, -3, 1).shown, u"1");
}

}  // namespace
