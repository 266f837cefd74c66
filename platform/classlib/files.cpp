// CFile on the files module: Windows paths of the root, failures as
// CFileException with the Win32 number.
#include "platform/classlib/classlib.h"

#include "platform/base/handles.h"

namespace {
[[noreturn]] void throwFor(DWORD error, const CString& fileName) {
  throw CFileException(CFileException::OsErrorToException(static_cast<LONG>(error)), static_cast<LONG>(error), fileName);
}
}  // namespace

int CFileException::OsErrorToException(LONG error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

CFile::CFile(LPCSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() {
  if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
  if (m_hFile != INVALID_HANDLE_VALUE) Close();
  m_strFileName = fileName;
  DWORD access = GENERIC_READ;
  switch (openFlags & 0x3) {
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
  }
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  switch (openFlags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  DWORD disposition = OPEN_EXISTING;
  if (openFlags & modeCreate) disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  m_hFile = ::CreateFileA(fileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (error) *error = CFileException(CFileException::OsErrorToException(static_cast<LONG>(code)), static_cast<LONG>(code), fileName);
    SetLastError(code);
    return FALSE;
  }
  return TRUE;
}

void CFile::Close() {
  if (m_hFile == INVALID_HANDLE_VALUE) return;
  HANDLE file = m_hFile;
  m_hFile = INVALID_HANDLE_VALUE;
  if (!::CloseHandle(file)) throwFor(GetLastError(), m_strFileName);
}

void CFile::Abort() {
  if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  DWORD read = 0;
  if (count && !::ReadFile(m_hFile, buffer, count, &read, nullptr)) throwFor(GetLastError(), m_strFileName);
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  if (!count) return;
  if (!::WriteFile(m_hFile, buffer, count, &written, nullptr)) throwFor(GetLastError(), m_strFileName);
  if (written != count) throwFor(ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(m_hFile, distance, &position, from)) throwFor(GetLastError(), m_strFileName);
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(m_hFile, &size)) throwFor(GetLastError(), m_strFileName);
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG length) {
  const ULONGLONG position = GetPosition();
  Seek(static_cast<LONGLONG>(length), begin);
  if (!::SetEndOfFile(m_hFile)) throwFor(GetLastError(), m_strFileName);
  Seek(static_cast<LONGLONG>(position < length ? position : length), begin);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) throwFor(GetLastError(), m_strFileName);
  return static_cast<ULONGLONG>(position.QuadPart);
}

void CFile::Flush() {
  if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile)) throwFor(GetLastError(), m_strFileName);
}

void CFile::Remove(LPCSTR fileName) {
  if (!::DeleteFileA(fileName)) throwFor(GetLastError(), fileName);
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName) {
  if (!::MoveFileA(oldName, newName)) throwFor(GetLastError(), oldName);
}
