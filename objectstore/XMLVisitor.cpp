#include "objectstore/XMLVisitor.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/Base64.h"
#include "objectstore/Elements.h"
#include "objectstore/XmlEscape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kInvalidParameter = 87;
constexpr int kNotEnoughMemory = 8;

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
  return kind == XMLRequest::setAttribute || kind == XMLRequest::callMethod || kind == XMLRequest::callRule ||
         kind == XMLRequest::instantiate || kind == XMLRequest::event || kind == XMLRequest::callVoidMethod;
}

void appendArgumentTag(std::string& text, const char* name) {
  text += "<arg name=\"";
  text += name;
  text += "\">";
}

}  // namespace

XMLVisitor::XMLVisitor(XMLRequest request) : kind(request.kind) {
  if (kind < XMLRequest::getAttribute || kind > XMLRequest::callVoidMethod) {
    throw Win32Exception("XMLVisitor::XMLVisitor: unknown message kind " + decimalText(kind), kInvalidParameter);
  }
  const KindLayout& layout = kLayouts[kind - XMLRequest::getAttribute];
  text.reserve(512);
  text += "<?xml version=\"1.0\"?>\r\n";
  text += "<method name=\"";
  text += layout.verb;
  if (kind == XMLRequest::event) {
    text += "\">";
  } else {
    text += "\" requestID=\"";
    text += decimalText(request.requestId);
    text += "\">";
  }
  ++nesting;

  writeLine({});
  appendArgumentTag(text, layout.firstArgument);
  appendEscapedText(text, request.firstText);
  text += "</arg>";

  writeLine({});
  appendArgumentTag(text, layout.secondArgument);
  appendEscapedText(text, request.secondText);
  if (kind != XMLRequest::callRule) text += "</arg>";

  switch (kind) {
    case XMLRequest::setAttribute:
    case XMLRequest::callMethod:
    case XMLRequest::instantiate:
    case XMLRequest::callVoidMethod:
      writeLine({});
      appendArgumentTag(text, layout.thirdArgument);
      break;
    case XMLRequest::addObserver:
    case XMLRequest::removeObserver:
    case XMLRequest::event:
      writeLine({});
      appendArgumentTag(text, layout.thirdArgument);
      appendEscapedText(text, request.thirdText);
      text += "</arg>";
      if (kind == XMLRequest::event) {
        writeLine({});
        appendArgumentTag(text, "data");
        ++nesting;
      }
      break;
    default:
      break;
  }
}

void XMLVisitor::writeLine(std::string_view piece) {
  text += "\r\n";
  if (nesting > 0) text.append(static_cast<std::size_t>(nesting) * 2, ' ');
  text += piece;
}

void XMLVisitor::visit(MapElem& element) {
  writeLine("<MapElem>");
  ++nesting;
  auto it = element.iterator(0);
  while (it->hasNext()) {
    const std::string name = it->nextName();
    Element* child = it->next();
    // Members whose names begin with "_" are private to the host.
    if (!name.empty() && name[0] == '_') continue;
    writeLine("<child name=\"");
    appendEscapedAttribute(text, name);
    text += "\">";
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
  text += decimalText(element.intValue());
  text += "</IntegerElem>";
}

void XMLVisitor::visit(BooleanElem& element) {
  writeLine("<BooleanElem>");
  text += element.booleanValue() ? "true" : "false";
  text += "</BooleanElem>";
}

void XMLVisitor::visit(DoubleElem& element) {
  // "%f" of the largest double is 309 digits and six decimals.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%f", element.doubleValue());
  writeLine("<DoubleElem>");
  text += buffer;
  text += "</DoubleElem>";
}

void XMLVisitor::visit(StringElem& element) {
  if (element.getEncoding().empty()) {
    writeLine("<StringElem>");
  } else {
    writeLine("<StringElem  encoding=\"");
    appendEscapedAttribute(text, element.getEncoding());
    text += "\">";
  }
  appendEscapedText(text, element.stringValue());
  text += "</StringElem>";
}

void XMLVisitor::visit(BinaryElem& element) {
  writeLine("<BinaryElem>");
  const int length = element.binaryLength();
  text.reserve(text.size() + (static_cast<std::size_t>(length) + 2) / 3 * 4 + 64);
  base64Encode(element.binaryValue(), static_cast<std::size_t>(length), text);
  text += "</BinaryElem>";
}

void XMLVisitor::visit(NullElem&) { writeLine("<NullElem/>"); }

int XMLVisitor::finish(char** block, int* length) {
  --nesting;
  if (leavesArgumentOpen(kind)) {
    writeLine("</arg>");
    --nesting;
  }
  writeLine("</method>\r\n");
  char* copy = static_cast<char*>(std::malloc(text.size()));
  if (copy == nullptr) throw Win32Exception("XMLVisitor::finish: no memory for the message", kNotEnoughMemory);
  std::memcpy(copy, text.data(), text.size());
  *block = copy;
  *length = static_cast<int>(text.size());
  return 0;
}
