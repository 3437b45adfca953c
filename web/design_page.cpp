// Writes the page of the browser front end from the window designs' tables: the main window
// with every control at its design place in its design font and colours, the worked-example
// window and the error box. The places, fonts and colours, and where each control stands in
// the column layouts, go into a stylesheet of their own (design.css), so that the page needs
// no style attribute, which a strict Content-Security-Policy refuses.
// It fills the page's template (index.html.in), whose @NAMES@ it replaces.
//   design_page <assets folder> <index.html.in> <index.html> <design.css>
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
#include "utf.h"
#include "window_rules.h"

namespace {

const char* assetsFolder = nullptr;

// The stylesheet: one rule of custom properties for each element that has a design place.
std::string stylesheet;

void Rule(const std::string& selector, const std::string& properties) {
    stylesheet += selector + " { " + properties + "; }\n";
}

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

// Where a control of the main window stands in the column layouts: the line of its grid and
// its columns (as CSS grid-column takes them), in the one column and in the two columns of wide
// touch screens. A row's formula caption opens its row.
struct GridPlace {
    int line = 0;
    std::string columns;
};

struct ColumnPlaces {
    GridPlace narrow, wide;
    bool caption = false;
};

// The row whose first field this is, where the row has a second one.
const halvex::Button* RowStartingWith(std::string_view field) {
    for (const halvex::Button& b : halvex::kButtons) {
        if (b.first == field && !b.second.empty()) return &b;
    }
    return nullptr;
}

std::string Control(const design::Control& c, const design::Connection* connections,
                    const std::string& idPrefix, const ColumnPlaces* column = nullptr) {
    const std::string id = idPrefix + c.name;
    const std::string lines = column ? ";--line:" + std::to_string(column->narrow.line) +
                                           ";--columns:" + column->narrow.columns +
                                           ";--wide-line:" + std::to_string(column->wide.line) +
                                           ";--wide-columns:" + column->wide.columns
                                     : std::string();
    const std::string style =
        Place(c) + ";--font:" + Font(c.font) + (c.colour.set ? ";--colour:" + Css(c.colour) : "");
    const std::string named =
        *c.accessibleName ? " aria-label=\"" + Escaped(c.accessibleName) + "\"" : std::string();
    switch (c.kind) {
        case design::Kind::Label:
            Rule("#" + id, style + lines);
            return "<span id=\"" + id + "\" class=\"label" +
                   (column && column->caption ? " formula" : "") + "\">" + Escaped(c.text) +
                   "</span>";
        case design::Kind::Field:
        case design::Kind::ResultField: {
            // A field with its label, which only the column layouts show. Enter presses the
            // button the design binds the field to; on a keypad, a row's first field offers
            // to go on to the second (Unit38.js decides).
            const design::Connection* enter =
                design::ConnectionOf(connections, c.name, "returnPressed()");
            const halvex::Button* row = idPrefix.empty() ? RowStartingWith(c.name) : nullptr;
            const std::string keypad =
                row ? " enterkeyhint=\"next\" data-next=\"" + std::string(row->second) + "\""
                    : " enterkeyhint=\"go\"";
            const std::string input =
                "<input id=\"" + id +
                "\" type=\"text\" inputmode=\"decimal\" spellcheck=\"false\" autocomplete=\"off\"" +
                named +
                (enter ? keypad + " data-enter=\"" + std::string(enter->receiver) + "\"" : "");
            std::string field;
            if (c.kind == design::Kind::Field) {
                Rule("#" + id, style);
                field = input + " class=\"field\">";
            } else {
                Rule("#" + id + "-frame", style);
                field = "<span id=\"" + id + "-frame\" class=\"result\">" + input +
                        "><span class=\"shown\" aria-hidden=\"true\"></span></span>";
            }
            if (column) Rule("#" + id + "-cell", lines.substr(1));
            return "<span id=\"" + id + "-cell\" class=\"cell\"><label for=\"" + id + "\">" +
                   FieldLabel(c) + "</label>" + field + "</span>";
        }
        case design::Kind::Button: {
            // Until the core is ready a button says that it waits (the script ends it).
            // A row's button names the row's result, which the column keeps in sight.
            const bool clicked = design::ConnectionOf(connections, c.name, "clicked()") != nullptr;
            const halvex::Button* row = idPrefix.empty() ? halvex::ButtonOf(c.name) : nullptr;
            const std::string result = row && !row->result.empty()
                                           ? " data-result=\"" + std::string(row->result) + "\""
                                           : std::string();
            Rule("#" + id, style + lines);
            return "<button id=\"" + id + "\" type=\"button\" class=\"button\"" + named +
                   (clicked ? " data-click aria-disabled=\"true\"" : "") + result + ">" +
                   Escaped(c.text) + "</button>";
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
            Rule("#" + id, Place(c));
            return "<div id=\"" + id + "\" class=\"picture\" role=\"img\"" + named +
                   (*c.accessibleDescription
                        ? " aria-description=\"" + Escaped(c.accessibleDescription) + "\""
                        : std::string()) +
                   ">" + picture + "</div>";
        }
    }
    return "";
}

// A window's size, font and colours, for the rule of its client area.
std::string WindowStyle(const design::Window& w) {
    return "--width:" + std::to_string(w.width) + "px;--height:" + std::to_string(w.height) +
           "px;--font:" + Font(w.font) +
           (w.background.set ? ";--background:" + Css(w.background) : "") +
           (w.colour.set ? ";--colour:" + Css(w.colour) : "");
}

// A window with every control at its design place.
std::string WindowHtml(const std::string& selector, const design::Window& w,
                       std::span<const design::Control> controls,
                       const design::Connection* connections, const std::string& idPrefix) {
    Rule(selector, WindowStyle(w));
    std::string out = "<div class=\"client\">\n";
    for (const design::Control& c : controls)
        out += "  " + Control(c, connections, idPrefix) + "\n";
    return out + "</div>\n";
}

// The column reading of the main window, for screens its design does not suit: each
// calculation row with its formula caption, fields, result and button together, and the other
// controls alone. A block's part of the design: 0 what stands centred above the rows, 1 the
// left column, 2 the right one, 3 the rest of the middle.
struct Block {
    std::vector<const design::Control*> controls;
    const halvex::Button* row = nullptr;  // a calculation row, or null
    int left = 0, top = 0, right = 0;
    int part = 0;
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

// The blocks as the design reads: by part, each from top to bottom.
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
    for (Block& b : blocks) {
        if (b.right <= w.width / 2)
            b.part = 1;
        else if (b.left >= w.width / 2)
            b.part = 2;
        else
            b.part = b.top < rowsTop ? 0 : 3;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return std::tuple(a.part, a.top, a.left) < std::tuple(b.part, b.top, b.left);
    });
    return blocks;
}

