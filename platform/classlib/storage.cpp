// CTime, CFile::GetStatus, CFileFind and CArchive on the files module.
#include "platform/classlib/classlib.h"

#include <cstring>

namespace {
// FILETIME counts 100 ns from 1601-01-01 UTC.
constexpr ULONGLONG kUnixEpochInFileTime = 116444736000000000ULL;

// Wraps file times, file searches and binary reading and writing in the class library's types.
// File times pass through toTime, which drops fractions of a second and turns moments before 1970
// into 0. CFileFind holds one match in advance, so that FindNextFile can tell whether another
// follows the current one. The archive's typed operators go through put and get to Write and Read,
// where the archive's direction is checked.
std::time_t toTime(const FILETIME& time) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  if (ticks < kUnixEpochInFileTime) return 0;
  return static_cast<std::time_t>((ticks - kUnixEpochInFileTime) / 10000000ULL);
}

bool hasWildcard(LPCSTR name) { return std::strpbrk(name, "*?") != nullptr; }
}  // namespace

// ================================================================= CTime

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies.
  parts.tm_isdst = -1;
  // Checked beforehand because mktime does not refuse parts out of range but carries them over:
  // month 13 would become January of the next year. Seconds may reach 61, the range std::tm allows
  // for leap seconds.
  const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour < 24 &&
                     minute >= 0 && minute < 60 && second >= 0 && second < 62;
  time_ = valid ? std::mktime(&parts) : static_cast<std::time_t>(-1);
}

CTime::CTime(const SYSTEMTIME& time)
    : CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond) {}

CTime::CTime(const FILETIME& time) : time_(toTime(time)) {}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

std::tm CTime::local() const {
  std::tm parts{};
  localtime_r(&time_, &parts);
  return parts;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& time) const {
  // A negative time marks an invalid date; `time` is then left as it was.
  if (time_ < 0) return FALSE;
  const std::tm parts = local();
  // SYSTEMTIME puts the day of the week before the day of the month. The offsets undo those of
  // std::tm, where 2024 is 124 and January is 0. CTime has no milliseconds, hence the final 0.
  time = SYSTEMTIME{static_cast<WORD>(parts.tm_year + 1900), static_cast<WORD>(parts.tm_mon + 1),
                    static_cast<WORD>(parts.tm_wday), static_cast<WORD>(parts.tm_mday),
                    static_cast<WORD>(parts.tm_hour), static_cast<WORD>(parts.tm_min),
                    static_cast<WORD>(parts.tm_sec), 0};
  return TRUE;
}

CString CTime::Format(LPCSTR format) const {
  const std::tm parts = local();
  char text[256];
  // strftime returns 0 when the result does not fit the buffer, so the caller then gets an empty
  // string.
  const std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return CString(text, static_cast<int>(length));
}

// ============================================================ file status

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
  // Cleared first, so a failure leaves no values of an earlier file behind.
  status = CFileStatus{};
  // A pattern would report whichever file matched first.
  if (!fileName || !*fileName || hasWildcard(fileName)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // The search record supplies times, size and attributes in one call, without opening the file.
  WIN32_FIND_DATAA data{};
  HANDLE found = ::FindFirstFileA(fileName, &data);
  if (found == INVALID_HANDLE_VALUE) return FALSE;
  ::FindClose(found);
  if (!::GetFullPathNameA(fileName, sizeof status.m_szFullName, status.m_szFullName, nullptr))
    std::strncpy(status.m_szFullName, fileName, sizeof status.m_szFullName - 1);
  status.m_ctime = CTime(data.ftCreationTime);
  status.m_mtime = CTime(data.ftLastWriteTime);
  status.m_atime = CTime(data.ftLastAccessTime);
  // The size comes in two halves: high 1 and low 0 make 4294967296 bytes.
  status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Only the low byte: FILE_ATTRIBUTE_NORMAL (0x80) is "no attributes".
  status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0x7F);
  return TRUE;
}

