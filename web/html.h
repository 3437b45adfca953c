// HTML written as text through one small writer, which escapes every attribute value and every
// text once, so that no design text or file name can change what the page does.
#pragma once

#include <string>
#include <string_view>

namespace html {

// `text` with &, <, > and " written as character references.
std::string Escaped(std::string_view text);

// An element: its tag, attributes and content, written by Html(). A void element (input,
// img, link, meta, source) has no content and no end tag.
class Element {
  public:
    explicit Element(std::string_view tag);
    // name="value"
    Element& Attribute(std::string_view name, std::string_view value);
    // A boolean attribute: present, without a value.
    Element& Attribute(std::string_view name);
    Element& Text(std::string_view text);
    Element& Add(const Element& child);
    // A line break in the content, which keeps the written page readable.
    Element& NewLine();
    std::string Html() const;

  private:
    std::string tag_, attributes_, content_;
};

}  // namespace html
