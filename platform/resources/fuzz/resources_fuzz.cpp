// Feeds a compiled block, as a module would embed it, to every call that
// reads one: the directory, strings, menus, accelerators, dialog
// templates, version records and pictures. Nothing may crash or read past
// the input; failures are the expected answer for most inputs.
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::setImageByteLimit(std::size_t{1} << 22);
  // The block is copied to its own aligned buffer, as it lies in a module.
  std::vector<std::uint64_t> aligned((size + 7) / 8 + 1);
  std::memcpy(aligned.data(), data, size);
  HMODULE program = GetModuleHandleA(nullptr);
  platform::resources::Attachment attached(program, aligned.data(), size);

  std::vector<platform::resources::Entry> entries;
  if (platform::resources::readBlock(aligned.data(), size, entries) != ERROR_SUCCESS) {
    char buffer[16];
    LoadStringA(program, 1, buffer, sizeof buffer);
    return 0;
  }
  for (const auto& entry : entries) {
    if (!entry.type.isNumber || !entry.name.isNumber) {
      if (!entry.type.isNumber && !entry.name.isNumber)
        FindResourceA(program, entry.name.text.c_str(), entry.type.text.c_str());
      continue;
    }
    LPCSTR name = MAKEINTRESOURCEA(entry.name.number);
    HRSRC found = FindResourceExA(program, MAKEINTRESOURCEA(entry.type.number), name, entry.language);
    const void* bytes = LockResource(LoadResource(program, found));
    const DWORD length = SizeofResource(program, found);
    switch (entry.type.number) {
      case 6: {
        char buffer[64];
        for (UINT i = 0; i < 16; ++i) LoadStringA(program, (entry.name.number - 1u) * 16 + i, buffer, sizeof buffer);
        break;
      }
      case 4:
        if (HMENU menu = LoadMenuA(program, name)) DestroyMenu(menu);
        break;
      case 9:
        if (HACCEL table = LoadAcceleratorsA(program, name)) DestroyAcceleratorTable(table);
        break;
      case 5: {
        platform::user::DialogTemplate description;
        platform::user::decodeDialogTemplate(bytes, length, description);
        break;
      }
      case 16: {
        std::string value;
        platform::resources::versionValue(bytes, length, "CompanyName", value);
        platform::resources::versionValue(bytes, length, "\\", value);
        break;
      }
      case 2:
      case 3: {
        HANDLE image = LoadImageA(program, name, entry.type.number == 2 ? IMAGE_BITMAP : IMAGE_ICON, 0, 0, 0);
        if (image && entry.type.number == 2) DeleteObject(image);
        if (image && entry.type.number == 3) DestroyIcon(static_cast<HICON>(image));
        break;
      }
      default:
        break;
    }
  }
  return 0;
}
