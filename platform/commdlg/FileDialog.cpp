/*
 * Holds the decisions behind the Open and Save As dialogs: which folder is open, which files it
 * lists and what a typed name leads to. The constructor turns the caller's record into file types,
 * patterns, a first folder and a first name; after that, folder_ and the patterns decide what the
 * lists contain. Typed text goes through take(), which opens a folder, sets a new pattern, asks
 * the user or passes a full path to store(), which fills in the record. Opening a folder also
 * changes the process's current directory, which the destructor puts back under OFN_NOCHANGEDIR.
 */
#include "platform/commdlg/FileDialog.h"

#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::commdlg {

namespace {

// Bounds for what the record's texts may hold: they are the caller's and
// are trusted as the system trusts them, but a filter without its closing
// empty pair must not run away.
constexpr std::size_t kMostTypes = 256;
constexpr std::size_t kMostFilterText = 64 * 1024;

// For text of blanks only, the first erase removes everything; the second search then gives npos,
// and npos + 1 wraps to 0, which is a valid place to erase from.
std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

std::vector<std::string> splitPatterns(const std::string& text) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // "*.txt; *.doc;" gives "*.txt" and "*.doc": the empty piece after the last semicolon is visited
  // too, but dropped. The loop ends because start becomes size() + 1 after the last piece.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string each = trimmed(text.substr(start, end - start));
    if (!each.empty()) patterns.push_back(each);
    start = end + 1;
  }
  return patterns;
}

std::string joined(const std::vector<std::string>& patterns) {
  std::string text;
  for (const auto& each : patterns) text += (text.empty() ? "" : ";") + each;
  return text;
}

bool hasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder must not be empty, because back() needs a character. A drive's root already ends in a
// separator, so none is added to "C:\".
std::string withSeparator(const std::string& folder) { return folder.back() == '\\' ? folder : folder + '\\'; }

// A full path without a trailing separator, except a drive's root.
std::string canonical(const std::string& path) {
  std::string full;
  if (path.empty() || fullWindowsPath(path, full) != ERROR_SUCCESS) return {};
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  return full;
}

bool lessWithoutCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

// The names of a folder's entries that a search pattern takes.
std::vector<std::string> namesIn(const std::string& folder, const std::string& pattern, bool folders,
                                 bool includeHidden) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((withSeparator(folder) + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folders) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !includeHidden) continue;
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

}  // namespace

FileDialog::FileDialog(OPENFILENAMEA& record, bool save) : record_(record), save_(save) {
  // The filter is a run of zero-ended strings in pairs, a description and its patterns, closed by
  // an empty one. Each size() + 1 steps over a string and its zero, so at stands on the next
  // description when the loop tests it.
  if (const char* at = record.lpstrFilter) {
    const char* const end = at + kMostFilterText;
    while (types_.size() < kMostTypes && at < end && *at) {
      FileType type;
      type.description = at;
      at += type.description.size() + 1;
      const std::string patterns = at;
      at += patterns.size() + 1;
      type.patterns = splitPatterns(patterns);
      types_.push_back(std::move(type));
    }
  }
  // nFilterIndex counts from 1: 2 picks types_[1], and a number past the last type is cut to the
  // last.
  if (record.nFilterIndex > 0 && !types_.empty())
    typeIndex_ = static_cast<int>(std::min<std::size_t>(record.nFilterIndex - 1, types_.size() - 1));
  // The custom filter (a description and a pattern the user typed before)
  // stands for index 0.
  if (record.nFilterIndex == 0 && record.lpstrCustomFilter && record.nMaxCustFilter >= 40) {
    const char* custom = record.lpstrCustomFilter;
    const std::size_t descriptionLength = strnlen(custom, record.nMaxCustFilter);
    if (descriptionLength + 1 < record.nMaxCustFilter) {
      const char* pattern = custom + descriptionLength + 1;
      typedPatterns_ =
          splitPatterns(std::string(pattern, strnlen(pattern, record.nMaxCustFilter - descriptionLength - 1)));
    }
  }
  if (record.lpstrDefExt) {
    setDefaultExtension(record.lpstrDefExt);
    hasDefaultExtension_ = true;
  }

  char current[MAX_PATH] = {};
  // Must be read before openFolder() runs below, since that changes the current directory; this is
  // the one the destructor restores.
  if (GetCurrentDirectoryA(sizeof current, current)) startDirectory_ = current;

  // The first folder: lpstrFile's, else lpstrInitialDir, else the current one.
  std::string file = record.lpstrFile
                         ? trimmed(std::string(record.lpstrFile, strnlen(record.lpstrFile, record.nMaxFile)))
                         : std::string();
  std::size_t cut = file.find_last_of("\\/");
  // "C:notes.txt" has no separator, so the colon serves as the cut: the folder part is "C:" and
  // the name "notes.txt".
  if (cut == std::string::npos && file.size() >= 2 && file[1] == ':') cut = 1;
  std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
  // This stays if no folder below can be opened, since withSeparator() and chain() need a folder_
  // that begins with a drive's root.
  folder_ = "C:\\";
  const std::string fileFolder = cut == std::string::npos ? std::string() : canonical(file.substr(0, cut + 1));
  const std::string initial = record.lpstrInitialDir ? canonical(record.lpstrInitialDir) : std::string();
  if (!(isFolder(fileFolder) && openFolder(fileFolder)) && !(isFolder(initial) && openFolder(initial)))
    openFolder(canonical(startDirectory_.empty() ? "C:\\" : startDirectory_));
  if (hasWildcards(name)) typedPatterns_ = splitPatterns(name);
  else initialName_ = name;
}

