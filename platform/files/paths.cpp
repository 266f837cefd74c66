/*
 * Turns Windows path text into host paths below the root's drive folders, and host paths back into
 * Windows ones. Parsing first reduces the text to a drive letter and clean components, starting
 * from the current directory where the text is relative; mapping then walks those components on
 * disk and matches names without case. The reverse direction strips the root or the program folder
 * from the front of a host path. The current directory is one per process, kept behind a mutex,
 * and falls back to "C:\" once the root's generation has changed.
 */
#include "platform/files/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <mutex>

namespace platform::files {
namespace {

// Guards the two variables below, which change together: the text counts only for the root
// generation stored beside it.
std::mutex directoryLock;
std::string currentDirectoryText = "C:\\";
unsigned currentDirectoryGeneration = 0;

bool isDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDirectory(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Backslashes need no test here, since splitting has consumed them. The bytes are read as unsigned
// so that those from 0x80 up do not turn negative and fail the control character test.
bool validComponent(const std::string& name, bool wildcards) {
  for (unsigned char c : name) {
    if (c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|') return false;
    if (!wildcards && (c == '*' || c == '?')) return false;
  }
  return true;
}

// Splits a path body ("a\b\..\c") onto the components already there.
DWORD appendComponents(const std::string& body, std::vector<std::string>& components) {
  std::size_t start = 0;
  // The bound is inclusive, so a body ending in a backslash gives one more, empty part, which is
  // skipped: "a\b\" yields "a", "b" and "".
  while (start <= body.size()) {
    auto end = body.find('\\', start);
    if (end == std::string::npos) end = body.size();
    std::string part = body.substr(start, end - start);
    // Advanced before the tests below, as their `continue` would otherwise repeat the same part.
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Leaving the drive would leave the root.
      if (components.empty()) return ERROR_PATH_NOT_FOUND;
      // The list may already hold the current directory's components, so ".." climbs out of those
      // too: "..\f.txt" in "C:\Work" leaves just "f.txt".
      components.pop_back();
      continue;
    }
    components.push_back(part);
  }
  return ERROR_SUCCESS;
}

// The entry of `folder` whose name equals `name` without case, or `name`
// itself when none does.
std::string lookupEntry(const std::string& folder, const std::string& name, bool& exists) {
  struct stat st {};
  // The exact spelling wins over a match without case and spares the folder scan. With lstat a
  // link counts as an entry even when its target is missing.
  if (::lstat((folder + "/" + name).c_str(), &st) == 0) {
    exists = true;
    return name;
  }
  exists = false;
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be listed counts as having no such entry; the name goes on as the caller
  // spelled it.
  if (!dir) return name;
  std::string found = name;
  // Where several entries differ from the name only in case, the first one readdir delivers is
  // taken.
  while (dirent* entry = ::readdir(dir)) {
    if (platform::equalsIgnoreCase(entry->d_name, name)) {
      found = entry->d_name;
      exists = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Whether `path` is `base` or lies below it; `rest` receives the part after.
bool below(const std::string& path, const std::string& base, std::string& rest) {
  if (path.compare(0, base.size(), base) != 0) return false;
  if (path.size() == base.size()) {
    rest.clear();
    return true;
  }
  // The next character must be a separator, or "/tmp/root-outside" would count as lying below
  // "/tmp/root". This is why `base` has to come without a trailing slash.
  if (path[base.size()] != '/') return false;
  rest = path.substr(base.size() + 1);
  return true;
}

std::string backslashed(std::string text) {
  for (auto& c : text)
    if (c == '/') c = '\\';
  return text;
}

DWORD windowsFromHost(const std::string& hostPath, std::string& windowsPath) {
  const std::string path = withoutTrailingSlash(hostPath);
  std::string rest;
  if (below(path, withoutTrailingSlash(platform::rootPath()), rest)) {
    // In "drive_c/WINDOWS/x.log" the letter stands at 6, the slash at 7 and the tail begins at 8.
    // A bare "drive_c" has no tail and becomes "C:\".
    if (rest.size() >= 7 && rest.compare(0, 6, "drive_") == 0 && isDriveLetter(rest[6]) &&
        (rest.size() == 7 || rest[7] == '/')) {
      windowsPath = std::string(1, upper(rest[6])) + ":\\" + backslashed(rest.size() > 8 ? rest.substr(8) : "");
      return ERROR_SUCCESS;
    }
    // Other things in the root, such as "kernel/table", belong to no drive and so have no Windows
    // name.
    return ERROR_PATH_NOT_FOUND;
  }
  if (below(path, hostProgramFolder(), rest)) {
    windowsPath = std::string(kProgramFolderWindowsPath) + (rest.empty() ? "" : "\\" + backslashed(rest));
    return ERROR_SUCCESS;
  }
  return ERROR_PATH_NOT_FOUND;
}

// CreateProcessA of the kernel takes a child's current directory as a
// Windows path; it reaches the root through this mapping.
std::string hostPathForKernel(const std::string& windowsPath) {
  std::string host;
  return platform::toHostPath(windowsPath, host) == ERROR_SUCCESS ? host : std::string();
}

// Nobody reads the value; the initialiser is there for its side effect, registering the mapper
// while the program's statics are set up.
[[maybe_unused]] const bool mapperInstalled = [] {
  platform::setWindowsPathMapper(&hostPathForKernel);
  return true;
}();

}  // namespace

std::string WindowsPath::text() const {
  std::string out = std::string(1, drive) + ":\\";
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i) out += '\\';
    out += components[i];
  }
  // A drive root already ends in its backslash, so the flag adds one only after components.
  if (trailingSeparator && !components.empty()) out += '\\';
  return out;
}

// `parsed` is filled step by step and the name and length checks come last, so its contents count
// only when the answer is ERROR_SUCCESS.
DWORD parsePath(const std::string& input, WindowsPath& parsed, bool wildcards) {
  parsed = WindowsPath{};
  // An empty path, or a host path ("/etc/passwd") mistaken for a Windows one.
  if (input.empty() || (input[0] == '/' && !(input.size() > 1 && input[1] == '/'))) return ERROR_PATH_NOT_FOUND;
  // Done before any prefix test, so "//?/C:/x" is handled like "\\?\C:\x" and "//server/share"
  // like a network share.
  std::string path = backslashed(input);
  bool unlimited = false;
  if (path.compare(0, 4, "\\\\?\\") == 0) {
    path = path.substr(4);
    if (!(path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':')) return ERROR_PATH_NOT_FOUND;
    unlimited = true;
  }
  // Device paths and network shares are no files of the root.
  if (path.compare(0, 2, "\\\\") == 0) return ERROR_PATH_NOT_FOUND;

  std::string body;
  if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':') {
    parsed.drive = upper(path[0]);
    if (path.size() > 2 && path[2] == '\\') {
      body = path.substr(3);
    } else {
      // "C:name" is relative to the current directory of that drive; only
      // the current drive keeps one.
      const std::string cwd = currentDirectory();
      // With "C:\Work" current, "C:x" becomes "C:\Work\x", while "D:x" starts at the root of D.
      if (upper(cwd[0]) == parsed.drive) {
        if (DWORD error = appendComponents(cwd.substr(3), parsed.components)) return error;
      }
      body = path.substr(2);
    }
  } else if (!path.empty() && path[0] == '\\') {
    parsed.drive = upper(currentDirectory()[0]);
    body = path.substr(1);
  } else {
    const std::string cwd = currentDirectory();
    parsed.drive = upper(cwd[0]);
    if (DWORD error = appendComponents(cwd.substr(3), parsed.components)) return error;
    body = path;
  }
  if (DWORD error = appendComponents(body, parsed.components)) return error;
  // Read from the text, since splitting drops the empty part behind a final backslash.
  parsed.trailingSeparator = !path.empty() && path.back() == '\\';

  for (std::size_t i = 0; i < parsed.components.size(); ++i) {
    const bool last = i + 1 == parsed.components.size();
    // Names are checked after ".." has been resolved, so a component that was climbed out of again
    // is not judged. Wildcards pass in the last component alone.
    if (!validComponent(parsed.components[i], wildcards && last)) return ERROR_INVALID_NAME;
  }
  // MAX_PATH (260) includes the NUL, so 259 characters is the longest text accepted. The
  // normalised path is measured, not the input.
  if (!unlimited && parsed.text().size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  return ERROR_SUCCESS;
}

bool mediumTakenOut(char drive) {
  const std::string letters = platform::toLowerAscii(platform::rootSetting("ejected"));
  const char letter = static_cast<char>(drive - 'A' + 'a');
  // A letter counts only as a whole list item: in "e,f" the f has a comma before it and the end
  // after it, whereas "ef" names neither drive. Blanks are not skipped.
  for (std::size_t at = 0; at < letters.size(); ++at)
    if (letters[at] == letter && (at == 0 || letters[at - 1] == ',') &&
        (at + 1 == letters.size() || letters[at + 1] == ','))
      return true;
  return false;
}

DWORD mapParsed(const WindowsPath& parsed, HostPath& mapped) {
  // Must precede the folder test below: in a fresh root drive_c may not exist until this call
  // makes it.
  ensureSystemFolders();
  mapped = HostPath{};
  mapped.windows = parsed.text();
  mapped.isDriveRoot = parsed.components.empty();
  std::string host = platform::rootPath() + "/drive_" + static_cast<char>(parsed.drive - 'A' + 'a');
  if (!isDirectory(host)) return ERROR_PATH_NOT_FOUND;
  // Drive C is exempt from the setting. Other drives need their folder first; without it the
  // answer is ERROR_PATH_NOT_FOUND, whatever the setting says.
  if (parsed.drive != 'C' && mediumTakenOut(parsed.drive)) return ERROR_NOT_READY;
  std::size_t first = 0;
  if (parsed.drive == 'C' && parsed.components.size() >= 2 &&
      platform::equalsIgnoreCase(parsed.components[0], "Program Files") &&
      platform::equalsIgnoreCase(parsed.components[1], "PNQT")) {
    // The two matched components are replaced as a whole, so "C:\Program Files\PNQT\x" becomes the
    // program folder plus "/x". "C:\Program Files" alone stays on the drive.
    host = hostProgramFolder();
    mapped.inProgramFolder = true;
    first = 2;
  }
  // Existing components take their spelling from the disk, missing ones from the caller: with only
  // "Data" present, "c:\data\New" ends in "Data/New". Success therefore does not mean that the
  // file exists.
  bool exists = true;
  for (std::size_t i = first; i < parsed.components.size(); ++i) {
    const std::string& name = parsed.components[i];
    // Once a component is missing, nothing below it can exist.
    host += "/" + (exists ? lookupEntry(host, name, exists) : name);
  }
  mapped.host = host;
  return ERROR_SUCCESS;
}

DWORD mapPath(const std::string& path, HostPath& mapped, bool wildcards) {
  WindowsPath parsed;
  if (DWORD error = parsePath(path, parsed, wildcards)) return error;
  return mapParsed(parsed, mapped);
}

DWORD mapPathForChange(const std::string& path, HostPath& mapped) {
  if (DWORD error = mapPath(path, mapped)) return error;
  return mapped.inProgramFolder ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

DWORD missingError(const std::string& host) {
  const auto slash = host.rfind('/');
  return isDirectory(host.substr(0, slash)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::string currentDirectory() {
  std::lock_guard guard(directoryLock);
  // A new root starts the process afresh at "C:\".
  if (currentDirectoryGeneration != platform::rootGeneration()) {
    currentDirectoryGeneration = platform::rootGeneration();
    currentDirectoryText = "C:\\";
  }
  // Returned as a copy made under the lock, so callers can go on using it while another thread
  // changes the directory.
  return currentDirectoryText;
}

namespace {

// A folder named as the current directory keeps it: without a trailing
// backslash, but for a drive's root.
std::string folderName(std::string windowsPath) {
  if (windowsPath.size() > 3 && windowsPath.back() == '\\') windowsPath.pop_back();
  return windowsPath;
}

}  // namespace

// Takes the path unchecked: it must be a full one such as "C:\Work", because parsePath reads the
// drive from its first character and cuts off the first three.
void setCurrentDirectory(const std::string& windowsPath) {
  std::lock_guard guard(directoryLock);
  // Without this, the next currentDirectory() could see an old generation and reset the text just
  // set.
  currentDirectoryGeneration = platform::rootGeneration();
  currentDirectoryText = folderName(windowsPath);
}

bool isCurrentDirectory(const std::string& windowsPath) {
  // No lock is taken here, as currentDirectory() takes the non-recursive mutex itself.
  return platform::equalsIgnoreCase(folderName(windowsPath), currentDirectory());
}

void ensureSystemFolders() {
  static std::mutex lock;
  static unsigned madeFor = 0;
  // Held while the folders are made, so a second thread cannot return before they are there.
  std::lock_guard guard(lock);
  if (madeFor == platform::rootGeneration()) return;
  std::error_code ignored;
  const std::string windows = platform::rootPath() + "/drive_c/WINDOWS";
  std::filesystem::create_directories(windows + "/system32", ignored);
  std::filesystem::create_directories(windows + "/Temp", ignored);
  madeFor = platform::rootGeneration();
}

std::string hostProgramFolder() {
  static const std::string folder = platform::programFolder();
  return folder;
}

DWORD copyOut(const std::string& text, LPSTR buffer, DWORD size) {
  // "C:\work" has 7 characters: a size of 8 copies it and answers 7, a size of 7 writes nothing
  // and answers 8.
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace platform::files

namespace platform {

DWORD toHostPath(const std::string& windowsPath, std::string& hostPath) {
  files::HostPath mapped;
  if (DWORD error = files::mapPath(windowsPath, mapped)) return error;
  hostPath = mapped.host;
  return ERROR_SUCCESS;
}

DWORD toHostPathInsideRoot(const std::string& windowsPath, std::string& hostPath, bool throughLast) {
  files::HostPath mapped;
  if (DWORD error = files::mapPath(windowsPath, mapped)) return error;
  // With `throughLast` false only the containing folder is resolved, which leaves a link in the
  // last place unfollowed. A drive root is resolved itself, since its parent is no drive.
  const std::string target =
      throughLast || mapped.isDriveRoot ? mapped.host : mapped.host.substr(0, mapped.host.rfind('/'));
  std::error_code error;
  const std::string resolved = std::filesystem::weakly_canonical(target, error).string();
  if (error) return ERROR_ACCESS_DENIED;
  std::string rest;
  const std::string root = std::filesystem::weakly_canonical(platform::rootPath(), error).string();
  // Evaluated before the next call, which overwrites `error`.
  const bool inDrive = !error && files::below(resolved, root, rest) && rest.size() >= 7 &&
                       rest.compare(0, 6, "drive_") == 0 && (rest.size() == 7 || rest[7] == '/');
  const std::string programs = std::filesystem::weakly_canonical(files::hostProgramFolder(), error).string();
  const bool inPrograms = !error && files::below(resolved, programs, rest);
  if (!inDrive && !inPrograms) return ERROR_ACCESS_DENIED;
  // The caller gets the mapped path, not the resolved one used for the test.
  hostPath = mapped.host;
  return ERROR_SUCCESS;
}

DWORD toWindowsPath(const std::string& hostPath, std::string& windowsPath) {
  if (hostPath.empty() || hostPath[0] != '/') return ERROR_PATH_NOT_FOUND;
  const std::string normal = std::filesystem::path(hostPath).lexically_normal().string();
  // The given spelling is tried first, so a path that already lies in a drive keeps its own name
  // even if it runs through a link.
  if (files::windowsFromHost(normal, windowsPath) == ERROR_SUCCESS) return ERROR_SUCCESS;
  // The same file reached through a link (a temporary folder behind a
  // symbolic link, a library loaded by another path).
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(normal, error);
  if (error) return ERROR_PATH_NOT_FOUND;
  const std::string root = std::filesystem::weakly_canonical(platform::rootPath(), error).string();
  std::string rest;
  // windowsFromHost() compares with rootPath() as it is spelled, so a file found below the
  // resolved root is put back under that spelling.
  if (!error && files::below(canonical.string(), root, rest))
    return files::windowsFromHost(platform::rootPath() + "/" + rest, windowsPath);
  return files::windowsFromHost(canonical.string(), windowsPath);
}

// Works on the text alone: the drive need not exist and names keep the caller's case.
DWORD fullWindowsPath(const std::string& windowsPath, std::string& fullPath) {
  files::WindowsPath parsed;
  if (DWORD error = files::parsePath(windowsPath, parsed)) return error;
  fullPath = parsed.text();
  return ERROR_SUCCESS;
}

}  // namespace platform
