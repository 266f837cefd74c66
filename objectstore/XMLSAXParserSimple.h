// Reads a text of tagged values with expat into a map from tag name to text:
// each tag keeps the first run of text that follows its start tag (entities
// decoded), later texts of the same tag are ignored. ParserSimple wraps it
// for the tagged-value texts that clients hand over (the scan parameters).
//
// The text is not trusted: texts longer than kMaxTextLength, nested deeper
// than kMaxDepth or declaring entities stop the reading with -1; what was
// read before stays in the map.
#pragma once

#include <cstddef>
#include <map>
#include <string>

struct XML_ParserStruct;

class XMLSAXParserSimple {
 public:
  static constexpr int kMaxTextLength = 16 * 1024 * 1024;
  static constexpr int kMaxDepth = 128;

  XMLSAXParserSimple();
  XMLSAXParserSimple(const XMLSAXParserSimple&) = delete;
  XMLSAXParserSimple& operator=(const XMLSAXParserSimple&) = delete;
  virtual ~XMLSAXParserSimple();

  // Empties the map and reads the text into it: 0, or -1 on an XML error.
  int parse(const char* text, int length);

  std::map<std::string, std::string>& values() { return tagTexts; }
  const std::map<std::string, std::string>& values() const { return tagTexts; }

 private:
  struct Handlers;

  std::map<std::string, std::string> tagTexts;
  std::string currentTag;
  // The text of currentTag is being read: pieces that follow each other
  // (split by expat at line ends and references) belong together.
  std::string* collecting = nullptr;
  int depth = 0;
  bool refused = false;
  XML_ParserStruct* parser = nullptr;
};
