// Reads an XML message of a newer device (a reply to a request of
// XMLVisitor, or a message the device sends on its own) into the element
// tree: one MapElem holding "messageType", "requestID" and the method name
// and arguments, or the "result" of a reply. Used by readReplyHeader
// (ObjectStoreCommand.h) and by the Bpd scan side. One reader per message.
//
// The text comes from a device and is not trusted: messages longer than
// kMaxMessageLength, deeper than kMaxDepth, with more than kMaxElements
// elements, with entity declarations, truncated, badly nested, or holding a
// number or byte block that cannot be read, answer -1.
#pragma once

#include "objectstore/Element.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

struct XML_ParserStruct;

class XMLMessageReader {
 public:
  static constexpr int kMaxMessageLength = 16 * 1024 * 1024;
  static constexpr std::size_t kMaxDepth = 128;
  static constexpr std::size_t kMaxElements = 256 * 1024;

  // The reader kinds, chosen by the first two characters of an element name.
  enum Kind {
    OtherKind = 0,
    MethodKind = 1,
    ResponseKind = 2,
    ExceptionKind = 3,
    ArgKind = 4,
    ChildKind = 5,
    ListKind = 6,
    MapKind = 7,
    IntegerKind = 8,
    StringKind = 9,
    BooleanKind = 10,
    DoubleKind = 11,
    CompositeKind = 12,
    NullKind = 13,
    BinaryKind = 14,
  };
  static Kind elementKindOf(const char* name);

  XMLMessageReader();
  XMLMessageReader(const XMLMessageReader&) = delete;
  XMLMessageReader& operator=(const XMLMessageReader&) = delete;
  ~XMLMessageReader();

  // 0 when the whole text is a well-formed message, -1 otherwise. The text
  // need not end in a zero byte.
  int parse(const char* text, int length);
  // Hands over the tree of the last method, response or exception element
  // that closed (also after a failed parse), or null.
  ElementHolder getResult();
  // Destroys the records still open after an incomplete or failed parse.
  void clear();

 private:
  struct OpenElement {
    Kind kind = OtherKind;
    std::string text;
    ElementHolder element;
    // The only attributes the reader uses (read for method, response,
    // exception, arg and child; empty when absent).
    std::string name;
    std::string requestId;
  };
  struct Handlers;

  void startElement(const char* name, const char** attributes);
  void endElement();
  void characters(const char* piece, int length);
  // Stops the parser: the message is refused.
  void refuse();
  ElementHolder valueOf(OpenElement& record);
  void attach(ElementHolder value, const OpenElement& closed);

  ElementHolder result;
  std::vector<OpenElement> stack;
  XML_ParserStruct* parser = nullptr;
  std::size_t elementCount = 0;
  bool refused = false;
  // Raised again after expat returns (never run through its C frames).
  std::exception_ptr pending;
};
