/*
 * Builds one request text in a growing C-heap block, in an order that must be kept: the
 * constructor writes the head and argument texts, the element tree may then accept the writer, and
 * finish closes the open tags and gives the block away. The visit methods reach each other through
 * accept as they walk down maps and lists. They share the text and the nesting count, which a
 * container raises for its children and lowers again.
 */
#include "objectstore/XMLVisitor.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Base64.h"
#include "objectstore/Elements.h"
#include "objectstore/XmlEscape.h"
#include "platform/base/base.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Holds one verb and its argument names in the order they are written. Rows are found by kind
// minus 3, so they must follow the kind numbers: kind 10 reads row 7, the event verb.
struct KindLayout {
  const char* verb;
  const char* firstArgument;
  const char* secondArgument;
  const char* thirdArgument;  // null when there is none
};

// Kinds 3..11.
constexpr KindLayout kLayouts[] = {
    {"getAttribute", "objName", "attribName", nullptr},
    {"setAttribute", "objName", "attribName", "value"},
    {"callMethod", "objName", "method", "params"},
    {"callRule", "ruleName", "params", nullptr},
    {"addObserver", "objName", "event", "observer"},
    {"removeObserver", "objName", "event", "observer"},
    {"instantiate", "className", "objName", "params"},
    {"event", "observer", "objName", "event"},
    {"callVoidMethod", "objName", "method", "params"},
};

// The kinds whose last argument stays open for the element tree.
bool leavesArgumentOpen(int kind) {
  // Must agree with the constructor, which leaves an argument tag unclosed for exactly these
  // kinds: the second for callRule, data for event, the third for the others. finish writes the
  // missing closing tag.
  return kind == XMLRequest::setAttribute || kind == XMLRequest::callMethod || kind == XMLRequest::callRule ||
         kind == XMLRequest::instantiate || kind == XMLRequest::event || kind == XMLRequest::callVoidMethod;
}

}  // namespace

XMLVisitor::Text::~Text() { std::free(block); }

void XMLVisitor::Text::reserve(std::size_t wanted) {
  if (wanted <= capacity) return;
  // Geometric growth, with room beyond a large piece (a byte block) for the
  // closing tags that follow it, so that the block is not copied again.
  std::size_t grown = capacity < 256 ? 256 : capacity * 2;
  // With a capacity of 512 and 10000 wanted, doubling gives only 1024, so the block grows to
  // 14096.
  if (grown < wanted) grown = wanted + 4096;
  // The result goes to a separate pointer first: if realloc fails, the old block still belongs to
  // this object and the destructor frees it.
  auto* moved = static_cast<char*>(std::realloc(block, grown));
  if (moved == nullptr) throw Win32Exception("XMLVisitor: no memory for the message", ERROR_NOT_ENOUGH_MEMORY);
  block = moved;
  capacity = grown;
}

void XMLVisitor::Text::append(std::string_view piece) {
  reserve(size + piece.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!piece.empty()) std::memcpy(block + size, piece.data(), piece.size());
  size += piece.size();
}

void XMLVisitor::Text::append(std::size_t count, char c) {
  reserve(size + count);
  std::memset(block + size, c, count);
  size += count;
}

// The pointer holds only until the next append or tail, which may move the block. The size stays
// unchanged until commit.
char* XMLVisitor::Text::tail(std::size_t count) {
  reserve(size + count);
  return block + size;
}

char* XMLVisitor::Text::release(std::size_t& length) {
  // Exactly the text's length, as the callers were promised.
  char* result = block;
  if (size < capacity) {
    // At least one byte is asked for, since realloc to zero may free the block. If shrinking
    // fails, the larger block is handed over.
    if (auto* shrunk = static_cast<char*>(std::realloc(block, size == 0 ? 1 : size))) result = shrunk;
  }
  length = size;
  block = nullptr;
  size = capacity = 0;
  return result;
}

