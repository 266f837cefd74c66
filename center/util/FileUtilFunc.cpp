#include "center/util/FileUtilFunc.h"

#include "center/util/IPTKInterface.h"
#include "center/util/UtilFunc.h"
#include "platform/shell/shell.h"

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* kInvalidNameCharacters = "/\\?*|:<>\"";
constexpr const char* kDocumentManager = "C:\\Program Files\\Nuvela K470\\PageManager\\DocMgrPM.exe";
constexpr int kTempNames = 10000;

// One name for the shell: the text and two NULs, in a buffer of fixed size.
struct ShellName {
  char text[MAX_PATH + 2] = {};
  bool set(const CString& name) {
    const std::string value = static_cast<LPCSTR>(name);
    if (value.size() >= MAX_PATH) return false;
    std::memcpy(text, value.c_str(), value.size());
    return true;
  }
};

}  // namespace

int CFileUtilFunc::IsFileExist(CString path) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return 1;
}

int CFileUtilFunc::GetFileExtension(CString path, CString& extension) {
  const int point = path.ReverseFind('.');
  if (point < 0) return 0;
  extension = path.Mid(point + 1);
  return 1;
}

int CFileUtilFunc::GetFileName(CString path, CString& name) {
  const int point = path.ReverseFind('.');
  if (point < 0) return 0;
  const CString stem = path.Left(point);
  const int backslash = stem.ReverseFind('\\');
  if (backslash < 0) {
    name = stem;
    return 0;
  }
  name = stem.Mid(backslash + 1);
  return 1;
}

int CFileUtilFunc::GetFileNameWithExt(const CString& path, CString& name) {
  name.Empty();
  const int backslash = path.ReverseFind('\\');
  if (backslash < 0) return 0;
  name = path.Mid(backslash + 1);
  return 1;
}

int CFileUtilFunc::GetDirFromPath(const CString& path, CString& dir) {
  try {
    const int backslash = path.ReverseFind('\\');
    if (backslash < 0) {
      dir.Empty();
      return 0;
    }
    dir = path.Left(backslash + 1);
    return 1;
  } catch (const std::bad_alloc&) {
    dir.Empty();
    return 0;
  }
}

AIO_FILENAME_STATUS CFileUtilFunc::IsValidName(CString name) {
  if (name.IsEmpty()) return AIO_FILENAME_EMPTY;
  return name.FindOneOf(kInvalidNameCharacters) >= 0 ? AIO_FILENAME_INVALID_CHARACTER : AIO_FILENAME_VALID;
}

int CFileUtilFunc::IsSameFileType(const CString& first, const CString& second) {
  CString a;
  CString b;
  if (!GetFileExtension(first, a) || !GetFileExtension(second, b)) return 0;
  return a.CompareNoCase(b) == 0 ? 1 : 0;
}

int CFileUtilFunc::IsDocFileType(const CString& path) {
  CString extension;
  if (!GetFileExtension(path, extension)) return 0;
  for (const char* document : {"RTF", "TXT", "PDF"})
    if (extension.CompareNoCase(document) == 0) return 1;
  return 0;
}

int CFileUtilFunc::IsDocMgrApp(const CString& path) { return path.CompareNoCase(kDocumentManager) == 0 ? 1 : 0; }

int CFileUtilFunc::IsReadOnly(const CString& path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
}

int CFileUtilFunc::IsUnmappedNetwork(const CString& path) {
  return path.GetLength() > 2 && path[0] == '\\' && path[1] == '\\' ? 1 : 0;
}

int CFileUtilFunc::TestDriveType(const CString& path, unsigned type) {
  UINT found = DRIVE_UNKNOWN;
  if (path.GetLength() >= 4) {
    found = GetDriveTypeA(path.Left(3));
    if (found == DRIVE_NO_ROOT_DIR && IsUnmappedNetwork(path)) found = DRIVE_REMOTE;
  }
  return found == type ? 1 : 0;
}

unsigned CFileUtilFunc::CheckNetworkForCopyOrMove(const CString& path, unsigned operation) {
  return operation == FO_MOVE && TestDriveType(path, DRIVE_REMOTE) ? FO_COPY : operation;
}

unsigned CFileUtilFunc::CheckCDROMForCopyOrMove(const CString& path, unsigned operation) {
  return operation == FO_MOVE && TestDriveType(path, DRIVE_CDROM) ? FO_COPY : operation;
}

unsigned CFileUtilFunc::CheckReadOnlyForCopyOrMove(const CString& path, unsigned operation) {
  return operation != FO_MOVE || IsReadOnly(path) ? FO_COPY : operation;
}

unsigned CFileUtilFunc::CheckDirForCopyOrMove(const CString& /*to*/, const CString& from, unsigned operation) {
  if (operation != FO_MOVE) return operation;
  operation = CheckNetworkForCopyOrMove(from, operation);
  if (operation == FO_MOVE) operation = CheckCDROMForCopyOrMove(from, operation);
  if (operation == FO_MOVE) operation = CheckReadOnlyForCopyOrMove(from, operation);
  return operation;
}

int CFileUtilFunc::ShellFileOperation(CString to, CString from, unsigned operation) {
  ShellName source;
  ShellName target;
  if (!source.set(from) || !target.set(to)) return 0;
  operation = CheckDirForCopyOrMove(to, from, operation);
  SHFILEOPSTRUCTA request{};
  CWnd* main = AfxGetMainWnd();
  request.hwnd = main ? main->GetSafeHwnd() : nullptr;
  request.wFunc = operation;
  request.pFrom = source.text;
  request.pTo = target.text;
  request.fFlags = FOF_NOCONFIRMMKDIR | FOF_SILENT;
  if (operation == FO_MOVE || operation == FO_DELETE) request.fFlags |= FOF_NOCONFIRMATION;
  return SHFileOperationA(&request) == 0 ? 1 : 0;
}

int CFileUtilFunc::GetTempFilePath(CString& path, CString extension) {
  CString folder;
  char temporary[MAX_PATH] = {};
  const DWORD length = GetTempPathA(sizeof temporary, temporary);
  if (length > 0 && length < sizeof temporary) {
    folder = temporary;
  } else {
    char pictures[MAX_PATH] = {};
    if (!CUtilFunc::GetMyPicturesDirectory(pictures, sizeof pictures)) return 0;
    folder = CString(pictures) + "\\";
  }
  for (int number = 0; number < kTempNames; ++number) {
    CString name;
    name.Format("%s%s%d%s%s", static_cast<LPCSTR>(folder), "TempImage", number, ".", static_cast<LPCSTR>(extension));
    if (IsFileExist(name)) continue;
    // The name is taken by making the file: two callers never share it.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      path = name;
      return 1;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return 0;
}

int CFileUtilFunc::DeleteFiles(CStringList* files) {
  if (!files) return 1;
  for (POSITION at = files->GetHeadPosition(); at;) DeleteFileA(files->GetNext(at));
  files->RemoveAll();
  return 1;
}

int CFileUtilFunc::SaveDIBToTempFile(void* dib, CString& path) {
  CString name;
  if (!dib || !GetTempFilePath(name, CString("bmp"))) {
    path.Empty();
    return 0;
  }
  // The tasks' own saving: the type from the extension, quality 125.
  CIPTKInterface toolkit;
  if (!toolkit.SaveDIBToFile(dib, name, 0, 125)) {
    DeleteFileA(name);
    path.Empty();
    return 0;
  }
  path = name;
  return 1;
}
