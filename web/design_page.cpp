// Writes the page of the browser front end from the window designs' tables: the main window
// with every control at its design place in its design font and colours, the worked-example
// window and the error box.
//   design_page <index.html>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "Unit38_design.h"
#include "Unit40_design.h"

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
            const std::string input =
                "<input id=\"" + id + "\" type=\"text\" spellcheck=\"false\" autocomplete=\"off\"" +
                named + tabindex +
                (enter ? " data-enter=\"" + std::string(enter->receiver) + "\"" : "");
            if (c.kind == design::Kind::Field)
                return input + " class=\"field\" style=\"" + style + "\">";
            return "<span class=\"result\" style=\"" + style + "\">" + input +
                   "><span class=\"shown\" aria-hidden=\"true\"></span></span>";
        }
        case design::Kind::Button: {
            const bool clicked = design::ConnectionOf(connections, c.name, "clicked()") != nullptr;
            return "<button id=\"" + id + "\" type=\"button\" class=\"button\"" + named + tabindex +
                   (clicked ? " data-click" : "") + " style=\"" + style + "\">" + Escaped(c.text) +
                   "</button>";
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

std::string WindowHtml(const design::Window& w, std::span<const design::Control> controls,
                       const char* const* tabOrder, const design::Connection* connections,
                       const std::string& idPrefix) {
    std::string out = "<div class=\"client\" style=\"width:" + std::to_string(w.width) +
                      "px;height:" + std::to_string(w.height) + "px;font:" + Font(w.font) +
                      (w.background.set ? ";background:" + Css(w.background) : "") +
                      (w.colour.set ? ";color:" + Css(w.colour) : "") + "\">\n";
    for (const design::Control& c : controls)
        out += "  " + Control(c, tabOrder, connections, idPrefix) + "\n";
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
        Escaped(TForm38::kWindow.title) + "\">\n" +
        WindowHtml(TForm38::kWindow, TForm38::kControls, TForm38::kTabOrder, TForm38::kConnections,
                   "") +
        "</main>\n"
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
        "<div id=\"ErrorBoxMessage\"></div></div>\n"
        "<div class=\"buttons\"><button type=\"button\" id=\"ErrorBoxOk\">OK</button></div>\n"
        "</dialog>\n"
        "<script src=\"RegionalSettings.js\"></script>\n<script src=\"ErrorBox.js\"></script>\n"
        "<script src=\"TResultEdit.js\"></script>\n<script src=\"Unit40.js\"></script>\n"
        "<script src=\"Unit38.js\"></script>\n<script src=\"Application.js\"></script>\n"
        "<script src=\"halvex.js\"></script>\n"
        "</body>\n</html>\n";
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(page.data(), 1, page.size(), out) != page.size() || std::fclose(out)) {
        std::fprintf(stderr, "design_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
