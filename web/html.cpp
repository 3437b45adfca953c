/*
 * Builds HTML as strings from the inside out: an Element gathers attributes and content in
 * separate buffers, and Html() joins them with the tag. Add renders the child at that moment, so a
 * child must be complete before it is added; later changes to it do not reach the parent. Tag and
 * attribute names are written as given.
 */
#include "html.h"

#include <cstdio>
#include <cstdlib>

namespace html {

// A single pass, so the & it writes is not escaped again: < gives &lt;, while text that already
// holds &lt; comes out as &amp;lt;.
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

namespace {

bool IsVoid(std::string_view tag) {
    for (std::string_view v : {"img", "input", "link", "meta", "source"}) {
        if (tag == v) return true;
    }
    return false;
}

}  // namespace

Element::Element(std::string_view tag) : tag_(tag) {}

Element& Element::Attribute(std::string_view name, std::string_view value) {
    attributes_.append(" ").append(name).append("=\"").append(Escaped(value)).append("\"");
    return *this;
}

Element& Element::Attribute(std::string_view name) {
    attributes_.append(" ").append(name);
    return *this;
}

Element& Element::Text(std::string_view text) {
    content_ += Escaped(text);
    return *this;
}

Element& Element::Add(const Element& child) {
    content_ += child.Html();
    return *this;
}

Element& Element::NewLine() {
    content_ += "\n";
    return *this;
}

std::string Element::Html() const {
    const std::string start = "<" + tag_ + attributes_ + ">";
    if (!IsVoid(tag_)) return start + content_ + "</" + tag_ + ">";
    // Checked only on writing: img with Text("x") ends the program here, not at Text.
    if (!content_.empty()) {
        std::fprintf(stderr, "design_page: <%s> cannot hold content\n", tag_.c_str());
        std::exit(1);
    }
    return start;
}

}  // namespace html
