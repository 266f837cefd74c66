// What both generations of web links share: which addresses may be opened
// (http and https only), query values percent-encoded, the texts of the
// shell's open errors, and starting the registered browser by its own path
// with the address as one argument.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/registry/registry.h"
#include "ui/util/ProductProgram.h"

#include <string>

namespace util {

bool isWebAddress(const CString& address);
// Unreserved characters stay, every other byte becomes %XX.
CString percentEncode(const CString& value);
// "Can't open link:" and the text of the shell's code.
CString openErrorText(int code);
// The default value of root\subkey, read only, into `out` (at least
// MAX_PATH + 1 bytes, always terminated); the registry's error otherwise.
LONG readDefaultValue(HKEY root, const char* subkey, char* out);
// The browser of a command template ("path" args "%1" ...): the address
// takes the document's place whole, or comes last; what follows the
// document's place is dropped. No path, no program.
ProductProgram browserProgram(const std::string& commandTemplate, const char* address);
// Starts the browser registered for ".htm" with the address. Answers
// ERROR_SUCCESS, or why not; `commandLine` is what was started (empty when
// the registry names no browser).
DWORD startBrowser(const char* address, std::string& commandLine);

}  // namespace util
