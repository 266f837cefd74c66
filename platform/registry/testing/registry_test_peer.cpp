// A second process for the registry's cross-process tests. It works in the
// root its environment names (PNQT_ROOT, inherited from the test).
//
//   registry_test_peer set <path> <name> <text>
//       sets a string value below HKEY_LOCAL_MACHINE.
//   registry_test_peer fill <path> <tag> <count>
//       waits for its standard input to end (the test's start signal), then
//       writes <count> values "<tag><i>" = i and "common<i>" = <tag>, and
//       makes the subkeys "K<i>", one call each.
//   registry_test_peer announce-set <path> <name> <text>
//       writes "ready" on its standard output, then sets the value.
//
// Exit status 0 on success; otherwise the failing call is written to the
// error stream and the status is 2.
#include "platform/registry/registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int failed(const char* call, LONG error) {
  std::fprintf(stderr, "registry_test_peer: %s failed with %ld\n", call, static_cast<long>(error));
  return 2;
}

LONG setText(HKEY key, const std::string& name, const std::string& text) {
  return RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

int set(const std::string& path, const std::string& name, const std::string& text, bool announce) {
  HKEY key = nullptr;
  LONG error = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS) return failed("RegCreateKeyExA", error);
  if (announce) {
    std::printf("ready\n");
    std::fflush(stdout);
  }
  error = setText(key, name, text);
  RegCloseKey(key);
  return error == ERROR_SUCCESS ? 0 : failed("RegSetValueExA", error);
}

int fill(const std::string& path, const std::string& tag, int count) {
  char signal[64];
  while (read(0, signal, sizeof signal) > 0) {
  }
  HKEY key = nullptr;
  LONG error = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS) return failed("RegCreateKeyExA", error);
  for (int i = 0; i < count && error == ERROR_SUCCESS; ++i) {
    const DWORD value = static_cast<DWORD>(i);
    error = RegSetValueExA(key, (tag + std::to_string(i)).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (error != ERROR_SUCCESS) return failed("RegSetValueExA", error);
    error = setText(key, "common" + std::to_string(i), tag);
    if (error != ERROR_SUCCESS) return failed("RegSetValueExA common", error);
    HKEY child = nullptr;
    error = RegCreateKeyExA(key, ("K" + std::to_string(i)).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child,
                            nullptr);
    if (error != ERROR_SUCCESS) return failed("RegCreateKeyExA child", error);
    RegCloseKey(child);
  }
  RegCloseKey(key);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "set" && argc == 5) return set(argv[2], argv[3], argv[4], false);
  if (command == "announce-set" && argc == 5) return set(argv[2], argv[3], argv[4], true);
  if (command == "fill" && argc == 5) return fill(argv[2], argv[3], std::atoi(argv[4]));
  std::fprintf(stderr, "usage: registry_test_peer set|announce-set <path> <name> <text> | fill <path> <tag> <count>\n");
  return 1;
}