FileDialog::~FileDialog() {
  if (has(OFN_NOCHANGEDIR) && !startDirectory_.empty()) SetCurrentDirectoryA(startDirectory_.c_str());
}

std::string FileDialog::title() const {
  if (record_.lpstrTitle) return record_.lpstrTitle;
  return save_ ? "Save As" : "Open";
}

void FileDialog::chooseType(int index) {
  if (index < 0 || index >= static_cast<int>(types_.size())) return;
  typeIndex_ = index;
  // Typed patterns go before the type's in patterns(), so if they were left in place they would
  // hide the type just picked.
  typedPatterns_.clear();
  // The hook reads the new type in the record.
  record_.nFilterIndex = static_cast<DWORD>(index + 1);
}

// Typed patterns come first, then those of the chosen type, then "*.*", so the result is never
// empty.
std::vector<std::string> FileDialog::patterns() const {
  if (!typedPatterns_.empty()) return typedPatterns_;
  if (!types_.empty() && !types_[static_cast<std::size_t>(typeIndex_)].patterns.empty())
    return types_[static_cast<std::size_t>(typeIndex_)].patterns;
  return {"*.*"};
}

std::string FileDialog::patternText() const { return joined(patterns()); }

// Only the type's first pattern counts: "*.txt" gives "txt" and "*.tar.gz" gives "tar.gz", while
// "*.*" and "*.ht*" give nothing, because a wildcard can't be part of a file's name.
std::string FileDialog::typeExtension() const {
  if (types_.empty() || types_[static_cast<std::size_t>(typeIndex_)].patterns.empty()) return {};
  const std::string& first = types_[static_cast<std::size_t>(typeIndex_)].patterns.front();
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0) return {};
  const std::string extension = first.substr(2);
  return hasWildcards(extension) ? std::string() : extension;
}

bool FileDialog::openFolder(const std::string& path) {
  const std::string full = canonical(path);
  if (!isFolder(full)) return false;
  folder_ = full;
  SetCurrentDirectoryA(full.c_str());
  return true;
}

std::vector<FolderEntry> FileDialog::lookIn() const {
  std::vector<FolderEntry> entries;
  char drives[128] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
  // When the list doesn't fit, GetLogicalDriveStringsA returns the size it needs, which is larger
  // than the buffer, and the loop doesn't run.
  for (const char* root = drives; length < sizeof drives && *root; root += std::strlen(root) + 1) {
    SHFILEINFOA info{};
    SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
    entries.push_back(FolderEntry{info.szDisplayName[0] ? info.szDisplayName : root, root, 0});
    if (::strncasecmp(root, folder_.c_str(), 2) != 0) continue;
    // The drive's own entry stands for the root.
    const std::vector<FolderEntry> below = chain();
    entries.insert(entries.end(), below.begin() + 1, below.end());
  }
  return entries;
}

std::vector<FolderEntry> FileDialog::folderTree() const {
  std::vector<FolderEntry> entries = chain();
  const int depth = static_cast<int>(entries.size());
  // chain() counts depths from 0, so its length is the depth just below the open folder: for
  // "C:\docs" the chain has depths 0 and 1, and the subfolders get 2.
  for (const auto& name : subfolders()) entries.push_back(FolderEntry{name, withSeparator(folder_) + name, depth});
  return entries;
}

