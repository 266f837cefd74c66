/*
 * Keeps the list of applications a scan can be sent to as registry values: a count, numbered
 * fixed-size records and one default record. When no count is stored, the list is built by reading
 * the known programs from an INI file, searching the fixed disks for them and writing back those
 * that were found. Separately, it walks the programs registered under the shell's application
 * paths. For the operator panel it puts fixed entries ahead of the stored short names and maps a
 * panel position back to a record. Most registry work goes through one shared key, opened for
 * reading and reopened with full access before a write-back.
 */
#include "center/util/AppMgr.h"

#include "center/util/AIOLocale.h"
#include "center/util/AppListIni.h"
#include "center/util/AppUtil.h"
#include "center/util/PathRules.h"
#include "center/util/UtilFunc.h"
#include "platform/base/errornames.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using center::util::copyBounded;
using center::util::readRegistryText;

namespace {

constexpr const char* kAppListSize = "AppListSize";
constexpr const char* kAppInfo = "AppInfo";
constexpr const char* kDefaultApp = "DefaultApp";
constexpr const char* kShowGUIOnButtonPress = "ShowGUIOnButtonPress";
constexpr const char* kIniFile = "QCTR_APP.INI";
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
// A marker, not a path: ReadAppPathFromRegistry leaves it in the buffer when there is no usable
// entry, and FindFileInFolder compares with it.
constexpr const char* kNotRegistered = "AppPahtsNotInRegistry";
// The programs of the INI file and the extra copies found on the disks share these 100 places.
constexpr int kMaxRecords = 100;
// A folder met while 500 are already waiting is not searched.
constexpr std::size_t kMaxPendingFolders = 500;
// An INI file of 100 blocks of 255-character lines is far below this.
constexpr DWORD kMaxIniBytes = 1 << 20;
// The double-byte panel's own list of applications, positions 0 to 11.
constexpr UINT kDoubleBytePanelNames[] = {3787, 3788, 3789, 3790, 3791, 3793, 3794, 3797, 3798, 3799, 3800, 3801};
// The panel shows these ahead of the applications, in this order. Four entries, or three on a
// stand-alone fax, are also what GetAppListCount adds, so the two must change together.
constexpr UINT kPanelFixedEntries[] = {4038, 4039, 4037, 4040};
constexpr UINT kStandAloneFaxLeftOut = 4040;
constexpr UINT kCenterLanguageString = 8003;
// Filled by EnumAppInfosFromRegistry.
constexpr int kFilled = 1;

void logLine(const std::string& text) { CSpy().OutputData(CString(text.c_str())); }

std::string upperText(std::string text) {
  // toupper is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool containsIgnoreCase(const std::string& text, const std::string& part) {
  // An empty part would be found in every text. It counts as absent, so a system folder that could
  // not be read matches nothing.
  return !part.empty() && upperText(text).find(upperText(part)) != std::string::npos;
}

// Copies what fits and terminates.
// A program's key below the shell's application paths. Built by appending:
// GCC 12 at -O2 reports a false out-of-bounds copy for the same text made
// with operator+ from a temporary string.
std::string appPathKey(const char* name) {
  std::string key = kAppPathsKey;
  key += '\\';
  key += name;
  return key;
}

void copyField(char* field, std::size_t size, const std::string& text) {
  // The size must be at least 1, or size - 1 would wrap around. A text of 120 characters leaves 99
  // in a 100-byte field, and the bytes behind the terminator keep what they held.
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

void terminateTexts(tagVIEWAPPINFO& record) {
  // The bytes come from the registry and may fill a field to its last byte; without these
  // terminators a later comparison would run on into the next field.
  record.szDisplayName[sizeof record.szDisplayName - 1] = '\0';
  record.szShortName[sizeof record.szShortName - 1] = '\0';
  record.szAppPath[sizeof record.szAppPath - 1] = '\0';
  record.szFileTypes[sizeof record.szFileTypes - 1] = '\0';
  record.szText[sizeof record.szText - 1] = '\0';
}

bool isBareName(const char* name) {
  if (!name || !*name) return false;
  const std::string text = name;
  // Without a separator or drive colon the name can only mean a file in the folder it is appended
  // to.
  return text.find_first_of("\\/:") == std::string::npos && text != "." && text != "..";
}

std::string programFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // GetModuleFileNameA answers with the full buffer size when the path was cut, so that length
  // counts as a failure. FindINIApp appends the file name directly, so the result must end in a
  // backslash.
  if (length == 0 || length >= sizeof path) return std::string();
  return center::util::movedBackward(std::string(path, length));
}

bool readWholeFile(const std::string& path, std::string& text) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  text.clear();
  char chunk[4096];
  DWORD got = 0;
  bool ok = true;
  // A successful read of 0 bytes is the end of the file, while a failed read makes the whole
  // result false. The text may then be partly filled, and the caller drops it.
  while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0) {
    if (text.size() + got > kMaxIniBytes) {
      ok = false;
      break;
    }
    text.append(chunk, got);
  }
  CloseHandle(file);
  return ok;
}

