// The setup library's INF calls over the INF files of the root.
#include "platform/base/handles.h"
#include "platform/devices/InfFile.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using platform::devices::InfFile;

class OpenInf : public platform::HandleObject {
 public:
  explicit OpenInf(InfFile file) : file(std::move(file)) {}
  const InfFile file;
  std::map<DWORD, std::string> userDirectories;

  std::string directory(unsigned id) const {
    char folder[MAX_PATH] = {};
    switch (id) {
      case 10:
        GetWindowsDirectoryA(folder, sizeof folder);
        return folder;
      case 11:
        GetSystemDirectoryA(folder, sizeof folder);
        return folder;
      case 17:
        GetWindowsDirectoryA(folder, sizeof folder);
        return std::string(folder) + "\\inf";
      case 16422:
        return "C:\\Program Files";
      default: {
        const auto found = userDirectories.find(id);
        return found == userDirectories.end() ? std::string() : found->second;
      }
    }
  }
  std::string field(const std::string& raw) const {
    return file.substitute(raw, [this](unsigned id) { return directory(id); });
  }
};

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Copies a text with its NUL, or a NUL-separated list already ending in its
// last NUL, by the setup library's buffer rules.
BOOL answer(const std::string& text, PSTR buffer, DWORD size, PDWORD required) {
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (required) *required = needed;
  if (!buffer) return size == 0 ? TRUE : fail(ERROR_INVALID_PARAMETER);
  if (size < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, text.c_str(), needed);
  return TRUE;
}

std::string infFolder() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder) + "\\inf";
}

// The file's text through the file calls; false with the last error.
bool readText(const std::string& path, std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char chunk[8192];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr) != FALSE) && read > 0) text.append(chunk, read);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return ok;
}

DWORD styleOf(const InfFile& inf) {
  const std::string signature = inf.value("Version", "Signature");
  for (const char* win4 : {"$Windows NT$", "$Chicago$", "$Windows 95$"})
    if (platform::equalsIgnoreCase(signature, win4)) return INF_STYLE_WIN4;
  return INF_STYLE_OLDNT;
}

std::shared_ptr<OpenInf> infOf(const void* handle) {
  return platform::lookupHandleAs<OpenInf>(const_cast<void*>(handle));
}

// The line a context names, or null with the last error.
const InfFile::Line* lineOf(const INFCONTEXT* context, std::shared_ptr<OpenInf>& inf) {
  if (!context) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  inf = infOf(context->Inf);
  if (!inf) return nullptr;
  if (context->Section >= inf->file.sectionCount() ||
      context->Line >= inf->file.lines(static_cast<int>(context->Section)).size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &inf->file.lines(static_cast<int>(context->Section))[context->Line];
}

// The first line at or after `from` in the section with that key (any key
// when null).
BOOL findFrom(HINF handle, const OpenInf& inf, int section, UINT from, PCSTR key, PINFCONTEXT out) {
  const auto& lines = inf.file.lines(section);
  for (UINT i = from; i < lines.size(); ++i) {
    if (key && !(lines[i].hasKey && platform::equalsIgnoreCase(lines[i].key, key))) continue;
    *out = INFCONTEXT{handle, handle, static_cast<UINT>(section), i};
    return TRUE;
  }
  return fail(ERROR_LINE_NOT_FOUND);
}

}  // namespace

BOOL SetupGetInfFileListA(PCSTR directoryPath, DWORD infStyle, PSTR returnBuffer, DWORD returnBufferSize,
                          PDWORD requiredSize) {
  const std::string folder = directoryPath && *directoryPath ? directoryPath : infFolder();
  std::string list;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\*.inf").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::string text;
      if (!readText(folder + "\\" + found.cFileName, text)) continue;
      if (!(styleOf(InfFile::parse(text)) & infStyle)) continue;
      list += found.cFileName;
      list += '\0';
    } while (FindNextFileA(search, &found));
    FindClose(search);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return FALSE;
  }
  // The list ends with one more NUL (answer adds it).
  return answer(list, returnBuffer, returnBufferSize, requiredSize);
}

