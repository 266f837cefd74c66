// libFuzzer target of the INI reader: the input is an INI file of the root
// (preload, phone-number and user-guide files come from outside), read
// through QzvIniFile with both forms and a few keys and sections, including
// the profile reader's list forms.
#include "platform/files/files.h"
#include "ui/util/QzvIniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* path = "C:\\fuzz.ini";
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  QzvIniFile ini;
  for (const char* section : {"Preload", "Phone", "", "a"}) {
    for (const char* key : {"InstalledColorCart", "Default", "", "k"}) {
      ini.ReadINI(path, key, section);
      ini.ReadINI(path, key, section, "Default");
    }
  }
  char list[512];
  GetPrivateProfileStringA(nullptr, nullptr, "", list, sizeof list, path);
  GetPrivateProfileStringA("Preload", nullptr, "", list, sizeof list, path);
  return 0;
}
