// The texts of the resource library "pnqtunrs", by number. A text is never
// used as a format: its "%s" places take the arguments in order ("%%" is a
// percent sign, any other '%' stays as it is), and the result is as long as
// it needs to be.
#pragma once

#include "platform/base/base.h"

#include <initializer_list>
#include <string>

namespace uninstall {

class ResourceTexts {
 public:
  explicit ResourceTexts(HMODULE library) : library_(library) {}

  // The whole text, or "" when the library lacks it.
  std::string text(UINT id) const;
  bool has(UINT id) const;
  std::string format(UINT id, std::initializer_list<std::string> arguments) const {
    return substitute(text(id), arguments);
  }
  static std::string substitute(const std::string& text, std::initializer_list<std::string> arguments);

 private:
  HMODULE library_;
};

}  // namespace uninstall
