// The class library's file helpers (part of classlib.h; include that):
// times (CTime), the status of a file (CFile::GetStatus), finding files by
// pattern (CFileFind) and serialising values to a file (CArchive).
#pragma once

#include <ctime>

// ================================================================= times

class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(LONGLONG seconds) : seconds_(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : seconds_(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
  LONGLONG GetTotalSeconds() const { return seconds_; }
  LONGLONG GetDays() const { return seconds_ / 86400; }
  LONGLONG GetTotalMinutes() const { return seconds_ / 60; }
  LONGLONG GetTotalHours() const { return seconds_ / 3600; }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  int GetSeconds() const { return static_cast<int>(seconds_ - GetTotalMinutes() * 60); }
  bool operator==(const CTimeSpan& other) const { return seconds_ == other.seconds_; }
  bool operator<(const CTimeSpan& other) const { return seconds_ < other.seconds_; }

 private:
  LONGLONG seconds_ = 0;
};

// A moment to the second; its parts are those of the local time zone.
class CTime {
 public:
  CTime() = default;
  CTime(std::time_t time) : time_(time) {}
  // Local time; -1 (an invalid time) for parts that make no date.
  CTime(int year, int month, int day, int hour, int minute, int second);
  explicit CTime(const SYSTEMTIME& time);
  explicit CTime(const FILETIME& time);
  static CTime GetCurrentTime();
  std::time_t GetTime() const { return time_; }
  int GetYear() const { return local().tm_year + 1900; }
  int GetMonth() const { return local().tm_mon + 1; }
  int GetDay() const { return local().tm_mday; }
  int GetHour() const { return local().tm_hour; }
  int GetMinute() const { return local().tm_min; }
  int GetSecond() const { return local().tm_sec; }
  // 1 is Sunday.
  int GetDayOfWeek() const { return local().tm_wday + 1; }
  BOOL GetAsSystemTime(SYSTEMTIME& time) const;
  // strftime conversions of the local time.
  CString Format(LPCSTR format) const;
  CTimeSpan operator-(const CTime& other) const { return CTimeSpan(static_cast<LONGLONG>(time_ - other.time_)); }
  CTime operator+(const CTimeSpan& span) const { return CTime(time_ + static_cast<std::time_t>(span.GetTotalSeconds())); }
  CTime operator-(const CTimeSpan& span) const { return CTime(time_ - static_cast<std::time_t>(span.GetTotalSeconds())); }
  bool operator==(const CTime& other) const { return time_ == other.time_; }
  bool operator!=(const CTime& other) const { return time_ != other.time_; }
  bool operator<(const CTime& other) const { return time_ < other.time_; }
  bool operator>(const CTime& other) const { return time_ > other.time_; }

 private:
  std::tm local() const;
  std::time_t time_ = 0;
};

// ============================================================ file status

struct CFileStatus {
  CTime m_ctime;
  CTime m_mtime;
  CTime m_atime;
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // FILE_ATTRIBUTE_* low byte: 0x10 a folder, 0x01 read-only
  char m_szFullName[MAX_PATH] = {};
};

// ============================================================ finding files

// Walks the files that match a pattern. FindFile starts the search;
// each FindNextFile makes the next match the current one (so the first
// match is current only after the first FindNextFile) and answers FALSE
// when that match is the last one:
//   BOOL more = finder.FindFile("C:\\photos\\*.jpg");
//   while (more) { more = finder.FindNextFile(); use(finder.GetFilePath()); }
class CFileFind : public CObject {
 public:
  CFileFind() = default;
  ~CFileFind() override { Close(); }
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // NULL: "*.*". FALSE when nothing matches (GetLastError tells why).
  virtual BOOL FindFile(LPCSTR name = nullptr, DWORD unused = 0);
  virtual BOOL FindNextFile();
  void Close();

  // The current match; empty / 0 before the first FindNextFile.
  CString GetFileName() const { return CString(current_.cFileName); }
  CString GetFilePath() const { return root_ + current_.cFileName; }
  // The name without its extension.
  CString GetFileTitle() const;
  // The folder of the pattern, with its trailing backslash.
  CString GetRoot() const { return root_; }
  ULONGLONG GetLength() const {
    return (static_cast<ULONGLONG>(current_.nFileSizeHigh) << 32) | current_.nFileSizeLow;
  }
  BOOL MatchesMask(DWORD mask) const { return (current_.dwFileAttributes & mask) != 0; }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
  // "." and "..".
  BOOL IsDots() const;
  BOOL GetLastWriteTime(FILETIME* time) const;
  BOOL GetLastWriteTime(CTime& time) const;
  BOOL GetCreationTime(CTime& time) const;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA next_{};
  WIN32_FIND_DATAA current_{};
  bool haveNext_ = false;
  CString root_;
};

// ================================================================ archives

class CArchiveException : public CException {
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName ? fileName : "") {}
  int m_cause;
  CString m_strFileName;
};

// Values to and from a CFile in the class library's binary layout: numbers
// little-endian at their size, a CString as its length (one byte below
// 0xFF, else 0xFF and a WORD below 0xFFFF, else 0xFF 0xFFFF and a DWORD)
// and its characters. Reading past the end throws CArchiveException
// endOfFile; a failing file throws its CFileException. Both by value.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(CFile* file, UINT mode);
  ~CArchive() = default;
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return !IsLoading(); }
  CFile* GetFile() const { return file_; }
  // What could be read (less than `count` at the end of the file).
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  void Close() { file_ = nullptr; }
  // A line without its "\r\n" / "\n"; FALSE at the end of the file.
  BOOL ReadString(CString& line);
  // The text as it stands (the caller writes its own line ends).
  void WriteString(LPCSTR text);

  CArchive& operator<<(BYTE value) { return put(&value, sizeof value); }
  CArchive& operator<<(char value) { return put(&value, sizeof value); }
  CArchive& operator<<(WORD value) { return put(&value, sizeof value); }
  CArchive& operator<<(short value) { return put(&value, sizeof value); }
  // int is LONG and UINT is DWORD here: one overload serves both.
  CArchive& operator<<(int value) { return put(&value, sizeof value); }
  CArchive& operator<<(UINT value) { return put(&value, sizeof value); }
  CArchive& operator<<(LONGLONG value) { return put(&value, sizeof value); }
  CArchive& operator<<(ULONGLONG value) { return put(&value, sizeof value); }
  CArchive& operator<<(float value) { return put(&value, sizeof value); }
  CArchive& operator<<(double value) { return put(&value, sizeof value); }
  CArchive& operator<<(const CString& value);
  CArchive& operator>>(BYTE& value) { return get(&value, sizeof value); }
  CArchive& operator>>(char& value) { return get(&value, sizeof value); }
  CArchive& operator>>(WORD& value) { return get(&value, sizeof value); }
  CArchive& operator>>(short& value) { return get(&value, sizeof value); }
  CArchive& operator>>(int& value) { return get(&value, sizeof value); }
  CArchive& operator>>(UINT& value) { return get(&value, sizeof value); }
  CArchive& operator>>(LONGLONG& value) { return get(&value, sizeof value); }
  CArchive& operator>>(ULONGLONG& value) { return get(&value, sizeof value); }
  CArchive& operator>>(float& value) { return get(&value, sizeof value); }
  CArchive& operator>>(double& value) { return get(&value, sizeof value); }
  CArchive& operator>>(CString& value);

 private:
  CArchive& put(const void* bytes, UINT count);
  CArchive& get(void* bytes, UINT count);
  CFile* file_;
  UINT mode_;
};
