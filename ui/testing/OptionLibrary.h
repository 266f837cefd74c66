// Small option libraries for tests, built from a table: the entries replace
// the resources of a loaded module (the edition's option library, or the
// configuration library) for the life of the object, so that a test reaches
// the branch an option selects without an edition of its own.
#pragma once

#include "platform/base/base.h"
#include "platform/resources/resources.h"

#include <memory>
#include <string>
#include <vector>

namespace ui::testing {

struct Option {
  std::string name;
  std::vector<BYTE> bytes;  // the raw data as stored
};
// A text option (its bytes and the zero), a four-byte number, raw bytes.
Option text(const std::string& name, const std::string& value);
Option number(const std::string& name, DWORD value);
Option raw(const std::string& name, std::vector<BYTE> bytes);
// A numbered raw-data item (configuration libraries): a 16-bit count and
// 16-bit values.
Option numberList(WORD item, const std::vector<WORD>& values);

struct StringEntry {
  UINT id;
  std::string text;
};

class OptionLibrary {
 public:
  // Loads `module` by name and gives it these resources instead of its own.
  OptionLibrary(const char* module, const std::vector<Option>& options, const std::vector<StringEntry>& strings = {});
  ~OptionLibrary();
  OptionLibrary(const OptionLibrary&) = delete;
  OptionLibrary& operator=(const OptionLibrary&) = delete;

  HMODULE module() const { return module_; }

 private:
  HMODULE module_ = nullptr;
  std::vector<BYTE> block_;
  std::unique_ptr<platform::resources::Attachment> attachment_;
};

}  // namespace ui::testing