BOOL CFile::GetStatus(CFileStatus& status) const {
  if (m_strFileName.IsEmpty()) {
    status = CFileStatus{};
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return GetStatus(m_strFileName, status);
}

// ============================================================== CFileFind

void CFileFind::Close() {
  // Both FindFile and the destructor come through here, so closing twice must do no harm; the
  // reset below sees to that.
  if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  handle_ = INVALID_HANDLE_VALUE;
  haveNext_ = false;
  next_ = current_ = WIN32_FIND_DATAA{};
  root_.Empty();
}

BOOL CFileFind::FindFile(LPCSTR name, DWORD) {
  Close();
  const CString pattern = name && *name ? name : "*.*";
  // The first match goes into next_, not current_, so the getters stay empty until FindNextFile is
  // called.
  handle_ = ::FindFirstFileA(pattern, &next_);
  if (handle_ == INVALID_HANDLE_VALUE) return FALSE;
  haveNext_ = true;
  // Takes the last separator of either kind. C:\photos\*.jpg gives the root C:\photos\, while
  // C:*.jpg has no separator and keeps only C: as its root.
  const int slash = pattern.FindOneOf("\\/") < 0 ? -1 : std::max(pattern.ReverseFind('\\'), pattern.ReverseFind('/'));
  if (slash >= 0) {
    root_ = pattern.Left(slash + 1);
  } else if (pattern.GetLength() >= 2 && pattern[1] == ':') {
    root_ = pattern.Left(2);
  }
  return TRUE;
}

BOOL CFileFind::FindNextFile() {
  if (!haveNext_) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  // With matches A and B, the first call makes A current and returns TRUE, the second makes B
  // current and returns FALSE. A third fails with ERROR_NO_MORE_FILES and B stays current.
  current_ = next_;
  haveNext_ = ::FindNextFileA(handle_, &next_) != FALSE;
  return haveNext_;
}

CString CFileFind::GetFileTitle() const {
  CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  // Only the last extension goes, so a.tar.gz becomes a.tar. A name whose only dot comes first,
  // such as .profile, is kept whole.
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::IsDots() const {
  return IsDirectory() && (std::strcmp(current_.cFileName, ".") == 0 || std::strcmp(current_.cFileName, "..") == 0);
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
  // An empty name means that no match is current yet.
  if (!time || !current_.cFileName[0]) return FALSE;
  *time = current_.ftLastWriteTime;
  return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
  if (!current_.cFileName[0]) return FALSE;
  time = CTime(current_.ftLastWriteTime);
  return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const {
  if (!current_.cFileName[0]) return FALSE;
  time = CTime(current_.ftCreationTime);
  return TRUE;
}

// ================================================================ CArchive

CArchive::CArchive(CFile* file, UINT mode) : file_(file), mode_(mode) {}

UINT CArchive::Read(void* buffer, UINT count) {
  // A closed archive has no file and throws here as well.
  if (!file_ || !IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
  UINT total = 0;
  auto* bytes = static_cast<BYTE*>(buffer);
  while (total < count) {
    // The file may deliver less than asked for, so reading goes on until the count is met or a
    // read returns 0.
    const UINT read = file_->Read(bytes + total, count - total);
    if (read == 0) break;
    total += read;
  }
  return total;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (!file_ || IsLoading()) throw CArchiveException(CArchiveException::readOnly);
  file_->Write(buffer, count);
}

void CArchive::Flush() {
  if (file_ && IsStoring()) file_->Flush();
}

CArchive& CArchive::put(const void* bytes, UINT count) {
  Write(bytes, count);
  return *this;
}

CArchive& CArchive::get(void* bytes, UINT count) {
  // Read accepts a short result, but a typed value is no use in part, so here it throws.
  if (Read(bytes, count) != count)
    throw CArchiveException(CArchiveException::endOfFile, file_ ? file_->GetFilePath().GetString() : nullptr);
  return *this;
}

CArchive& CArchive::operator<<(const CString& value) {
  const auto length = static_cast<DWORD>(value.GetLength());
  // 0xFF is the marker for a longer form, so one byte serves lengths up to 254. A length of 300 is
  // written as 0xFF, then the WORD 300, then the characters.
  if (length < 0xFF) {
    *this << static_cast<BYTE>(length);
  } else if (length < 0xFFFF) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
  }
  return put(value.GetString(), length);
}

CArchive& CArchive::operator>>(CString& value) {
  BYTE shortLength = 0;
  *this >> shortLength;
  DWORD length = shortLength;
  if (shortLength == 0xFF) {
    WORD wordLength = 0;
    *this >> wordLength;
    length = wordLength;
    if (wordLength == 0xFFFF) *this >> length;
  }
  // A damaged length must not make us allocate what the file cannot hold.
  const ULONGLONG remaining = file_->GetLength() - file_->GetPosition();
  if (length > remaining) throw CArchiveException(CArchiveException::endOfFile, file_->GetFilePath().GetString());
  CString text;
  // The characters go into a local string first, so `value` keeps its old text if the read throws.
  if (length) get(text.GetBufferSetLength(static_cast<int>(length)), length);
  value = text;
  return *this;
}

BOOL CArchive::ReadString(CString& line) {
  line.Empty();
  char c = 0;
  bool any = false;
  while (Read(&c, 1) == 1) {
    // Tells an empty line from the end of the file: both leave `line` empty, but only the end
    // returns FALSE. A last line without a line end still counts.
    any = true;
    if (c == '\n') break;
    // Each '\r' is dropped, also one in the middle of a line.
    if (c != '\r') line += c;
  }
  return any;
}

void CArchive::WriteString(LPCSTR text) {
  // Neither a length nor a NUL is written, so such text is read back with ReadString, not with
  // operator>>.
  if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}
