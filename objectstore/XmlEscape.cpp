/*
 * Copies the runs between special characters whole and puts an entity in place of each special
 * one, so "a&b" is appended as "a", "&amp;" and "b".
 */
#include "objectstore/XmlEscape.h"

namespace {

void appendEscaped(std::string& out, std::string_view text, std::string_view special) {
  std::size_t start = 0;
  for (std::size_t at = text.find_first_of(special); at != std::string_view::npos;
       at = text.find_first_of(special, start)) {
    out.append(text.substr(start, at - start));
    switch (text[at]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += "&quot;"; break;
    }
    // Continues behind the replaced character in the source, so the "&" of a written entity is
    // never escaped again.
    start = at + 1;
  }
  out.append(text.substr(start));
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view text) { appendEscaped(out, text, "&<>"); }

void appendEscapedAttribute(std::string& out, std::string_view text) { appendEscaped(out, text, "&<>\""); }
