// The recognised text (UTF-8) in the forms the text files take: plain
// text in the ANSI code page with CR LF line ends, and an RTF document.
#pragma once

#include <string>
#include <vector>

namespace scan {

// UTF-8 to UTF-16; a byte that starts no character becomes U+FFFD.
std::u16string utf16FromUtf8(const std::string& text);
// The ANSI code page (characters it lacks become '?'), lines ended by CR LF.
std::string ansiTextFromUtf8(const std::string& text);
// An RTF document of the pages' texts, a page break between pages; every
// character outside ASCII as a Unicode escape with '?' for readers that
// lack it.
std::string richTextDocument(const std::vector<std::string>& pages);

}  // namespace scan
