// Writes the files of the browser front end's site that come from the window designs and name
// its build, into a site folder that already holds the core, the styles, the icons and the
// fonts (assemble-site copies those):
// - index.html: the main window with every control at its design place in its design font and
//   colours, the worked-example window and the error box, through one element writer;
// - design.css: the places, fonts and colours, and where each control stands in the column
//   layouts, so that the page needs no style attribute, which a strict Content-Security-Policy
//   refuses;
// - the pictures the page shows, the scripts, the manifest and the service worker.
// The build's name comes from every file of the site; the page asks for its scripts, styles
// and core by it, and so do the scripts for the modules they import.
//   design_page <source folder> <site folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it needs FILE

#include "Unit38_design.h"
#include "Unit38_rules.h"
#include "Unit40_design.h"
#include "column_layout.h"
#include "html.h"
#include "integrity.h"
#include "site_files.h"
#include "stand_in_fonts.h"
#include "texts.h"
#include "utf.h"
#include "window_rules.h"

namespace {

namespace fs = std::filesystem;
using column_layout::ColumnPlaces;
using html::Element;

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

// A window's size, font and colours, for the rule of its client area.
std::string WindowStyle(const design::Window& w) {
    return "--width:" + std::to_string(w.width) + "px;--height:" + std::to_string(w.height) +
           "px;--font:" + Font(w.font) +
           (w.background.set ? ";--background:" + Css(w.background) : "") +
           (w.colour.set ? ";--colour:" + Css(w.colour) : "");
}

// A field's visible label where the page shows one: the part of its accessible name after
// the row's name ("Buy stop: price" gives "price").
std::string_view FieldLabel(const design::Control& c) {
    const std::string_view name = c.accessibleName;
    const size_t colon = name.find(": ");
    return colon == name.npos ? name : name.substr(colon + 2);
}

// The row whose first field this is, where the row has a second one.
const halvex::Button* RowStartingWith(std::string_view field) {
    for (const halvex::Button& b : halvex::kButtons) {
        if (b.first == field && !b.second.empty()) return &b;
    }
    return nullptr;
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

// A picture's size in pixels, from its JPEG header; a file that cannot be read ends the
// program (libjpeg's own error handler says why).
std::pair<int, int> PictureSize(const fs::path& path) {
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

// Writes the page and its stylesheet for one build, and puts the pictures the page shows
// into the site.
class PageWriter {
  public:
    PageWriter(fs::path source, fs::path site, std::string build)
        : source_(std::move(source)), site_(std::move(site)), build_(std::move(build)) {}

    // The page: `modules` are the scripts Application.js imports, which the browser is asked
    // for at once rather than one import after another.
    std::string Page(std::string_view policy, const std::vector<std::string>& modules);
    const std::string& Stylesheet() const { return stylesheet_; }
    // The pictures the page shows, at every scale, as put into the site.
    const std::vector<std::string>& Pictures() const { return pictures_; }

  private:
    std::string Named(std::string_view file) const { return site_files::Named(file, build_); }
    // One rule of custom properties for an element that has a design place.
    void Rule(const std::string& selector, const std::string& properties) {
        stylesheet_ += selector + " { " + properties + "; }\n";
    }
    // The picture's size, once it is in the site.
    std::pair<int, int> Picture(const std::string& file, std::span<const int> scales);
    Element Control(const design::Control& c, const design::Connection* connections,
                    const std::string& idPrefix, const ColumnPlaces* column = nullptr);
    Element MainWindow();
    Element ExampleWindow();

    fs::path source_, site_;
    std::string build_, stylesheet_;
    std::vector<std::string> pictures_;
};

std::pair<int, int> PageWriter::Picture(const std::string& file, std::span<const int> scales) {
    for (int scale : scales) {
        const std::string at = design::PictureAt(file, scale);
        site_files::Copy(source_ / at, site_ / at);
        pictures_.push_back(at);
    }
    return PictureSize(source_ / file);
}

Element PageWriter::Control(const design::Control& c, const design::Connection* connections,
                            const std::string& idPrefix, const ColumnPlaces* column) {
    const std::string id = idPrefix + c.name;
    const std::string lines = column ? ";--line:" + std::to_string(column->narrow.line) +
                                           ";--columns:" + column->narrow.columns +
                                           ";--wide-line:" + std::to_string(column->wide.line) +
                                           ";--wide-columns:" + column->wide.columns
                                     : std::string();
    const std::string style =
        Place(c) + ";--font:" + Font(c.font) + (c.colour.set ? ";--colour:" + Css(c.colour) : "");
    const auto named = [&](Element& e) -> Element& {
        return *c.accessibleName ? e.Attribute("aria-label", c.accessibleName) : e;
    };
    switch (c.kind) {
        case design::Kind::Label:
            Rule("#" + id, style + lines);
            return std::move(Element("span").Attribute("id", id).Attribute(
                                 "class", column && column->caption ? "label formula" : "label"))
                .Text(c.text);
        case design::Kind::Field:
        case design::Kind::ResultField: {
            // A field with its label, which only the column layouts show. Enter presses the
            // button the design binds the field to; on a keypad, a row's first field offers
            // to go on to the second (Unit38.js decides).
            Element input("input");
            input.Attribute("id", id)
                .Attribute("type", "text")
                .Attribute("inputmode", "decimal")
                .Attribute("spellcheck", "false")
                .Attribute("autocomplete", "off");
            named(input);
            if (const design::Connection* enter =
                    design::ConnectionOf(connections, c.name, "returnPressed()")) {
                const halvex::Button* row = idPrefix.empty() ? RowStartingWith(c.name) : nullptr;
                if (row)
                    input.Attribute("enterkeyhint", "next").Attribute("data-next", row->second);
                else
                    input.Attribute("enterkeyhint", "go");
                input.Attribute("data-enter", enter->receiver);
            }
            Element cell("span");
            cell.Attribute("id", id + "-cell")
                .Attribute("class", "cell")
                .Add(Element("label").Attribute("for", id).Text(FieldLabel(c)));
            if (c.kind == design::Kind::Field) {
                Rule("#" + id, style);
                cell.Add(input.Attribute("class", "field"));
            } else {
                Rule("#" + id + "-frame", style);
                cell.Add(Element("span")
                             .Attribute("id", id + "-frame")
                             .Attribute("class", "result")
                             .Add(input)
                             .Add(Element("span")
                                      .Attribute("class", "shown")
                                      .Attribute("aria-hidden", "true")));
            }
            if (column) Rule("#" + id + "-cell", lines.substr(1));
            return cell;
        }
        case design::Kind::Button: {
            // Until the core is ready a button says that it waits (the script ends it).
            // A row's button names the row's result, which the column keeps in sight.
            Rule("#" + id, style + lines);
            Element button("button");
            named(button.Attribute("id", id)
                      .Attribute("type", "button")
                      .Attribute("class", "button"));
            if (design::ConnectionOf(connections, c.name, "clicked()"))
                button.Attribute("data-click").Attribute("aria-disabled", "true");
            const halvex::Button* row = idPrefix.empty() ? halvex::ButtonOf(c.name) : nullptr;
            if (row && !row->result.empty()) button.Attribute("data-result", row->result);
            return std::move(button.Text(c.text));
        }
        case design::Kind::Picture: {
            // The main window's pictures, drawn for sharp screens too, come only where the
            // design shows; the example window's picture, drawn at 1x and 2x, comes when the
            // window first opens. Each is sized before it arrives.
            const std::string file = std::string("assets/") + c.picture;
            const auto at = [&](int scale) { return design::PictureAt(file, scale); };
            const bool main = idPrefix.empty();
            static constexpr int kMainScales[] = {1, 2, 3}, kExampleScales[] = {1, 2};
            const auto [width, height] =
                main ? Picture(file, kMainScales) : Picture(file, kExampleScales);
            Element img("img");
            Element picture("picture");
            if (main) {
                img.Attribute("alt", "")
                    .Attribute("width", std::to_string(width))
                    .Attribute("height", std::to_string(height))
                    .Attribute("fetchpriority", "low");
                picture
                    .Add(Element("source")
                             .Attribute("media", column_layout::DesignMedia())
                             .Attribute("srcset", file + ", " + at(2) + " 2x, " + at(3) + " 3x"))
                    .Add(img);
            } else {
                img.Attribute("data-src", file)
                    .Attribute("data-srcset", file + ", " + at(2) + " 2x")
                    .Attribute("alt", "")
                    .Attribute("width", std::to_string(width))
                    .Attribute("height", std::to_string(height));
            }
            Rule("#" + id, Place(c));
            Element frame("div");
            named(frame.Attribute("id", id).Attribute("class", "picture").Attribute("role", "img"));
            if (*c.accessibleDescription)
                frame.Attribute("aria-description", c.accessibleDescription);
            return std::move(frame.Add(main ? picture : img));
        }
    }
    return Element("span");
}

// The main window. Its controls stand at their design places, in the order of the design,
// the focusable ones last in its tab order, so that Tab follows the design without tab
// indexes; where the design does not suit the screen the column layouts place them.
Element PageWriter::MainWindow() {
    using namespace design::TForm38;
    const auto places = column_layout::ColumnPlacesOf(kWindow, kControls);
    Element client("div");
    client.Attribute("class", "client").NewLine();
    const auto add = [&](const design::Control& c) {
        const auto place = places.find(c.name);
        client.Text("  ")
            .Add(Control(c, kConnections, "", place == places.end() ? nullptr : &place->second))
            .NewLine();
    };
    Rule("#Form38 > .client", WindowStyle(kWindow) + ";--smallest-font:" +
                                  std::to_string(SmallestFont(kControls)) + "px");
    for (const design::Control& c : kControls) {
        if (column_layout::TabIndex(c.name) == column_layout::TabIndex("")) add(c);
    }
    for (const char* const* name = kTabOrder; *name; ++name)
        add(column_layout::Named(kControls, *name));
    return client;
}

// The worked-example window, every control at its design place.
Element PageWriter::ExampleWindow() {
    using namespace design::TForm40;
    Rule("#Form40 .client", WindowStyle(kWindow));
    Element client("div");
    client.Attribute("class", "client").NewLine();
    for (const design::Control& c : kControls)
        client.Text("  ").Add(Control(c, kConnections, "Form40-")).NewLine();
    return client;
}

std::string PageWriter::Page(std::string_view policy, const std::vector<std::string>& modules) {
    namespace texts = halvex::texts;
    const std::string title = design::TForm38::kWindow.title;
    const std::string exampleTitle = design::TForm40::kWindow.title;
    const auto meta = [](std::string_view name, std::string_view content) {
        return Element("meta").Attribute("name", name).Attribute("content", content);
    };
    const auto link = [](std::string_view rel, std::string_view href) {
        return Element("link").Attribute("rel", rel).Attribute("href", href);
    };
    const auto lines = [](Element& parent, std::initializer_list<Element> children) {
        for (const Element& child : children) parent.Add(child).NewLine();
    };
    const char* const cross = "\xE2\x9C\x95";  // U+2715, the close and stop mark

    Element head("head");
    head.NewLine();
    lines(head,
          {
              Element("meta").Attribute("charset", "utf-8"),
              meta("viewport", "width=device-width, initial-scale=1"),
              // The page runs its own files alone, and nothing inline (as _headers says).
              Element("meta")
                  .Attribute("http-equiv", "Content-Security-Policy")
                  .Attribute("content", policy),
              // Runs before the page's modules: it says when one of them, or the core, never
              // runs.
              Element("script").Attribute("src", Named("Status.js")).Attribute("defer"),
              meta("description",
                   "Halvex works out the levels of pending forex orders: buy-stop and sell-stop "
                   "entries, take-profit, stop-loss and a price in pips."),
              meta("theme-color", Css(design::TForm38::kWindow.background)),
              Element("title").Text(title),
              link("manifest", "manifest.webmanifest"),
              link("icon", "assets/icons/halvex-32.png"),
              link("apple-touch-icon", "assets/icons/halvex-touch-180.png"),
          });
    for (const std::string& module : modules) lines(head, {link("modulepreload", Named(module))});
    lines(head, {
                    link("stylesheet", Named("halvex.css")),
                    link("stylesheet", Named("design.css")),
                    link("stylesheet", Named("column.css"))
                        .Attribute("id", "Column")
                        .Attribute("media", column_layout::ColumnMedia()),
                    // The core downloads first, while the page and its scripts do.
                    link("preload", Named("halvex.js"))
                        .Attribute("as", "script")
                        .Attribute("fetchpriority", "high"),
                    link("preload", Named("halvex.wasm"))
                        .Attribute("as", "fetch")
                        .Attribute("type", "application/wasm")
                        .Attribute("crossorigin")
                        .Attribute("fetchpriority", "high"),
                });

    Element body("body");
    body.NewLine();
    lines(
        body,
        {
            Element("main")
                .Attribute("id", "Form38")
                .Attribute("aria-label", title)
                .NewLine()
                .Add(MainWindow())
                .NewLine(),
            Element("p")
                .Attribute("id", "Status")
                .Attribute("role", "status")
                .Attribute("data-failed", texts::kPageStartFailed)
                .Attribute("data-reload", texts::kPageReload)
                .Attribute("data-did-not-load", texts::kPageDidNotLoad)
                .Attribute("data-did-not-run", texts::kPageDidNotRun)
                .Attribute("data-may-not-compile", texts::kPageMayNotCompile)
                .Attribute("data-did-not-compile", texts::kPageDidNotCompile)
                .Text(texts::kPageLoading),
            Element("dialog")
                .Attribute("id", "Form40")
                .Attribute("aria-label", exampleTitle)
                .NewLine()
                .Add(Element("div")
                         .Attribute("class", "title")
                         .Text(exampleTitle)
                         .Add(Element("button")
                                  .Attribute("type", "button")
                                  .Attribute("class", "close")
                                  .Attribute("aria-label", "Close")
                                  .Text(cross)))
                .NewLine()
                .Add(Element("div")
                         .Attribute("class", "scroller")
                         .Add(Element("p")
                                  .Attribute("class", "offline")
                                  .Attribute("role", "status")
                                  .Attribute("hidden")
                                  .Text(texts::kPageExampleOffline))
                         .Add(ExampleWindow())
                         .NewLine())
                .NewLine(),
            Element("dialog")
                .Attribute("id", "ErrorBox")
                .Attribute("role", "alertdialog")
                .Attribute("aria-labelledby", "ErrorBoxTitle")
                .Attribute("aria-describedby", "ErrorBoxMessage")
                .NewLine()
                .Add(Element("div").Attribute("id", "ErrorBoxTitle").Attribute("class", "title"))
                .NewLine()
                .Add(Element("div")
                         .Attribute("class", "row")
                         .Add(Element("span")
                                  .Attribute("class", "stop")
                                  .Attribute("aria-hidden", "true")
                                  .Text(cross))
                         .Add(Element("div")
                                  .Attribute("id", "ErrorBoxMessage")
                                  .Attribute("lang", "de")))
                .NewLine()
                .Add(Element("div")
                         .Attribute("class", "buttons")
                         .Add(Element("button")
                                  .Attribute("type", "button")
                                  .Attribute("id", "ErrorBoxOk")
                                  .Text(halvex::ToUtf8(std::u16string(texts::kOk)))))
                .NewLine(),
            // The page's scripts are modules that Application.js imports; the core's script
            // runs after them, when the page has been read.
            Element("script").Attribute("type", "module").Attribute("src", Named("Application.js")),
            Element("script").Attribute("src", Named("halvex.js")).Attribute("defer"),
        });
    return "<!doctype html>\n" +
           Element("html")
               .Attribute("lang", "en")
               .NewLine()
               .Add(head)
               .NewLine()
               .Add(body)
               .NewLine()
               .Html() +
           "\n";
}

// The policy the host states in its headers (_headers), which the page states too.
std::string Policy(const fs::path& headers) {
    const std::string text = site_files::Read(headers);
    const std::string_view key = "\n  Content-Security-Policy: ";
    const size_t at = text.find(key);
    if (at == text.npos) {
        std::fprintf(stderr, "design_page: %s states no Content-Security-Policy\n",
                     headers.c_str());
        std::exit(1);
    }
    const size_t from = at + key.size();
    return text.substr(from, text.find('\n', from) - from);
}

// What the service worker keeps at once besides the page, by the names the page asks for:
// every file but the pictures (the page has it keep those its screen shows), the licences, the
// icons only an installation asks for, and the service worker itself.
std::vector<std::string> KeptFiles(const std::vector<std::string>& files, std::string_view build) {
    std::vector<std::string> kept;
    for (const std::string& file : files) {
        const fs::path path(file);
        const bool left = file == "index.html" || file == "service-worker.js" ||
                          file == "_headers" || path.extension() == ".txt" ||
                          path.extension() == ".jpg" || file.starts_with("assets/icons/");
        if (!left) kept.push_back(site_files::Named(file, build));
    }
    kept.push_back("assets/icons/halvex-32.png");
    return kept;
}

// Every file design_page writes, by its path in the site, for one build. `copied` are the
// files assemble-site put there.
std::map<std::string, std::string> SiteTexts(const fs::path& source, const fs::path& site,
                                             const std::vector<std::string>& copied,
                                             const std::string& build) {
    const fs::path web = source / "web";
    std::map<std::string, std::string> texts;
    std::vector<std::string> modules;
    for (const std::string& file : site_files::FilesIn(web)) {
        if (fs::path(file).extension() != ".js" || file == "service-worker.js") continue;
        const std::string script = site_files::Read(web / file);
        texts[file] = site_files::WithNamedImports(script, build);
        if (site_files::Exports(script)) modules.push_back(file);
    }
    PageWriter page(source, site, build);
    texts["index.html"] = page.Page(Policy(web / "_headers"), modules);
    texts["design.css"] = page.Stylesheet();
    texts["manifest.webmanifest"] =
        site_files::Filled(site_files::Read(web / "manifest.webmanifest"),
                           {{"BACKGROUND", Css(design::TForm38::kWindow.background)}});
    // Once each, also where design_page writes over a site it wrote before.
    std::set<std::string> files(copied.begin(), copied.end());
    for (const auto& [file, text] : texts) files.insert(file);
    // Each kept file with its digest. The worker keeps the page too, told by the build name it
    // holds: a host may rewrite a page.
    std::string kept;
    for (const std::string& name : KeptFiles({files.begin(), files.end()}, build)) {
        const std::string file = name.substr(0, name.find('?'));
        const auto text = texts.find(file);
        const std::string digest =
            integrity::Of(text != texts.end() ? text->second : site_files::Read(site / file));
        kept += (kept.empty() ? "[" : ",\n  [") + site_files::JsStrings({name, digest}) + "]";
    }
    texts["service-worker.js"] = site_files::Filled(
        site_files::Read(web / "service-worker.js"),
        {{"BUILD", build}, {"FILES", kept}, {"PICTURES", site_files::JsStrings(page.Pictures())}});
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: design_page <source folder> <site folder>\n");
        return 2;
    }
    const fs::path source = argv[1], site = argv[2];
    const std::vector<std::string> copied = site_files::FilesIn(site);
    // The build's name comes from every file as it would be without the name: those copied,
    // the pictures and the texts written here.
    std::map<std::string, std::string> files = SiteTexts(source, site, copied, "");
    for (const std::string& file : site_files::FilesIn(site)) {
        if (!files.contains(file)) files[file] = site_files::Read(site / file);
    }
    const std::string build = site_files::BuildName(files);
    for (const auto& [file, text] : SiteTexts(source, site, copied, build))
        site_files::Write(site / file, text);
    return 0;
}
