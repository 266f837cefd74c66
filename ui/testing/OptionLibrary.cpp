/*
 * Builds a resource block in memory from a table of options and strings and attaches it to a
 * loaded module. The helpers encode values as low-byte-first data, which the constructor gathers
 * as raw-data entries, followed by string tables. Entries and contents are parallel lists, so a
 * push to one needs its partner in the other.
 */
#include "ui/testing/OptionLibrary.h"

#include "platform/modules/modules.h"

#include <map>

namespace ui::testing {

using platform::resources::Entry;
using platform::resources::Key;

Option text(const std::string& name, const std::string& value) {
  Option option{name, std::vector<BYTE>(value.begin(), value.end())};
  option.bytes.push_back(0);
  return option;
}

Option number(const std::string& name, DWORD value) {
  return {name,
          {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
           static_cast<BYTE>(value >> 24)}};
}

Option raw(const std::string& name, std::vector<BYTE> bytes) { return {name, std::move(bytes)}; }

// Item 5 with the values 300 and 2 gives the name "#5" and the bytes 2 0, 44 1, 2 0.
Option numberList(WORD item, const std::vector<WORD>& values) {
  Option option{"#" + std::to_string(item), {}};
  auto add = [&](WORD word) {
    option.bytes.push_back(static_cast<BYTE>(word));
    option.bytes.push_back(static_cast<BYTE>(word >> 8));
  };
  add(static_cast<WORD>(values.size()));
  for (WORD value : values) add(value);
  return option;
}

namespace {

constexpr WORD kRcData = 10;
constexpr WORD kString = 6;

// "#12" becomes the numeric key 12; std::stoul throws when no number follows the "#".
Key keyOf(const std::string& name) {
  Key key;
  if (!name.empty() && name[0] == '#') {
    key.number = static_cast<WORD>(std::stoul(name.substr(1)));
    return key;
  }
  key.isNumber = false;
  key.text = platform::toUpperAscii(name);
  return key;
}

}  // namespace

OptionLibrary::OptionLibrary(const char* module, const std::vector<Option>& options,
                             const std::vector<StringEntry>& strings) {
  module_ = LoadLibraryA(module);
  if (!module_) return;
  std::vector<Entry> entries;
  std::vector<std::vector<BYTE>> contents;
  for (const auto& option : options) {
    Entry entry;
    entry.type.number = kRcData;
    entry.name = keyOf(option.name);
    entries.push_back(entry);
    contents.push_back(option.bytes);
  }
  // String tables: blocks of 16 counted UTF-16 strings, block id / 16 + 1.
  std::map<UINT, std::vector<std::u16string>> blocks;
  for (const auto& entry : strings) {
    // Id 37 lands in block 3, slot 5. A repeated id keeps the last text.
    auto& block = blocks[entry.id / 16 + 1];
    block.resize(16);
    block[entry.id % 16] = platform::resources::fromAnsi(entry.text);
  }
  for (const auto& [id, texts] : blocks) {
    std::vector<BYTE> bytes;
    // All 16 slots are written, an unused one as a zero length, because a string is found by
    // counting past those before it.
    for (const auto& text : texts) {
      const auto length = static_cast<WORD>(text.size());
      bytes.push_back(static_cast<BYTE>(length));
      bytes.push_back(static_cast<BYTE>(length >> 8));
      for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c));
        bytes.push_back(static_cast<BYTE>(c >> 8));
      }
    }
    Entry entry;
    entry.type.number = kString;
    entry.name.number = static_cast<WORD>(id);
    entries.push_back(entry);
    contents.push_back(bytes);
  }
  block_ = platform::resources::writeBlock(entries, contents);
  attachment_ = std::make_unique<platform::resources::Attachment>(module_, block_.data(), block_.size());
}

OptionLibrary::~OptionLibrary() {
  // The attachment goes first, while its module is still loaded and block_ still exists.
  attachment_.reset();
  if (module_) FreeLibrary(module_);
}

}  // namespace ui::testing
