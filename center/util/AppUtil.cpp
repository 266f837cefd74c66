#include "center/util/AppUtil.h"

#include "platform/files/files.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The record's file types, split at commas and line feeds; no blanks are
// removed, so " JPG" is not "JPG".
std::vector<CString> fileTypes(const tagVIEWAPPINFO* record) {
  std::vector<CString> types;
  if (!record) return types;
  const char* list = record->szFileTypes;
  const std::size_t length = strnlen(list, sizeof record->szFileTypes);
  std::size_t start = 0;
  for (std::size_t at = 0; at <= length; ++at) {
    if (at < length && list[at] != ',' && list[at] != '\n') continue;
    if (at > start) types.emplace_back(list + start, static_cast<int>(at - start));
    start = at + 1;
  }
  return types;
}

bool anyType(const tagVIEWAPPINFO* record, const char* const* names, std::size_t count) {
  for (CString type : fileTypes(record)) {
    type.MakeUpper();
    for (std::size_t i = 0; i < count; ++i)
      if (type == names[i]) return true;
  }
  return false;
}

constexpr const char* kImageTypes[] = {"JPG", "BMP", "TIF", "PCX", "PNG", "CMP", "PSD", "RAS", "PCT"};
constexpr const char* kTextTypes[] = {"TXT", "RTF"};
constexpr const char* kMultiPageTypes[] = {"TXT", "RTF", "PDF", "TIF"};

bool isImageType(const tagVIEWAPPINFO* record) { return anyType(record, kImageTypes, std::size(kImageTypes)); }

std::string shortPath(const char* path) {
  char shortName[MAX_PATH] = {};
  const DWORD length = GetShortPathNameA(path, shortName, sizeof shortName);
  return length == 0 || length >= sizeof shortName ? std::string(path) : std::string(shortName, length);
}

}  // namespace

IMPLEMENT_DYNCREATE(CAppUtil, CObject)

CAppUtil::CAppUtil() = default;

CAppUtil::~CAppUtil() = default;

int CAppUtil::IsFileTypeImage(CString extension) {
  extension.MakeUpper();
  for (const char* type : kImageTypes)
    if (extension == type) return 1;
  return 0;
}

int CAppUtil::IsSingleImageFileType(CString extension) {
  extension.MakeUpper();
  return extension != "TIF" && IsFileTypeImage(extension) ? 1 : 0;
}

int CAppUtil::IsFileTypeSupported(const tagVIEWAPPINFO* record, CString extension) {
  extension.MakeUpper();
  for (CString type : fileTypes(record)) {
    type.MakeUpper();
    if (type == extension) return 1;
  }
  return 0;
}

int CAppUtil::DoesAppSupportImage(const tagVIEWAPPINFO* record) { return isImageType(record) ? 1 : 0; }

int CAppUtil::DoesAppSupportText(const tagVIEWAPPINFO* record) {
  return anyType(record, kTextTypes, std::size(kTextTypes)) ? 1 : 0;
}

int CAppUtil::DoesAppSupportMultiPage(const tagVIEWAPPINFO* record) {
  return anyType(record, kMultiPageTypes, std::size(kMultiPageTypes)) ? 1 : 0;
}

int CAppUtil::CheckForAppDefaultOCR(const tagVIEWAPPINFO* record, AIO_SCAN_INTENT intent) {
  if (!DoesAppSupportImage(record)) return 1;
  const bool document = intent == AIO_SCAN_BW_DOCUMENT || intent == AIO_SCAN_COLOR_DOCUMENT;
  return document && DoesAppSupportText(record) ? 1 : 0;
}

APP_DEFAULT_FILETYPE CAppUtil::GetAppDefaultFileType(tagVIEWAPPINFO* record) {
  if (!record) return APP_FILETYPE_OTHER;
  CString first(record->szFileTypes, static_cast<int>(strnlen(record->szFileTypes, 3)));
  first.MakeUpper();
  if (first == "RTF") return APP_FILETYPE_RTF;
  if (first == "TXT") return APP_FILETYPE_TXT;
  if (first == "TIF" || first == "PDF") return APP_FILETYPE_MULTIPAGE;
  if (IsFileTypeImage(first)) return APP_FILETYPE_IMAGE;
  return APP_FILETYPE_OTHER;
}

int CAppUtil::GetNumOfDefaultApp(int dbcs) { return dbcs ? 3 : 4; }

int CAppUtil::GetClipboardIndex(int dbcs) { return GetNumOfDefaultApp(dbcs) > 0 ? 0 : -1; }

int CAppUtil::IsClipboard(int panelIndex, int dbcs) { return panelIndex == GetClipboardIndex(dbcs) ? 1 : 0; }

int CAppUtil::AllocAppList(tagVIEWAPPINFO*& records, int count) {
  delete[] records;
  records = nullptr;
  if (count <= 0) return 1;
  records = new (std::nothrow) tagVIEWAPPINFO[static_cast<std::size_t>(count)]();
  return records ? 1 : 0;
}

int CAppUtil::AddToListFromArray(CList<tagVIEWAPPINFO*>& list, tagVIEWAPPINFO* first, int firstCount,
                                 tagVIEWAPPINFO* second, int secondCount, int copy) {
  const auto append = [&](tagVIEWAPPINFO* record) {
    if (!copy) {
      list.AddTail(record);
      return;
    }
    auto* duplicate = new (std::nothrow) tagVIEWAPPINFO(*record);
    if (duplicate) list.AddTail(duplicate);
  };
  for (int i = 0; first && i < firstCount; ++i) append(&first[i]);
  // Compared with the records present when this step began.
  std::vector<std::string> present;
  for (POSITION at = list.GetHeadPosition(); at;) {
    const tagVIEWAPPINFO* record = list.GetNext(at);
    present.push_back(shortPath(record->szAppPath));
  }
  for (int i = 0; second && i < secondCount; ++i) {
    const std::string path = shortPath(second[i].szAppPath);
    bool found = false;
    for (const std::string& known : present) found = found || platform::equalsIgnoreCase(known, path);
    if (!found) append(&second[i]);
  }
  return list.GetCount();
}

int CAppUtil::DeleteAppList(CList<tagVIEWAPPINFO*>& list, POSITION pos, int free) {
  if (pos) {
    if (free) delete list.GetAt(pos);
    list.RemoveAt(pos);
    return 1;
  }
  while (!list.IsEmpty()) {
    tagVIEWAPPINFO* record = list.RemoveHead();
    if (free) delete record;
  }
  return 1;
}
