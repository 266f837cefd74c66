// Reads a client's text of tagged values ("<a>1</a><b>2</b>", no common root
// and no XML declaration) once into a tag-to-text map and answers lookups by
// tag. The Bpd scan side reads the scan parameters this way.
#pragma once

#include "objectstore/XMLSAXParserSimple.h"

#include <string>

class ParserSimple {
 public:
  // Reads the text at once; what an XML error leaves unread is absent.
  explicit ParserSimple(const std::string& text);
  virtual ~ParserSimple();

  // Records the pair unless the tag is present already.
  virtual void insert(const std::string& tag, const std::string& text);
  // False when the tag was not seen.
  bool getValue(const std::string& tag, std::string& text) const;

 private:
  XMLSAXParserSimple reader;
  std::string wrappedText;
};
