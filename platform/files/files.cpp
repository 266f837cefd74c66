// The file calls of the layer: files are host files below the root, reached
// through paths.cpp; handles hold a FileObject (an IoObject), so that the
// read, write and control calls dispatch alike for files and devices.
#include "platform/files/files.h"

#include "platform/base/scoped.h"

#include "platform/files/io.h"
#include "platform/files/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

using platform::files::HostPath;

namespace platform::files {
namespace {

bool wantsRead(DWORD access) {
  return access & (GENERIC_READ | GENERIC_ALL | GENERIC_EXECUTE | FILE_READ_DATA);
}
bool wantsWrite(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
}
bool appendsOnly(DWORD access) {
  return (access & FILE_APPEND_DATA) && !(access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA));
}
bool wantsDelete(DWORD access) { return access & (DELETE | GENERIC_ALL); }

// ------------------------------------------------------------ sharing

// Sharing modes hold between the handles of every process of the root, as
// on the system. Each open file description carries what its handle may do
// (read, write, delete) and what it denies to others as shared OFD locks on
// bytes far beyond any data: the kernel keeps them per description, drops
// them when the description closes (with the file object, right after its
// last handle) or its process dies, and shows them to every other
// description of the file. An open takes its marks, then looks for the
// opposite marks of the others: of two openers at once, the later look
// sees the earlier marks, so two conflicting opens never both succeed.
// The order of the marks makes the usual opens one or two lock calls.
enum Mark : int { AccessWrite, AccessRead, DenyDelete, DenyWrite, DenyRead, AccessDelete, MarkCount };
constexpr off_t kFirstMark = std::numeric_limits<off_t>::max() - MarkCount;

using Marks = unsigned;  // one bit per Mark
constexpr Marks bit(Mark mark) { return 1u << mark; }

Marks marksOf(DWORD access, DWORD share) {
  Marks marks = 0;
  if (wantsRead(access)) marks |= bit(AccessRead);
  if (wantsWrite(access)) marks |= bit(AccessWrite);
  if (wantsDelete(access)) marks |= bit(AccessDelete);
  if (!(share & FILE_SHARE_READ)) marks |= bit(DenyRead);
  if (!(share & FILE_SHARE_WRITE)) marks |= bit(DenyWrite);
  if (!(share & FILE_SHARE_DELETE)) marks |= bit(DenyDelete);
  return marks;
}

// The marks of others that forbid these: a wanted access denied by another,
// or a denied access another has.
Marks opposite(Marks marks) {
  constexpr Mark kPairs[][2] = {{AccessRead, DenyRead}, {AccessWrite, DenyWrite}, {AccessDelete, DenyDelete}};
  Marks forbidding = 0;
  for (const auto& pair : kPairs) {
    if (marks & bit(pair[0])) forbidding |= bit(pair[1]);
    if (marks & bit(pair[1])) forbidding |= bit(pair[0]);
  }
  return forbidding;
}

// One fcntl call per run of adjacent marks.
template <class Call>
bool forRuns(Marks marks, Call call) {
  for (int first = 0; first < MarkCount;) {
    if (!(marks & (1u << first))) {
      ++first;
      continue;
    }
    int end = first;
    while (end < MarkCount && (marks & (1u << end))) ++end;
    if (!call(kFirstMark + first, static_cast<off_t>(end - first))) return false;
    first = end;
  }
  return true;
}

bool lockRange(int fd, int command, short type, off_t start, off_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = start;
  range.l_len = length;
  while (::fcntl(fd, command, &range) != 0)
    if (errno != EINTR) return false;
  // A probe answers F_UNLCK when no other description holds a mark there.
  return command != F_OFD_GETLK || range.l_type == F_UNLCK;
}

// Whether no other description of the file holds one of these marks. A
// file no other handle has open answers the first look, at all the marks.
bool unmarkedByOthers(int fd, Marks marks) {
  auto probe = [fd](off_t start, off_t length) { return lockRange(fd, F_OFD_GETLK, F_WRLCK, start, length); };
  return probe(kFirstMark, MarkCount) || forRuns(marks, probe);
}

// Serialises the second tries of the openers of one file (flock on the
// description, held for a few lock calls).
class OpenersGuard {
 public:
  explicit OpenersGuard(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~OpenersGuard() { ::flock(fd_, LOCK_UN); }
  OpenersGuard(const OpenersGuard&) = delete;
  OpenersGuard& operator=(const OpenersGuard&) = delete;

 private:
  int fd_;
};

// Marks the description `fd` with access and sharing, unless another
// description's marks forbid it.
bool markOpen(int fd, DWORD access, DWORD share) {
  const Marks marks = marksOf(access, share);
  const Marks forbidding = opposite(marks);
  // A description that cannot carry read locks (a writer of a host file
  // without read permission, which the layer never makes) stays unmarked.
  auto mark = [&] {
    forRuns(marks, [fd](off_t start, off_t length) { return lockRange(fd, F_OFD_SETLK, F_RDLCK, start, length); });
  };
  auto unmark = [&] { lockRange(fd, F_OFD_SETLK, F_UNLCK, kFirstMark, MarkCount); };
  mark();
  if (unmarkedByOthers(fd, forbidding)) return true;
  unmark();
  // What was seen may be the passing marks of another opener that backs off
  // in turn: once more, one opener at a time. Only an open that meets a
  // conflict comes here.
  OpenersGuard guard(fd);
  mark();
  if (unmarkedByOthers(fd, forbidding)) return true;
  unmark();
  return false;
}

// Whether an operation with this access may touch the file now (a delete,
// a rename, a copy), given the handles open on it in any process.
bool sharingAllows(const std::string& host, const struct stat& st, DWORD access, DWORD share) {
  if (!S_ISREG(st.st_mode)) return true;
  const platform::ScopedFd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  return !fd || unmarkedByOthers(fd.get(), opposite(marksOf(access, share)));
}

// ------------------------------------------------------------ files

class FileObject : public IoObject {
 public:
  FileObject(int fd, DWORD access, std::string host, bool deleteOnClose)
      : fd_(fd), access_(access), host_(std::move(host)), deleteOnClose_(deleteOnClose) {}

