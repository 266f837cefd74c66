/*
 * Decides which addresses may be opened and starts the registered browser with them. startBrowser
 * runs the chain: it checks the address, reads the class of ".htm" and then that class's open
 * command from the registry, has browserProgram split the command into path and arguments, and
 * starts the result. A failing step ends the chain with its error code. percentEncode and
 * openErrorText stand apart from that chain and serve callers directly.
 */
#include "ui/util/WebBrowser.h"

#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace util {

bool isWebAddress(const CString& address) {
  std::string text(address.GetString());
  // tolower is undefined for negative values, which a plain char above 127 may have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto startsWith = [&](const char* scheme) {
    const std::size_t length = std::strlen(scheme);
    return text.size() > length && text.compare(0, length, scheme) == 0;
  };
  return startsWith("http://") || startsWith("https://");
}

// Works on bytes, not characters: a space (0x20) becomes %20, and the byte 0xE9 becomes %E9 from
// its halves 14 and 9. A percent sign becomes %25, so encoding a value twice changes it again.
CString percentEncode(const CString& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that the shift below gives a table index from 0 to 15 for high bytes too.
  for (const unsigned char c : std::string(value.GetString())) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out.c_str();
}

LONG readDefaultValue(HKEY root, const char* subkey, char* out) {
  HKEY key = nullptr;
  const LONG opened = ::RegOpenKeyExA(root, subkey, 0, KEY_QUERY_VALUE, &key);
  if (opened != ERROR_SUCCESS) return opened;
  char value[MAX_PATH + 1] = {};
  // One less than the buffer, because a registry string may be stored without its terminator. A
  // longer value makes the query fail, and `out` is then left untouched.
  DWORD size = MAX_PATH;
  DWORD type = 0;
  const LONG read = ::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  ::RegCloseKey(key);
  if (read != ERROR_SUCCESS) return read;
  value[MAX_PATH] = '\0';
  std::strcpy(out, value);
  return ERROR_SUCCESS;
}

ProductProgram browserProgram(const std::string& commandTemplate, const char* address) {
  // The browser's own path from its command template, and its arguments up
  // to the place of the document, which the address takes whole.
  const std::vector<std::string> tokens = platform::splitCommandLine(commandTemplate);
  ProductProgram browser;
  if (tokens.empty() || tokens[0].empty()) return browser;
  browser.application = tokens[0];
  bool placed = false;
  for (std::size_t i = 1; i < tokens.size() && !placed; ++i) {
    // The mark may be anywhere in the token, and the whole token is replaced. The tokens b.exe,
    // -x, %1, -y give the arguments -x and the address.
    if (tokens[i].find("%1") != std::string::npos) {
      browser.arguments.push_back(address);
      placed = true;
    } else {
      browser.arguments.push_back(tokens[i]);
    }
  }
  if (!placed) browser.arguments.push_back(address);
  return browser;
}

CString openErrorText(int code) {
  static const struct {
    int code;
    const char* text;
  } kTexts[] = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {3, "The specified path was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {8, "There was not enough memory to complete the operation."},
      {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
      {26, "A sharing violation occurred. "},
      {27, "The filename association is\nincomplete or invalid."},
      {28, "The DDE transaction could not\nbe completed because the request timed out."},
      {29, "The DDE transaction failed."},
      {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
      {31, "There is no application associated\nwith the given filename extension."},
      {32, "The specified dynamic-link library was not found."},
  };
  CString message = "Can't open link:\n\n";
  for (const auto& each : kTexts)
    if (each.code == code) return message + each.text;
  // The fixed words take 26 characters and an int at most 11, so with the terminator 38 of the 48
  // bytes are used.
  char unknown[48];
  std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", code);
  return message + unknown;
}

DWORD startBrowser(const char* address, std::string& commandLine) {
  // Cleared before the first check, so no early return leaves a caller with an old command line.
  commandLine.clear();
  if (!address || !isWebAddress(address)) return ERROR_INVALID_PARAMETER;
  char documentClass[MAX_PATH + 1] = {};
  LONG read = readDefaultValue(HKEY_CLASSES_ROOT, ".htm", documentClass);
  if (read != ERROR_SUCCESS) return static_cast<DWORD>(read);
  char command[MAX_PATH + 1] = {};
  // With the class "htmlfile" this reads htmlfile\shell\open\command.
  const std::string commandKey = std::string(documentClass) + "\\shell\\open\\command";
  read = readDefaultValue(HKEY_CLASSES_ROOT, commandKey.c_str(), command);
  if (read != ERROR_SUCCESS) return static_cast<DWORD>(read);
  const ProductProgram browser = browserProgram(command, address);
  if (browser.application.empty()) return ERROR_FILE_NOT_FOUND;
  // Filled in before the start, so the caller can still name the command when starting it fails.
  commandLine = commandLineOf(browser);
  return startProductProgram(browser) ? ERROR_SUCCESS : ::GetLastError();
}

}  // namespace util
