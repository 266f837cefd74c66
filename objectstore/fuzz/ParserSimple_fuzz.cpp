// Feeds arbitrary tagged-value texts to the tag-text reader: no crash, no
// leak, and every tag it answers for was read from the text.
#include "objectstore/ParserSimple.h"
#include "objectstore/XMLSAXParserSimple.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1024 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParserSimple parser(text);
  std::string value;
  if (parser.getValue("zzz_Dummy_zzz", value)) __builtin_trap();
  parser.getValue("resolution", value);

  XMLSAXParserSimple reader;
  reader.parse(text.data(), static_cast<int>(text.size()));
  for (const auto& [tag, tagText] : reader.values()) {
    // A tag that expat reported has a name and a text (the first run).
    if (tag.empty() || tagText.empty()) __builtin_trap();
  }
  return 0;
}