std::string systemFolderOf(UINT (*read)(LPSTR, UINT)) {
  char folder[MAX_PATH] = {};
  const UINT length = read(folder, sizeof folder);
  // These calls answer with the size they need when the buffer is too small, so a length of
  // MAX_PATH or more means that nothing usable was written.
  return length == 0 || length >= sizeof folder ? std::string() : std::string(folder, length);
}

bool isStandAloneFax() {
  QzvProduct product;
  return product.CompareSetting("IDO_STANDALONEFAX", DWORD{1}) != FALSE;
}

std::string appInfoName(int index) {
  char name[32] = {};
  std::snprintf(name, sizeof name, "%s%d", kAppInfo, index);
  return name;
}

// A stored record is taken only at its exact size, its texts terminated.
int readRecord(CRegistry& registry, const char* name, tagVIEWAPPINFO* record) {
  if (!record) return 0;
  // The one spare byte lets a value of 2593 bytes be read and then refused by the size check,
  // rather than pass for a full record.
  std::vector<BYTE> data(sizeof(tagVIEWAPPINFO) + 1);
  DWORD size = static_cast<DWORD>(data.size());
  DWORD type = 0;
  try {
    registry.Read(data.data(), &size, &type, name);
  } catch (CRegistryException* error) {
    // An MFC exception caught by pointer belongs to the catcher, who must release it with Delete.
    error->Delete();
    return 0;
  }
  if (size != sizeof(tagVIEWAPPINFO)) return 0;
  // The caller's record is touched only after every check, so a failed read leaves it as it was.
  std::memcpy(record, data.data(), sizeof(tagVIEWAPPINFO));
  terminateTexts(*record);
  return 1;
}

}  // namespace

IMPLEMENT_DYNCREATE(CAppMgr, CObject)