HINF SetupOpenInfFileA(PCSTR fileName, PCSTR infClass, DWORD infStyle, PUINT errorLine) {
  if (errorLine) *errorLine = 0;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string name = fileName;
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  std::string text;
  if (!readText(bare ? infFolder() + "\\" + name : name, text)) return INVALID_HANDLE_VALUE;
  InfFile inf = InfFile::parse(text);
  if (!(styleOf(inf) & infStyle)) {
    SetLastError(ERROR_WRONG_INF_STYLE);
    return INVALID_HANDLE_VALUE;
  }
  if (infClass && !platform::equalsIgnoreCase(inf.value("Version", "Class"), infClass)) {
    SetLastError(ERROR_CLASS_MISMATCH);
    return INVALID_HANDLE_VALUE;
  }
  return platform::insertHandle(std::make_shared<OpenInf>(std::move(inf)));
}

void SetupCloseInfFile(HINF inf) {
  if (infOf(inf)) platform::removeHandle(inf);
}

BOOL SetupFindFirstLineA(HINF handle, PCSTR section, PCSTR key, PINFCONTEXT context) {
  if (!section || !context) return fail(ERROR_INVALID_PARAMETER);
  auto inf = infOf(handle);
  if (!inf) return FALSE;
  const int found = inf->file.section(section);
  if (found < 0) return fail(ERROR_SECTION_NOT_FOUND);
  return findFrom(handle, *inf, found, 0, key, context);
}

BOOL SetupFindNextLine(PINFCONTEXT contextIn, PINFCONTEXT contextOut) {
  std::shared_ptr<OpenInf> inf;
  if (!lineOf(contextIn, inf) || !contextOut) return contextOut ? FALSE : fail(ERROR_INVALID_PARAMETER);
  return findFrom(contextIn->Inf, *inf, static_cast<int>(contextIn->Section), contextIn->Line + 1, nullptr, contextOut);
}

BOOL SetupFindNextMatchLineA(PINFCONTEXT contextIn, PCSTR key, PINFCONTEXT contextOut) {
  std::shared_ptr<OpenInf> inf;
  if (!lineOf(contextIn, inf) || !contextOut) return contextOut ? FALSE : fail(ERROR_INVALID_PARAMETER);
  return findFrom(contextIn->Inf, *inf, static_cast<int>(contextIn->Section), contextIn->Line + 1, key, contextOut);
}

BOOL SetupGetLineTextA(PINFCONTEXT context, HINF inf, PCSTR section, PCSTR key, PSTR returnBuffer,
                       DWORD returnBufferSize, PDWORD requiredSize) {
  INFCONTEXT found{};
  if (!context) {
    if (!SetupFindFirstLineA(inf, section, key, &found)) return FALSE;
    context = &found;
  }
  std::shared_ptr<OpenInf> open;
  const InfFile::Line* line = lineOf(context, open);
  if (!line) return FALSE;
  std::string text;
  for (std::size_t i = 0; i < line->fields.size(); ++i) {
    if (i > 0) text += ',';
    text += open->field(line->fields[i]);
  }
  return answer(text.substr(0, InfFile::kMaxText - 1), returnBuffer, returnBufferSize, requiredSize);
}

BOOL SetupGetStringFieldA(PINFCONTEXT context, DWORD fieldIndex, PSTR returnBuffer, DWORD returnBufferSize,
                          PDWORD requiredSize) {
  std::shared_ptr<OpenInf> open;
  const InfFile::Line* line = lineOf(context, open);
  if (!line) return FALSE;
  std::string field;
  if (fieldIndex == 0) {
    if (line->hasKey) field = line->key;
    else if (!line->fields.empty()) field = line->fields[0];
  } else if (fieldIndex <= line->fields.size()) {
    field = line->fields[fieldIndex - 1];
  } else {
    return fail(ERROR_INVALID_PARAMETER);
  }
  return answer(open->field(field), returnBuffer, returnBufferSize, requiredSize);
}

BOOL SetupSetDirectoryIdA(HINF handle, DWORD id, PCSTR directory) {
  auto inf = infOf(handle);
  if (!inf) return FALSE;
  if (id < 32768) return fail(ERROR_INVALID_PARAMETER);
  if (directory) inf->userDirectories[id] = std::string(directory).substr(0, MAX_PATH - 1);
  else inf->userDirectories.erase(id);
  return TRUE;
}
