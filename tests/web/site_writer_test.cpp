// The page's element writer and the site's build-named files: what any design text or file
// can hold stays text, and each build's files ask for each other by its name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "html.h"
#include "integrity.h"
#include "site_files.h"

namespace {

using html::Element;

// The input already holds an entity, and its &amp; becomes &amp;amp;: the writer escapes every
// ampersand and does not try to recognise text that is escaped already, so a caller must pass raw
// text. Apostrophes stay as they are, which is enough because attribute values are written between
// double quotes.
TEST(Element, EscapesEveryAttributeAndTextOnce) {
    const std::string hostile = "\"><script>alert('&amp;')</script>";
    const std::string written =
        Element("span").Attribute("aria-label", hostile).Text(hostile).Html();
    EXPECT_EQ(written,
              "<span aria-label=\"&quot;&gt;&lt;script&gt;alert('&amp;amp;')&lt;/script&gt;\">"
              "&quot;&gt;&lt;script&gt;alert('&amp;amp;')&lt;/script&gt;</span>");
    // A child is written as it is: escaped once, by its own writer.
    EXPECT_EQ(Element("p").Add(Element("b").Text("a<b")).Html(), "<p><b>a&lt;b</b></p>");
}

TEST(Element, VoidElementsHaveNoEndTag) {
    // An attribute given without a value is written as its bare name, with no equals sign.
    EXPECT_EQ(Element("input").Attribute("id", "Edit1").Attribute("hidden").Html(),
              "<input id=\"Edit1\" hidden>");
    // An element that is not void keeps its end tag even when a line break is all it holds.
    EXPECT_EQ(Element("div").NewLine().Html(), "<div>\n</div>");
}

TEST(SiteFiles, NamesTheImportsOfSiblingModulesOnly) {
    const std::string script =
        "import { A } from \"./Core.js\";\n"
        "import { B, C } from \"./Unit40.js\";\n"
        "// import { D } from \"./Old.js\";\n"
        "const url = new URL(\"./Core.js\", import.meta.url);\n"
        "import(\"./Late.js\");\n"
        "import { E } from \"./Last.js\";";
    // Only the three import lines that start with the keyword gain the query. The commented
    // import, the URL and the dynamic import come back byte for byte, and the last import is named
    // although no line break follows it.
    EXPECT_EQ(site_files::WithNamedImports(script, "b1"),
              "import { A } from \"./Core.js?b1\";\n"
              "import { B, C } from \"./Unit40.js?b1\";\n"
              "// import { D } from \"./Old.js\";\n"
              "const url = new URL(\"./Core.js\", import.meta.url);\n"
              "import(\"./Late.js\");\n"
              "import { E } from \"./Last.js?b1\";");
    EXPECT_TRUE(site_files::Exports("export function F() {}"));
    EXPECT_TRUE(site_files::Exports("// F\nexport const G = 1;\n"));
    // The word export counts where it begins a statement, on a later line too, but not inside a
    // trailing comment.
    EXPECT_FALSE(site_files::Exports("import { A } from \"./Core.js\";\nA(); // export it\n"));
}

TEST(SiteFiles, NamesScriptsStylesAndCoreButNotTheWorkerOrAssets) {
    const std::map<std::string, std::string> cases = {
        {"Core.js", "Core.js?b"},
        {"design.css", "design.css?b"},
        {"halvex.wasm", "halvex.wasm?b"},
        {"service-worker.js", "service-worker.js"},
        {"manifest.webmanifest", "manifest.webmanifest"},
        {"fonts/tahomabd.woff2", "fonts/tahomabd.woff2"},
        {"assets/icons/halvex-32.png", "assets/icons/halvex-32.png"},
    };
    for (const auto& [file, named] : cases) EXPECT_EQ(site_files::Named(file, "b"), named) << file;
}

TEST(SiteFiles, TheBuildNameFollowsEveryPathAndByte) {
    const std::map<std::string, std::string> site = {{"Core.js", "ab"}, {"index.html", "c"}};
    const std::string name = site_files::BuildName(site);
    // The name has 16 characters whatever the site holds, and the same files give the same name
    // again.
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(site_files::BuildName(site), name);
    for (const std::map<std::string, std::string>& other : {
             // The variants change one thing each: a byte, the border between two files, a path,
             // the number of files. In the second, both sites' contents join to "abc", so a digest
             // of the joined contents alone would not tell them apart.
             std::map<std::string, std::string>{{"Core.js", "ab"}, {"index.html", "d"}},
             std::map<std::string, std::string>{{"Core.js", "a"}, {"index.html", "bc"}},
             std::map<std::string, std::string>{{"Core.js", "ab"}, {"index.htm", "c"}},
             std::map<std::string, std::string>{{"Core.js", "ab"}},
         })
        EXPECT_NE(site_files::BuildName(other), name);
}

TEST(SiteFiles, WritesJavaScriptStringsWhole) {
    EXPECT_EQ(site_files::JsStrings({"./", "Core.js?b", "a\"b\\c"}),
              "\"./\", \"Core.js?b\", \"a\\\"b\\\\c\"");
    // An empty list gives no text at all, not an empty pair of quotes.
    EXPECT_EQ(site_files::JsStrings({}), "");
}

TEST(SiteFiles, FillsATemplatesNamesAndLeavesOtherAtSigns) {
    EXPECT_EQ(site_files::Filled("const CACHE = \"halvex-@BUILD@\"; // a@b, @ @lower@",
                                 {{"BUILD", "0f"}}),
              "const CACHE = \"halvex-0f\"; // a@b, @ @lower@");
    // Values are put in during a single pass: @A@ becomes 1, and the @A@ that B brings in is not
    // filled again.
    EXPECT_EQ(site_files::Filled("@A@@B@", {{"A", "1"}, {"B", "@A@"}}), "1@A@");
}

// FIPS 180's examples, and the lengths about where the padding takes a second block.
TEST(Integrity, DigestsAsBrowsersCheckThem) {
    // Padding adds at least one byte and an eight-byte length, so 55 bytes just fill a 64-byte
    // block (55 + 1 + 8), while the 56-byte example needs a second one. A million bytes are
    // exactly 15,625 blocks, with the padding in a block of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"", "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "sha256-JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
        {std::string(55, 'a'), "sha256-n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg="},
        {std::string(63, 'a'), "sha256-fT50oF19sVvOStnsBljqmOPwbu7PFrTG//LaRX3cLzQ="},
        {std::string(64, 'a'), "sha256-/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
        {std::string(1000000, 'a'), "sha256-zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA="},
    };
    for (const auto& [bytes, digest] : cases)
        EXPECT_EQ(integrity::Of(bytes), digest) << bytes.size();
}

// RFC 4648's examples.
TEST(Integrity, Base64PadsTheLastGroup) {
    // The last case has bytes above 0x7F, which a signed char would spoil: FF FE splits into the
    // six-bit values 63, 63 and 56, written as //4 and one pad.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(
            integrity::Base64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            text);
}

}  // namespace
