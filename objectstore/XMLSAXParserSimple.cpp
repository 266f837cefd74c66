/*
 * Keeps the first run of text met for each tag name, using expat events. A start tag sets the
 * current tag; text opens an entry in tagTexts if that name has none, and collecting points to it
 * until the next tag. Later runs for the same name are dropped. In <a><b>x</b>y</a>, "x" is kept
 * under b and "y" is dropped.
 */
#include "objectstore/XMLSAXParserSimple.h"

#include "objectstore/ExpatLimits.h"

#include <stdexcept>

struct XMLSAXParserSimple::Handlers {
  // Uses reader.parser without a null check, so it may run only inside XML_Parse.
  static void refuse(XMLSAXParserSimple& reader) {
    reader.refused = true;
    reader.collecting = nullptr;
    XML_StopParser(reader.parser, XML_FALSE);
  }

  static void XMLCALL start(void* userData, const XML_Char* name, const XML_Char**) {
    auto& reader = *static_cast<XMLSAXParserSimple*>(userData);
    if (reader.refused) return;
    reader.collecting = nullptr;
    if (++reader.depth > kMaxDepth) {
      refuse(reader);
      return;
    }
    reader.currentTag = name;
  }

  // The current tag stays: text after a closing tag belongs to the element
  // that started last.
  static void XMLCALL end(void* userData, const XML_Char*) {
    auto& reader = *static_cast<XMLSAXParserSimple*>(userData);
    reader.collecting = nullptr;
    --reader.depth;
  }

  static void XMLCALL text(void* userData, const XML_Char* piece, int length) {
    auto& reader = *static_cast<XMLSAXParserSimple*>(userData);
    if (reader.refused) return;
    if (reader.collecting != nullptr) {
      reader.collecting->append(piece, static_cast<std::size_t>(length));
      return;
    }
    // try_emplace leaves an existing entry alone, so the first run wins.
    const auto [entry, inserted] = reader.tagTexts.try_emplace(reader.currentTag, piece, static_cast<std::size_t>(length));
    if (inserted) reader.collecting = &entry->second;
  }

  static void XMLCALL entityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
    refuse(*static_cast<XMLSAXParserSimple*>(userData));
  }
};

XMLSAXParserSimple::XMLSAXParserSimple() = default;

XMLSAXParserSimple::~XMLSAXParserSimple() = default;

int XMLSAXParserSimple::parse(const char* text, int length) {
  tagTexts.clear();
  currentTag.clear();
  // Reset together with tagTexts, since it may point to a string held there.
  collecting = nullptr;
  depth = 0;
  refused = false;
  // Checked after the reset, so a refused argument leaves no texts of an earlier parse behind.
  if (text == nullptr || length < 0 || length > kMaxTextLength) return -1;
  const ExpatParser expat = createLimitedParser(this);
  if (!expat) throw std::bad_alloc();
  XML_SetElementHandler(expat.get(), Handlers::start, Handlers::end);
  XML_SetCharacterDataHandler(expat.get(), Handlers::text);
  XML_SetEntityDeclHandler(expat.get(), Handlers::entityDeclaration);
  parser = expat.get();
  const XML_Status status = XML_Parse(expat.get(), text, length, XML_TRUE);
  parser = nullptr;
  collecting = nullptr;
  return status == XML_STATUS_OK && !refused ? 0 : -1;
}
