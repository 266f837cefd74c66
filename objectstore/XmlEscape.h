// Values inside object-store messages travel with "&", "<" and ">" as
// entities (and '"' inside attribute values), so that no value can forge an
// element of the message that carries it. A value without these characters
// is written unchanged. The readers decode the entities through expat.
// Out is any text that takes append(std::string_view).
#pragma once

#include <string_view>

namespace xml_escape_detail {

template <class Out>
void appendEscaped(Out& out, std::string_view text, std::string_view special) {
  std::size_t start = 0;
  for (std::size_t at = text.find_first_of(special); at != std::string_view::npos;
       at = text.find_first_of(special, start)) {
    out.append(text.substr(start, at - start));
    switch (text[at]) {
      case '&': out.append(std::string_view("&amp;")); break;
      case '<': out.append(std::string_view("&lt;")); break;
      case '>': out.append(std::string_view("&gt;")); break;
      default: out.append(std::string_view("&quot;")); break;
    }
    start = at + 1;
  }
  out.append(text.substr(start));
}

}  // namespace xml_escape_detail

template <class Out>
void appendEscapedText(Out& out, std::string_view text) {
  xml_escape_detail::appendEscaped(out, text, "&<>");
}

template <class Out>
void appendEscapedAttribute(Out& out, std::string_view text) {
  xml_escape_detail::appendEscaped(out, text, "&<>\"");
}
