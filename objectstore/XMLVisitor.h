// Writes one object-store request as XML text: a fixed head naming the verb
// and the request id, the argument texts, then (for the kinds that leave an
// argument open) the element tree the caller makes accept the writer. Used
// by the Bpd scan side for every request it sends. One writer per message.
//
// Lines end in CR LF and are indented by two blanks per level; byte blocks
// are base64. Values are escaped (see XmlEscape.h), so a value without "&",
// "<" and ">" is written byte for byte as the devices have always seen it.
#pragma once

#include "objectstore/Element.h"

#include <cstddef>
#include <string>
#include <string_view>

struct XMLRequest {
  // Message kinds.
  static constexpr int getAttribute = 3;
  static constexpr int setAttribute = 4;
  static constexpr int callMethod = 5;
  static constexpr int callRule = 6;
  static constexpr int addObserver = 7;
  static constexpr int removeObserver = 8;
  static constexpr int instantiate = 9;
  static constexpr int event = 10;
  static constexpr int callVoidMethod = 11;

  int kind = callMethod;
  int requestId = 0;
  std::string firstText;
  std::string secondText;
  std::string thirdText;
};

class XMLVisitor : public ElementVisitor {
 public:
  // Writes the head and the arguments; a kind outside 3..11 is refused (87).
  explicit XMLVisitor(XMLRequest request);

  void visit(MapElem& element) override;
  void visit(ListElem& element) override;
  void visit(IntegerElem& element) override;
  void visit(BooleanElem& element) override;
  void visit(DoubleElem& element) override;
  void visit(StringElem& element) override;
  void visit(BinaryElem& element) override;
  void visit(NullElem& element) override;

  // Closes the message and hands over a copy of its text in a block from the
  // C heap (no terminating zero; the caller frees it with free()). Answers 0.
  int finish(char** block, int* length);

 private:
  // The message grows in a block of the C heap, which finish hands over
  // without copying it.
  class Text {
   public:
    Text() = default;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text();
    void append(std::string_view piece);
    void append(std::size_t count, char c);
    // Room for count more characters at the end; commit then counts those
    // written.
    char* tail(std::size_t count);
    void commit(std::size_t count) { size += count; }
    // The block, shrunk to the text; the caller frees it.
    char* release(std::size_t& length);

   private:
    void reserve(std::size_t wanted);

    char* block = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
  };

  // Starts a new line: CR LF and two blanks per nesting level.
  void writeLine(std::string_view piece);
  // A new line with the opening tag of a named argument.
  void writeArgumentTag(const char* name);

  Text text;
  int kind;
  int nesting = 0;
};
