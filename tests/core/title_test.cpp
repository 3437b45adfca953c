// The application's title from the executable's file name, in the scripts file names are
// written in.
#include "title.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(Title, IsTheFileNameUpToItsFirstDotLowercasedAfterTheFirstCharacter) {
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
    for (const auto& [file, title] : cases) EXPECT_EQ(halvex::TitleFromFileName(file), title);
}

}  // namespace
