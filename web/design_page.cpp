// Writes the page of the browser front end from the window designs' tables: the main window
// with every control at its design place in its design font and colours, the worked-example
// window and the error box.
//   design_page <index.html>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Unit38_design.h"
#include "Unit40_design.h"
#include "window_rules.h"

namespace {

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

// A design family and its stand-in where the design's is not free.
std::string Family(std::string_view family) {
    if (family == "Arial Rounded MT Bold") return "'Arial Rounded MT Bold', Comfortaa";
    return "'" + std::string(family) + "'";
}

std::string Font(const design::Font& f) {
    return std::string(f.bold ? "bold " : "") + std::to_string(f.pixels) + "px " + Family(f.family);
}

std::string Place(const design::Control& c) {
    return "left:" + std::to_string(c.x) + "px;top:" + std::to_string(c.y) +
           "px;width:" + std::to_string(c.width) + "px;height:" + std::to_string(c.height) + "px";
}

int TabIndex(const char* const* tabOrder, std::string_view name) {
    for (int k = 0; tabOrder[k]; ++k) {
        if (tabOrder[k] == name) return k + 1;
    }
    return 0;
}

// A field's visible label where the page shows one: the part of its accessible name after
// the row's name ("Buy stop: price" gives "price").
std::string FieldLabel(const design::Control& c) {
    const std::string_view name = c.accessibleName;
    const size_t colon = name.find(": ");
    return Escaped(colon == name.npos ? name : name.substr(colon + 2));
}

std::string Control(const design::Control& c, const char* const* tabOrder,
                    const design::Connection* connections, const std::string& idPrefix) {
    const std::string id = idPrefix + c.name;
    const std::string style =
        Place(c) + ";font:" + Font(c.font) + (c.colour.set ? ";color:" + Css(c.colour) : "");
    const std::string named =
        *c.accessibleName ? " aria-label=\"" + Escaped(c.accessibleName) + "\"" : std::string();
    const int tab = TabIndex(tabOrder, c.name);
    const std::string tabindex = tab ? " tabindex=\"" + std::to_string(tab) + "\"" : "";
    switch (c.kind) {
        case design::Kind::Label:
            return "<span id=\"" + id + "\" class=\"label\" style=\"" + style + "\">" +
                   Escaped(c.text) + "</span>";
        case design::Kind::Field:
        case design::Kind::ResultField: {
            const design::Connection* enter =
                design::ConnectionOf(connections, c.name, "returnPressed()");
            const std::string label = "<label for=\"" + id + "\">" + FieldLabel(c) + "</label>";
            const std::string input =
                "<input id=\"" + id +
                "\" type=\"text\" inputmode=\"decimal\" spellcheck=\"false\" autocomplete=\"off\"" +
                named + tabindex +
                (enter ? " enterkeyhint=\"go\" data-enter=\"" + std::string(enter->receiver) + "\""
                       : "");
            if (c.kind == design::Kind::Field)
                return label + input + " class=\"field\" style=\"" + style + "\">";
            return label + "<span class=\"result\" style=\"" + style + "\">" + input +
                   "><span class=\"shown\" aria-hidden=\"true\"></span></span>";
        }
        case design::Kind::Button: {
            // Until the core is ready a button says that it waits (the script ends it).
            const bool clicked = design::ConnectionOf(connections, c.name, "clicked()") != nullptr;
            return "<button id=\"" + id + "\" type=\"button\" class=\"button\"" + named + tabindex +
                   (clicked ? " data-click aria-disabled=\"true\"" : "") + " style=\"" + style +
                   "\">" + Escaped(c.text) + "</button>";
        }
        case design::Kind::Picture: {
            // The example window's picture comes when the window first opens.
            const std::string source = std::string(idPrefix.empty() ? "src" : "data-src") +
                                       "=\"assets/" + c.picture + "\"";
            return "<div id=\"" + id + "\" class=\"picture\" role=\"img\"" + named +
                   (*c.accessibleDescription
                        ? " aria-description=\"" + Escaped(c.accessibleDescription) + "\""
                        : std::string()) +
                   " style=\"" + Place(c) + "\"><img " + source + " alt=\"\"></div>";
        }
    }
    return "";
}

std::string WindowStyle(const design::Window& w) {
    return "width:" + std::to_string(w.width) + "px;height:" + std::to_string(w.height) +
           "px;font:" + Font(w.font) +
           (w.background.set ? ";background:" + Css(w.background) : "") +
           (w.colour.set ? ";color:" + Css(w.colour) : "");
}

// A window with every control at its design place.
std::string WindowHtml(const design::Window& w, std::span<const design::Control> controls,
                       const char* const* tabOrder, const design::Connection* connections,
                       const std::string& idPrefix) {
    std::string out = "<div class=\"client\" style=\"" + WindowStyle(w) + "\">\n";
    for (const design::Control& c : controls)
        out += "  " + Control(c, tabOrder, connections, idPrefix) + "\n";
    return out + "</div>\n";
}

// The one-column reading of the main window, for screens narrower than its design: each
// calculation row with its formula caption, fields, result and button together, and the other
// controls alone. Where the design fits, every control stands at its design place whatever the
// grouping, so the page shows exactly the design.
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

std::string MainWindowHtml() {
    using namespace design::TForm38;
    const auto control = [](const design::Control& c) {
        return Control(c, kTabOrder, kConnections, "");
    };
    std::string out = "<div class=\"client\" style=\"" + WindowStyle(kWindow) + "\">\n";
    for (const Block& b : ReadingOrder(kWindow, kControls)) {
        if (!b.row) {
            out += "  " + control(*b.controls.front()) + "\n";
            continue;
        }
        const halvex::Button& row = *b.row;
        const design::Control* caption =
            b.controls.front()->kind == design::Kind::Label ? b.controls.front() : nullptr;
        out += std::string("  <div class=\"calculation") + (row.second.empty() ? " single" : "") +
               "\" role=\"group\"" +
               (caption ? " aria-labelledby=\"" + std::string(caption->name) + "\"" : "") + ">\n";
        if (caption) out += "    " + control(*caption) + "\n";
        for (auto [name, cell] : {std::pair{row.first, "first"}, std::pair{row.second, "second"},
                                  std::pair{row.result, "answer"}}) {
            if (!name.empty())
                out += std::string("    <span class=\"cell ") + cell + "\">" +
                       control(Named(kControls, name)) + "</span>\n";
        }
        out += "    " + control(Named(kControls, row.button)) + "\n  </div>\n";
    }
    return out + "</div>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: design_page <index.html>\n");
        return 2;
    }
    using namespace design;
    std::string page =
        "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"theme-color\" content=\"" +
        Css(TForm38::kWindow.background) +
        "\">\n"
        "<title>" +
        Escaped(TForm38::kWindow.title) +
        "</title>\n"
        "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
        "<link rel=\"icon\" href=\"assets/icons/halvex-32.png\">\n"
        "<link rel=\"stylesheet\" href=\"halvex.css\">\n</head>\n<body>\n"
        "<main id=\"Form38\" aria-label=\"" +
        Escaped(TForm38::kWindow.title) + "\">\n" + MainWindowHtml() +
        "</main>\n"
        "<p id=\"Status\" role=\"status\">Loading the calculator\u2026</p>\n"
        "<dialog id=\"Form40\" aria-label=\"" +
        Escaped(TForm40::kWindow.title) +
        "\">\n"
        "<div class=\"title\">" +
        Escaped(TForm40::kWindow.title) +
        "<button type=\"button\" class=\"close\" aria-label=\"Close\">&#x2715;</button></div>\n"
        "<div class=\"scroller\">" +
        WindowHtml(TForm40::kWindow, TForm40::kControls, TForm40::kTabOrder, TForm40::kConnections,
                   "Form40-") +
        "</div>\n</dialog>\n"
        "<dialog id=\"ErrorBox\" role=\"alertdialog\" aria-labelledby=\"ErrorBoxTitle\" "
        "aria-describedby=\"ErrorBoxMessage\">\n"
        "<div id=\"ErrorBoxTitle\" class=\"title\"></div>\n"
        "<div class=\"row\"><span class=\"stop\" aria-hidden=\"true\">&#x2715;</span>"
        "<div id=\"ErrorBoxMessage\" lang=\"de\"></div></div>\n"
        "<div class=\"buttons\"><button type=\"button\" id=\"ErrorBoxOk\">OK</button></div>\n"
        "</dialog>\n"
        "<script src=\"RegionalSettings.js\"></script>\n<script src=\"ErrorBox.js\"></script>\n"
        "<script src=\"TResultEdit.js\"></script>\n<script src=\"Unit40.js\"></script>\n"
        "<script src=\"Unit38.js\"></script>\n<script src=\"Application.js\"></script>\n"
        "<script src=\"halvex.js\" async></script>\n"
        "</body>\n</html>\n";
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(page.data(), 1, page.size(), out) != page.size() || std::fclose(out)) {
        std::fprintf(stderr, "design_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
