// The expat parser as the object store's readers create it: no encoding
// name (the text's own declaration, or UTF-8), the reader as user data, and
// the library's limits against entity amplification set. Owned by a handle
// that frees it on every path.
#pragma once

#if defined(PNQT_EXPAT_AMPLIFICATION_LIMITS) && !defined(XML_DTD)
// The declarations of the amplification limits sit behind this switch; the
// build checked that the installed library has them.
#define XML_DTD 1
#endif
#include <expat.h>

#include <memory>

struct ExpatParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ExpatParser = std::unique_ptr<XML_ParserStruct, ExpatParserFree>;

// Null when the library has no memory for a parser.
ExpatParser createLimitedParser(void* userData);
