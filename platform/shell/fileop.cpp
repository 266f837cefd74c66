// The shell's file operations: copy, move, delete (for good or into the
// recycle folder) and rename, on the layer's file calls so that the root's
// rules (paths, the read-only program folder, sharing) hold, with the
// shell's questions as message boxes.
#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A list longer than this is no list a caller meant.
constexpr std::size_t kMostNames = 65536;
// Longer names are cut to this many characters. The list walk also ends there, because the start
// of the next name is not known without a terminator.
constexpr std::size_t kLongestName = 32767;

// Splits a list in which each name ends with a zero and an empty name ends the whole: "a\0b\0\0"
// gives {"a", "b"}. The caller must supply that second zero, since the walk reads on until it
// meets it. A null or empty list gives no names.
std::vector<std::string> namesOf(LPCSTR list) {
  std::vector<std::string> names;
  if (!list) return names;
  while (*list && names.size() < kMostNames) {
    const std::size_t length = strnlen(list, kLongestName + 1);
    names.emplace_back(list, length > kLongestName ? kLongestName : length);
    if (length > kLongestName) break;
    list += length + 1;
  }
  return names;
}

// Takes the result of GetFileAttributesA as it is, failure value included. The two tests below
// build on it because INVALID_FILE_ATTRIBUTES has all bits set and would otherwise pass as both a
// folder and a link.
bool exists(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES; }
bool isFolder(DWORD attributes) { return exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY); }
bool isLink(DWORD attributes) { return exists(attributes) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT); }

// A path that cannot be made full is handed on as given, so the failure shows up in the checks and
// file calls that follow, not here.
std::string fullPath(const std::string& path) {
  std::string full;
  return platform::fullWindowsPath(path, full) == ERROR_SUCCESS ? full : path;
}

// Trailing backslashes are dropped first, so "C:\dir\" gives "dir" and not an empty name. Three
// characters are kept, which leaves "C:\" whole; its name is empty.
std::string nameOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 3 && trimmed.back() == '\\') trimmed.pop_back();
  const auto slash = trimmed.rfind('\\');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The root keeps its backslash: "C:\x" has its slash at index 2 and gives "C:\", while "C:\a\b"
// gives "C:\a". A path without a backslash gives an empty string, which also ends the upward walk
// in makeFolders.
std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('\\');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 2 ? 3 : slash);
}

