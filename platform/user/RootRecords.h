// What has no engine here (help, sounds, message boxes, keyboard layouts
// ...) is recorded under the root instead, for tests and people to read.
// Private to the user module.
#pragma once

#include <string>

namespace platform::user {

// Appends `line` and a line break to "user/<name>" under the root, making
// the folder when it is missing.
void appendRootRecord(const char* name, const std::string& line);

}  // namespace platform::user