  bool registerOpen(DWORD share) { return markOpen(fd_.get(), access_, share); }

  void onLastHandleClosed() override {
    if (deleteOnClose_) ::unlink(host_.c_str());
  }

  DWORD read(void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) override {
    transferred = 0;
    if (!wantsRead(access_)) return ERROR_ACCESS_DENIED;
    auto* bytes = static_cast<char*>(buffer);
    const bool positioned = overlapped != nullptr;
    off_t offset = positioned ? offsetOf(overlapped) : 0;
    while (transferred < size) {
      const ssize_t n = positioned ? ::pread(fd_.get(), bytes + transferred, size - transferred, offset + transferred)
                                   : ::read(fd_.get(), bytes + transferred, size - transferred);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return platform::win32ErrorFromErrno(errno);
      if (n == 0) break;
      transferred += static_cast<DWORD>(n);
    }
    if (positioned && !isOverlapped()) ::lseek(fd_.get(), offset + transferred, SEEK_SET);
    // Reading at the end is no error for a plain read; with an OVERLAPPED
    // the system reports the end of the file.
    if (positioned && transferred == 0 && size > 0) return ERROR_HANDLE_EOF;
    return ERROR_SUCCESS;
  }

  DWORD write(const void* buffer, DWORD size, DWORD& transferred, OVERLAPPED* overlapped) override {
    transferred = 0;
    if (!wantsWrite(access_)) return ERROR_ACCESS_DENIED;
    const auto* bytes = static_cast<const char*>(buffer);
    const bool positioned = overlapped != nullptr;
    off_t offset = 0;
    if (positioned) {
      // An offset of all ones asks for the end of the file.
      if (overlapped->Offset == 0xFFFFFFFFu && overlapped->OffsetHigh == 0xFFFFFFFFu) {
        offset = ::lseek(fd_.get(), 0, SEEK_END);
      } else {
        offset = offsetOf(overlapped);
      }
    }
    while (transferred < size) {
      const ssize_t n = positioned
                            ? ::pwrite(fd_.get(), bytes + transferred, size - transferred, offset + transferred)
                            : ::write(fd_.get(), bytes + transferred, size - transferred);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return platform::win32ErrorFromErrno(errno);
      transferred += static_cast<DWORD>(n);
    }
    if (positioned && !isOverlapped()) ::lseek(fd_.get(), offset + transferred, SEEK_SET);
    return ERROR_SUCCESS;
  }

  DWORD flush() override {
    if (!wantsWrite(access_)) return ERROR_ACCESS_DENIED;
    return ::fsync(fd_.get()) == 0 ? ERROR_SUCCESS : platform::win32ErrorFromErrno(errno);
  }

  DWORD seek(LONGLONG distance, DWORD method, LONGLONG& position) override {
    LONGLONG base = 0;
    if (method == FILE_CURRENT) {
      base = ::lseek(fd_.get(), 0, SEEK_CUR);
    } else if (method == FILE_END) {
      ULONGLONG bytes = 0;
      if (DWORD error = size(bytes)) return error;
      base = static_cast<LONGLONG>(bytes);
    } else if (method != FILE_BEGIN) {
      return ERROR_INVALID_PARAMETER;
    }
    const LONGLONG target = base + distance;
    if (target < 0) return ERROR_NEGATIVE_SEEK;
    if (::lseek(fd_.get(), target, SEEK_SET) < 0) return platform::win32ErrorFromErrno(errno);
    position = target;
    return ERROR_SUCCESS;
  }

  DWORD size(ULONGLONG& bytes) override {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return platform::win32ErrorFromErrno(errno);
    bytes = static_cast<ULONGLONG>(st.st_size);
    return ERROR_SUCCESS;
  }

  DWORD setEndOfFile() override {
    if (!wantsWrite(access_)) return ERROR_ACCESS_DENIED;
    const off_t position = ::lseek(fd_.get(), 0, SEEK_CUR);
    return ::ftruncate(fd_.get(), position) == 0 ? ERROR_SUCCESS : platform::win32ErrorFromErrno(errno);
  }

