/*
 * Finds Windows and user folders, expands placeholders in paths, keeps the center's settings in
 * the registry, picks the product's printer and translates scan values. Program, document and
 * picture folders come from the shell, with the registry as second source, and ConvertPathName
 * builds on these methods. Settings are read through readCenterText, whose registry exception each
 * caller catches, deletes and turns into an answer. Printers count as the product's own when their
 * driver name equals the name the configuration library gives. Many methods write to a caller's
 * buffer without being told its size, so the size they assume, mostly MAX_PATH, is a precondition.
 */
#include "center/util/UtilFunc.h"

#include "center/util/COMxInterface.h"
#include "center/util/ConfigDLLInterface.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/PathRules.h"
#include "platform/modules/modules.h"
#include "platform/shell/shell.h"
#include "platform/spooler/spooler.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CFileName.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

using center::util::copyBounded;
using center::util::readRegistryText;

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kMailClientsKey = "SOFTWARE\\Clients\\Mail";
constexpr const char* kLastSaveToDir = "LastSaveToDir";
constexpr const char* kDefaultDir = "DefaultDir";
constexpr const char* kTestPrinterToUse = "TestPrinterToUse";
// The center's settings texts are read into 260 bytes, the last one kept
// for the terminator.
constexpr DWORD kSettingText = MAX_PATH;

// "c:\" first, then the shell's folder, else the registry's text.
int specialFolder(char* buffer, int size, int folder, HKEY root, const char* key, const char* value) {
  // A buffer that cannot take any text is refused before the first write. When neither source
  // gives a folder the answer is 0, but "c:\" stays in the buffer, and callers that ignore the
  // answer work with it.
  if (!buffer || size <= 0) return 0;
  copyBounded(buffer, size, "c:\\");
  char path[MAX_PATH] = {};
  // TRUE makes the shell create the folder when it does not exist yet. A path too long for the
  // buffer falls through to the registry like a shell failure.
  if (SHGetSpecialFolderPathA(nullptr, path, folder, TRUE) && copyBounded(buffer, size, path)) return 1;
  std::string text;
  return readRegistryText(root, key, value, text) && copyBounded(buffer, size, text) ? 1 : 0;
}

// Windows answers 0 on failure and the needed size when the buffer is too small, so a length that
// reaches the buffer size is no valid text. Both cases give an empty text.
std::string windowsFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  return length == 0 || length >= sizeof folder ? std::string() : std::string(folder, length);
}

std::string systemFolder() {
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, sizeof folder);
  return length == 0 || length >= sizeof folder ? std::string() : std::string(folder, length);
}

// A folder function's answer as a text (what it left in its buffer).
std::string folderOf(int (*get)(char*, int)) {
  // The getter's answer is ignored on purpose of this helper's contract: a getter that writes
  // nothing gives an empty text thanks to the zeroed buffer, and one that leaves a default gives
  // that default.
  char folder[MAX_PATH] = {};
  get(folder, sizeof folder);
  return folder;
}

// An empty folder stays empty, so a folder that was not found does not turn into "\", the root of
// the current drive.
std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// The folder of a loaded module, or of the running program when it is not
// loaded, with its last separator.
std::string moduleFolder(const char* module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(GetModuleHandleA(module), path, sizeof path);
  // A length equal to the buffer size means the path was cut off, and a cut path would name a
  // wrong folder.
  if (length == 0 || length >= sizeof path) return std::string();
  return center::util::movedBackward(std::string(path, length));
}