std::string joined(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// Looks at the last part of the path alone, as that is the part the folder search expands.
bool hasWildcards(const std::string& path) { return nameOf(path).find_first_of("*?") != std::string::npos; }

bool samePath(const std::string& a, const std::string& b) { return platform::equalsIgnoreCase(a, b); }

// Whether `path` lies below `folder` (not the folder itself).
bool below(const std::string& path, const std::string& folder) {
  // The closing backslash keeps neighbours with a common beginning apart: "C:\AB" is not below
  // "C:\A", but "C:\A\B" is. The folder must not be empty, because its last character is read.
  const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
  return path.size() > prefix.size() && platform::equalsIgnoreCase(path.substr(0, prefix.size()), prefix);
}

struct FoundEntry {
  std::string name;
  DWORD attributes = 0;
};

// The entries of a folder (or of a pattern), without "." and "..".
std::vector<FoundEntry> entriesOf(const std::string& pattern) {
  // The whole listing is gathered and the search closed before returning, so callers can move or
  // delete the entries while they walk the result. A search that finds nothing and one that fails
  // both give an empty list.
  std::vector<FoundEntry> entries;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") entries.push_back({name, found.dwFileAttributes});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

std::string recycleFolder() { return platform::rootPath() + "/recycle"; }

// One operation with its flags, its questions and its outcome.
class Operation {
 public:
  // Keeps a reference to the caller's structure, which must outlive this object; run() writes the
  // aborted flag back through it. One object serves one operation, as the outcome flags are not
  // reset.
  explicit Operation(SHFILEOPSTRUCTA& request) : request_(request), flags_(request.fFlags) {}

  int run();

 private:
  enum class Answer { kYes, kNo, kCancel };

  bool confirming() const { return !(flags_ & FOF_NOCONFIRMATION); }

  // Turns a message box result into an answer and records it. No sets aborted_ alone, so a caller
  // may pass over one item and go on; anything other than Yes, OK or No, a box that could not be
  // shown included, also sets cancelled_, which makes run() report ERROR_CANCELLED.
  Answer ask(const char* caption, const std::string& text, UINT type) {
    const int answer = MessageBoxA(request_.hwnd, text.c_str(), caption, type | MB_ICONWARNING);
    if (answer == IDYES || answer == IDOK) return Answer::kYes;
    if (answer == IDNO) {
      aborted_ = true;
      return Answer::kNo;
    }
    aborted_ = true;
    cancelled_ = true;
    return Answer::kCancel;
  }

  // Shows the error (unless FOF_NOERRORUI) and gives it back.
  DWORD failure(DWORD error, const std::string& path) {
    // A cancelled operation needs no message, since the user has just chosen it. An error goes
    // through here once: the item methods return plain codes, and the callers that receive an
    // already shown error from sources() pass it on untouched.
    if (error == ERROR_CANCELLED || (flags_ & FOF_NOERRORUI)) return error;
    static const char* const kCaptions[] = {"Error Moving File or Folder", "Error Copying File or Folder",
                                            "Error Deleting File or Folder", "Error Renaming File or Folder"};
    static const char* const kVerbs[] = {"move", "copy", "delete", "rename"};
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    // The function codes run from FO_MOVE = 1 to FO_RENAME = 4, in the order of both tables, hence
    // the minus one. run() lets no other code reach this point, so the index stays in range.
    const std::string message = std::string("Cannot ") + kVerbs[request_.wFunc - 1] + " " + nameOf(path) + ": " + text;
    MessageBoxA(request_.hwnd, message.c_str(), kCaptions[request_.wFunc - 1], MB_OK | MB_ICONERROR);
    return error;
  }

  static DWORD lastError() {
    // A call that failed without setting a code must still count as a failure, because zero is
    // ERROR_SUCCESS to every caller here.
    const DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
  }

  // Both ends of a step stay in the root: no link on the way leads out.
  static DWORD checkInside(const std::string& path) {
    std::string host;
    return platform::toHostPathInsideRoot(path, host, false);
  }

  DWORD sources(std::vector<std::string>& out);
  DWORD makeFolders(const std::string& folder);
  std::string collisionName(const std::string& target) const;
  DWORD copyItem(const std::string& from, std::string to, bool topLevel);
  DWORD moveItem(const std::string& from, std::string to, bool topLevel);
  DWORD meetTarget(std::string& to, DWORD& toAttributes, bool folder, bool topLevel, bool& skip);
  DWORD deleteTree(const std::string& path);
  DWORD recycle(const std::string& path);
  DWORD copyOrMove();
  DWORD remove();
  DWORD rename();

  SHFILEOPSTRUCTA& request_;
  // A copy of the request's flags, taken at the start.
  FILEOP_FLAGS flags_;
  // Set once the user has declined anything, even a single item. It ends up in
  // fAnyOperationsAborted and does not by itself make the operation fail.
  bool aborted_ = false;
  // Set when the user stops the operation as a whole; run() then returns ERROR_CANCELLED.
  bool cancelled_ = false;
};

// Turns the request's names into full paths, expanding patterns. A plain name must exist, or the
// operation ends before anything is changed; a pattern without matches adds nothing and is no
// error, so callers must expect an empty list with ERROR_SUCCESS.
DWORD Operation::sources(std::vector<std::string>& out) {
  const std::vector<std::string> names = namesOf(request_.pFrom);
  if (names.empty()) return ERROR_INVALID_PARAMETER;
  for (const std::string& name : names) {
    const std::string path = fullPath(name);
    if (hasWildcards(path)) {
      // The folder searched must itself lie in the root.
      std::string host;
      if (DWORD error = platform::toHostPathInsideRoot(folderOf(path), host, true)) return failure(error, path);
      for (const FoundEntry& entry : entriesOf(path)) {
        // FOF_FILESONLY narrows pattern matches only; a folder named outright is still taken.
        if ((flags_ & FOF_FILESONLY) && isFolder(entry.attributes)) continue;
        out.push_back(joined(folderOf(path), entry.name));
      }
      continue;
    }
    if (DWORD error = checkInside(path)) return failure(error, path);
    if (!exists(GetFileAttributesA(path.c_str()))) return failure(lastError(), path);
    out.push_back(path);
  }
  return ERROR_SUCCESS;
}

DWORD Operation::makeFolders(const std::string& folder) {
  if (exists(GetFileAttributesA(folder.c_str()))) return ERROR_SUCCESS;
  // Either flag silences this question: FOF_NOCONFIRMATION for all of them, FOF_NOCONFIRMMKDIR for
  // this one.
  if (confirming() && !(flags_ & FOF_NOCONFIRMMKDIR)) {
    const Answer answer = ask("Confirm Folder Create",
                              "The folder '" + folder + "' does not exist.\n\nDo you want to create it?", MB_YESNO);
    if (answer != Answer::kYes) {
      // ask() treats No as passing over one item, but without the folder there is nowhere to go on
      // to, so here No cancels everything.
      cancelled_ = true;
      return ERROR_CANCELLED;
    }
  }
  // Collected from the deepest folder upwards and created in reverse, since a folder needs its
  // parent first. With only "C:\a" present, "C:\a\b\c" collects "C:\a\b\c" and "C:\a\b", then
  // creates "C:\a\b" before "C:\a\b\c". The length test stops the walk at a drive's root.
  std::vector<std::string> missing;
  for (std::string each = folder; each.size() > 3 && !exists(GetFileAttributesA(each.c_str())); each = folderOf(each))
    missing.push_back(each);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (DWORD error = checkInside(*it)) return error;
    // A folder that has appeared since the walk above, made by another process for instance,
    // serves as well as one made here.
    if (!CreateDirectoryA(it->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return lastError();
  }
  return ERROR_SUCCESS;
}

// "Copy of x", "Copy (2) of x" ... the first that is free in the folder.
std::string Operation::collisionName(const std::string& target) const {
  const std::string folder = folderOf(target);
  const std::string name = nameOf(target);
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate =
        joined(folder, (n == 1 ? std::string("Copy of ") : "Copy (" + std::to_string(n) + ") of ") + name);
    if (!exists(GetFileAttributesA(candidate.c_str()))) return candidate;
  }
  return target;
}

// Before a copy or move lands on something that exists: a new name with
// FOF_RENAMEONCOLLISION, else the question. `skip` tells to leave this item;
// an error stops the operation.
DWORD Operation::meetTarget(std::string& to, DWORD& toAttributes, bool folder, bool topLevel, bool& skip) {
  skip = false;
  if (exists(toAttributes) && (flags_ & FOF_RENAMEONCOLLISION)) {
    // The new name is free, so the attributes are reset to match. The caller then sees no target
    // and neither merges nor clears a read-only mark. Both arguments are references for this
    // reason.
    to = collisionName(to);
    toAttributes = INVALID_FILE_ATTRIBUTES;
  }
  if (!exists(toAttributes)) return ERROR_SUCCESS;
  // A file cannot replace a folder, nor a folder a file, whatever the flags say. A link being
  // moved counts as a file here.
  if (isFolder(toAttributes) != folder) return ERROR_ALREADY_EXISTS;
  // One yes for the top folder covers the folders inside it. Files inside are still asked about
  // one by one, because replacing them loses their contents.
  if (!confirming() || (folder && !topLevel)) return ERROR_SUCCESS;
  const Answer answer =
      folder ? ask("Confirm Folder Replace",
                   "This folder already contains a folder named '" + nameOf(to) +
                       "'.\n\nIf the files in the existing folder have the same name as files in the folder you "
                       "are moving or copying, they will be replaced. Do you still want to move or copy the folder?",
                   MB_YESNOCANCEL)
             : ask("Confirm File Replace",
                   "This folder already contains a file named '" + nameOf(to) +
                       "'.\n\nWould you like to replace the existing file?",
                   MB_YESNOCANCEL);
  if (answer == Answer::kCancel) return ERROR_CANCELLED;
  skip = answer == Answer::kNo;
  return ERROR_SUCCESS;
}

// Copies one file, or a folder with all it holds, by calling itself for each entry. The target is
// taken by value because meetTarget may rename it, and the entries must then land under the new
// name. The first error ends the copy, and what was copied before it stays.
DWORD Operation::copyItem(const std::string& from, std::string to, bool topLevel) {
  if (DWORD error = checkInside(from)) return error;
  if (DWORD error = checkInside(to)) return error;
  const DWORD attributes = GetFileAttributesA(from.c_str());
  if (!exists(attributes)) return lastError();
  if (isLink(attributes)) {
    // Never entered; a file it leads to is copied when that lies in the root.
    std::string host;
    if (isFolder(attributes) || platform::toHostPathInsideRoot(from, host, true)) return ERROR_ACCESS_DENIED;
  }
  const bool folder = isFolder(attributes);
  DWORD toAttributes = GetFileAttributesA(to.c_str());
  bool skip = false;
  if (DWORD error = meetTarget(to, toAttributes, folder, topLevel, skip)) return error;
  if (skip) return ERROR_SUCCESS;
  if (!folder) {
    // CopyFileA refuses to overwrite a read-only file. The mark is cleared only after meetTarget
    // has let the replacement through.
    if (exists(toAttributes) && (toAttributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    return CopyFileA(from.c_str(), to.c_str(), FALSE) ? ERROR_SUCCESS : lastError();
  }
  // A folder that already exists is merged into: its other entries stay, and those with equal
  // names go through meetTarget in turn.
  if (!exists(toAttributes) && !CreateDirectoryA(to.c_str(), nullptr)) return lastError();
  for (const FoundEntry& entry : entriesOf(joined(from, "*"))) {
    if (DWORD error = copyItem(joined(from, entry.name), joined(to, entry.name), false)) return error;
  }
  return ERROR_SUCCESS;
}

// Moves an item with a single rename where possible. Entries are walked one by one only when a
// folder meets an existing folder, which a rename cannot merge.
DWORD Operation::moveItem(const std::string& from, std::string to, bool topLevel) {
  if (DWORD error = checkInside(from)) return error;
  if (DWORD error = checkInside(to)) return error;
  const DWORD attributes = GetFileAttributesA(from.c_str());
  if (!exists(attributes)) return lastError();
  // A link moves as itself, whatever it leads to.
  const bool folder = isFolder(attributes) && !isLink(attributes);
  DWORD toAttributes = GetFileAttributesA(to.c_str());
  bool skip = false;
  if (DWORD error = meetTarget(to, toAttributes, folder, topLevel, skip)) return error;
  if (skip) return ERROR_SUCCESS;
  if (exists(toAttributes)) {
    if (folder) {
      // Into the folder that is there; the source goes once it is empty
      // (a skipped item keeps it).
      for (const FoundEntry& entry : entriesOf(joined(from, "*"))) {
        if (DWORD error = moveItem(joined(from, entry.name), joined(to, entry.name), false)) return error;
      }
      // The result is ignored on purpose of the merge: RemoveDirectoryA fails on a folder that
      // still holds skipped items, and that is no error of the move.
      RemoveDirectoryA(from.c_str());
      return ERROR_SUCCESS;
    }
    if (toAttributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // By now an existing target has been agreed to or needs no question, so replacing is allowed.
  // MOVEFILE_COPY_ALLOWED lets files cross to another volume but does not do so for folders, which
  // the lines below handle.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return ERROR_SUCCESS;
  const DWORD error = lastError();
  if (error != ERROR_NOT_SAME_DEVICE || !folder) return error;
  // A folder onto another file system: copied, then removed.
  if (DWORD copyError = copyItem(from, to, false)) return copyError;
  // Reached only after the whole copy has succeeded, so a copy that breaks off leaves the source
  // complete.
  return deleteTree(from);
}

// Removes depth first, as a folder must be empty before RemoveDirectoryA takes it. It stops at the
// first error, and entries deleted until then are gone.
DWORD Operation::deleteTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (!exists(attributes)) return lastError();
  // Tested before the folder case, because a link to a folder carries both marks. Going into it
  // would delete the contents of the folder it leads to; here just the link goes.
  if (isLink(attributes)) {
    const BOOL done = isFolder(attributes) ? RemoveDirectoryA(path.c_str()) : DeleteFileA(path.c_str());
    return done ? ERROR_SUCCESS : lastError();
  }
  if (isFolder(attributes)) {
    for (const FoundEntry& entry : entriesOf(joined(path, "*"))) {
      if (DWORD error = deleteTree(joined(path, entry.name))) return error;
    }
    return RemoveDirectoryA(path.c_str()) ? ERROR_SUCCESS : lastError();
  }
  // DeleteFileA fails with access denied on a read-only file, so the mark has to go first.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileA(path.c_str()) ? ERROR_SUCCESS : lastError();
}

// Into "<root>/recycle" as "D<drive letter><number><extension>", the
// original path noted in its "INFO" file.
DWORD Operation::recycle(const std::string& path) {
  std::string host;
  if (DWORD error = platform::toHostPathInsideRoot(path, host, false)) return error;
  // Only what the file calls may change: no drive's root, nothing of the
  // program folder, not the current folder.
  const std::string drives = platform::rootPath() + "/drive_";
  // After "drive_" come the letter and a slash, two characters, so a host path must be longer than
  // that to name something on the drive: "drive_c/" is refused and "drive_c/x" passes.
  if (host.compare(0, drives.size(), drives) != 0 || host.size() <= drives.size() + 2) return ERROR_ACCESS_DENIED;
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof current, current);
  // Covers the current folder itself and any folder above it, since moving a parent away would
  // take the current folder along.
  if (samePath(current, path) || below(current, path)) return ERROR_SHARING_VIOLATION;
  const std::string folder = recycleFolder();
  ::mkdir(folder.c_str(), 0700);
  const std::string name = nameOf(path);
  const auto dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
  for (int n = 1; n < 1000000; ++n) {
    // With "C:\a\x.txt" the first try is "Dc1.txt", then "Dc2.txt" and so on. The extension stays,
    // and the number sets apart items that had the same name.
    const std::string item = std::string("D") + drive + std::to_string(n) + extension;
    const std::string target = folder + "/" + item;
    // Another process may recycle at once: a name taken is never replaced.
    if (::renameat2(AT_FDCWD, host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      // Written only once the item has moved, so no line stands for a move that failed. The line
      // is the new name, a tab and the original path, which recycledItems() splits again at the
      // first tab.
      std::ofstream(folder + "/INFO", std::ios::app) << item << '\t' << path << '\n';
      return ERROR_SUCCESS;
    }
    // Only a taken name leads to the next number; any other error would come back for each number,
    // so it ends the search. A plain rename cannot cross file systems, and that case is reported
    // and not turned into a copy.
    if (errno == EEXIST) continue;
    return errno == EXDEV ? ERROR_NOT_SAME_DEVICE : platform::win32ErrorFromErrno(errno);
  }
  return ERROR_GEN_FAILURE;
}

// Works in three passes: pair each source with its target, check all pairs, then carry them out. A
// clash found in the second pass thus stops the operation before any item is copied or moved,
// though the destination folder may have been created already.
DWORD Operation::copyOrMove() {
  std::vector<std::string> from;
  if (DWORD error = sources(from)) return error;
  if (from.empty()) return ERROR_SUCCESS;  // a pattern that matched nothing
  const std::vector<std::string> to = namesOf(request_.pTo);
  const bool copy = request_.wFunc == FO_COPY;
  std::vector<std::pair<std::string, std::string>> steps;
  if ((flags_ & FOF_MULTIDESTFILES) && to.size() > 1) {
    if (to.size() != from.size()) return failure(ERROR_INVALID_PARAMETER, from.front());
    for (std::size_t i = 0; i < from.size(); ++i) {
      std::string target = fullPath(to[i]);
      // A target that is an existing folder receives the source inside it under its own name;
      // otherwise the target is the new name itself.
      if (isFolder(GetFileAttributesA(target.c_str()))) target = joined(target, nameOf(from[i]));
      steps.emplace_back(from[i], target);
    }
  } else {
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    const std::string destination = to.empty() || to[0].empty() ? std::string(current) : fullPath(to[0]);
    if (DWORD error = checkInside(destination)) return failure(error, destination);
    const DWORD attributes = GetFileAttributesA(destination.c_str());
    // Asks the request and not just the expanded list, because a pattern may match exactly one
    // file. Copying "C:\a\x.txt" to a missing "C:\new" makes a file called "new"; copying
    // "C:\a\*.txt" there makes a folder "new", even for a single match.
    const bool oneName = from.size() == 1 && !hasWildcards(namesOf(request_.pFrom).front());
    if (isFolder(attributes) || (!exists(attributes) && !oneName)) {
      if (DWORD error = makeFolders(destination)) return failure(error, destination);
      for (const std::string& each : from) steps.emplace_back(each, joined(destination, nameOf(each)));
    } else if (oneName) {
      steps.emplace_back(from.front(), destination);
    } else {
      return failure(ERROR_ALREADY_EXISTS, destination);
    }
  }
  for (auto& [source, target] : steps) {
    // A folder put inside itself, such as "C:\a" into "C:\a\b", would have to contain its own
    // copy, so it is refused for copies as well as moves.
    if (below(target, source)) return failure(ERROR_SHARING_VIOLATION, source);
    if (samePath(source, target)) {
      if (!copy) return failure(ERROR_SHARING_VIOLATION, source);
      // Copying an item onto itself makes a duplicate beside it: "C:\a\x.txt" copied to "C:\a"
      // becomes "C:\a\Copy of x.txt".
      target = collisionName(target);
    }
  }
  for (const auto& [source, target] : steps) {
    // Needed for targets with names of their own, whose folders may not exist yet. Where the
    // destination folder was made above, this returns at once.
    if (DWORD error = makeFolders(folderOf(target))) return failure(error, target);
    const DWORD error = copy ? copyItem(source, target, true) : moveItem(source, target, true);
    if (error) return failure(error, source);
  }
  return ERROR_SUCCESS;
}

DWORD Operation::remove() {
  std::vector<std::string> paths;
  if (DWORD error = sources(paths)) return error;
  if (paths.empty()) return ERROR_SUCCESS;
  // One question covers the whole list, and it comes before the first removal, so a No leaves
  // everything in place.
  if (confirming()) {
    const bool undo = flags_ & FOF_ALLOWUNDO;
    std::string text;
    const char* caption = "Confirm File Delete";
    if (paths.size() > 1) {
      caption = "Confirm Multiple File Delete";
      text = std::string("Are you sure you want to ") + (undo ? "send" : "delete") + " these " +
             std::to_string(paths.size()) + " items" + (undo ? " to the Recycle Bin?" : "?");
    } else if (isFolder(GetFileAttributesA(paths.front().c_str()))) {
      caption = "Confirm Folder Delete";
      text = "Are you sure you want to " + std::string(undo ? "remove the folder '" : "delete the folder '") +
             nameOf(paths.front()) + "'" + (undo ? " and move all its contents to the Recycle Bin?" : " and all its contents?");
    } else {
      text = std::string("Are you sure you want to ") + (undo ? "send '" : "delete '") + nameOf(paths.front()) + "'" +
             (undo ? " to the Recycle Bin?" : "?");
    }
    if (ask(caption, text, MB_YESNO) != Answer::kYes) {
      cancelled_ = true;
      return ERROR_CANCELLED;
    }
  }
  for (const std::string& path : paths) {
    // For matches of a pattern, sources() checked the folder searched and not the entries, so each
    // path is checked here before it is touched.
    if (DWORD error = checkInside(path)) return failure(error, path);
    const DWORD error = (flags_ & FOF_ALLOWUNDO) ? recycle(path) : deleteTree(path);
    if (error) return failure(error, path);
  }
  return ERROR_SUCCESS;
}

DWORD Operation::rename() {
  const std::vector<std::string> from = namesOf(request_.pFrom);
  const std::vector<std::string> to = namesOf(request_.pTo);
  if (from.size() != 1 || to.size() != 1 || hasWildcards(from[0]) || to[0].empty())
    return failure(ERROR_INVALID_PARAMETER, from.empty() ? std::string() : from[0]);
  const std::string source = fullPath(from[0]);
  // A bare name stays beside the source: "y.txt" for "C:\a\x.txt" means "C:\a\y.txt", not a file
  // in the current folder. Anything with a separator or colon is resolved as a path and must then
  // name the same folder, as a rename does not move.
  const std::string target =
      to[0].find_first_of("\\/:") == std::string::npos ? joined(folderOf(source), to[0]) : fullPath(to[0]);
  if (!samePath(folderOf(source), folderOf(target))) return failure(ERROR_INVALID_PARAMETER, source);
  if (DWORD error = checkInside(source)) return failure(error, source);
  if (!exists(GetFileAttributesA(source.c_str()))) return failure(lastError(), source);
  // Without the replace flag an existing target makes the call fail, so a rename does not
  // overwrite another file.
  if (!MoveFileExA(source.c_str(), target.c_str(), 0)) return failure(lastError(), source);
  return ERROR_SUCCESS;
}

int Operation::run() {
  // Stays in place for an unknown function code, which therefore fails without any message box.
  DWORD error = ERROR_INVALID_PARAMETER;
  switch (request_.wFunc) {
    case FO_COPY:
    case FO_MOVE:
      error = copyOrMove();
      break;
    case FO_DELETE:
      error = remove();
      break;
    case FO_RENAME:
      error = rename();
      break;
    default:
      break;
  }
  if (cancelled_) error = ERROR_CANCELLED;
  request_.fAnyOperationsAborted = aborted_ ? TRUE : FALSE;
  // Set last, after the file calls and message boxes that may change it, so that the last error
  // agrees with the returned code.
  SetLastError(error);
  return static_cast<int>(error);
}

}  // namespace

int SHFileOperationA(LPSHFILEOPSTRUCTA operation) {
  if (!operation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<int>(ERROR_INVALID_PARAMETER);
  }
  // The output fields are set before any work, so the caller finds no leftovers of an earlier call
  // in them.
  operation->fAnyOperationsAborted = FALSE;
  operation->hNameMappings = nullptr;
  return Operation(*operation).run();
}

namespace platform::shell {

// Reads back what recycle() noted, in the order the lines were added. A missing INFO file gives an
// empty list, and lines without a tab are passed over. Each item holds the original path first,
// then the host path in the recycle folder; whether that file is still there is not checked.
std::vector<RecycledItem> recycledItems() {
  std::vector<RecycledItem> items;
  std::ifstream info(recycleFolder() + "/INFO");
  std::string line;
  while (std::getline(info, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    items.push_back({line.substr(tab + 1), recycleFolder() + "/" + line.substr(0, tab)});
  }
  return items;
}

}  // namespace platform::shell