// Splits folder_ into its root and one entry for each folder on the way down, each with its full
// path: "C:\docs\old" gives "C:\", "C:\docs" and "C:\docs\old" at depths 0, 1 and 2.
std::vector<FolderEntry> FileDialog::chain() const {
  std::vector<FolderEntry> entries;
  std::string path = folder_.substr(0, 3);
  entries.push_back(FolderEntry{path, path, 0});
  std::size_t start = 3;
  while (start < folder_.size()) {
    std::size_t end = folder_.find('\\', start);
    if (end == std::string::npos) end = folder_.size();
    const std::string name = folder_.substr(start, end - start);
    path = withSeparator(path) + name;
    entries.push_back(FolderEntry{name, path, static_cast<int>(entries.size())});
    start = end + 1;
  }
  return entries;
}

std::vector<std::string> FileDialog::subfolders() const {
  std::vector<std::string> names = namesIn(folder_, "*", true, has(OFN_FORCESHOWHIDDEN));
  std::sort(names.begin(), names.end(), lessWithoutCase);
  return names;
}

// Each pattern is searched on its own, so with "*.txt;*.*" a text file is found twice; a name
// already in the list, compared without case, is not added again.
std::vector<std::string> FileDialog::files() const {
  std::vector<std::string> names;
  for (const auto& pattern : patterns())
    for (auto& name : namesIn(folder_, pattern, false, has(OFN_FORCESHOWHIDDEN)))
      if (std::none_of(names.begin(), names.end(),
                       [&](const std::string& each) { return equalsIgnoreCase(each, name); }))
        names.push_back(std::move(name));
  std::sort(names.begin(), names.end(), lessWithoutCase);
  return names;
}

// A typed name is read from folder_: with "C:\docs" open, "a.txt" becomes "C:\docs\a.txt",
// "\a.txt" becomes "C:\a.txt" and "d:a.txt" becomes "d:\a.txt", at the drive's root. Quotes round
// the name are taken off, and blank text gives an empty path.
std::string FileDialog::fullPathOf(const std::string& typed) const {
  std::string name = trimmed(typed);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) return {};
  std::replace(name.begin(), name.end(), '/', '\\');
  std::string composed;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
    composed = name.size() > 2 && name[2] == '\\' ? name : name.substr(0, 2) + "\\" + name.substr(2);
  else if (name[0] == '\\') composed = folder_.substr(0, 2) + name;
  else composed = withSeparator(folder_) + name;
  return canonical(composed);
}

// An extension is added only when the last part has no dot and the path is not an existing folder.
// The type's extension takes the place of the default one only if the caller gave lpstrDefExt:
// with "*.doc" chosen and "txt" as default, "notes" becomes "notes.doc" when useTypeExtension is
// set and "notes.txt" otherwise.
std::string FileDialog::pathFor(const std::string& typed, bool useTypeExtension) const {
  std::string path = fullPathOf(typed);
  if (path.empty() || isFolder(path) || path.find('.', path.find_last_of('\\') + 1) != std::string::npos) return path;
  std::string extension = defaultExtension_;
  if (useTypeExtension && hasDefaultExtension_ && !typeExtension().empty()) extension = typeExtension();
  return extension.empty() ? path : path + '.' + extension;
}

void FileDialog::tellOwnerOfHelp(HWND dialog) {
  static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
  if (record_.hwndOwner)
    SendMessageA(record_.hwndOwner, help, reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(&record_));
}

int FileDialog::ask(HWND dialog, const std::string& text, UINT type) const {
  return MessageBoxA(dialog, text.c_str(), title().c_str(), type);
}