std::string upperCase(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // characters above 127 have where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The placeholders, in the order they are looked for.
enum class Placeholder {
  None,
  Windows,
  System,
  System32,
  ProgramFiles,
  MyDocuments,
  MyPictures,
  Root,
  AppDir,
  Accessories,
  AccessoriesNT
};

// Expects upper-case text, since the names in the table are upper case. The first name of the
// table that occurs anywhere in the text wins, not the one standing first in the path. The closing
// percent sign belongs to each name and keeps "%SYSTEM%" from matching inside "%SYSTEM32%".
Placeholder findPlaceholder(const std::string& upper) {
  struct Name {
    const char* text;
    Placeholder placeholder;
  };
  static constexpr Name kNames[] = {{"%WINDOWS%", Placeholder::Windows},
                                    {"%SYSTEMROOT%", Placeholder::Windows},
                                    {"%SYSTEM%", Placeholder::System},
                                    {"%SYSTEM32%", Placeholder::System32},
                                    {"%PROGRAM FILES%", Placeholder::ProgramFiles},
                                    {"%PROGRAMFILES%", Placeholder::ProgramFiles},
                                    {"%MY DOCUMENTS%", Placeholder::MyDocuments},
                                    {"%MY PICTURES%", Placeholder::MyPictures},
                                    {"%ROOT%", Placeholder::Root},
                                    {"%APPDIR%", Placeholder::AppDir},
                                    {"%ACCESSORIES%", Placeholder::Accessories},
                                    {"%ACCESSORIES_NT%", Placeholder::AccessoriesNT}};
  for (const Name& name : kNames)
    if (upper.find(name.text) != std::string::npos) return name.placeholder;
  return Placeholder::None;
}

// Accessories is left to the default and gives an empty text here, because its folder depends on
// which candidate holds the file; ConvertPathName sends that case to accessoriesPath instead.
std::string placeholderFolder(Placeholder placeholder) {
  switch (placeholder) {
    case Placeholder::Windows:
      return windowsFolder();
    case Placeholder::System:
      return systemFolder();
    case Placeholder::System32:
      return folderOf(&CUtilFunc::GetSystem32Directory);
    case Placeholder::ProgramFiles:
      return folderOf(&CUtilFunc::GetProgramFilesDirectory);
    case Placeholder::MyDocuments:
      return folderOf(&CUtilFunc::GetMyDocumentsDirectory);
    case Placeholder::MyPictures:
      return folderOf(&CUtilFunc::GetMyPicturesDirectory);
    case Placeholder::Root:
      return folderOf(&CUtilFunc::GetRootDirectory);
    case Placeholder::AppDir:
      return moduleFolder("JetApp.dll");
    case Placeholder::AccessoriesNT:
      return folderOf(&CUtilFunc::GetAccessories_NTDirectory);
    default:
      return std::string();
  }
}

// The copy provides the writable text that IsFileExist asks for. A path that does not fit into
// MAX_PATH counts as not found.
bool fileExists(const std::string& path) {
  char copy[MAX_PATH] = {};
  return copyBounded(copy, sizeof copy, path) && CUtilFunc::IsFileExist(copy);
}

// The Accessories program's folders, in the order they are tried: the
// first where the file is found, else the last.
std::string accessoriesPath(const std::string& tail) {
  // The tail is the file's path below the folder, and each candidate is tested with it, so the
  // same placeholder can lead to different folders for different files. The path returned at the
  // end has not been tested.
  const std::string programFiles = withBackslash(folderOf(&CUtilFunc::GetProgramFilesDirectory));
  const std::string candidates[] = {folderOf(&CUtilFunc::GetAccessoriesDirectory),
                                    folderOf(&CUtilFunc::GetAccessories_NTDirectory), programFiles + "Accessories\\"};
  for (const std::string& folder : candidates) {
    const std::string path = withBackslash(folder) + tail;
    if (fileExists(path)) return path;
  }
  return programFiles + "Windows NT\\Accessories\\" + tail;
}

// The center's settings key, opened for reading.
BOOL openCenterKey(CRegistry& registry) {
  registry.InitMode(CRegistry::MODE_PRODUCT);
  return registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_READ);
}

// A text value of the center's key; throws the registry's exception.
CString readCenterText(LPCSTR name) {
  CRegistry registry;
  openCenterKey(registry);
  BYTE data[kSettingText] = {};
  // One byte less than the buffer is offered, so the zeroed last byte ends the text even when the
  // stored value has no terminator. strnlen then stops at a stored terminator or at the size,
  // whichever comes first.
  DWORD size = kSettingText - 1;
  registry.Read(data, &size, nullptr, name);
  const char* text = reinterpret_cast<const char*>(data);
  return CString(text, static_cast<int>(strnlen(text, size)));
}

// The edition's product name, or empty when its library cannot tell.
std::string productName() {
  CConfigDLLInterface config;
  CString name;
  return config.GetProductName(name) ? name.str() : std::string();
}