XMLVisitor::XMLVisitor(XMLRequest request) : kind(request.kind) {
  if (kind < XMLRequest::getAttribute || kind > XMLRequest::callVoidMethod) {
    throw Win32Exception("XMLVisitor::XMLVisitor: unknown message kind " + decimalText(kind), ERROR_INVALID_PARAMETER);
  }
  const KindLayout& layout = kLayouts[kind - XMLRequest::getAttribute];
  text.append("<?xml version=\"1.0\"?>\r\n");
  text.append("<method name=\"");
  text.append(layout.verb);
  if (kind == XMLRequest::event) {
    text.append("\">");
  } else {
    text.append("\" requestID=\"");
    text.append(decimalText(request.requestId));
    text.append("\">");
  }
  ++nesting;

  writeArgumentTag(layout.firstArgument);
  appendEscapedText(text, request.firstText);
  text.append("</arg>");

  writeArgumentTag(layout.secondArgument);
  appendEscapedText(text, request.secondText);
  // The argument of callRule stays open after its text, so a tree lands inside the same argument.
  if (kind != XMLRequest::callRule) text.append("</arg>");

  switch (kind) {
    case XMLRequest::setAttribute:
    case XMLRequest::callMethod:
    case XMLRequest::instantiate:
    case XMLRequest::callVoidMethod:
      writeArgumentTag(layout.thirdArgument);
      break;
    case XMLRequest::addObserver:
    case XMLRequest::removeObserver:
    case XMLRequest::event:
      writeArgumentTag(layout.thirdArgument);
      appendEscapedText(text, request.thirdText);
      text.append("</arg>");
      if (kind == XMLRequest::event) {
        writeArgumentTag("data");
        ++nesting;
      }
      break;
    default:
      break;
  }
}

void XMLVisitor::writeLine(std::string_view piece) {
  text.append("\r\n");
  // finish can bring nesting down to -1. Without this test the cast would turn that into an
  // enormous count of blanks.
  if (nesting > 0) text.append(static_cast<std::size_t>(nesting) * 2, ' ');
  text.append(piece);
}

void XMLVisitor::writeArgumentTag(const char* name) {
  writeLine("<arg name=\"");
  text.append(name);
  text.append("\">");
}

void XMLVisitor::visit(MapElem& element) {
  writeLine("<MapElem>");
  ++nesting;
  auto it = element.iterator(0);
  while (it->hasNext()) {
    const std::string name = it->nextName();
    // Taken before the name is tested, so that a skipped member is stepped over too.
    Element* child = it->next();
    // Members whose names begin with "_" are private to the host.
    if (!name.empty() && name[0] == '_') continue;
    writeLine("<child name=\"");
    appendEscapedAttribute(text, name);
    text.append("\">");
    ++nesting;
    child->accept(*this);
    --nesting;
    writeLine("</child>");
  }
  --nesting;
  writeLine("</MapElem>");
}

void XMLVisitor::visit(ListElem& element) {
  writeLine("<ListElem>");
  ++nesting;
  const int count = element.getNumChildren();
  for (int i = 0; i < count; ++i) element.getChildRaw(i)->accept(*this);
  --nesting;
  writeLine("</ListElem>");
}

void XMLVisitor::visit(IntegerElem& element) {
  writeLine("<IntegerElem>");
  text.append(decimalText(element.intValue()));
  text.append("</IntegerElem>");
}

void XMLVisitor::visit(BooleanElem& element) {
  writeLine("<BooleanElem>");
  text.append(element.booleanValue() ? "true" : "false");
  text.append("</BooleanElem>");
}

void XMLVisitor::visit(DoubleElem& element) {
  // "%f" of the largest double is 309 digits and six decimals.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", element.doubleValue());
  writeLine("<DoubleElem>");
  text.append(buffer);
  text.append("</DoubleElem>");
}

void XMLVisitor::visit(StringElem& element) {
  if (element.getEncoding().empty()) {
    writeLine("<StringElem>");
  } else {
    writeLine("<StringElem  encoding=\"");
    appendEscapedAttribute(text, element.getEncoding());
    text.append("\">");
  }
  appendEscapedText(text, element.stringValue());
  text.append("</StringElem>");
}

void XMLVisitor::visit(BinaryElem& element) {
  writeLine("<BinaryElem>");
  const auto count = static_cast<std::size_t>(element.binaryLength());
  const std::size_t length = base64EncodedLength(count);
  // Encodes straight into the message without a buffer in between. commit counts length characters
  // unseen, so the encoder must write exactly that many: 4 bytes give 8.
  base64EncodeTo(element.binaryValue(), count, text.tail(length));
  text.commit(length);
  text.append("</BinaryElem>");
}

void XMLVisitor::visit(NullElem&) { writeLine("<NullElem/>"); }

int XMLVisitor::finish(char** block, int* length) {
  // An event goes from nesting 2 to 1 and then 0, so its closing argument tag is indented by two
  // blanks. A setAttribute goes from 1 to 0 and then -1, so both closing tags start at the margin.
  --nesting;
  if (leavesArgumentOpen(kind)) {
    writeLine("</arg>");
    --nesting;
  }
  writeLine("</method>\r\n");
  std::size_t size = 0;
  *block = text.release(size);
  *length = static_cast<int>(size);
  return 0;
}
