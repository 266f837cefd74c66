/*
 * Builds an element tree from message text, driven by expat events and a stack of open records. A
 * start tag pushes a record, character data gathers in the top one, and an end tag pops it, turns
 * it into a value and attaches that to the record now on top. The map of a method, response or
 * exception is not attached but moved to result. Refusals from these steps set one flag and stop
 * the parser, and parse turns that into -1.
 */
#include "objectstore/XMLMessageReader.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/RegistryLogger.h"
#include "export/Common/Win32Exception.h"
#include "objectstore/Base64.h"
#include "objectstore/Elements.h"
#include "objectstore/ExpatLimits.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace {

// An unknown element's name is logged up to this length.
constexpr std::size_t kMaxLoggedName = 64;

}  // namespace

// Static functions with expat's callback signatures, nested here to reach the reader's private
// members. They cast the user data back to the reader, so the parser must be created with the
// reader itself as user data.
struct XMLMessageReader::Handlers {
  // A handler must not let an exception run through expat's C frames: a
  // refusal stops the parser, anything else is kept and raised after it.
  template <class Body>
  static void guarded(void* userData, Body&& body) {
    auto* reader = static_cast<XMLMessageReader*>(userData);
    if (reader->refused) return;  // expat may still deliver an event or two
    try {
      body(*reader);
    } catch (const Win32Exception&) {
      // The exception is dropped here; the caller of parse sees only -1.
      reader->refuse();
    } catch (...) {
      // Anything else, such as std::bad_alloc, is no fault of the message, so parse raises it
      // again instead of answering -1.
      reader->pending = std::current_exception();
      reader->refuse();
    }
  }

  static void XMLCALL start(void* userData, const XML_Char* name, const XML_Char** attributes) {
    guarded(userData, [&](XMLMessageReader& reader) { reader.startElement(name, attributes); });
  }

  static void XMLCALL end(void* userData, const XML_Char*) {
    guarded(userData, [&](XMLMessageReader& reader) { reader.endElement(); });
  }

  static void XMLCALL text(void* userData, const XML_Char* piece, int length) {
    guarded(userData, [&](XMLMessageReader& reader) { reader.characters(piece, length); });
  }

  static void XMLCALL entityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
    guarded(userData, [&](XMLMessageReader& reader) { reader.refuse(); });
  }
};

XMLMessageReader::Kind XMLMessageReader::elementKindOf(const char* name) {
  static constexpr struct {
    char first;
    char second;
    Kind kind;
  } kPrefixes[] = {
      {'m', 'e', MethodKind},  {'r', 'e', ResponseKind}, {'e', 'x', ExceptionKind}, {'a', 'r', ArgKind},
      {'c', 'h', ChildKind},   {'L', 'i', ListKind},     {'M', 'a', MapKind},       {'I', 'n', IntegerKind},
      {'S', 't', StringKind},  {'B', 'o', BooleanKind},  {'D', 'o', DoubleKind},    {'C', 'o', CompositeKind},
      {'N', 'u', NullKind},    {'B', 'i', BinaryKind},
  };
  // After this test name[1] exists: for a one-character name it is the closing zero, which matches
  // no prefix.
  if (name == nullptr || name[0] == '\0') return OtherKind;
  for (const auto& prefix : kPrefixes) {
    if (name[0] == prefix.first && name[1] == prefix.second) return prefix.kind;
  }
  return OtherKind;
}

XMLMessageReader::XMLMessageReader() = default;

XMLMessageReader::~XMLMessageReader() { clear(); }

