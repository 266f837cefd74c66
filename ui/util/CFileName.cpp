#include "ui/util/CFileName.h"

#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <cstring>
#include <string>

namespace {

// Copies a part, cut to its field as the path splitter does.
void setPart(char* field, std::size_t size, const std::string& part) {
  const std::size_t length = part.size() < size - 1 ? part.size() : size - 1;
  std::memcpy(field, part.data(), length);
  field[length] = '\0';
}

}  // namespace

CFileName::CFileName(CString path) : m_strPath(path) { Split(); }

void CFileName::SetFileName(CString path) {
  m_strPath = path;
  Split();
}

// The splitter's rules: a drive is a letter and a colon at the start; the
// directory runs to the last slash or backslash; the extension from the last
// dot of what follows.
void CFileName::Split() {
  std::string rest = m_strPath.str();
  std::string drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  const auto slash = rest.find_last_of("\\/");
  const std::string directory = slash == std::string::npos ? std::string() : rest.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
  const auto dot = name.rfind('.');
  setPart(m_szDrive, sizeof m_szDrive, drive);
  setPart(m_szDirectory, sizeof m_szDirectory, directory);
  setPart(m_szTitle, sizeof m_szTitle, dot == std::string::npos ? name : name.substr(0, dot));
  setPart(m_szExtension, sizeof m_szExtension, dot == std::string::npos ? std::string() : name.substr(dot));
}

CString CFileName::GetFileName() const { return CString(m_szTitle) + m_szExtension; }
CString CFileName::GetFileExtension() const { return m_szExtension; }
CString CFileName::GetFilePath() const { return m_szDirectory; }
CString CFileName::GetDrive() const { return CString(m_szDrive) + "\\"; }
CString CFileName::GetRoot() const { return CString(m_szDrive) + m_szDirectory; }
CString CFileName::GetFileTitle() const { return m_szTitle; }

CString CFileName::GetDescription() const {
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(m_strPath, 0, &info, sizeof info, SHGFI_TYPENAME)) return CString();
  return CString(info.szTypeName, static_cast<int>(strnlen(info.szTypeName, sizeof info.szTypeName)));
}

BOOL CFileName::IsFolder() const {
  const DWORD attributes = GetFileAttributesA(m_strPath);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CFileName::Exist() const {
  if (m_strPath.GetLength() == 3 && m_strPath.Left(2).CompareNoCase(m_szDrive) == 0) return IsFolder();
  CString path = m_strPath;
  if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool CFileName::CheckValidity(const char* part) { return std::strpbrk(part, "/*?\"<>|") == nullptr; }

BOOL CFileName::RemoveDirectoryA(CString& path) {
  const int cut = path.ReverseFind('\\');
  if (cut < 0 || cut == path.GetLength() - 1) return FALSE;
  path = path.Mid(cut + 1);
  return TRUE;
}

DWORD CFileName::ConvertToUserTempPath(CString& path) {
  char folder[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return 0;
  RemoveDirectoryA(path);
  path = CString(folder) + path;
  return length;
}
