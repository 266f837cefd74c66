#include "objectstore/ParserSimple.h"

#include <climits>

namespace {

// The root that makes side-by-side elements one document.
constexpr const char* kDummyTag = "zzz_Dummy_zzz";

}  // namespace

ParserSimple::ParserSimple(const std::string& text)
    : wrappedText(std::string("<") + kDummyTag + ">" + text + "</" + kDummyTag + ">") {
  if (wrappedText.size() <= static_cast<std::size_t>(INT_MAX)) {
    reader.parse(wrappedText.data(), static_cast<int>(wrappedText.size()));
  }
  // Text before the first element is no value.
  reader.values().erase(kDummyTag);
}

ParserSimple::~ParserSimple() = default;

void ParserSimple::insert(const std::string& tag, const std::string& text) { reader.values().emplace(tag, text); }

bool ParserSimple::getValue(const std::string& tag, std::string& text) const {
  const auto found = reader.values().find(tag);
  if (found == reader.values().end()) return false;
  text = found->second;
  return true;
}