int XMLMessageReader::parse(const char* text, int length) {
  if (text == nullptr || length < 0 || length > kMaxMessageLength) return -1;
  const ExpatParser expat = createLimitedParser(this);
  if (!expat) throw Win32Exception("XMLMessageReader::parse: no memory for the parser", 8);
  XML_SetElementHandler(expat.get(), Handlers::start, Handlers::end);
  XML_SetCharacterDataHandler(expat.get(), Handlers::text);
  XML_SetEntityDeclHandler(expat.get(), Handlers::entityDeclaration);
  // Borrowed for refuse() while XML_Parse runs; null at other times, when refuse() only sets the
  // flag.
  parser = expat.get();
  refused = false;
  elementCount = 0;
  pending = nullptr;
  stack.clear();
  stack.reserve(16);
  // Final: a message that stops before its root closes is incomplete and
  // refused, as is anything after the root.
  const XML_Status status = XML_Parse(expat.get(), text, length, XML_TRUE);
  parser = nullptr;
  // Comes after parser is reset, so a throw leaves no pointer to the freed parser. The exchange
  // empties pending, so the reader does not hold on to the exception.
  if (pending) std::rethrow_exception(std::exchange(pending, nullptr));
  return status == XML_STATUS_OK && !refused ? 0 : -1;
}

// The move leaves result null, so a second call returns null.
ElementHolder XMLMessageReader::getResult() { return std::move(result); }

void XMLMessageReader::clear() { stack.clear(); }

void XMLMessageReader::refuse() {
  refused = true;
  if (parser != nullptr) XML_StopParser(parser, XML_FALSE);
}

void XMLMessageReader::startElement(const char* name, const char** attributes) {
  // The depth is tested before the push: with 127 records open one more is accepted, with 128 it
  // is refused. Unknown elements count towards both limits.
  if (stack.size() >= kMaxDepth || ++elementCount > kMaxElements) {
    refuse();
    return;
  }
  OpenElement record;
  record.kind = elementKindOf(name);
  switch (record.kind) {
    case OtherKind:
      // The element and all inside it are dropped. The note goes to the log:
      // a library has no business on its process's standard output.
      if (isLogEnabled(logChannelServer, 8)) {
        if (BasicLogger* logger = BasicLogger::getRegistryLogger())
          logger->log(logChannelServer, 8,
                      "XMLMessageReader: UNKNOWN TYPE <" + std::string(name).substr(0, kMaxLoggedName) + ">");
      }
      break;
    case MethodKind:
    case ResponseKind:
    case ExceptionKind:
      // The map must exist from the start tag on, because the arguments inside close, and are
      // added to it, before the message does.
      record.element = std::make_unique<MapElem>();
      [[fallthrough]];
    case ArgKind:
    case ChildKind:
      // Expat passes names and values in turn, ended by a null name; other attributes are skipped.
      for (const char** pair = attributes; pair[0] != nullptr; pair += 2) {
        if (std::strcmp(pair[0], "name") == 0) {
          record.name = pair[1];
        } else if (std::strcmp(pair[0], "requestID") == 0) {
          record.requestId = pair[1];
        }
      }
      break;
    case ListKind:
      record.element = std::make_unique<ListElem>();
      break;
    case MapKind:
      record.element = std::make_unique<MapElem>();
      break;
    default:
      break;
  }
  // Unknown elements are pushed too, so that each end tag pops its own record and their content
  // finds a parent that drops it.
  stack.push_back(std::move(record));
}

void XMLMessageReader::characters(const char* piece, int length) {
  if (stack.empty()) return;
  OpenElement& record = stack.back();
  // Only arguments and values read their text; the line breaks and blanks
  // between container tags are not kept.
  switch (record.kind) {
    case ArgKind:
    case IntegerKind:
    case StringKind:
    case BooleanKind:
    case DoubleKind:
    case BinaryKind:
      // Expat may deliver one run of text in several pieces, hence the append.
      record.text.append(piece, static_cast<std::size_t>(length));
      break;
    default:
      break;
  }
}

namespace {

// Sets a member of a message map; an earlier member of the name is dropped.
void setMember(Element& map, const char* name, const std::string& value) {
  auto member = std::make_unique<StringElem>(value);
  map.addChild(name, member.get());
  // Released only once addChild has returned; if it throws, member still frees the element.
  static_cast<void>(member.release());
}

}  // namespace