 private:
  static off_t offsetOf(const OVERLAPPED* overlapped) {
    return static_cast<off_t>((static_cast<ULONGLONG>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
  }

  platform::ScopedFd fd_;
  DWORD access_;
  std::string host_;
  bool deleteOnClose_;
};

// ------------------------------------------------------------ openers

struct PathOpener {
  PathClaim claims;
  PathOpen open;
};
std::mutex openerLock;
std::vector<PathOpener>& openers() {
  static auto* list = new std::vector<PathOpener>;
  return *list;
}

bool statPath(const std::string& host, struct stat& st) { return ::lstat(host.c_str(), &st) == 0; }
bool isReadOnly(const struct stat& st) { return !(st.st_mode & S_IWUSR); }

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL failed(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The file part of CreateFileA, also used by GetTempFileNameA.
HANDLE createFile(const HostPath& mapped, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  const bool write = wantsWrite(access);
  if (creation == TRUNCATE_EXISTING && !write) return fail(ERROR_INVALID_PARAMETER);
  struct stat st {};
  const bool exists = ::stat(mapped.host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
  if (!exists && creation != CREATE_NEW && creation != CREATE_ALWAYS && creation != OPEN_ALWAYS)
    return fail(missingError(mapped.host));
  if (exists && creation == CREATE_NEW) return fail(ERROR_FILE_EXISTS);
  const bool truncate = exists && (creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING);
  const bool deleteOnClose = flags & FILE_FLAG_DELETE_ON_CLOSE;
  if (mapped.inProgramFolder && (write || !exists || truncate || deleteOnClose)) return fail(ERROR_ACCESS_DENIED);
  if (exists && isReadOnly(st) && (write || truncate || deleteOnClose)) return fail(ERROR_ACCESS_DENIED);

  // A writer's description is opened for reading too, so that it can carry
  // its sharing marks (read locks); the handle's access is checked on every
  // call all the same.
  int mode = write ? O_RDWR : O_RDONLY;
  if (!exists) mode |= O_CREAT | O_EXCL;
  // Append-only access: every write lands at the end of the file as it is
  // then, so writers of several handles or processes never overwrite each
  // other.
  if (appendsOnly(access)) mode |= O_APPEND;
  const mode_t permissions = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = ::open(mapped.host.c_str(), mode | O_CLOEXEC, permissions);
  if (fd < 0 && errno == EACCES && write) fd = ::open(mapped.host.c_str(), (mode & ~O_RDWR) | O_WRONLY | O_CLOEXEC);
  // Another handle made the file between the look and the open: open-always
  // opens it as found, as the system does.
  bool madeMeanwhile = false;
  if (fd < 0 && errno == EEXIST && creation == OPEN_ALWAYS) {
    fd = ::open(mapped.host.c_str(), (mode & ~(O_CREAT | O_EXCL)) | O_CLOEXEC);
    madeMeanwhile = fd >= 0;
  }
  if (fd < 0 && errno == EEXIST) return fail(creation == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_SHARING_VIOLATION);
  if (fd < 0 && errno == ENOENT) return fail(missingError(mapped.host));
  if (fd < 0) return fail(platform::win32ErrorFromErrno(errno));

  auto object = std::make_shared<FileObject>(fd, access, mapped.host, deleteOnClose);
  object->setOverlapped(flags & FILE_FLAG_OVERLAPPED);
  if (!object->registerOpen(share)) return fail(ERROR_SHARING_VIOLATION);
  // Only now that sharing allows it: a refused open must not have cut the file.
  if (truncate && (write ? ::ftruncate(fd, 0) : ::truncate(mapped.host.c_str(), 0)) != 0) {
    const DWORD error = platform::win32ErrorFromErrno(errno);
    object->onLastHandleClosed();
    return fail(error);
  }
  HANDLE handle = platform::insertHandle(object);
  const bool found = exists || madeMeanwhile;
  SetLastError(found && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// ------------------------------------------------------------ finding

ULONGLONG fileTimeOf(const struct timespec& time) {
  constexpr ULONGLONG kUnixEpochInFileTime = 116444736000000000ull;
  return kUnixEpochInFileTime + static_cast<ULONGLONG>(time.tv_sec) * 10000000ull +
         static_cast<ULONGLONG>(time.tv_nsec) / 100;
}

FILETIME toFileTime(const struct timespec& time) {
  const ULONGLONG value = fileTimeOf(time);
  return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

bool isLink(const struct stat& st) { return S_ISLNK(st.st_mode); }

bool leadsToFolder(const std::string& host) {
  struct stat target {};
  return ::stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

// Where FILE_ATTRIBUTE_HIDDEN is kept, and a folder's FILE_ATTRIBUTE_READONLY
// (its write bits would keep files out of it).
constexpr char kHiddenAttribute[] = "user.pnqt.hidden";
constexpr char kReadOnlyFolderAttribute[] = "user.pnqt.readonly";

bool hasMark(const std::string& host, const char* name) {
  char mark = 0;
  return ::getxattr(host.c_str(), name, &mark, 1) == 1 && mark == '1';
}

// Sets or clears a mark of the entry: ERROR_NOT_SUPPORTED where the host
// file system keeps none.
DWORD setMark(const std::string& host, const char* name, bool on) {
  if (on) {
    if (::setxattr(host.c_str(), name, "1", 1, 0) != 0)
      return errno == ENOTSUP ? ERROR_NOT_SUPPORTED : platform::win32ErrorFromErrno(errno);
  } else if (::removexattr(host.c_str(), name) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return platform::win32ErrorFromErrno(errno);
  }
  return ERROR_SUCCESS;
}

// The attributes of the entry at `host`, whose own (lstat) status is `st`:
// a link has those of a reparse point, not its target's.
DWORD attributesOf(const std::string& host, const struct stat& st) {
  if (isLink(st)) return FILE_ATTRIBUTE_REPARSE_POINT | (leadsToFolder(host) ? FILE_ATTRIBUTE_DIRECTORY : 0);
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (isReadOnly(st) || (S_ISDIR(st.st_mode) && hasMark(host, kReadOnlyFolderAttribute)))
    attributes |= FILE_ATTRIBUTE_READONLY;
  if (hasMark(host, kHiddenAttribute)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool wildcardMatch(const char* pattern, const char* name) {
  // Iterative '*' matching with one back-track point: linear in practice.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || lower(*pattern) == lower(*name)) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// The system's reading of a search pattern: "*.*" is every name, and a
// pattern ending in a dot matches names without an extension.
bool matchesPattern(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  if (pattern.size() > 1 && pattern.back() == '.' && pattern.find_first_of("*?") != std::string::npos) {
    if (name.find('.') != std::string::npos && name != "." && name != "..") return false;
    return wildcardMatch(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
  }
  return wildcardMatch(pattern.c_str(), name.c_str());
}

class FindObject : public HandleObject {
 public:
  std::vector<WIN32_FIND_DATAA> entries;
  std::size_t next = 0;
};

void fillFindData(const std::string& name, const std::string& host, const struct stat& st, WIN32_FIND_DATAA& data) {
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = attributesOf(host, st);
  data.ftCreationTime = toFileTime(st.st_ctim);
  data.ftLastAccessTime = toFileTime(st.st_atim);
  data.ftLastWriteTime = toFileTime(st.st_mtim);
  // A link holds no data of its own.
  const auto size = S_ISDIR(st.st_mode) || isLink(st) ? 0 : static_cast<ULONGLONG>(st.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  std::snprintf(data.cFileName, sizeof data.cFileName, "%s", name.c_str());
}

// ------------------------------------------------------------ copying

DWORD copyContents(const std::string& from, const std::string& to, const struct stat& source) {
  const platform::ScopedFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return platform::win32ErrorFromErrno(errno);
  // Into a fresh file beside the target, renamed over it at the end: a
  // failed copy leaves the old target as it was.
  const auto slash = to.rfind('/');
  std::string temporary = to.substr(0, slash + 1) + ".pnqt-copy-XXXXXX";
  platform::ScopedFd out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : platform::win32ErrorFromErrno(errno);
  DWORD result = ERROR_SUCCESS;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = platform::win32ErrorFromErrno(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.get(), buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        result = platform::win32ErrorFromErrno(errno);
        break;
      }
      done += w;
    }
    if (result) break;
  }
  if (result == ERROR_SUCCESS) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(out.get(), times);
    ::fchmod(out.get(), source.st_mode & 07777);
  }
  out.close();
  if (result == ERROR_SUCCESS && ::rename(temporary.c_str(), to.c_str()) != 0)
    result = platform::win32ErrorFromErrno(errno);
  if (result) ::unlink(temporary.c_str());
  return result;
}

// ------------------------------------------------------------ restart moves

std::string pendingMovesFile() { return platform::rootPath() + "/pending-file-moves"; }

std::string parentOf(const std::string& host) { return host.substr(0, host.rfind('/')); }
std::string nameOf(const std::string& windows) { return windows.substr(windows.rfind('\\') + 1); }

}  // namespace
}  // namespace platform::files

using namespace platform::files;

// ------------------------------------------------------------ file calls

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  if (!fileName || creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
    return fail(ERROR_INVALID_PARAMETER);
  if (platform::isDevicePath(fileName)) {
    std::vector<PathOpener> candidates;
    {
      std::lock_guard guard(openerLock);
      candidates = openers();
    }
    for (const auto& opener : candidates)
      if (opener.claims(fileName)) return opener.open(fileName, access, shareMode, creationDisposition, flagsAndAttributes);
    return fail(ERROR_FILE_NOT_FOUND);
  }
  HostPath mapped;
  if (DWORD error = mapPath(fileName, mapped)) return fail(error);
  if (mapped.isDriveRoot) return fail(ERROR_ACCESS_DENIED);
  return createFile(mapped, access, shareMode, creationDisposition, flagsAndAttributes);
}

namespace {

// The bookkeeping that ReadFile, WriteFile and DeviceIoControl share: checks
// the arguments, runs the operation and reports it as the system does.
template <class Operation>
BOOL runIo(HANDLE handle, LPDWORD transferredOut, LPOVERLAPPED overlapped, Operation operation) {
  auto object = platform::lookupHandleAs<platform::IoObject>(handle);
  if (!object) return FALSE;
  if ((!transferredOut && !overlapped) || (object->isOverlapped() && !overlapped))
    return failed(ERROR_INVALID_PARAMETER);
  if (transferredOut) *transferredOut = 0;
  if (overlapped) {
    overlapped->Internal = STATUS_PENDING;
    overlapped->InternalHigh = 0;
  }
  DWORD transferred = 0;
  const DWORD error = operation(*object, transferred);
  if (error == ERROR_IO_PENDING) return failed(ERROR_IO_PENDING);
  if (overlapped) platform::completeOverlapped(overlapped, error, transferred);
  if (transferredOut) *transferredOut = transferred;
  if (error) return failed(error);
  return TRUE;
}

}  // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (!buffer && bytesToRead) return failed(ERROR_NOACCESS);
  return runIo(file, bytesRead, overlapped, [&](platform::IoObject& object, DWORD& transferred) {
    return object.read(buffer, bytesToRead, transferred, overlapped);
  });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (!buffer && bytesToWrite) return failed(ERROR_NOACCESS);
  return runIo(file, bytesWritten, overlapped, [&](platform::IoObject& object, DWORD& transferred) {
    return object.write(buffer, bytesToWrite, transferred, overlapped);
  });
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer, DWORD outSize,
                     LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  if ((!inBuffer && inSize) || (!outBuffer && outSize)) return failed(ERROR_NOACCESS);
  return runIo(device, bytesReturned, overlapped, [&](platform::IoObject& object, DWORD& transferred) {
    return object.deviceIoControl(code, inBuffer, inSize, outBuffer, outSize, transferred, overlapped);
  });
}

BOOL CancelIo(HANDLE file) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  if (DWORD error = object->cancel()) return failed(error);
  return TRUE;
}

BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  if (!overlapped || !bytesTransferred) return failed(ERROR_INVALID_PARAMETER);
  DWORD transferred = 0;
  const DWORD error = object->overlappedResult(overlapped, transferred, wait != FALSE);
  *bytesTransferred = transferred;
  if (error) return failed(error);
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  const LONGLONG distance =
      distanceToMoveHigh
          ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceToMoveHigh)) << 32) |
                                  static_cast<DWORD>(distanceToMove))
          : static_cast<LONGLONG>(distanceToMove);
  LONGLONG position = 0;
  if (!distanceToMoveHigh) {
    // Without a high part the new position must fit 32 bits; check before moving.
    LONGLONG current = 0;
    ULONGLONG size = 0;
    LONGLONG base = 0;
    if (moveMethod == FILE_CURRENT && object->seek(0, FILE_CURRENT, current) == ERROR_SUCCESS) base = current;
    if (moveMethod == FILE_END && object->size(size) == ERROR_SUCCESS) base = static_cast<LONGLONG>(size);
    if (base + distance > 0xFFFFFFFELL) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
    }
  }
  if (DWORD error = object->seek(distance, moveMethod, position)) {
    SetLastError(error);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(static_cast<ULONGLONG>(position) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  LONGLONG position = 0;
  if (DWORD error = object->seek(distanceToMove.QuadPart, moveMethod, position)) return failed(error);
  if (newFilePointer) newFilePointer->QuadPart = position;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  if (DWORD error = object->setEndOfFile()) return failed(error);
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return INVALID_FILE_SIZE;
  ULONGLONG size = 0;
  if (DWORD error = object->size(size)) {
    SetLastError(error);
    return INVALID_FILE_SIZE;
  }
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* fileSize) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  if (!fileSize) return failed(ERROR_INVALID_PARAMETER);
  ULONGLONG size = 0;
  if (DWORD error = object->size(size)) return failed(error);
  fileSize->QuadPart = static_cast<LONGLONG>(size);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto object = platform::lookupHandleAs<platform::IoObject>(file);
  if (!object) return FALSE;
  if (DWORD error = object->flush()) return failed(error);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  HostPath mapped;
  struct stat st {};
  DWORD error = mapPath(fileName, mapped);
  if (!error && !statPath(mapped.host, st)) error = errno == ENOENT ? missingError(mapped.host) : ERROR_PATH_NOT_FOUND;
  if (error) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  return attributesOf(mapped.host, st);
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD fileAttributes) {
  if (!fileName) return failed(ERROR_INVALID_PARAMETER);
  HostPath mapped;
  if (DWORD error = mapPathForChange(fileName, mapped)) return failed(error);
  struct stat st {};
  if (!statPath(mapped.host, st)) return failed(missingError(mapped.host));
  if (!isLink(st)) {
    if (DWORD error = setMark(mapped.host, kHiddenAttribute, (fileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0))
      return failed(error);
  }
  // A host link has no bits of its own, and its target's are not the link's
  // to change.
  if (isLink(st)) return TRUE;
  // The system ignores the read-only attribute of a folder for its contents
  // and lets the folder be renamed: it is only kept, for the programs that
  // read it. Files keep it in their write bits.
  if (S_ISDIR(st.st_mode)) {
    const DWORD error =
        setMark(mapped.host, kReadOnlyFolderAttribute, (fileAttributes & FILE_ATTRIBUTE_READONLY) != 0);
    return error ? failed(error) : TRUE;
  }
  mode_t mode = st.st_mode & 07777;
  if (fileAttributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(0222);
  } else if (!(mode & S_IWUSR)) {
    mode |= S_IWUSR;
  }
  if (::chmod(mapped.host.c_str(), mode) != 0) return failed(platform::win32ErrorFromErrno(errno));
  return TRUE;
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (!fileName || !findData) return fail(ERROR_INVALID_PARAMETER);
  WindowsPath parsed;
  if (DWORD error = parsePath(fileName, parsed, true)) return fail(error);
  // "C:\dir\" names no file; neither does a drive root.
  if (parsed.trailingSeparator || parsed.components.empty()) return fail(ERROR_FILE_NOT_FOUND);
  const std::string pattern = parsed.components.back();
  parsed.components.pop_back();
  HostPath folder;
  if (DWORD error = mapParsed(parsed, folder)) return fail(error);
  DIR* dir = ::opendir(folder.host.c_str());
  if (!dir) return fail(ERROR_PATH_NOT_FOUND);
  std::vector<std::string> names;
  if (!folder.isDriveRoot) names = {".", ".."};
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The layer's own scratch files of a copy in progress are not shown.
    if (name == "." || name == ".." || name.rfind(".pnqt-", 0) == 0) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin() + (folder.isDriveRoot ? 0 : 2), names.end(), [](const std::string& a, const std::string& b) {
    return platform::toLowerAscii(a) < platform::toLowerAscii(b);
  });
  auto found = std::make_shared<FindObject>();
  for (const auto& name : names) {
    if (!matchesPattern(pattern, name)) continue;
    const std::string host = folder.host + "/" + name;
    struct stat st {};
    if (!statPath(host, st)) continue;
    found->entries.emplace_back();
    fillFindData(name, host, st, found->entries.back());
  }
  if (found->entries.empty()) return fail(ERROR_FILE_NOT_FOUND);
  *findData = found->entries[0];
  found->next = 1;
  SetLastError(ERROR_SUCCESS);
  return platform::insertHandle(found);
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  auto found = platform::lookupHandleAs<FindObject>(findFile);
  if (!found) return FALSE;
  if (!findData) return failed(ERROR_INVALID_PARAMETER);
  if (found->next >= found->entries.size()) return failed(ERROR_NO_MORE_FILES);
  *findData = found->entries[found->next++];
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  if (!platform::lookupHandleAs<FindObject>(findFile)) return FALSE;
  return platform::removeHandle(findFile) ? TRUE : FALSE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (!existingFileName || !newFileName) return failed(ERROR_INVALID_PARAMETER);
  HostPath from;
  HostPath to;
  if (DWORD error = mapPath(existingFileName, from)) return failed(error);
  if (DWORD error = mapPathForChange(newFileName, to)) return failed(error);
  struct stat source {};
  if (::stat(from.host.c_str(), &source) != 0) return failed(missingError(from.host));
  if (S_ISDIR(source.st_mode)) return failed(ERROR_ACCESS_DENIED);
  if (!sharingAllows(from.host, source, GENERIC_READ, FILE_SHARE_READ)) return failed(ERROR_SHARING_VIOLATION);
  struct stat target {};
  if (::stat(to.host.c_str(), &target) == 0) {
    if (failIfExists) return failed(ERROR_FILE_EXISTS);
    if (S_ISDIR(target.st_mode) || isReadOnly(target)) return failed(ERROR_ACCESS_DENIED);
    // Onto itself: the system refuses rather than destroy the file.
    if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) return failed(ERROR_SHARING_VIOLATION);
    if (!sharingAllows(to.host, target, GENERIC_WRITE, FILE_SHARE_READ)) return failed(ERROR_SHARING_VIOLATION);
  }
  if (DWORD error = copyContents(from.host, to.host, source)) return failed(error);
  return TRUE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!existingFileName) return failed(ERROR_INVALID_PARAMETER);
  if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
      return failed(ERROR_CALL_NOT_IMPLEMENTED);
    std::string source;
    std::string destination;
    if (DWORD error = platform::fullWindowsPath(existingFileName, source)) return failed(error);
    if (newFileName) {
      if (DWORD error = platform::fullWindowsPath(newFileName, destination)) return failed(error);
    }
    // One record a line; '|' cannot occur in a Windows path.
    const std::string line =
        std::string(flags & MOVEFILE_REPLACE_EXISTING ? "R" : "-") + "|" + source + "|" + destination + "\n";
    const platform::ScopedFd fd(::open(pendingMovesFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!fd) return failed(platform::win32ErrorFromErrno(errno));
    const bool written = ::write(fd.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return written ? TRUE : failed(ERROR_GEN_FAILURE);
  }
  if (!newFileName) return failed(ERROR_INVALID_PARAMETER);
  HostPath from;
  HostPath to;
  if (DWORD error = mapPathForChange(existingFileName, from)) return failed(error);
  if (DWORD error = mapPathForChange(newFileName, to)) return failed(error);
  if (from.isDriveRoot || to.isDriveRoot) return failed(ERROR_ACCESS_DENIED);
  struct stat source {};
  if (!statPath(from.host, source)) return failed(missingError(from.host));
  if (!sharingAllows(from.host, source, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
    return failed(ERROR_SHARING_VIOLATION);
  std::string targetHost = to.host;
  struct stat target {};
  if (statPath(to.host, target)) {
    if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
      // The same file under another case of its name: a rename in place.
      targetHost = parentOf(to.host) + "/" + nameOf(to.windows);
    } else {
      if (!(flags & MOVEFILE_REPLACE_EXISTING)) return failed(ERROR_ALREADY_EXISTS);
      if (S_ISDIR(source.st_mode) || S_ISDIR(target.st_mode) || isReadOnly(target))
        return failed(ERROR_ACCESS_DENIED);
      if (!sharingAllows(to.host, target, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
        return failed(ERROR_SHARING_VIOLATION);
    }
  }
  if (::rename(from.host.c_str(), targetHost.c_str()) == 0) return TRUE;
  const int error = errno;
  if (error == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(source.st_mode)) {
    if (DWORD copyError = copyContents(from.host, targetHost, source)) return failed(copyError);
    ::unlink(from.host.c_str());
    return TRUE;
  }
  if (error == EXDEV) return failed(ERROR_NOT_SAME_DEVICE);
  if (error == ENOENT) return failed(ERROR_PATH_NOT_FOUND);
  if (error == EINVAL) return failed(ERROR_SHARING_VIOLATION);  // a folder into itself
  return failed(platform::win32ErrorFromErrno(error));
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (!fileName) return failed(ERROR_INVALID_PARAMETER);
  HostPath mapped;
  if (DWORD error = mapPathForChange(fileName, mapped)) return failed(error);
  struct stat st {};
  if (!statPath(mapped.host, st)) return failed(missingError(mapped.host));
  // A link to a folder is a folder to this call; any other link goes itself.
  if (S_ISDIR(st.st_mode) || isReadOnly(st) || (isLink(st) && leadsToFolder(mapped.host)))
    return failed(ERROR_ACCESS_DENIED);
  if (!sharingAllows(mapped.host, st, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
    return failed(ERROR_SHARING_VIOLATION);
  if (::unlink(mapped.host.c_str()) != 0) return failed(platform::win32ErrorFromErrno(errno));
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
  if (!pathName) return failed(ERROR_INVALID_PARAMETER);
  HostPath mapped;
  if (DWORD error = mapPathForChange(pathName, mapped)) return failed(error);
  if (mapped.isDriveRoot) return failed(ERROR_ALREADY_EXISTS);
  if (::mkdir(mapped.host.c_str(), 0777) == 0) return TRUE;
  if (errno == EEXIST) return failed(ERROR_ALREADY_EXISTS);
  if (errno == ENOENT || errno == ENOTDIR) return failed(ERROR_PATH_NOT_FOUND);
  return failed(platform::win32ErrorFromErrno(errno));
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
  if (!pathName) return failed(ERROR_INVALID_PARAMETER);
  HostPath mapped;
  if (DWORD error = mapPathForChange(pathName, mapped)) return failed(error);
  if (mapped.isDriveRoot) return failed(ERROR_ACCESS_DENIED);
  // The process holds its current directory open, as on the system.
  if (isCurrentDirectory(mapped.windows)) return failed(ERROR_SHARING_VIOLATION);
  // A link to a folder goes itself, whatever the folder holds; a link to
  // anything else is no folder.
  struct stat st {};
  if (statPath(mapped.host, st) && isLink(st)) {
    if (!leadsToFolder(mapped.host)) return failed(ERROR_DIRECTORY);
    if (::unlink(mapped.host.c_str()) == 0) return TRUE;
    return failed(platform::win32ErrorFromErrno(errno));
  }
  if (::rmdir(mapped.host.c_str()) == 0) return TRUE;
  if (errno == ENOTEMPTY || errno == EEXIST) return failed(ERROR_DIR_NOT_EMPTY);
  if (errno == ENOENT) return failed(missingError(mapped.host));
  if (errno == ENOTDIR) return failed(ERROR_DIRECTORY);
  return failed(platform::win32ErrorFromErrno(errno));
}

// ------------------------------------------------------ names and folders

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  ensureSystemFolders();
  return copyOut(std::string(kTempDirectory) + "\\", buffer, bufferLength);
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = pathName;
  if (folder.size() > MAX_PATH - 14) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string prefix = std::string(prefixString ? prefixString : "").substr(0, 3);
  auto nameFor = [&](UINT number) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFFu);
    return folder + prefix + hex + ".TMP";
  };
  if (unique != 0) {
    const std::string name = nameFor(unique);
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique;
  }
  // Start from the clock as the system does, and take the first number free.
  const UINT start = GetTickCount() & 0xFFFFu;
  for (UINT step = 0; step < 0x10000u; ++step) {
    const UINT number = (start + step) & 0xFFFFu;
    if (number == 0) continue;
    const std::string name = nameFor(number);
    HostPath mapped;
    if (DWORD error = mapPathForChange(name, mapped)) {
      SetLastError(error);
      return 0;
    }
    platform::ScopedHandle file(createFile(mapped, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
    if (file) {
      file.close();
      std::memcpy(tempFileName, name.c_str(), name.size() + 1);
      SetLastError(ERROR_SUCCESS);
      return number;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowsPath parsed;
  if (DWORD error = parsePath(fileName, parsed)) {
    SetLastError(error);
    return 0;
  }
  const std::string full = parsed.text();
  const DWORD result = copyOut(full, buffer, bufferLength);
  if (filePart && result == full.size()) {
    const bool hasName = !parsed.components.empty() && !parsed.trailingSeparator;
    *filePart = hasName ? buffer + full.rfind('\\') + 1 : nullptr;
  }
  return result;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  if (!longPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  HostPath mapped;
  struct stat st {};
  DWORD error = mapPath(longPath, mapped);
  if (!error && !statPath(mapped.host, st)) error = errno == ENOENT ? missingError(mapped.host) : ERROR_PATH_NOT_FOUND;
  if (error) {
    SetLastError(error);
    return 0;
  }
  // The root's drives keep no 8.3 names, as a volume that makes none: every
  // name is its own short form, and the path is answered as it was given.
  return copyOut(longPath, shortPath, bufferLength);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  return copyOut(currentDirectory(), buffer, bufferLength);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
  if (!pathName) return failed(ERROR_INVALID_PARAMETER);
  HostPath mapped;
  if (DWORD error = mapPath(pathName, mapped)) return failed(error);
  struct stat st {};
  if (::stat(mapped.host.c_str(), &st) != 0) return failed(missingError(mapped.host));
  if (!S_ISDIR(st.st_mode)) return failed(ERROR_DIRECTORY);
  setCurrentDirectory(mapped.windows);
  return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  ensureSystemFolders();
  return copyOut(kWindowsDirectory, buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  ensureSystemFolders();
  return copyOut(kSystemDirectory, buffer, size);
}

// ----------------------------------------------- services for the layer

namespace platform {

bool isDevicePath(const std::string& path) {
  if (path.size() < 4) return false;
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (!separator(path[0]) || !separator(path[1]) || !separator(path[3])) return false;
  if (path[2] == '.') return true;
  if (path[2] != '?') return false;
  // "\\?\C:\..." is a long file path, not a device.
  const bool drive = path.size() >= 6 && std::isalpha(static_cast<unsigned char>(path[4])) && path[5] == ':';
  return !drive;
}

void registerPathOpener(PathClaim claims, PathOpen open) {
  std::lock_guard guard(files::openerLock);
  files::openers().push_back({claims, open});
}

void unregisterPathOpener(PathClaim claims) {
  std::lock_guard guard(files::openerLock);
  std::erase_if(files::openers(), [claims](const files::PathOpener& opener) { return opener.claims == claims; });
}

std::vector<PendingFileMove> pendingFileMoves() {
  std::vector<PendingFileMove> moves;
  std::FILE* in = std::fopen(files::pendingMovesFile().c_str(), "r");
  if (!in) return moves;
  char line[3 * 32768];
  while (std::fgets(line, sizeof line, in)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const auto first = text.find('|');
    const auto second = first == std::string::npos ? first : text.find('|', first + 1);
    if (second == std::string::npos) continue;
    moves.push_back({text.substr(first + 1, second - first - 1), text.substr(second + 1), text[0] == 'R'});
  }
  std::fclose(in);
  return moves;
}

namespace {

// One restart step: a deletion (empty destination) or a move.
bool replayStep(const std::string& source, const std::string& destination, bool replace) {
  if (destination.empty()) {
    const DWORD attributes = GetFileAttributesA(source.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveDirectoryA(source.c_str()) != FALSE;
    SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(source.c_str()) != FALSE;
  }
  return MoveFileExA(source.c_str(), destination.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != FALSE;
}

}  // namespace

int replayRestartFileOperations() {
  int done = 0;
  for (const PendingFileMove& move : pendingFileMoves())
    if (replayStep(move.source, move.destination, move.replaceExisting)) ++done;
  ::unlink(files::pendingMovesFile().c_str());

  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string winInit = std::string(windows) + "\\WinInit.Ini";
  std::vector<char> lines(32768);
  const DWORD length =
      GetPrivateProfileSectionA("Rename", lines.data(), static_cast<DWORD>(lines.size()), winInit.c_str());
  for (const char* line = lines.data(); line < lines.data() + length && *line; line += std::strlen(line) + 1) {
    const std::string entry = line;
    const auto equals = entry.find('=');
    if (equals == std::string::npos) continue;
    const std::string target = entry.substr(0, equals);
    const std::string source = entry.substr(equals + 1);
    const bool removal = equalsIgnoreCase(target, "NUL");
    if (replayStep(source, removal ? std::string() : target, true)) ++done;
  }
  if (length > 0) WritePrivateProfileStringA("Rename", nullptr, nullptr, winInit.c_str());
  return done;
}

}  // namespace platform