// The printers a level-2 enumeration lists: names and driver names.
std::vector<std::pair<std::string, std::string>> printers(DWORD flags) {
  std::vector<std::pair<std::string, std::string>> found;
  DWORD needed = 0;
  DWORD returned = 0;
  // This call passes no buffer and is expected to fail with ERROR_INSUFFICIENT_BUFFER, leaving the
  // needed size behind. Success means there is nothing to list, and another error means the list
  // cannot be had; both give an empty list.
  if (EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return found;
  std::vector<BYTE> buffer;
  try {
    buffer.resize(needed);
  } catch (const std::bad_alloc&) {
    return found;
  }
  if (!EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) return found;
  // The name pointers in the records point into the same buffer, so the texts are copied into
  // strings before the buffer goes away. A null pointer becomes an empty text.
  const auto* records = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i)
    found.emplace_back(records[i].pPrinterName ? records[i].pPrinterName : "",
                       records[i].pDriverName ? records[i].pDriverName : "");
  return found;
}

}  // namespace

IMPLEMENT_DYNCREATE(CUtilFunc, CObject)

CUtilFunc::CUtilFunc() = default;

CUtilFunc::~CUtilFunc() = default;

// ------------------------------------------------------------ folders

int CUtilFunc::GetProgramFilesDirectory(char* buffer, int size) {
  return specialFolder(buffer, size, CSIDL_PROGRAM_FILES, HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir");
}

int CUtilFunc::GetMyDocumentsDirectory(char* buffer, int size) {
  return specialFolder(buffer, size, CSIDL_PERSONAL, HKEY_CURRENT_USER, kShellFoldersKey, "Personal");
}

int CUtilFunc::GetMyPicturesDirectory(char* buffer, int size) {
  return specialFolder(buffer, size, CSIDL_MYPICTURES, HKEY_CURRENT_USER, kShellFoldersKey, "My Pictures");
}

// The size is checked against the largest int because copyBounded takes an int. When the registry
// value cannot be read, the caller's buffer stays as it was.
void CUtilFunc::GetProgramFilesFolderFromRegistry(char* buffer, unsigned size) {
  std::string text;
  if (!buffer || size == 0 || size > 0x7FFFFFFFu) return;
  if (readRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir", text, size - 1))
    copyBounded(buffer, static_cast<int>(size), text);
}

int CUtilFunc::GetSystem32Directory(char* buffer, int size) {
  const std::string folder = systemFolder();
  if (folder.empty()) return 0;
  return copyBounded(buffer, size, center::util::system32Folder(folder)) ? 1 : 0;
}

int CUtilFunc::GetRootDirectory(char* buffer, int size) {
  const std::string folder = windowsFolder();
  // Gives the drive without a backslash: "C:\Windows" becomes "C:". A Windows folder without a
  // drive letter gives an empty text, and the method still answers 1.
  const std::string drive = folder.size() >= 2 && folder[1] == ':' ? folder.substr(0, 2) : std::string();
  if (!copyBounded(buffer, size, drive)) copyBounded(buffer, size, std::string());
  return 1;
}

// Joins the program folder and the name stored in the registry: "C:\Program Files" and
// "Accessories" give "C:\Program Files\Accessories\". Without either part the answer is 0 and the
// buffer is not written.
int CUtilFunc::GetAccessoriesDirectory(char* buffer, int size) {
  char programFiles[MAX_PATH] = {};
  std::string name;
  if (!GetProgramFilesDirectory(programFiles, sizeof programFiles) ||
      !readRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "SM_AccessoriesName", name))
    return 0;
  return copyBounded(buffer, size, std::string(programFiles) + "\\" + name + "\\") ? 1 : 0;
}

int CUtilFunc::GetAccessories_NTDirectory(char* buffer, int size) {
  char programFiles[MAX_PATH] = {};
  std::string name;
  if (!GetProgramFilesDirectory(programFiles, sizeof programFiles) ||
      !readRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "SM_AccessoriesName", name))
    return 0;
  return copyBounded(buffer, size, std::string(programFiles) + "\\Windows NT\\" + name + "\\") ? 1 : 0;
}