// A control's place in the design's tab order; past its end for one that takes no focus.
int TabIndex(std::string_view name) {
    int index = 0;
    for (const char* const* stop = design::TForm38::kTabOrder; *stop; ++stop, ++index) {
        if (name == *stop) return index;
    }
    return index;
}

// The one column's order: the rows and buttons as Tab visits them, so that the first focus
// is the first row on the screen and Tab and the keypad's Go move down it. What takes no focus
// stays with what follows it in the design's reading (a heading with its rows), what stands
// above the rows first.
std::vector<const Block*> ColumnOrder(const std::vector<Block>& reading) {
    std::vector<std::pair<int, const Block*>> keyed(reading.size());
    int next = TabIndex("");  // after the last tab stop
    for (size_t k = reading.size(); k-- > 0;) {
        const Block& b = reading[k];
        const design::Control& c = *b.controls.front();
        if (b.row)
            next = TabIndex(b.row->first);
        else if (c.kind == design::Kind::Button)
            next = TabIndex(c.name);
        keyed[k] = {!b.row && c.kind != design::Kind::Button && b.part == 0 ? -1 : next, &b};
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Block*> order;
    for (const auto& [key, block] : keyed) order.push_back(block);
    return order;
}

// Lays blocks out from the line after `line`, in the `width` grid columns from `first` on: a
// row's caption on a line of its own, its fields and button on the next (a one-field row's
// field over two columns), its result on the one after; other controls on a line each, but
// for buttons that follow each other, which share one. Pictures are left out. Returns the
// last line laid.
int Lay(const std::vector<const Block*>& blocks, int line, int first, int width,
        std::map<std::string_view, GridPlace>& places) {
    const auto columns = [&](int from, int to) {
        return std::to_string(first + from) + " / " + std::to_string(first + to);
    };
    bool buttons = false;  // the last line holds a lone button
    for (const Block* b : blocks) {
        const design::Control& c = *b->controls.front();
        if (b->row) {
            const halvex::Button& row = *b->row;
            if (c.kind == design::Kind::Label) places[c.name] = {++line, columns(0, 3)};
            ++line;
            places[row.first] = {line, columns(0, row.second.empty() ? 2 : 1)};
            if (!row.second.empty()) places[row.second] = {line, columns(1, 2)};
            places[row.button] = {line, columns(2, 3)};
            places[row.result] = {++line, columns(0, 3)};
            buttons = false;
        } else if (c.kind == design::Kind::Button) {
            places[c.name] =
                buttons ? GridPlace{line, columns(1, width)} : GridPlace{++line, columns(0, 1)};
            buttons = !buttons;
        } else if (c.kind != design::Kind::Picture) {
            places[c.name] = {++line, columns(0, width)};
            buttons = false;
        }
    }
    return line;
}

// Every control's place in the column layouts, by name. The one column, three grid columns
// wide, in the column order. Two columns, six grid columns wide: what stands above the rows
// across, the design's left and right columns side by side, and below them the middle's rows
// beside the other buttons, then the rest across.
std::map<std::string_view, ColumnPlaces> ColumnPlacesOf(const design::Window& w,
                                                        std::span<const design::Control> controls) {
    const std::vector<Block> reading = ReadingOrder(w, controls);
    std::map<std::string_view, GridPlace> narrow, wide;
    Lay(ColumnOrder(reading), 0, 1, 3, narrow);

    std::vector<const Block*> top, left, right, middleRows, buttons, rest;
    for (const Block& b : reading) {
        const bool button = !b.row && b.controls.front()->kind == design::Kind::Button;
        if (b.part == 1)
            left.push_back(&b);
        else if (b.part == 2)
            right.push_back(&b);
        else if (button)
            buttons.push_back(&b);
        else if (b.part == 0)
            top.push_back(&b);
        else if (b.row)
            middleRows.push_back(&b);
        else
            rest.push_back(&b);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [](const Block* a, const Block* b) {
        return TabIndex(a->controls.front()->name) < TabIndex(b->controls.front()->name);
    });
    int line = Lay(top, 0, 1, 6, wide);
    line = std::max(Lay(left, line, 1, 3, wide), Lay(right, line, 4, 3, wide));
    line = std::max(Lay(middleRows, line, 1, 3, wide), Lay(buttons, line, 4, 3, wide));
    Lay(rest, line, 1, 6, wide);

    std::map<std::string_view, ColumnPlaces> places;
    for (const auto& [name, place] : narrow) places[name].narrow = place;
    for (const auto& [name, place] : wide) places[name].wide = place;
    for (const Block& b : reading) {
        if (b.row && b.controls.front()->kind == design::Kind::Label)
            places[b.controls.front()->name].caption = true;
    }
    return places;
}

// The smallest font of the window's controls, which the page's script checks the browser
// draws at its size (Unit38.js).
int SmallestFont(std::span<const design::Control> controls) {
    int smallest = 0;
    for (const design::Control& c : controls) {
        if (c.kind != design::Kind::Picture && (!smallest || c.font.pixels < smallest))
            smallest = c.font.pixels;
    }
    return smallest;
}

// The main window. Its controls stand at their design places, in the order of the design,
// the focusable ones last in its tab order, so that Tab follows the design without tab
// indexes; where the design does not suit the screen the column layouts place them.
std::string MainWindowHtml() {
    using namespace design::TForm38;
    const auto places = ColumnPlacesOf(kWindow, kControls);
    const auto control = [&](const design::Control& c) {
        const auto place = places.find(c.name);
        return "  " +
               Control(c, kConnections, "", place == places.end() ? nullptr : &place->second) +
               "\n";
    };
    Rule("#Form38 > .client", WindowStyle(kWindow) + ";--smallest-font:" +
                                  std::to_string(SmallestFont(kControls)) + "px");
    std::string out = "<div class=\"client\">\n";
    for (const design::Control& c : kControls) {
        if (TabIndex(c.name) == TabIndex("")) out += control(c);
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

// Writes a file whole, or says why it could not.
bool Write(const char* path, const std::string& text) {
    FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out)) {
        std::fprintf(stderr, "design_page: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: design_page <assets folder> <index.html.in> <index.html> "
                     "<design.css>\n");
        return 2;
    }
    assetsFolder = argv[1];
    using namespace design;
    namespace texts = halvex::texts;
    const std::string page = Filled(
        Read(argv[2]),
        {{"BACKGROUND", Css(TForm38::kWindow.background)},
         {"TITLE", Escaped(TForm38::kWindow.title)},
         {"COLUMN_MEDIA", ColumnMedia()},
         {"MAIN_WINDOW", MainWindowHtml()},
         {"EXAMPLE_TITLE", Escaped(TForm40::kWindow.title)},
         {"EXAMPLE_WINDOW", WindowHtml("#Form40 .client", TForm40::kWindow, TForm40::kControls,
                                       TForm40::kConnections, "Form40-")},
         {"EXAMPLE_OFFLINE", Escaped(texts::kPageExampleOffline)},
         {"LOADING", Escaped(texts::kPageLoading)},
         {"START_FAILED", Escaped(texts::kPageStartFailed)},
         {"RELOAD", Escaped(texts::kPageReload)},
         {"DID_NOT_LOAD", Escaped(texts::kPageDidNotLoad)},
         {"DID_NOT_RUN", Escaped(texts::kPageDidNotRun)},
         {"MAY_NOT_COMPILE", Escaped(texts::kPageMayNotCompile)},
         {"DID_NOT_COMPILE", Escaped(texts::kPageDidNotCompile)},
         {"OK", Escaped(halvex::ToUtf8(std::u16string(texts::kOk)))}});
    return Write(argv[3], page) && Write(argv[4], stylesheet) ? 0 : 1;
}
