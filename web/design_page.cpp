// Writes the page of the browser front end from the window designs' tables: the main window
// with every control at its design place in its design font and colours, the worked-example
// window and the error box.
// It fills the page's template (index.html.in), whose @NAMES@ it replaces.
//   design_page <assets folder> <index.html.in> <index.html>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it needs FILE

#include "Unit38_design.h"
#include "Unit38_rules.h"
#include "Unit40_design.h"
#include "stand_in_fonts.h"
#include "texts.h"
#include "window_rules.h"

namespace {

const char* assetsFolder = nullptr;

// The one column for fingers and for windows narrower than the main window's design; the
// design where it fits and a mouse points (or nothing does). The page's script may put the
// one column in place besides, where the design cannot hold (see Unit38.js).
std::string ColumnMedia() {
    const int width = design::TForm38::kWindow.width;
    return "(max-width: " + std::to_string(width - 1) + ".98px), (pointer: coarse)";
}

std::string DesignMedia() {
    const std::string wide =
        "(min-width: " + std::to_string(design::TForm38::kWindow.width) + "px)";
    return wide + " and (pointer: fine), " + wide + " and (pointer: none)";
}

// A picture's size in pixels, from its JPEG header; a file that cannot be read ends the
// program (libjpeg's own error handler says why).
std::pair<int, int> PictureSize(const std::string& file) {
    const std::string path = std::string(assetsFolder) + "/" + file;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "design_page: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    const std::pair<int, int> size(static_cast<int>(info.image_width),
                                   static_cast<int>(info.image_height));
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return size;
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Css(const design::Colour& c) {
    if (!c.set) return "";
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

// A design family, and its stand-in where the design's is not free.
std::string Family(std::string_view family) {
    for (const design::StandIn& s : design::kStandIns) {
        if (family == s.family) return "'" + std::string(family) + "', " + s.standIn;
    }
    return "'" + std::string(family) + "'";
}

std::string Font(const design::Font& f) {
    return std::string(f.bold ? "bold " : "") + std::to_string(f.pixels) + "px " + Family(f.family);
}

// A control's design place, as custom properties that the stylesheet puts to use where the
// design shows (halvex.css), so that the one column (column.css) needs no !important to set
// them aside.
std::string Place(const design::Control& c) {
    return "--left:" + std::to_string(c.x) + "px;--top:" + std::to_string(c.y) +
           "px;--width:" + std::to_string(c.width) + "px;--height:" + std::to_string(c.height) +
           "px";
}

// A field's visible label where the page shows one: the part of its accessible name after
// the row's name ("Buy stop: price" gives "price").
std::string FieldLabel(const design::Control& c) {
    const std::string_view name = c.accessibleName;
    const size_t colon = name.find(": ");
    return Escaped(colon == name.npos ? name : name.substr(colon + 2));
}

// Where a control of the main window stands in the one-column layout: the line of its grid,
// and its columns ("1 / -1" for all three). A row's formula caption opens its row.
struct NarrowPlace {
    int line = 0;
    std::string columns;
    bool caption = false;
};

std::string Control(const design::Control& c, const design::Connection* connections,
                    const std::string& idPrefix, const NarrowPlace* narrow = nullptr) {
    const std::string id = idPrefix + c.name;
    const std::string place = narrow && narrow->line ? ";--line:" + std::to_string(narrow->line) +
                                                           ";--columns:" + narrow->columns
                                                     : std::string();
    const std::string style =
        Place(c) + ";--font:" + Font(c.font) + (c.colour.set ? ";--colour:" + Css(c.colour) : "");
    const std::string named =
        *c.accessibleName ? " aria-label=\"" + Escaped(c.accessibleName) + "\"" : std::string();
    switch (c.kind) {
        case design::Kind::Label:
            return "<span id=\"" + id + "\" class=\"label" +
                   (narrow && narrow->caption ? " formula" : "") + "\" style=\"" + style + place +
                   "\">" + Escaped(c.text) + "</span>";
        case design::Kind::Field:
        case design::Kind::ResultField: {
            // A field with its label, which only the one-column layout shows.
            const design::Connection* enter =
                design::ConnectionOf(connections, c.name, "returnPressed()");
            const std::string input =
                "<input id=\"" + id +
                "\" type=\"text\" inputmode=\"decimal\" spellcheck=\"false\" autocomplete=\"off\"" +
                named +
                (enter ? " enterkeyhint=\"go\" data-enter=\"" + std::string(enter->receiver) + "\""
                       : "");
            const std::string field =
                c.kind == design::Kind::Field
                    ? input + " class=\"field\" style=\"" + style + "\">"
                    : "<span class=\"result\" style=\"" + style + "\">" + input +
                          "><span class=\"shown\" aria-hidden=\"true\"></span></span>";
            return "<span class=\"cell\" style=\"" + place.substr(place.empty() ? 0 : 1) +
                   "\"><label for=\"" + id + "\">" + FieldLabel(c) + "</label>" + field + "</span>";
        }
        case design::Kind::Button: {
            // Until the core is ready a button says that it waits (the script ends it).
            const bool clicked = design::ConnectionOf(connections, c.name, "clicked()") != nullptr;
            return "<button id=\"" + id + "\" type=\"button\" class=\"button\"" + named +
                   (clicked ? " data-click aria-disabled=\"true\"" : "") + " style=\"" + style +
                   place + "\">" + Escaped(c.text) + "</button>";
        }
        case design::Kind::Picture: {
            // The main window's pictures, drawn for sharp screens too, come only where the
            // design shows; the example window's picture, drawn at 1x and 2x, comes when the
            // window first opens. Each is sized before it arrives.
            const std::string file = std::string("assets/") + c.picture;
            const auto at = [&](int scale) { return design::PictureAt(file, scale); };
            const auto [width, height] = PictureSize(c.picture);
            const std::string sized = " width=\"" + std::to_string(width) + "\" height=\"" +
                                      std::to_string(height) + "\"";
            const std::string picture =
                idPrefix.empty()
                    ? "<picture><source media=\"" + DesignMedia() + "\" srcset=\"" + file + ", " +
                          at(2) + " 2x, " + at(3) + " 3x\"><img alt=\"\"" + sized +
                          " fetchpriority=\"low\"></picture>"
                    : "<img data-src=\"" + file + "\" data-srcset=\"" + file + ", " + at(2) +
                          " 2x\" alt=\"\"" + sized + ">";
            return "<div id=\"" + id + "\" class=\"picture\" role=\"img\"" + named +
                   (*c.accessibleDescription
                        ? " aria-description=\"" + Escaped(c.accessibleDescription) + "\""
                        : std::string()) +
                   " style=\"" + Place(c) + "\">" + picture + "</div>";
        }
    }
    return "";
}

std::string WindowStyle(const design::Window& w) {
    return "--width:" + std::to_string(w.width) + "px;--height:" + std::to_string(w.height) +
           "px;--font:" + Font(w.font) +
           (w.background.set ? ";--background:" + Css(w.background) : "") +
           (w.colour.set ? ";--colour:" + Css(w.colour) : "");
}

// A window with every control at its design place.
std::string WindowHtml(const design::Window& w, std::span<const design::Control> controls,
                       const design::Connection* connections, const std::string& idPrefix) {
    std::string out = "<div class=\"client\" style=\"" + WindowStyle(w) + "\">\n";
    for (const design::Control& c : controls)
        out += "  " + Control(c, connections, idPrefix) + "\n";
    return out + "</div>\n";
}

// The one-column reading of the main window, for screens narrower than its design: each
// calculation row with its formula caption, fields, result and button together, and the other
// controls alone.
struct Block {
    std::vector<const design::Control*> controls;
    const halvex::Button* row = nullptr;  // a calculation row, or null
    int left = 0, top = 0, right = 0;
};

const design::Control& Named(std::span<const design::Control> controls, std::string_view name) {
    for (const design::Control& c : controls) {
        if (c.name == name) return c;
    }
    std::fprintf(stderr, "design_page: the design has no %.*s\n", int(name.size()), name.data());
    std::exit(1);
}

// A row's caption: the label just above its first field (the design writes each formula over
// its row).
const design::Control* CaptionOf(std::span<const design::Control> controls,
                                 const design::Control& first) {
    const design::Control* caption = nullptr;
    for (const design::Control& c : controls) {
        const bool above = c.y + c.height <= first.y;
        const bool overlaps = c.x < first.x + first.width && first.x < c.x + c.width;
        if (c.kind == design::Kind::Label && above && overlaps && (!caption || c.y > caption->y))
            caption = &c;
    }
    return caption;
}

// The blocks as one column reads them: what stands centred above the rows first, then the
// left column, then the right one, then the rest of the middle; each from top to bottom.
std::vector<Block> ReadingOrder(const design::Window& w,
                                std::span<const design::Control> controls) {
    std::vector<Block> blocks;
    std::vector<const design::Control*> grouped;
    for (const halvex::Button& b : halvex::kButtons) {
        if (b.action != halvex::ButtonAction::Calculate) continue;
        Block block;
        block.row = &b;
        const design::Control& first = Named(controls, b.first);
        if (const design::Control* caption = CaptionOf(controls, first))
            block.controls.push_back(caption);
        for (std::string_view name : {b.first, b.second, b.result, b.button}) {
            if (!name.empty()) block.controls.push_back(&Named(controls, name));
        }
        blocks.push_back(block);
        grouped.insert(grouped.end(), block.controls.begin(), block.controls.end());
    }
    for (const design::Control& c : controls) {
        if (std::find(grouped.begin(), grouped.end(), &c) == grouped.end()) {
            Block lone;
            lone.controls.push_back(&c);
            blocks.push_back(lone);
        }
    }
    int rowsTop = w.height;
    for (Block& b : blocks) {
        b.left = w.width, b.top = w.height, b.right = 0;
        for (const design::Control* c : b.controls) {
            b.left = std::min(b.left, c->x);
            b.top = std::min(b.top, c->y);
            b.right = std::max(b.right, c->x + c->width);
        }
        if (b.row) rowsTop = std::min(rowsTop, b.top);
    }
    const auto part = [&](const Block& b) {
        if (b.right <= w.width / 2) return 1;
        if (b.left >= w.width / 2) return 2;
        return b.top < rowsTop ? 0 : 3;
    };
    std::stable_sort(blocks.begin(), blocks.end(), [&](const Block& a, const Block& b) {
        return std::tuple(part(a), a.top, a.left) < std::tuple(part(b), b.top, b.left);
    });
    return blocks;
}

// Every control's place in the one-column layout, by name: a row's caption on a line of its
// own, its fields and button on the next (a one-field row's field over two columns), its result
// on the one after; other controls on a line each, but for buttons that follow each other,
// which share one. Pictures are left out.
std::map<std::string_view, NarrowPlace> NarrowPlaces(const design::Window& w,
                                                     std::span<const design::Control> controls) {
    std::map<std::string_view, NarrowPlace> places;
    int line = 0;
    bool buttons = false;  // the last line holds a lone button
    for (const Block& b : ReadingOrder(w, controls)) {
        const design::Control& c = *b.controls.front();
        if (b.row) {
            const halvex::Button& row = *b.row;
            if (c.kind == design::Kind::Label) places[c.name] = {++line, "1 / -1", true};
            ++line;
            places[row.first] = {line, row.second.empty() ? "1 / 3" : "1"};
            if (!row.second.empty()) places[row.second] = {line, "2"};
            places[row.button] = {line, "3"};
            places[row.result] = {++line, "1 / -1"};
            buttons = false;
        } else if (c.kind == design::Kind::Button) {
            places[c.name] = buttons ? NarrowPlace{line, "2 / -1"} : NarrowPlace{++line, "1"};
            buttons = !buttons;
        } else if (c.kind != design::Kind::Picture) {
            places[c.name] = {++line, "1 / -1"};
            buttons = false;
        }
    }
    return places;
}

// The main window. Its controls stand at their design places, in the order of the design,
// the focusable ones last in its tab order, so that Tab follows the design without tab
// indexes; below the design's width the one-column layout places them.
std::string MainWindowHtml() {
    using namespace design::TForm38;
    const auto places = NarrowPlaces(kWindow, kControls);
    const auto control = [&](const design::Control& c) {
        const auto place = places.find(c.name);
        return "  " +
               Control(c, kConnections, "", place == places.end() ? nullptr : &place->second) +
               "\n";
    };
    const auto focusable = [](const design::Control& c) {
        for (const char* const* name = kTabOrder; *name; ++name) {
            if (c.name == std::string_view(*name)) return true;
        }
        return false;
    };
    std::string out = "<div class=\"client\" style=\"" + WindowStyle(kWindow) + "\">\n";
    for (const design::Control& c : kControls) {
        if (!focusable(c)) out += control(c);
    }
    for (const char* const* name = kTabOrder; *name; ++name)
        out += control(Named(kControls, *name));
    return out + "</div>\n";
}

// The template's text, or the program ends saying why.
std::string Read(const char* path) {
    FILE* in = std::fopen(path, "rb");
    std::string text;
    char buffer[4096];
    for (size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        text.append(buffer, n);
    if (!in || std::ferror(in)) {
        std::fprintf(stderr, "design_page: cannot read %s\n", path);
        std::exit(1);
    }
    std::fclose(in);
    return text;
}

// The template with each @NAME@ replaced; a name the template has and the program does not
// fill ends the program.
std::string Filled(std::string page, const std::map<std::string, std::string>& values) {
    for (size_t at = page.find('@'); at != page.npos; at = page.find('@', at)) {
        const size_t end = page.find('@', at + 1);
        const std::string name = end == page.npos ? "" : page.substr(at + 1, end - at - 1);
        const bool isName =
            !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == name.npos;
        if (!isName) {
            ++at;
            continue;
        }
        const auto value = values.find(name);
        if (value == values.end()) {
            std::fprintf(stderr, "design_page: the template's @%s@ has no value\n", name.c_str());
            std::exit(1);
        }
        page.replace(at, end - at + 1, value->second);
        at += value->second.size();
    }
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: design_page <assets folder> <index.html.in> <index.html>\n");
        return 2;
    }
    assetsFolder = argv[1];
    using namespace design;
    namespace texts = halvex::texts;
    const std::string page =
        Filled(Read(argv[2]), {{"BACKGROUND", Css(TForm38::kWindow.background)},
                               {"TITLE", Escaped(TForm38::kWindow.title)},
                               {"COLUMN_MEDIA", ColumnMedia()},
                               {"MAIN_WINDOW", MainWindowHtml()},
                               {"EXAMPLE_TITLE", Escaped(TForm40::kWindow.title)},
                               {"EXAMPLE_WINDOW", WindowHtml(TForm40::kWindow, TForm40::kControls,
                                                             TForm40::kConnections, "Form40-")},
                               {"LOADING", Escaped(texts::kPageLoading)},
                               {"START_FAILED", Escaped(texts::kPageStartFailed)},
                               {"RELOAD", Escaped(texts::kPageReload)}});
    FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(page.data(), 1, page.size(), out) != page.size() || std::fclose(out)) {
        std::fprintf(stderr, "design_page: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