// Reads the default value of the mail clients key, which names a client, then the open command
// below that client's own key. For "Mailer" that key ends in "\Mailer\shell\open\command". Either
// pointer may be null; any other must point to MAX_PATH bytes. The name may be filled even when no
// command is found.
void CUtilFunc::GetDefaultEmailApplication(char* name, char* command) {
  std::string client;
  if (!readRegistryText(HKEY_LOCAL_MACHINE, kMailClientsKey, nullptr, client)) return;
  if (name) copyBounded(name, MAX_PATH, client);
  // Appended rather than added up: GCC 12 at -O2 reports a false
  // out-of-bounds copy for operator+ on a temporary string here.
  std::string key = kMailClientsKey;
  key += '\\';
  key += client;
  key += "\\shell\\open\\command";
  std::string open;
  if (!command || !readRegistryText(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, open)) return;
  // The expansion happens in a full MAX_PATH buffer of its own, because ConvertPathName writes in
  // place up to that size; the caller's buffer changes only at the end.
  char expanded[MAX_PATH] = {};
  if (!copyBounded(expanded, sizeof expanded, open)) return;
  ConvertPathName(expanded);
  copyBounded(command, MAX_PATH, expanded);
}

int CUtilFunc::GetAIOPath(CString& folder) {
  // Finds the program only when it is the process this code runs in or a module loaded there;
  // otherwise the answer is 0 and the folder stays unchanged.
  HMODULE program = GetModuleHandleA("pnqtaiox.exe");
  if (!program) return 0;
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(program, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 0;
  const char* cut = std::strrchr(path, '\\');
  if (!cut) return 0;
  // The +1 keeps the separator: in "C:\AIO\pnqtaiox.exe" the last backslash is at index 6, so 7
  // characters, "C:\AIO\", are taken.
  folder = CString(path, static_cast<int>(cut - path + 1));
  return 1;
}

// ------------------------------------------------------ paths and texts

void CUtilFunc::GetFileName(char* path, char* out) {
  if (!out) return;
  if (!path) {
    out[0] = '\0';
    return;
  }
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
  // memmove allows out to be the path's own buffer, where source and target overlap. The +1 takes
  // the terminator along.
  std::memmove(out, name, std::strlen(name) + 1);
}

void CUtilFunc::GetFileExt(char* path, char* extension, unsigned short /*unused*/) {
  if (!extension) return;
  extension[0] = '\0';
  if (!path) return;
  char name[MAX_PATH] = {};
  // At most 259 characters are copied, so the name found in them fits the local buffer with its
  // terminator.
  std::string copy(path, strnlen(path, MAX_PATH - 1));
  GetFileName(copy.data(), name);
  // The point is looked for in the name alone, so "C:\v1.2\readme" has no extension. The result
  // includes the point, and only the last one counts: "a.tar.gz" gives ".gz".
  if (const char* point = std::strrchr(name, '.')) std::memcpy(extension, point, std::strlen(point) + 1);
}

void CUtilFunc::RemoveChar(char* text, char c) {
  if (!text) return;
  char* to = text;
  // The write position never passes the read position, so the text can be packed in its own
  // buffer.
  for (const char* from = text; *from; ++from)
    if (*from != c) *to++ = *from;
  *to = '\0';
}

void CUtilFunc::MovePathBackward(char* path) {
  if (!path) return;
  // The result goes back into the caller's buffer, which must have room for it and its terminator.
  const std::string moved = center::util::movedBackward(path);
  std::memcpy(path, moved.c_str(), moved.size() + 1);
}

int CUtilFunc::RemoveFileExt(char* path) {
  char* point = path ? std::strrchr(path, '.') : nullptr;
  if (!point) return 0;
  *point = '\0';
  return 1;
}

// The buffer needs room for one more character behind the text. An empty text is returned
// unchanged, so it does not become a root path.
char* CUtilFunc::AddBackSlashToString(char* text) {
  if (!text || !*text) return text;
  const std::size_t length = std::strlen(text);
  if (text[length - 1] != '\\') {
    text[length] = '\\';
    text[length + 1] = '\0';
  }
  return text;
}

int CUtilFunc::IsFileExist(char* path) {
  if (!path) return 0;
  // The test is a real open for reading, so a file that exists but cannot be opened this way
  // answers 0. A folder answers 0 as well, since CreateFile opens folders only with a special
  // flag.
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(file);
  return 1;
}

int CUtilFunc::ConvertPathName(char* path) {
  if (!path) return 0;
  const std::string original(path, strnlen(path, MAX_PATH - 1));
  // Only the search uses the upper-case copy; the tail is cut from the original, so its case is
  // kept.
  const Placeholder placeholder = findPlaceholder(upperCase(original));
  if (placeholder == Placeholder::None) return 0;
  // The tail follows the last percent sign and its separator; a
  // placeholder that ends the path leaves none.
  const std::size_t percent = original.rfind('%');
  // In "%WINDOWS%\notepad.exe" the last percent sign is at index 8, so the tail starts at 10 with
  // "notepad.exe". For "%WINDOWS%" alone, 8 + 2 exceeds the length of 9 and the tail is empty.
  const std::string tail = percent + 2 <= original.size() ? original.substr(percent + 2) : std::string();
  const std::string result = placeholder == Placeholder::Accessories
                                 ? accessoriesPath(tail)
                                 : withBackslash(placeholderFolder(placeholder)) + tail;
  // Written in place: a result the caller's MAX_PATH cannot hold leaves the path.
  copyBounded(path, MAX_PATH, result);
  return 0;
}

// The out buffer must hold 256 bytes: at most 255 characters are asked for, plus the terminator.
int CUtilFunc::GetRegValString(HKEY root, char* key, char* value, char* out) {
  std::string text;
  if (!out || !readRegistryText(root, key, value, text, 255)) return 0;
  return copyBounded(out, 256, text) ? 1 : 0;
}

// The icon belongs to the caller, who has to release it with DestroyIcon.
HICON CUtilFunc::GetIcon(const char* path) {
  if (!path) return nullptr;
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) return nullptr;
  return info.hIcon;
}

