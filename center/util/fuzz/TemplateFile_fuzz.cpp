// libFuzzer target of the template file reader: any bytes as a template
// file in a folder of the root. What it reads stays within the records'
// rules (texts terminated at their lengths, clip data in its slot, paths
// inside the folder), writes back into a file that reads again alike, and
// renders (a page too large for the lowered image limit is refused) and
// draws as an icon without harm.
#include "center/util/templates/QZVTemplate.h"
#include "center/util/templates/QZVTemplateDIB.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

char* path(const char* text) { return const_cast<char*>(text); }

bool insideFolder(const char* text) {
  if (text == nullptr) return true;
  char start[6] = {};
  for (int i = 0; i < 5 && text[i] != '\0'; ++i) start[i] = static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]);
  return std::strcmp(start, "c:\\t\\") == 0;
}

void check(const QZVTemplate& t) {
  if (std::memchr(t.lpTempString, '\0', sizeof t.lpTempString) == nullptr) std::abort();
  if (t.iNumTemplateItems < 0 || (t.iNumTemplateItems > 0 && t.lpTemplateItemArray == nullptr)) std::abort();
  if (!insideFolder(t.lpSumBmpStr) || !insideFolder(t.lpBkgndBmpStr)) std::abort();
  if (t.dwReserve1 == 1 && !insideFolder(t.lpTempString)) std::abort();
  if (t.szReserved != nullptr && t.szReserved[t.iszReserved] != '\0') std::abort();
  for (int i = 0; i < t.iNumTemplateItems; ++i) {
    const TemplateItem& item = t.lpTemplateItemArray[i];
    if (item.iclipSize < 0 || item.iclipSize > 4) std::abort();
    if (!insideFolder(item.lpPathStr) || !insideFolder(item.lpBkgndPathStr)) std::abort();
    if (item.lpTextStr != nullptr && item.lpTextStr[item.iszTextSize] != '\0') std::abort();
    if (item.LogFont.lfFaceName[sizeof item.LogFont.lfFaceName - 1] != '\0') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Pages of a few megapixels at most, so that each input renders quickly.
  platform::setImageByteLimit(8u << 20);
  CreateDirectoryA("C:\\T", nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HANDLE file = CreateFileA("C:\\T\\fuzz.sdf", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);

  CQZVTemplate records;
  QZVTemplate* templates = nullptr;
  const int count = records.ReadQZVTemplate(&templates, path("C:\\T\\fuzz.sdf"));
  if ((count == 0) != (templates == nullptr)) std::abort();
  for (int i = 0; i < count; ++i) {
    check(templates[i]);
    TemplateIconInfo icon{};
    if (records.SimplifyTemplate(&templates[i], &icon, 64)) {
      std::free(icon.lpPictureRects);
      std::free(icon.lpTextRects);
    }
    HBITMAP bitmap = nullptr;
    if (records.CreateIconFromTemplate(&bitmap, &templates[i], 64)) DeleteObject(bitmap);
    CQZVTemplateDIB renderer;
    if (HGLOBAL page = renderer.CreateTemplateDIB(&templates[i])) GlobalFree(page);
    if (records.WriteQZVTemplate(&templates[i], path("C:\\T\\back.sdf"), i == 0 ? 1 : 0) != 1) std::abort();
  }
  if (count > 0) {
    QZVTemplate* again = nullptr;
    const int reread = records.ReadQZVTemplate(&again, path("C:\\T\\back.sdf"));
    if (reread != count) std::abort();
    for (int i = 0; i < reread; ++i) {
      if (again[i].iNumTemplateItems != templates[i].iNumTemplateItems) std::abort();
      center::util::freeTemplateContents(again[i]);
    }
    std::free(again);
  }
  for (int i = 0; i < count; ++i) center::util::freeTemplateContents(templates[i]);
  std::free(templates);
  return 0;
}
