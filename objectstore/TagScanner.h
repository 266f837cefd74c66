// Walks a short text of tagged fields (property key descriptors, property
// texts) without an XML library and reports each element to a TagListener:
// an element holding other elements with its name and attribute text, then
// its inside; an element holding only text with its name, its content and
// its attribute text. No well-formedness check, no entity decoding: the
// listener gets the raw texts.
#pragma once

#include <string>
#include <string_view>

class TagListener {
 public:
  virtual void element(const std::string& name, const std::string& attributes) = 0;
  virtual void leaf(const std::string& name, const std::string& content, const std::string& attributes) = 0;

 protected:
  ~TagListener() = default;
};

// One nesting level of a scan: the text and the positions of the element
// found last (-1 when not set).
struct TagScanState {
  std::string_view text;
  long position = 0;
  long tagStart = -1;
  long tagEnd = -1;
  long nameFirst = -1;
  long nameLast = -1;
  long attributesFirst = -1;
  long attributesLast = -1;
  long contentFirst = -1;
  long contentLast = -1;
  long closingFirst = -1;
  long closingLast = -1;
};

class TagScanner {
 public:
  // Levels nested deeper than this are not scanned (a hostile text could
  // otherwise exhaust the stack).
  static constexpr int kMaxDepth = 64;

  void setListener(TagListener* listener) { this->listener = listener; }

  // False for a null text, a length below 1, or a text nested deeper than
  // kMaxDepth (whose deeper levels were not reported); true otherwise.
  bool scan(const char* text, int length);

 private:
  bool findElement(TagScanState& state);
  void scanLevel(std::string_view text, int depth);

  TagListener* listener = nullptr;
  bool tooDeep = false;
};