// The size is that of the whole dst buffer, not the free part. With size 8, "abc" in dst and
// "defghij" in src, room is 8 - 3 - 1 = 4 and the result is "abcdefg". A shortened text still
// answers 1; only a null pointer answers 0.
int CUtilFunc::SafeAppend(char* dst, const char* src, unsigned size, unsigned count) {
  if (!dst || !src) return 0;
  const std::size_t length = strnlen(dst, size);
  // Also catches a dst without a terminator inside its size: strnlen then returns the size itself,
  // and nothing is written.
  if (length + 1 >= size) return 1;
  std::size_t room = size - length - 1;
  room = std::min(room, std::strlen(src));
  // The largest unsigned value means no limit on the count.
  if (count != 0xFFFFFFFFu) room = std::min<std::size_t>(room, count);
  // Whole characters only: a lead byte never goes without its second byte.
  std::size_t take = 0;
  while (take < room) {
    // A lead byte directly before the terminator counts as one byte, so the loop does not step
    // over the end of the text.
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(src[take])) && src[take + 1] ? 2 : 1;
    if (take + width > room) break;
    take += width;
  }
  std::memcpy(dst + length, src, take);
  dst[length + take] = '\0';
  return 1;
}

// ------------------------------------------------- the center's settings

int CUtilFunc::GetSaveToDir(CString& dir) {
  CString stored;
  try {
    stored = readCenterText(kLastSaveToDir);
  } catch (CRegistryException* error) {
    // The exception is thrown as a pointer, so the handler has to free it through its own Delete.
    error->Delete();
    CSpy().OutputData(CString("CUtilFunc::GetSaveToDir failed"));
    dir.Empty();
    return 0;
  }
  // The folder's own name (its last part, without extension) must be a
  // valid name: a path ending in a backslash names none.
  CString last;
  CFileUtilFunc::GetFileNameWithExt(stored, last);
  const int point = last.ReverseFind('.');
  // Only the name that is checked loses its extension; the stored path is handed out whole. A
  // stored path with an invalid name gives an empty dir but still answers 1, as the registry could
  // be read.
  if (point >= 0) last = last.Left(point);
  if (CFileUtilFunc::IsValidName(last) == AIO_FILENAME_VALID) {
    dir = stored;
  } else {
    dir.Empty();
  }
  return 1;
}