// Tries the readings of the text in order: a pattern first, since wildcards can't name one file,
// then an existing folder, then a file. Stay means that the text was blank, was refused or the
// user answered no; the record's result fields are untouched then.
FileDialog::Answer FileDialog::take(HWND dialog, const std::string& typed, bool readOnly, bool useTypeExtension) {
  std::string name = trimmed(typed);
  if (name.empty()) return Answer::Stay;
  if (hasWildcards(name)) {
    // "folder\*.txt" opens the folder and lists by the pattern.
    const std::size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) {
      const std::string folder = fullPathOf(name.substr(0, cut + 1));
      if (!openFolder(folder)) {
        ask(dialog, name + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
        return Answer::Stay;
      }
      name = name.substr(cut + 1);
    }
    typedPatterns_ = splitPatterns(name);
    return Answer::NewPattern;
  }
  std::string path = fullPathOf(name);
  if (path.empty()) {
    ask(dialog, name + "\nThe file name is not valid.", MB_OK | MB_ICONWARNING);
    return Answer::Stay;
  }
  if (isFolder(path)) {
    openFolder(path);
    return Answer::OpenedFolder;
  }
  const std::size_t added = path.size();
  path = pathFor(name, useTypeExtension);
  // The length before the extension was added marks where it starts, so name, which the messages
  // show, gets the same ending as path.
  name += path.substr(added);
  const std::size_t nameStart = path.find_last_of('\\') + 1;

  // nameStart - 1 drops the separator, but a root must keep its own: "C:\docs\a.txt" gives
  // "C:\docs", while for "C:\a.txt" the 3 keeps "C:\" whole.
  const std::string parent = path.substr(0, std::max<std::size_t>(nameStart - 1, 3));
  if (!isFolder(parent) && has(OFN_PATHMUSTEXIST)) {
    ask(dialog, name + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
    return Answer::Stay;
  }
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (!save_ && has(OFN_FILEMUSTEXIST)) {
      ask(dialog, name + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
      return Answer::Stay;
    }
    if (has(OFN_CREATEPROMPT) && ask(dialog, name + "\nThis file does not exist.\nDo you want to create it?",
                                     MB_YESNO | MB_ICONQUESTION) != IDYES)
      return Answer::Stay;
  } else if (save_ && has(OFN_OVERWRITEPROMPT) &&
             ask(dialog, path.substr(nameStart) + " already exists.\nDo you want to replace it?",
                 MB_YESNO | MB_ICONWARNING) != IDYES) {
    return Answer::Stay;
  }
  return store(path, readOnly);
}

FileDialog::Answer FileDialog::store(const std::string& path, bool readOnly) {
  // The extra one is for the closing zero. When the buffer is too small, its first two bytes
  // receive the needed size, cut to 65535, in place of a path.
  if (path.size() + 1 > record_.nMaxFile) {
    // The caller learns the size it must give.
    if (record_.nMaxFile >= 2) {
      const auto needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(record_.lpstrFile, &needed, sizeof needed);
    }
    error = FNERR_BUFFERTOOSMALL;
    return Answer::Failed;
  }
  std::memcpy(record_.lpstrFile, path.c_str(), path.size() + 1);
  const std::size_t nameStart = path.find_last_of('\\') + 1;
  const std::size_t dot = path.find_last_of('.');
  record_.nFileOffset = static_cast<WORD>(nameStart);
  // Both offsets count from the start of the path: "C:\docs\a.txt" gives nFileOffset 8 and
  // nFileExtension 10. Without a dot in the name the extension's offset is that of the closing
  // zero, and with the dot last it is 0. A dot in a folder's name doesn't count, hence the
  // comparison with nameStart.
  if (dot == std::string::npos || dot < nameStart) record_.nFileExtension = static_cast<WORD>(path.size());
  else record_.nFileExtension = static_cast<WORD>(dot + 1 == path.size() ? 0 : dot + 1);
  const std::string name = path.substr(nameStart);
  if (record_.lpstrFileTitle && record_.nMaxFileTitle > name.size())
    std::memcpy(record_.lpstrFileTitle, name.c_str(), name.size() + 1);
  if (!types_.empty()) record_.nFilterIndex = static_cast<DWORD>(typeIndex_ + 1);
  record_.Flags = readOnly ? (record_.Flags | OFN_READONLY) : (record_.Flags & ~OFN_READONLY);
  const std::string extension = dot == std::string::npos || dot < nameStart ? std::string() : path.substr(dot + 1);
  const bool different = hasDefaultExtension_ && !equalsIgnoreCase(extension, defaultExtension_);
  record_.Flags = different ? (record_.Flags | OFN_EXTENSIONDIFFERENT) : (record_.Flags & ~OFN_EXTENSIONDIFFERENT);
  return Answer::Chosen;
}

void drawFolderEntry(const DRAWITEMSTRUCT& item, const FolderEntry& entry) {
  HDC dc = item.hDC;
  RECT row = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The closed box of a combo box shows the entry without its indent.
  int x = row.left + 2 + ((item.itemState & ODS_COMBOBOXEDIT) ? 0 : entry.depth * 10);
  SHFILEINFOA info{};
  auto images = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA(entry.path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  if (images) {
    // Centres a 16-pixel icon in the row: in a row 20 high it starts 2 below the top. The step of
    // 20 after it leaves a gap of 4 before the text.
    ImageList_Draw(images, info.iIcon, dc, x, row.top + (row.bottom - row.top - 16) / 2, ILD_TRANSPARENT);
    x += 20;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text{x, row.top, row.right, row.bottom};
  // DT_NOPREFIX shows an ampersand in a folder's name as it is; otherwise it would vanish and
  // underline the next letter.
  DrawTextA(dc, entry.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

}  // namespace platform::commdlg
