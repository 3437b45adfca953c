/*
 * Checks the rules behind the main window without a real one: which fields a button reads and
 * writes, what pressing it does, and how a failure is worded. The button table and the list of
 * cleared fields are compared with each other. Calculations are then run through a callback that
 * supplies field texts, and whole button presses through a fake window that logs each write. The
 * last tests cover turning exceptions into shown text and decoding UTF-8, including malformed
 * bytes.
 */
#include "window_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "utf.h"

namespace {

using halvex::WithFullStop;

TEST(WindowRules, FullStopIsAppendedAfterCharactersAboveIt) {
    // The last character's code decides: '/' (2F) lies just above '.' (2E) and gets a stop, while
    // ',' and '-' and ')' lie below and don't. An empty message stays empty.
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
            // insert reports false for a name already present, so a field shared by two
            // calculations, or used twice in one, fails here.
            EXPECT_TRUE(seen.insert(field).second) << field;
        }
        // Compares addresses, which works because the loop variable is a reference into the table;
        // a copy would never match.
        EXPECT_EQ(halvex::ButtonOf(c.button), &c);
    }
    // Set equality works both ways: a calculation field that is never cleared fails, and so does a
    // cleared field no calculation uses.
    EXPECT_EQ(seen, std::set<std::string_view>(std::begin(halvex::kClearedFields),
                                               std::end(halvex::kClearedFields)));
    EXPECT_EQ(halvex::ButtonOf("Label1"), nullptr);
}

TEST(WindowRules, CalculateReadsTheInputsInOrderAndRunsTheButtonsOperation) {
    std::map<std::string_view, std::u16string> fields = {{"Edit4", u"1.4700"},
                                                         {"Edit5", u"0.0014"},
                                                         {"Edit1", u"0.00014"},
                                                         {"Edit13", u"x"},
                                                         {"Edit14", u"y"}};
    std::u16string order;
    // Logs each read, so the test sees which fields were asked for and in what order.
    const auto textOf = [&](std::string_view name) {
        order += fields[name] + u"|";
        return fields[name];
    };
    const halvex::TFormatSettings dot;
    // 1.4700 plus twice 0.0014 is 1.4728; the digits after that come from single precision.
    EXPECT_EQ(Calculate(*halvex::ButtonOf("Button1"), textOf, dot), u"1.4728000164032");
    EXPECT_EQ(order, u"1.4700|0.0014|");
    order.clear();
    EXPECT_EQ(Calculate(*halvex::ButtonOf("Button9"), textOf, dot), u"0.00140000006649643");
    EXPECT_EQ(order, u"0.00014|");  // a one-operand calculation reads one field
    try {
        // Both inputs are invalid, and the message must name the first one, x.
        Calculate(*halvex::ButtonOf("Button4"), textOf, dot);
        FAIL();
    } catch (const halvex::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' ist kein gültiger Gleitkommawert");
    }
}

// A main window of plain strings, recording what the model does to it.
class FakeWindow : public halvex::MainWindowView {
  public:
    // The keys only point at the names, so a name given to SetText must outlive the window; string
    // literals do.
    std::map<std::string_view, std::u16string> fields;
    std::vector<std::string> log;

    // Looks up with find because the method is const and operator[] would add missing fields. An
    // unknown field reads as empty.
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
    // Comparing the whole log also proves that nothing else was written.
    EXPECT_EQ(window.log, std::vector<std::string>{"Edit6=1,4728000164032"});

    // A failing calculation writes nothing; a control that is not a button does nothing.
    window.log.clear();
    // With a comma as separator, the full stop makes this input invalid.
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
    // ASSERT rather than EXPECT: the loop below indexes kClearedFields by the log's size and would
    // run past its end if the log were longer.
    ASSERT_EQ(window.log.size(), std::size(halvex::kClearedFields));
    for (size_t k = 0; k < window.log.size(); ++k)
        EXPECT_EQ(window.log[k], std::string(halvex::kClearedFields[k]) + "=");
    for (const auto& [field, text] : window.fields) EXPECT_EQ(text, u"") << field;
}

TEST(WindowRules, ErrorTextOfEveryKindOfFailure) {
    const auto textOf = [](auto failure) {
        // The generic parameter keeps the thrown type, so a plain int can be wrapped as well; not
        // being an exception class, 42 gets the general text.
        return halvex::ErrorText(std::make_exception_ptr(failure));
    };
    EXPECT_EQ(textOf(halvex::EOverflow(u"Gleitkommaüberlauf")), u"Gleitkommaüberlauf.");
    EXPECT_EQ(textOf(halvex::EConvertError(u"'a)' ist kein gültiger Gleitkommawert")),
              u"'a)' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(textOf(std::runtime_error("Bild \xc3\xa4.jpg fehlt")), u"Bild ä.jpg fehlt.");
    EXPECT_EQ(textOf(42), u"Unbekannter Fehler.");
}

TEST(WindowRules, Utf8RoundTripAndMalformedBytes) {
    // Characters of one, two, three and four UTF-8 bytes, the last being a surrogate pair in
    // UTF-16.
    const std::u16string text = u"a\u00e4\u20ac\U0001F600'";
    EXPECT_EQ(halvex::FromUtf8(halvex::ToUtf8(text)), text);
    // Each offending byte yields its own U+FFFD, so the overlong pair gives two and the encoded
    // surrogate three. Decoding resumes right after it: the b behind the stray 80 survives.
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