int CUtilFunc::UpdateSaveToDir(CString& dir) {
  if (dir.IsEmpty()) return 0;
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    // The length written includes the terminator, as REG_SZ values require.
    registry.Write(kLastSaveToDir, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(dir)),
                   static_cast<DWORD>(dir.GetLength()) + 1, REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
    // A failed write also empties the caller's text, so dir must not be relied on after an answer
    // of 0.
    dir.Empty();
    CSpy().OutputData(CString("CUtilFunc::UpdateSaveToDir failed"));
    return 0;
  }
  return 1;
}

void CUtilFunc::GetDefaultDirectory(CString& dir) {
  try {
    dir = readCenterText(kDefaultDir);
  } catch (CRegistryException* error) {
    error->Delete();
    dir.Empty();
  }
  // A stored folder is used only while it still exists; otherwise the pictures folder takes its
  // place. That method's answer can be ignored, because it leaves "c:\" in the buffer when it
  // finds nothing.
  if (!dir.IsEmpty() && CFileName(dir).Exist()) return;
  char pictures[MAX_PATH] = {};
  GetMyPicturesDirectory(pictures, sizeof pictures);
  dir = pictures;
}

int CUtilFunc::GetFriendlyNameFromRegistry(char* name) {
  if (!name) return 0;
  try {
    const CString printer = readCenterText(kTestPrinterToUse);
    return copyBounded(name, MAX_PATH, printer.str()) ? 1 : 0;
  } catch (CRegistryException* error) {
    error->Delete();
    return 0;
  }
}

int CUtilFunc::GetPrinterFriendlyName(char* name) {
  if (!name) return 0;
  // A printer name set in the registry wins over the search and is not compared with the installed
  // printers.
  if (GetFriendlyNameFromRegistry(name)) return 1;
  const std::string product = productName();
  if (product.empty()) return 0;
  int matches = 0;
  for (const auto& [printer, driver] : printers(PRINTER_ENUM_LOCAL)) {
    // Each match overwrites the one before, so with several matching printers the last one listed
    // stays in name, and the answer is their number rather than just 1.
    if (driver != product || !copyBounded(name, MAX_PATH, printer)) continue;
    ++matches;
  }
  return matches;
}

int CUtilFunc::GetDefaultPrinterName(char* name) {
  if (!name) return 0;
  const std::string product = productName();
  if (product.empty()) return 0;
  // The two branches are needed because GetDefaultPrinter does not exist on Windows 9x, while
  // PRINTER_ENUM_DEFAULT works only there.
  if (Is9xOS()) {
    for (const auto& [printer, driver] : printers(PRINTER_ENUM_DEFAULT))
      if (driver == product && copyBounded(name, MAX_PATH, printer)) return 1;
    return 0;
  }
  char printer[MAX_PATH] = {};
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) return 0;
  // The default printer counts only when it is a local one with the product's driver; with any
  // other default the answer is 0 and name is not written.
  if (!IsCurrentPrinter(printer)) return 0;
  return copyBounded(name, MAX_PATH, printer) ? 1 : 0;
}

// Name and driver must both match exactly, including case. Without a product name nothing can
// match, so the answer is 0.
int CUtilFunc::IsCurrentPrinter(char* name) {
  if (!name) return 0;
  const std::string product = productName();
  if (product.empty()) return 0;
  for (const auto& [printer, driver] : printers(PRINTER_ENUM_LOCAL))
    if (printer == name && driver == product) return 1;
  return 0;
}

void CUtilFunc::LogCATSData(unsigned short item) {
  CCOMxInterface serialNumber;
  char serial[MAX_PATH] = {};
  // Cutting the serial number to 259 characters makes it fit the buffer with its terminator.
  copyBounded(serial, sizeof serial, serialNumber.GetPrinterSerialNumber().str().substr(0, MAX_PATH - 1));
  ActivityTracker tracker;
  if (!tracker.WriteData(item, serial)) CSpy().OutputData(CString("CUtilFunc::LogCATSData - DIZO data logging failed"));
}