void XMLMessageReader::endElement() {
  if (stack.empty()) return;
  // Popped before the value is attached, so that stack.back() in attach is the parent.
  OpenElement closed = std::move(stack.back());
  stack.pop_back();
  ElementHolder value = valueOf(closed);
  if (value && !stack.empty()) attach(std::move(value), closed);
  // A value at the root, or one its parent cannot hold, is destroyed here.
}

ElementHolder XMLMessageReader::valueOf(OpenElement& record) {
  switch (record.kind) {
    case MethodKind:
    case ResponseKind:
    case ExceptionKind: {
      Element& map = *record.element;
      // Indexed by Kind, from MethodKind = 1 to ExceptionKind = 3; the empty entry only fills
      // index 0.
      static constexpr const char* kTypes[] = {"", "method", "response", "exception"};
      // Set at the end tag, after the arguments, so an argument that calls itself "messageType" is
      // replaced by the real type.
      setMember(map, "messageType", kTypes[record.kind]);
      if (record.kind == MethodKind) setMember(map, "systemRule", record.name);
      setMember(map, "requestID", record.requestId);
      // An outer message closes after one nested in it, so the outer tree is the one that stays in
      // result.
      result = std::move(record.element);
      return nullptr;
    }
    case ArgKind:
      // An element inside the argument wins over its text, which is then just the blanks around it
      // or is dropped.
      if (record.element) return std::move(record.element);
      return std::make_unique<StringElem>(std::move(record.text));
    case ChildKind:
    case ListKind:
    case MapKind:
      // A child with nothing inside gives null here and adds no member to its map.
      return std::move(record.element);
    case IntegerKind:
      // "#1F" gives 31, while "12 " and "0x10" make the whole message fail.
      return std::make_unique<IntegerElem>(StringToi(record.text));
    case StringKind:
      return std::make_unique<StringElem>(std::move(record.text));
    case BooleanKind:
      return std::make_unique<BooleanElem>(record.text);
    case DoubleKind:
      // strtod reads the leading number and ignores the rest: "  2.5xyz" gives 2.5 and "abc" gives
      // 0.
      return std::make_unique<DoubleElem>(std::strtod(record.text.c_str(), nullptr));
    case NullKind:
      return std::make_unique<NullElem>();
    case BinaryKind: {
      // The capacity comes from the text length, line breaks included; count is the number of
      // bytes really decoded.
      const std::size_t capacity = base64DecodedCapacity(record.text.size());
      std::unique_ptr<unsigned char[]> bytes(new unsigned char[capacity]);
      const long count = base64Decode(record.text.data(), record.text.size(), bytes.get(), capacity);
      if (count < 0) {
        refuse();
        return nullptr;
      }
      return std::make_unique<BinaryElem>(std::move(bytes), static_cast<int>(count));
    }
    default:
      return nullptr;
  }
}

void XMLMessageReader::attach(ElementHolder value, const OpenElement& closed) {
  OpenElement& parent = stack.back();
  switch (parent.kind) {
    case MethodKind:
    case MapKind:
      // Only arg and child records carry a name, so a bare value directly in a method or map goes
      // under the empty name.
      parent.element->addChild(closed.name, value.get());
      static_cast<void>(value.release());
      break;
    case ResponseKind:
    case ExceptionKind:
      parent.element->addChild("result", value.get());
      static_cast<void>(value.release());
      break;
    case ArgKind:
    case ChildKind:
      // A second value in the same argument replaces the first.
      parent.element = std::move(value);
      break;
    case ListKind:
      // The cast holds because startElement gives each ListKind record a ListElem. append sets
      // neither a name nor a parent on the value.
      static_cast<ListElem&>(*parent.element).append(value.get());
      static_cast<void>(value.release());
      break;
    default:
      break;  // dropped: values, CompositeElem and unknown elements hold nothing
  }
}
