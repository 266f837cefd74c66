// Feeds arbitrary tagged texts to the tag scanner: no crash, no runaway
// recursion, and every name and content it reports stands in the text.
#include "objectstore/TagScanner.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

class Checker : public TagListener {
 public:
  explicit Checker(std::string_view text) : text(text) {}
  void element(const std::string& name, const std::string& attributes) override {
    check(name);
    check(attributes);
  }
  void leaf(const std::string& name, const std::string& content, const std::string& attributes) override {
    check(name);
    check(content);
    check(attributes);
    if (content.find('<') != std::string::npos) __builtin_trap();
  }

 private:
  void check(const std::string& piece) {
    if (text.find(piece) == std::string_view::npos) __builtin_trap();
  }
  std::string_view text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Checker checker(text);
  TagScanner scanner;
  scanner.setListener(&checker);
  scanner.scan(text.data(), static_cast<int>(text.size()));
  return 0;
}