int CUtilFunc::Is9xOS() {
  const CRegistry::OSVersion version = CRegistry::GetOSVer();
  // Relies on the enum listing the Windows 9x versions without a gap between OS_WIN95 and
  // OS_WINME.
  return version >= CRegistry::OS_WIN95 && version <= CRegistry::OS_WINME ? 1 : 0;
}

// ---------------------------------------------------- scans and results

long double CUtilFunc::CreateFileSize(float width, float height, AIO_COLOR_INTENT intent, int resolution, double& size,
                                      FILE_SIZE_UNIT& unit) {
  // Bits per pixel for each intent; -1 marks an intent that has no size.
  const int bits = intent == AIO_COLOR_BLACK_WHITE ? 1
                   : intent == AIO_COLOR_GRAYSCALE ? 8
                   : intent == AIO_COLOR_COLOR     ? 24
                                                   : -1;
  const float dpi = static_cast<float>(resolution);
  // Pixels across times pixels down times bits, and 0.125 turns bits into bytes. For 8.5 by 11 in
  // colour at 300 that is 2550 * 3300 * 24 / 8 = 25,245,000 bytes.
  const long double bytes = static_cast<long double>(bits) * (dpi * width) * (dpi * height) * 0.125L;
  size = static_cast<double>(bytes);
  // Here the unit is left as the caller had it and size holds a negative number, so the answer
  // must be tested first.
  if (bits < 0) return -1;
  size = static_cast<double>(bytes / 1024);
  unit = FILE_SIZE_KILOBYTES;
  // The example's 24,653.3 kilobytes are divided once more to about 24.08 megabytes, where the
  // loop stops. Gigabytes are the last step, however large the number.
  for (const FILE_SIZE_UNIT larger : {FILE_SIZE_MEGABYTES, FILE_SIZE_GIGABYTES}) {
    if (size < 1024) break;
    size /= 1024;
    unit = larger;
  }
  return bytes;
}

// An advanced scan or no selection gives AIO_COLOR_NONE, for which CreateFileSize answers -1.
// Intents not listed count as colour.
AIO_COLOR_INTENT CUtilFunc::ConvertScanIntentToColorIntent(AIO_SCAN_INTENT intent) {
  switch (intent) {
    case AIO_SCAN_BW_PHOTO:
      return AIO_COLOR_GRAYSCALE;
    case AIO_SCAN_BW_DOCUMENT:
      return AIO_COLOR_BLACK_WHITE;
    case AIO_SCAN_ADVANCED:
    case AIO_SCAN_NO_SELECTION:
      return AIO_COLOR_NONE;
    default:
      return AIO_COLOR_COLOR;
  }
}

AIO_TASK_RESULT CUtilFunc::TranslateMemoryStatus(long status) {
  switch (status) {
    case SCAN_MEMORY_OK:
      return AIO_TASK_SUCCESS;
    case SCAN_MEMORY_ERROR_28:
      return AIO_TASK_MEMORY_ERROR_28;
    case SCAN_MEMORY_ERROR_29:
      return AIO_TASK_MEMORY_ERROR_29;
    case SCAN_MEMORY_ERROR_30:
      return AIO_TASK_MEMORY_ERROR_30;
    case SCAN_MEMORY_ERROR_27:
      return AIO_TASK_MEMORY_ERROR_27;
    default:
      return AIO_TASK_FAILURE;
  }
}

// Both ends belong to the range: -30 and -27 answer 1, -31 and -26 answer 0.
int CUtilFunc::IsHResultMemErr(long status) { return status >= -30 && status <= -27 ? 1 : 0; }

int CUtilFunc::IsTaskResultMemErr(AIO_TASK_RESULT result) {
  // Depends on the order of the enum: the value ending in 28 has to be the lowest of the memory
  // errors and the one ending in 27 the highest.
  return result >= AIO_TASK_MEMORY_ERROR_28 && result <= AIO_TASK_MEMORY_ERROR_27 ? 1 : 0;
}

// Frees the memory without running a destructor, so it suits only blocks from operator new whose
// content needs no cleanup. Setting the caller's pointer to null makes a second call on it
// harmless.
void CUtilFunc::SafeDelete(void** pointer) {
  if (!pointer) return;
  ::operator delete(*pointer);
  *pointer = nullptr;
}
