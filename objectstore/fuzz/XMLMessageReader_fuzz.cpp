// Feeds arbitrary device messages to the XML message reader and the reply
// header reader. Whatever reads must survive being copied and written, the
// written text must read again, and a second write of what was read back
// must give the same bytes (the writer and reader agree).
#include "objectstore/Elements.h"
#include "objectstore/ObjectStoreCommand.h"
#include "objectstore/XMLMessageReader.h"
#include "objectstore/XMLVisitor.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Elements and nesting of the tree once written inside a request.
struct Shape {
  std::size_t elements = 0;
  std::size_t depth = 0;
};

Shape shapeOf(Element& e) {
  Shape shape{1, 1};
  if (auto* map = dynamic_cast<MapElem*>(&e)) {
    auto it = map->iterator();
    while (it->hasNext()) {
      const bool hidden = it->nextName().rfind('_', 0) == 0;
      Element* child = it->next();
      if (hidden) continue;
      const Shape inner = shapeOf(*child);
      shape.elements += 1 + inner.elements;  // the child tag and its value
      shape.depth = std::max(shape.depth, 2 + inner.depth);
    }
  } else if (auto* list = dynamic_cast<ListElem*>(&e)) {
    for (int i = 0; i < list->getNumChildren(); ++i) {
      const Shape inner = shapeOf(*list->getChildRaw(i));
      shape.elements += inner.elements;
      shape.depth = std::max(shape.depth, 1 + inner.depth);
    }
  }
  return shape;
}

std::string write(Element& tree) {
  XMLVisitor writer({XMLRequest::callMethod, 1, "o", "m", ""});
  tree.accept(writer);
  char* block = nullptr;
  int length = 0;
  writer.finish(&block, &length);
  std::string text(block, static_cast<std::size_t>(length));
  std::free(block);
  return text;
}

ElementHolder readParams(const std::string& text) {
  XMLMessageReader reader;
  if (reader.parse(text.data(), static_cast<int>(text.size())) != 0) __builtin_trap();
  ElementHolder message = reader.getResult();
  if (!message) __builtin_trap();
  return message->removeChild("params");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1024 * 1024) return 0;
  readReplyHeader(data, static_cast<int>(size));

  XMLMessageReader reader;
  reader.parse(reinterpret_cast<const char*>(data), static_cast<int>(size));
  ElementHolder tree = reader.getResult();
  reader.clear();
  if (!tree) return 0;

  ElementHolder copy = tree->clone();
  ElementHolder publicTree = tree->publicCopy(nullptr);
  const Shape shape = shapeOf(*tree);
  // A request adds the method, three arguments and their texts around the tree.
  if (shape.depth + 2 > XMLMessageReader::kMaxDepth || shape.elements + 8 > XMLMessageReader::kMaxElements) return 0;

  const std::string first = write(*tree);
  ElementHolder once = readParams(first);
  const std::string second = write(*once);
  ElementHolder twice = readParams(second);
  if (write(*twice) != second) __builtin_trap();
  if (write(*copy) != first) __builtin_trap();
  return 0;
}