// An existing key is opened for reading, so a user who may not write the
// machine's settings still sees the list; a missing one is made. The
// write-backs open it with all access.
CAppMgr::CAppMgr() {
  m_Registry.InitMode(CRegistry::MODE_PRODUCT);
  BOOL opened = FALSE;
  try {
    opened = m_Registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_READ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  // Reached both when Open answers FALSE and when it throws.
  if (!opened) openForWriting();
}

void CAppMgr::openForWriting() {
  try {
    DWORD disposition = 0;
    m_Registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
  } catch (CRegistryException* error) {
    error->Delete();
    m_Registry.Close();
  }
}

CAppMgr::~CAppMgr() { m_Registry.Close(); }

// ---------------------------------------------------------- the stored list

int CAppMgr::readListSize() {
  // The answer -1 means that no valid count is stored, which differs from a stored list of 0. Only
  // -1 makes GetAppListCount build the list, and a loop up to it simply does not run.
  DWORD size = 0;
  DWORD bytes = sizeof size;
  DWORD type = 0;
  try {
    m_Registry.Read(reinterpret_cast<BYTE*>(&size), &bytes, &type, kAppListSize);
  } catch (CRegistryException* error) {
    error->Delete();
    return -1;
  }
  if (type != REG_DWORD || bytes != sizeof size) return -1;
  // Without the cap a stored 0x80000000 would turn negative and look like a missing count.
  return static_cast<int>(std::min<DWORD>(size, 0x7FFFFFFF));
}

int CAppMgr::GetAppListCount(int withDefaults) {
  int count = readListSize();
  // The first call without a stored list searches all the fixed disks and can take long.
  if (count < 0) count = CreateAppList(0);
  if (!withDefaults) return count;
  return count + (isStandAloneFax() ? 3 : 4);
}

int CAppMgr::CreateAppList(int clearShortNames) {
  tagVIEWAPPINFO* records = nullptr;
  char iniName[sizeof "QCTR_APP.INI"] = {};
  std::memcpy(iniName, kIniFile, sizeof iniName);
  const int found = FindINIApp(&records, iniName, nullptr);
  CList<tagVIEWAPPINFO*> list;
  // The list holds pointers into the array, so the array is released only after UpdateAppList has
  // copied the records out.
  for (int i = 0; i < found; ++i) list.AddTail(&records[i]);
  // This runs even when nothing was found: the old records go and a count of 0 is stored, so the
  // next GetAppListCount does not search again.
  UpdateAppList(list, clearShortNames);
  // The default is written from the array, so it keeps its short name even when clearShortNames
  // empties those in the list.
  if (found > 0) SetDefaultAppInfo(&records[0]);
  try {
    DWORD disposition = 0;
    // UpdateAppList closes the key after a failed write, so it is opened again here.
    m_Registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    const DWORD show = 1;
    m_Registry.Write(kShowGUIOnButtonPress, reinterpret_cast<const BYTE*>(&show), sizeof show, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  delete[] records;
  return found;
}

void CAppMgr::DeleteAppList() {
  // The size must be read before the count is deleted, or it would come back as -1 and the records
  // would stay behind.
  const int size = readListSize();
  try {
    m_Registry.DeleteValue(kAppListSize);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  for (int i = 0; i < size; ++i) {
    // Each value has its own try, so one that is missing does not stop the removal of the rest.
    try {
      m_Registry.DeleteValue(appInfoName(i).c_str());
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
}

int CAppMgr::UpdateAppList(CList<tagVIEWAPPINFO*>& list, int clearShortNames) {
  openForWriting();
  // The new list may be shorter than the old one: going from 5 records to 3 would otherwise leave
  // AppInfo3 and AppInfo4 behind.
  DeleteAppList();
  try {
    const DWORD count = static_cast<DWORD>(list.GetCount());
    m_Registry.Write(kAppListSize, reinterpret_cast<const BYTE*>(&count), sizeof count, REG_DWORD);
  } catch (CRegistryException* error) {
    error->Delete();
    m_Registry.Close();
    return 0;
  }
  int written = 0;
  for (POSITION at = list.GetHeadPosition(); at;) {
    // A copy is changed and written, so clearing the short name leaves the caller's record alone.
    // GetNext also moves the position on, which is why the loop has no step of its own.
    tagVIEWAPPINFO record = *list.GetNext(at);
    if (clearShortNames) std::memset(record.szShortName, 0, sizeof record.szShortName);
    try {
      m_Registry.Write(appInfoName(written).c_str(), reinterpret_cast<const BYTE*>(&record), sizeof record, REG_BINARY);
    } catch (CRegistryException* error) {
      error->Delete();
      m_Registry.Close();
      break;
    }
    ++written;
  }
  return written;
}

int CAppMgr::GetAppInfo(tagVIEWAPPINFO* record, int index) {
  return readRecord(m_Registry, appInfoName(index).c_str(), record);
}

int CAppMgr::GetAppList(tagVIEWAPPINFO* records, int count, int* defaultIndex) {
  if (!records) return 0;
  int read = 0;
  while (read < count && GetAppInfo(&records[read], read)) ++read;
  // The default is stored as a full record and not as a position, so it is found again by its
  // path. Without a match the index is 0; without a stored default it is left unchanged. Among
  // equal paths the last one wins.
  tagVIEWAPPINFO standard{};
  if (defaultIndex && GetDefaultAppInfo(&standard)) {
    *defaultIndex = 0;
    for (int i = 0; i < read; ++i)
      if (platform::equalsIgnoreCase(records[i].szAppPath, standard.szAppPath)) *defaultIndex = i;
  }
  return read;
}

int CAppMgr::GetDefaultAppInfo(tagVIEWAPPINFO* record) { return readRecord(m_Registry, kDefaultApp, record); }

int CAppMgr::SetDefaultAppInfo(tagVIEWAPPINFO* record) {
  if (!record) return 0;
  openForWriting();
  try {
    m_Registry.Write(kDefaultApp, reinterpret_cast<const BYTE*>(record), sizeof *record, REG_BINARY);
  } catch (CRegistryException* error) {
    error->Delete();
    return 0;
  }
  return 1;
}

// ------------------------------------------------------- the INI file

int CAppMgr::FindINIApp(tagVIEWAPPINFO** list, char* iniName, char* drives) {
  // On success the caller owns the array and frees it with delete[]. Whenever the answer is 0 and
  // a list pointer was given, the pointer is null.
  if (!list) return 0;
  *list = nullptr;
  const std::string folder = programFolder();
  if (!isBareName(iniName) || folder.empty()) return 0;
  const std::string iniPath = folder + iniName;
  std::string text;
  center::util::AppListIni ini;
  if (!readWholeFile(iniPath, text) || !center::util::parseAppListIni(text, ini)) return 0;

  // The size is fixed from the start: FindPath gets a plain pointer and writes copies behind the
  // kept records, so the vector must not grow. All records begin zeroed, and an empty path later
  // means "not found".
  std::vector<tagVIEWAPPINFO> records(kMaxRecords);
  std::vector<std::string> numbers;
  int kept = 0;
  for (const center::util::IniApplication& application : ini.applications) {
    bool known = false;
    // While the disks are searched the program's name stands in the text
    // field, where FileInList compares it.
    for (int i = 0; i < kept; ++i) known = known || platform::equalsIgnoreCase(records[i].szText, application.program);
    // Of two blocks with the same program the first counts.
    if (known || kept >= kMaxRecords) continue;
    tagVIEWAPPINFO& record = records[kept++];
    copyField(record.szDisplayName, sizeof record.szDisplayName, application.displayName);
    copyField(record.szShortName, sizeof record.szShortName, application.shortName);
    copyField(record.szFileTypes, sizeof record.szFileTypes, application.fileTypes);
    copyField(record.szText, sizeof record.szText, application.program);
    // This stays in step with the records. The INI's own number is needed for the key below,
    // because a skipped duplicate shifts the positions.
    numbers.push_back(application.number);
  }

  // Localised display names, unless the installed language is English.
  CString language;
  language.LoadString(kCenterLanguageString);
  if (language.CompareNoCase("english") != 0) {
    char section[32] = {};
    // GetLanguageSectionName takes a non-const pointer, hence a copy of the path.
    std::string path = iniPath;
    if (CAIOLocale::GetLanguageSectionName(path.data(), section)) {
      for (int i = 0; i < kept; ++i) {
        const std::string key = "App" + numbers[i] + ".FriendlyName";
        char name[100] = {};
        // The default text tells a missing key apart from a value; without the key the name from
        // the block stays.
        GetPrivateProfileStringA(section, key.c_str(), "Not Found", name, sizeof name, iniPath.c_str());
        if (std::strcmp(name, "Not Found") != 0) copyField(records[i].szDisplayName, 100, name);
      }
    }
  }

  // A fresh table for every search, so a program accepted in an earlier one does not block its
  // first copy now. If the memory is refused the count is 0, and CheckDuplicate then accepts every
  // name.
  m_pNoDuplicates.reset(new (std::nothrow) NoDuplicate[ini.noDuplicates.size() + 1]());
  m_nNoDuplicates = m_pNoDuplicates ? static_cast<int>(ini.noDuplicates.size()) : 0;
  for (int i = 0; i < m_nNoDuplicates; ++i)
    copyField(m_pNoDuplicates[i].name, sizeof m_pNoDuplicates[i].name, ini.noDuplicates[i]);

  // FindPath raises the count for each further copy it finds, so afterwards the positions from
  // `kept` up to `count` are copies.
  int count = kept;
  FindPath(records.data(), count, drives);
  for (int i = kept; i < count; ++i) {
    // A copy brings only its path and the position of its original; the names and file types are
    // taken over here, before nIndex is reset below.
    const tagVIEWAPPINFO& original = records[records[i].nIndex];
    std::memcpy(records[i].szDisplayName, original.szDisplayName, sizeof original.szDisplayName);
    std::memcpy(records[i].szShortName, original.szShortName, sizeof original.szShortName);
    std::memcpy(records[i].szFileTypes, original.szFileTypes, sizeof original.szFileTypes);
  }
  std::vector<tagVIEWAPPINFO> found;
  for (int i = 0; i < count; ++i) {
    if (!records[i].szAppPath[0]) continue;
    // The working values go: the position in nIndex and the program name that FileInList compared.
    // The result has the programs in the INI's order, then the copies.
    tagVIEWAPPINFO record = records[i];
    record.nIndex = 0;
    record.nReserved = 0;
    std::memset(record.szText, 0, sizeof record.szText);
    found.push_back(record);
  }
  if (found.empty()) return 0;
  *list = new (std::nothrow) tagVIEWAPPINFO[found.size()];
  if (!*list) return 0;
  std::copy(found.begin(), found.end(), *list);
  return static_cast<int>(found.size());
}

// ------------------------------------------------------ the disk search

void CAppMgr::FindPath(tagVIEWAPPINFO* records, int& count, const char* drives) {
  std::string letters;
  // Null or empty means every letter. In a given text only capitals count, so "C:D" names two
  // drives and "c" none.
  if (drives && *drives) {
    for (const char* at = drives; *at; ++at)
      if (*at >= 'A' && *at <= 'Z') letters += *at;
  } else {
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters += letter;
  }
  // Taken before the search, because `count` grows while the drives are walked.
  const int kept = count;
  for (const char letter : letters) {
    const std::string root = std::string(1, letter) + ":";
    // GetDriveTypeA wants the closing backslash; the search root goes without it, since "\\*" is
    // appended there. Removable, optical and network drives are passed over.
    if (GetDriveTypeA((root + "\\").c_str()) == DRIVE_FIXED) FindFileInFolder(root, records, kept, count);
  }
}

// Depth first, the current folder's entries before the folders pending on
// the stack. Full paths throughout: the process's current folder is never
// changed, so there is nothing to restore.
// Matches are looked for among the INI's `kept` records, never the copies.
void CAppMgr::FindFileInFolder(const std::string& root, tagVIEWAPPINFO* records, int kept, int& count) {
  std::vector<std::string> pending;
  pending.reserve(kMaxPendingFolders);
  std::string folder = root;
  for (;;) {
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
      logLine("CAIOCommon::FindFileInFolder ! SetCurrentDir Last Err: " + std::to_string(GetLastError()));
    } else {
      do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        // A link may lead off the drive, or round in a circle.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        const std::string path = folder + "\\" + name;
        // Folders marked as system are not entered.
        const bool isFolder =
            (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(entry.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM);
        if (isFolder) {
          if (pending.size() < kMaxPendingFolders && path.size() < MAX_PATH) pending.push_back(path);
          continue;
        }
        // Full file names are compared, extension included.
        const int match = FileInList(name.c_str(), records, kept);
        // The order matters: CheckDuplicate marks its entry as used when it accepts, so it is
        // asked last, only for a file that matches and whose path fits.
        if (match < 0 || path.size() >= MAX_PATH || !CheckDuplicate(path.c_str(), name.c_str())) continue;
        char registered[MAX_PATH] = {};
        ReadAppPathFromRegistry(registered, name.c_str());
        const bool isRegistered = std::strcmp(registered, kNotRegistered) != 0;
        tagVIEWAPPINFO& record = records[match];
        // The first hit fills the program's own record, with the registered path when there is
        // one. Further hits become copies only for unregistered programs, so a registered program
        // is listed once however many copies the disks hold.
        if (!record.szAppPath[0]) {
          const bool takeRegistered = isRegistered && path.find("vb.exe") == std::string::npos;
          copyField(record.szAppPath, sizeof record.szAppPath, takeRegistered ? registered : path);
        } else if (!isRegistered && count < kMaxRecords) {
          tagVIEWAPPINFO& copy = records[count++];
          copy = tagVIEWAPPINFO{};
          // Remembers the original, from which FindINIApp later fills in the names.
          copy.nIndex = match;
          copyField(copy.szAppPath, sizeof copy.szAppPath, path);
        }
      } while (FindNextFileA(find, &entry));
      // Closed before the next folder is opened, so only one search handle is open at a time.
      FindClose(find);
    }
    if (pending.empty()) {
      logLine("CAIOCommon::FindFileInFolder breaking out of loop because top is equal to zero, normal exit condition");
      break;
    }
    // The folder added last is searched first.
    folder = pending.back();
    pending.pop_back();
  }
}

int CAppMgr::FileInList(const char* name, tagVIEWAPPINFO* records, int count) {
  for (int i = 0; i < count; ++i)
    if (platform::equalsIgnoreCase(records[i].szText, name)) return i;
  return -1;
}

int CAppMgr::CheckDuplicate(const char* path, const char* name) {
  NoDuplicate* entry = nullptr;
  // The first entry with the name decides.
  for (int i = 0; i < m_nNoDuplicates && !entry; ++i)
    if (platform::equalsIgnoreCase(m_pNoDuplicates[i].name, name)) entry = &m_pNoDuplicates[i];
  // Programs outside the list may appear any number of times.
  if (!entry) return 1;
  if (entry->accepted) return 0;
  std::string programFiles;
  readRegistryText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", programFiles);
  // A folder that could not be read stays empty and matches nothing, so the others still decide.
  const std::string folders[] = {systemFolderOf(GetWindowsDirectoryA), systemFolderOf(GetSystemDirectoryA),
                                 programFiles};
  for (const std::string& folder : folders) {
    if (!containsIgnoreCase(path, folder)) continue;
    // The mark makes every later copy of this program fail the check above.
    entry->accepted = 1;
    return 1;
  }
  return 0;
}

void CAppMgr::ReadAppPathFromRegistry(char* out, const char* name) {
  // The marker goes in first, so each early return leaves it there. The buffer must hold MAX_PATH
  // bytes.
  copyField(out, MAX_PATH, kNotRegistered);
  std::string value;
  const std::string key = appPathKey(name);
  // A null value name reads the key's default value, where the shell keeps the program's path.
  if (!readRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, value)) return;
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  if (!value.empty() && value.back() == '"') value.pop_back();
  char expanded[MAX_PATH] = {};
  const DWORD length = ExpandEnvironmentStringsA(value.c_str(), expanded, sizeof expanded);
  // This length includes the terminator, so one equal to the buffer size still fits; hence ">"
  // here and ">=" for the folder calls.
  if (length == 0 || length > sizeof expanded) return;
  copyField(out, MAX_PATH, expanded);
}

// --------------------------------------------- programs under "App Paths"

void CAppMgr::GetFileDisplayName(const char* path, char* name) {
  std::string file = path;
  const std::size_t slash = file.find_last_of("\\/:");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  // Only the last extension goes: "C:\Tools\paint.v2.exe" gives "paint.v2". A name without a point
  // stays whole. The shell's cached name, if there is one, replaces it below.
  std::string display = file.substr(0, file.rfind('.'));
  std::string friendly;
  const std::string key = "Applications\\" + file + "\\shell";
  if (readRegistryText(HKEY_CLASSES_ROOT, key.c_str(), "FriendlyCache", friendly)) display = friendly;
  copyField(name, 100, display);
}

// Returns the index to go on from. `status`: kFilled with `record` filled;
// 0 at the end of the subkeys; a failure number for the subkey before the
// returned index, which the caller steps over.
int CAppMgr::EnumAppInfosFromRegistry(int index, tagVIEWAPPINFO* record, int& status) {
  if (!record) {
    status = kNoRecord;
    return index;
  }
  HKEY paths = nullptr;
  // Without the key there is nothing to list, which counts as the end and not as a failure.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPathsKey, 0, KEY_READ, &paths) != ERROR_SUCCESS) {
    status = 0;
    return index;
  }
  // An index of -1 starts at the first subkey. Entries that are no existing .EXE file are stepped
  // over in here, so the caller never sees them.
  for (int at = std::max(index, 0);; ++at) {
    char name[MAX_PATH] = {};
    // The call overwrites the length with that of the name it found, so it is set afresh for each
    // subkey.
    DWORD nameLength = sizeof name;
    const LONG listed =
        RegEnumKeyExA(paths, static_cast<DWORD>(at), name, &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (listed == ERROR_NO_MORE_ITEMS) {
      status = 0;
      RegCloseKey(paths);
      return at;
    }
    status = listed != ERROR_SUCCESS ? kEnumerationFailed : 0;
    std::string value;
    if (!status) {
      HKEY program = nullptr;
      // The key is opened only to tell one that cannot be opened from one whose value cannot be
      // read; the value itself is read by its full path.
      if (RegOpenKeyExA(paths, name, 0, KEY_READ, &program) != ERROR_SUCCESS) {
        status = kKeyNotOpened;
      } else {
        RegCloseKey(program);
        const std::string key = appPathKey(name);
        if (!readRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, value) || value.empty())
          status = kValueUnreadable;
      }
    }
    if (status) {
      RegCloseKey(paths);
      return at + 1;
    }
    // Every quote goes, not just the outer pair that ReadAppPathFromRegistry takes off.
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    char path[MAX_PATH] = {};
    if (!copyBounded(path, sizeof path, value)) continue;
    CUtilFunc::ConvertPathName(path);
    const std::size_t length = std::strlen(path);
    // The length is tested first, because a shorter path would make the pointer start before the
    // buffer.
    if (length < 4 || !platform::equalsIgnoreCase(path + length - 4, ".EXE") || !CUtilFunc::IsFileExist(path)) continue;
    *record = tagVIEWAPPINFO{};
    GetFileDisplayName(path, record->szDisplayName);
    std::memcpy(record->szShortName, record->szDisplayName, sizeof record->szShortName);
    copyField(record->szAppPath, sizeof record->szAppPath, path);
    status = kFilled;
    RegCloseKey(paths);
    // One past the subkey just used; returning `at` itself would give the same program again on
    // the next call.
    return at + 1;
  }
}

int CAppMgr::GetRegistryAppListCount() {
  int found = 0;
  int status = 0;
  // A record is passed although only the number counts: with null the status would be kNoRecord
  // and the index would stand still, so the loop would never end.
  tagVIEWAPPINFO record{};
  for (int index = EnumAppInfosFromRegistry(-1, &record, status);;
       index = EnumAppInfosFromRegistry(index, &record, status)) {
    if (status == kFilled) ++found;
    if (status == 0) return found;
  }
}

int CAppMgr::GetRegistryAppList(tagVIEWAPPINFO* records, int count, int* got) {
  int filled = 0;
  int status = 0;
  int failure = 0;
  tagVIEWAPPINFO record{};
  for (int index = -1; records && filled < count;) {
    index = EnumAppInfosFromRegistry(index, &record, status);
    if (status == 0) {
      // Reaching the end clears failures met on the way. A failure number is returned only when
      // the array filled up first, and it is the last one seen.
      failure = 0;
      break;
    }
    if (status == kFilled) {
      // Only filled entries use up a place, so subkeys that failed leave no gaps.
      records[filled++] = record;
    } else {
      failure = status;
    }
  }
  if (got) *got = filled;
  return failure;
}

// -------------------------------------------------- the operator panel

void CAppMgr::InitAppShortNameList(int dbcs) {
  // The old names go first, because the member list is used again on every call.
  m_ShortNames.RemoveAll();
  m_ShortNames.SetIsDBCS(dbcs);
  m_ShortNames.SetMaxNameLen(14);
  m_ShortNames.SetMaxListSize(20);
}

int CAppMgr::SetDefaultApp() {
  const bool standAloneFax = isStandAloneFax();
  for (const UINT id : kPanelFixedEntries) {
    if (standAloneFax && id == kStandAloneFaxLeftOut) continue;
    // Run before GetAppListFromReg, so the fixed entries take the first places, as MapAppIndex
    // assumes.
    if (!m_ShortNames.Add(static_cast<int>(id))) return 0;
  }
  return 1;
}

int CAppMgr::GetAppListFromReg() {
  // Without a stored count the size is -1, no name is added and the answer is still success.
  const int size = readListSize();
  for (int i = 0; i < size; ++i) {
    tagVIEWAPPINFO record{};
    if (!GetAppInfo(&record, i)) continue;
    if (!m_ShortNames.Add(CString(record.szShortName))) return 0;
  }
  return 1;
}

BYTE* CAppMgr::GetAppList(int dbcs, int count) {
  InitAppShortNameList(dbcs);
  bool added = true;
  // For a double-byte panel neither the fixed nor the stored names are added here.
  if (!dbcs) added = SetDefaultApp() && GetAppListFromReg();
  BYTE* buffer = added ? m_ShortNames.GetFileList(count) : nullptr;
  if (!buffer) {
    logLine("The buffer for app list to be sent to op panel is NULL");
    return nullptr;
  }
  // The names and the empty one that closes them.
  int length = 1;
  while (buffer[length - 1] != 0 || (length > 1 && buffer[length - 2] != 0)) ++length;
  // The length covers the closing empty name: "A" and "B" are stored as A, 0, B, 0, 0 and give 5,
  // while a list without names gives 1.
  CSpy().OutputData(buffer, length);
  return buffer;
}

int CAppMgr::IsValidOpPanelIndex(int dbcs, int panelIndex) {
  const int fixed = CAppUtil::GetNumOfDefaultApp(dbcs);
  // With 4 fixed entries and 3 stored applications the last valid index is 6. The 11 is the last
  // position of kDoubleBytePanelNames, so a change to that table must be made here as well.
  const int last = dbcs ? fixed + 11 : fixed + readListSize() - 1;
  return panelIndex >= 0 && panelIndex <= last ? 1 : 0;
}

int CAppMgr::MapAppIndex(int dbcs, int panelIndex) {
  if (!IsValidOpPanelIndex(dbcs, panelIndex)) return -1;
  // A fixed entry is no application.
  return std::max(panelIndex - CAppUtil::GetNumOfDefaultApp(dbcs), -1);
}

int CAppMgr::GetAppInfoFromPanelIndex(tagVIEWAPPINFO* record, int dbcs, int panelIndex) {
  // With 4 fixed entries, panel index 5 is position 1, while index 2 names a fixed entry and ends
  // here with -1.
  const int position = MapAppIndex(dbcs, panelIndex);
  if (position < 0 || !record) return 0;
  if (!dbcs) return GetAppInfo(record, position);
  *record = tagVIEWAPPINFO{};
  CString name;
  // The range check in IsValidOpPanelIndex keeps the position within the table. Only the short
  // name is filled for this panel; the rest of the record, its path included, stays empty.
  name.LoadString(kDoubleBytePanelNames[position]);
  copyField(record->szShortName, sizeof record->szShortName, name.str());
  return 1;
}
