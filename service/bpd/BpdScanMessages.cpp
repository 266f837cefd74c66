/*
 * Turns calls on the device's objects into request texts, and the device's bytes back into
 * results, events and stream tags. Each builder takes a fresh request id, hands it back beside the
 * text and has one writer serialise the request head with an optional element tree. Job creation
 * and host mode entry send the same scan tree, made from a client's tagged parameter text. The
 * readers report input they cannot use through their return value: a code or false.
 */
#include "service/bpd/BpdScanMessages.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "export/Common/Exception.h"
#include "objectstore/Elements.h"
#include "objectstore/ObjectStoreCommand.h"
#include "objectstore/ParserSimple.h"
#include "objectstore/XMLMessageReader.h"
#include "objectstore/XMLVisitor.h"

namespace BpdScan {

namespace {

// The parameters of the scan tree's first map, in the order they are read,
// with the names the device knows them by.
struct ParameterName {
  const char* parameter;
  const char* member;
};
constexpr ParameterName kScanParameters[] = {
    {"orientation", "Scan.Param.Orientation"},     {"contentType", "Scan.Param.Content"},
    {"darkness", "Scan.Param.Darkness"},           {"contrast", "Scan.Param.Contrast"},
    {"originalMediaSize", "Scan.Param.MediaSize"}, {"bitdepth", "Scan.Param.BitDepth"},
    {"resolution", "Scan.Param.Resolution"},       {"source", "Scan.Param.Source"},
};

std::string writeRequest(const XMLRequest& head, Element* tree) {
  XMLVisitor writer(head);
  if (tree) tree->accept(writer);
  char* block = nullptr;
  int length = 0;
  writer.finish(&block, &length);
  std::string text(block ? block : "", block ? static_cast<std::size_t>(length) : 0);
  // The writer hands over a C-allocated block, so it is copied by its length and then released
  // with free, not delete.
  std::free(block);
  return text;
}

// Adds the member (an IntegerElem of the parameter's number) when the
// client gave the parameter a text.
void addNumber(const ParserSimple& parameters, const char* parameter, MapElem& map, const char* member) {
  std::string text;
  // An unset or empty parameter adds nothing, which is what lets addIfFilled drop a map nobody
  // filled. A text without digits still adds a member, with the number 0.
  if (!parameters.getValue(parameter, text) || text.empty()) return;
  map.addChild(member, new IntegerElem(readSignedDecimal(text)));
}

// Adds the map under the name when it holds a member; otherwise it goes.
void addIfFilled(MapElem& parent, const char* name, std::unique_ptr<MapElem> child) {
  if (child->getNumChildren() == 0) return;
  parent.addChild(name, child.get());
  // Ownership is given up only after addChild has returned, so a throw from it leaves the child
  // with the unique_ptr.
  child.release();
}

// The string value of a member; empty when it is absent or has none.
std::string memberText(Element* element, const char* name) {
  if (!element) return {};
  try {
    return element->getChild(name)->stringValue();
  } catch (const Exception&) {
    // A member that cannot be read looks the same as an empty one; readResponseResult and
    // readEvent rely on getting an empty text here instead of an exception.
    return {};
  }
}

Element* member(Element* element, const char* name) {
  if (!element) return nullptr;
  try {
    return element->getChild(name);
  } catch (const Exception&) {
    return nullptr;
  }
}

// The device's message as a tree; null when it cannot be read.
ElementHolder readMessage(const char* text, int length) {
  try {
    XMLMessageReader reader;
    const int parsed = reader.parse(text, length);
    ElementHolder result = reader.getResult();
    reader.clear();
    // A parse that reports an error yields null even if the reader holds a partial tree, so
    // callers have one failure case to test.
    if (parsed != 0) return nullptr;
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// The id handed back must go to sendRequest together with this text. The parameter list stays the
// caller's: the callers below pass lists on their own stack. Null params still write an empty
// list, unlike the observer requests, which carry no tree at all.
std::string buildCallMethod(const std::string& objName, const std::string& method, ListElem* params, int& requestId) {
  requestId = nextRequestId();
  XMLRequest head;
  head.kind = XMLRequest::callMethod;
  head.requestId = requestId;
  head.firstText = objName;
  head.secondText = method;
  if (params) return writeRequest(head, params);
  ListElem empty;
  return writeRequest(head, &empty);
}

std::string buildAddObserver(const std::string& observer, const std::string& objName, const std::string& event,
                             int& requestId) {
  requestId = nextRequestId();
  XMLRequest head;
  head.kind = XMLRequest::addObserver;
  head.requestId = requestId;
  // The head takes object, event, observer, while the arguments come as observer, object, event.
  // All are strings, so a mix-up would compile.
  head.firstText = objName;
  head.secondText = event;
  head.thirdText = observer;
  return writeRequest(head, nullptr);
}

std::string buildRemoveObserver(const std::string& observer, const std::string& objName, const std::string& event,
                                int& requestId) {
  requestId = nextRequestId();
  XMLRequest head;
  head.kind = XMLRequest::removeObserver;
  head.requestId = requestId;
  // Same order as in buildAddObserver, so a removal names the same object, event and observer as
  // the registration it undoes.
  head.firstText = objName;
  head.secondText = event;
  head.thirdText = observer;
  return writeRequest(head, nullptr);
}

// Builds the tree from the inside out, since a map can be tested for members only once it is
// filled. For "<resolution>300</resolution><x>10</x>" the result has scanParameters with
// orientation 0, Scan.Param.Resolution 300 and a scanWindow whose two corners each hold X 10;
// documentParameters is left out.
std::unique_ptr<MapElem> buildScanTree(const std::string& parameterText) {
  const ParserSimple parameters(parameterText);
  auto root = std::make_unique<MapElem>();
  auto scan = std::make_unique<MapElem>();
  // The device wants the orientation under the parameter's own name as well.
  scan->addChild("orientation", new IntegerElem(0));
  for (const ParameterName& entry : kScanParameters) addNumber(parameters, entry.parameter, *scan, entry.member);

  // Both corners of the window come from the two window parameters there are.
  auto window = std::make_unique<MapElem>();
  auto topLeft = std::make_unique<MapElem>();
  addNumber(parameters, "x", *topLeft, "Scan.Doc.Window.TopLeft.X");
  addNumber(parameters, "y", *topLeft, "Scan.Doc.Window.TopLeft.Y");
  addIfFilled(*window, "topLeft", std::move(topLeft));
  auto bottomRight = std::make_unique<MapElem>();
  addNumber(parameters, "x", *bottomRight, "Scan.Doc.Window.BottomRight.X");
  addNumber(parameters, "y", *bottomRight, "Scan.Doc.Window.BottomRight.Y");
  addIfFilled(*window, "bottomRight", std::move(bottomRight));
  // Without x and y neither corner was added, so the window is empty too and goes.
  addIfFilled(*scan, "scanWindow", std::move(window));
  // Present even for an empty parameter text, because the fixed orientation member already fills
  // it.
  addIfFilled(*root, "scanParameters", std::move(scan));

  auto document = std::make_unique<MapElem>();
  addNumber(parameters, "compression", *document, "Scan.Doc.Compression");
  addNumber(parameters, "fileFormat", *document, "Scan.Doc.FileFormat");
  addIfFilled(*root, "documentParameters", std::move(document));

  // Added directly, as addIfFilled would drop an empty map.
  root->addChild("usbParameters", new MapElem());
  return root;
}

std::string buildCreateJobRequest(const std::string& parameters, int& requestId) {
  ListElem list;
  list.append(kHostSendJob);
  // The list takes over the released tree and needs to live only until the request text is
  // written. The job type goes before the tree, as the call's first argument.
  list.append(buildScanTree(parameters).release());
  return buildCallMethod(kJobFactory, kCreate, &list, requestId);
}

std::string buildEnterHostModeRequest(const std::string& parameters, int& requestId) {
  ListElem list;
  list.append(buildScanTree(parameters).release());
  return buildCallMethod(kSystem, kEnterHostMode, &list, requestId);
}

std::string buildExitHostModeRequest(int& requestId) {
  ListElem list;
  return buildCallMethod(kSystem, kExitHostMode, &list, requestId);
}

// Handle 5 gives "5_Observer". The end of a job rebuilds the name from the handle to remove the
// observers, so the format must match the one used at registration.
std::string observerName(DWORD handle) { return std::to_string(handle) + kObserverSuffix; }

int readResponseResult(const std::string& reply) {
  // The parser takes an int length; a larger size would be cut by the cast.
  if (reply.size() > static_cast<std::size_t>(INT_MAX)) return kUnreadable;
  ElementHolder message = readMessage(reply.data(), static_cast<int>(reply.size()));
  if (!message) return kUnreadable;
  const std::string type = memberText(message.get(), "messageType");
  if (type == "response") {
    const std::string result = memberText(message.get(), "result");
    // A response with a missing or empty result is told apart from one whose result is 0.
    return result.empty() ? kNoResult : readSignedDecimal(result);
  }
  if (type == "exception") return kExceptionResult;
  return kUnreadable;
}

bool readEvent(const unsigned char* text, int length, EventRecord& event) {
  ElementHolder message;
  if (text && length > 0) message = readMessage(reinterpret_cast<const char*>(text), length);
  if (!message) {
    // Cleared so that a caller that ignores the return value, as BpdScanEndJobTask does, cannot
    // match texts left from an earlier event.
    event.observer.clear();
    event.objName.clear();
    event.event.clear();
    event.value.clear();
    return false;
  }
  event.observer = memberText(message.get(), "observer");
  event.objName = memberText(message.get(), "objName");
  event.event = memberText(message.get(), "event");
  // May be null when the message has no data; memberText then gives empty texts.
  Element* data = member(message.get(), "data");
  event.jobType = memberText(data, "job type");
  // The object is tested before the event: a system event carries its text directly in data, while
  // job events keep theirs in a member of data, source for a scanned page and state otherwise.
  if (event.objName == kSystem) {
    event.value = memberText(message.get(), "data");
  } else if (event.event == kPageScanned) {
    event.value = memberText(data, "source");
  } else {
    event.value = memberText(data, "state");
  }
  return true;
}

// Looks for a tag only within the first kTagWindow bytes, so image data further on is not
// searched. On false the outputs are untouched. For "<Scan.Data>x" the tag is "Scan.Data" and
// consumed is 11, the offset of the "x"; bytes before the "<" count as consumed too.
bool readStreamTag(const unsigned char* bytes, int length, std::string& tag, int& type, int& consumed) {
  if (!bytes || length <= 0) return false;
  const int window = length < kTagWindow ? length : kTagWindow;
  const auto* begin = static_cast<const unsigned char*>(std::memchr(bytes, '<', static_cast<std::size_t>(window)));
  const auto* end = static_cast<const unsigned char*>(std::memchr(bytes, '>', static_cast<std::size_t>(window)));
  // The first ">" must follow the first "<"; a stray ">" ahead of the tag makes the block count as
  // untagged.
  if (!begin || !end || end <= begin) return false;
  tag.assign(reinterpret_cast<const char*>(begin + 1), static_cast<std::size_t>(end - begin - 1));
  consumed = static_cast<int>(end - bytes) + 1;
  if (tag == "Job.Start") {
    type = kTagJobStart;
  } else if (tag == "Job.End") {
    type = kTagJobEnd;
  } else if (tag == "Page.Start") {
    type = kTagPageStart;
  } else if (tag == "Page.End") {
    type = kTagPageEnd;
  } else if (tag == "Scan.Data") {
    type = kTagScanData;
  } else if (!tag.empty() && tag[0] == '?') {
    // An XML declaration such as "<?xml ...?>" marks the block as a message, which is then parsed
    // from its start, not from consumed.
    type = kTagMessage;
  } else {
    // Any other tag, an empty one included, is a status text, for example "TimeoutX=2".
    type = kTagStatus;
  }
  return true;
}

std::string messageTypeName(int type) {
  switch (type) {
    case 1:
      return "Response";
    case 2:
      return "Method";
    case 3:
      return "Exception";
    case 4:
      return "Scan Data";
    default:
      return "unknown message type " + std::to_string(type);
  }
}

int readSignedDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capped in each round so that a long digit string cannot overflow. The cap is one above
    // INT_MAX because the sign is applied later: "-2147483648" keeps its value, while "2147483648"
    // is lowered to 2147483647 below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

// Skips neither blanks nor a sign, unlike readSignedDecimal: "300dpi" gives 300, but " 300" and
// "-1" give 0.
unsigned long readUnsignedDecimal(const std::string& text) {
  unsigned long long value = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Larger numbers stay at 4294967295 however many digits follow.
    if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
  }
  return static_cast<unsigned long>(value);
}

}  // namespace BpdScan
