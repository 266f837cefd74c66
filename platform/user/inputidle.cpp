// Waiting for another process to be idle for input. A process of the window
// system tells so through a named event of the root, set the first time one
// of its threads looks for a message and finds none. Whether a process has
// the window system at all is a property of its program file, as the
// system reads a program's subsystem from its image: the program, or a
// library it needs from the program folder, needs this library.
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/user.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace platform::user {
namespace {

std::string idleEventName(DWORD processId) { return "pnqt.inputidle." + std::to_string(processId); }

// How reading an ELF file's needed libraries went. A running program's
// image is whole on disk, so a read that fails part-way (the process is
// ending, or the system is short of something) tells nothing about it.
enum class ImageRead { Read, NoElf, Failed };

// The names of the libraries an ELF file needs (its DT_NEEDED entries).
ImageRead neededLibraries(int fd, std::vector<std::string>& names) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ImageRead::Failed;
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  bool failed = false;
  const ReadAt read = [fd, fileSize, &failed](std::uint64_t offset, void* buffer, std::size_t size) {
    // Beyond the file's end: a file that is no ELF file of ours.
    if (offset > fileSize || size > fileSize - offset) return false;
    auto* at = static_cast<char*>(buffer);
    while (size > 0) {
      const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        failed = true;
        return false;
      }
      at += got;
      offset += static_cast<std::uint64_t>(got);
      size -= static_cast<std::size_t>(got);
    }
    return true;
  };
  std::vector<BYTE> dynamic;
  std::vector<BYTE> strings;
  if (!readElfSection(read, ".dynamic", dynamic) || !readElfSection(read, ".dynstr", strings))
    return failed ? ImageRead::Failed : ImageRead::NoElf;
  constexpr std::int64_t kNeeded = 1;
  struct Entry {
    std::int64_t tag;
    std::uint64_t value;
  };
  for (std::size_t at = 0; at + sizeof(Entry) <= dynamic.size(); at += sizeof(Entry)) {
    Entry entry{};
    std::memcpy(&entry, dynamic.data() + at, sizeof entry);
    if (entry.tag == 0) break;
    if (entry.tag != kNeeded || entry.value >= strings.size()) continue;
    const char* name = reinterpret_cast<const char*>(strings.data()) + entry.value;
    names.emplace_back(name, strnlen(name, strings.size() - entry.value));
  }
  return ImageRead::Read;
}

// This library's own file: its folder holds the layer's libraries.
std::string ownLibraryFile() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&WaitForInputIdle), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}

enum class WindowSystem { Has, HasNot, Unknown };

// Whether the program running as `processId` has the window system: its
// image or a library of the program folder that it needs, at any depth,
// needs this library. Libraries from outside the folder are the host's.
// Unknown when the image cannot be opened or read whole (the process is
// ending: its image goes before its handle is signalled; or it is gone),
// or when a library of the folder on the way could not be read: HasNot is
// only said of a program read through.
WindowSystem windowSystemOf(DWORD processId) {
  const std::string own = ownLibraryFile();
  const auto slash = own.rfind('/');
  if (slash == std::string::npos) return WindowSystem::HasNot;
  const std::string folder = own.substr(0, slash + 1);
  const std::string ownName = own.substr(slash + 1);
  std::vector<std::string> pending;
  {
    const std::string image = "/proc/" + std::to_string(processId) + "/exe";
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return WindowSystem::Unknown;
    const ImageRead read = neededLibraries(fd, pending);
    ::close(fd);
    if (read == ImageRead::Failed) return WindowSystem::Unknown;
    if (read == ImageRead::NoElf) return WindowSystem::HasNot;
  }
  bool readThrough = true;
  std::set<std::string> seen;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name == ownName) return WindowSystem::Has;
    if (!seen.insert(name).second || !isPlainModuleName(name)) continue;
    const int fd = ::open((folder + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      // Not in the folder: a library of the host.
      if (errno != ENOENT && errno != ENOTDIR) readThrough = false;
      continue;
    }
    if (neededLibraries(fd, pending) == ImageRead::Failed) readThrough = false;
    ::close(fd);
  }
  return readThrough ? WindowSystem::HasNot : WindowSystem::Unknown;
}

// The root in which this process last told it: a test that switches roots
// tells again in the new one.
std::atomic<unsigned> toldInRoot{~0u};

}  // namespace

void noteInputIdle() {
  const unsigned root = rootGeneration();
  if (toldInRoot.exchange(root) == root) return;
  // Kept open for the process's life, so that the event outlasts the
  // moment between this and the waiter's opening it.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, idleEventName(GetCurrentProcessId()).c_str());
  if (event) SetEvent(event);
}

}  // namespace platform::user

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
  const DWORD processId = GetProcessId(process);
  if (!processId) return WAIT_FAILED;
  // A process whose image is gone is waited for as one of the window
  // system: its idle event, if it was ever idle, or its end answers.
  if (platform::user::windowSystemOf(processId) == platform::user::WindowSystem::HasNot) {
    SetLastError(ERROR_NOT_GUI_PROCESS);
    return WAIT_FAILED;
  }
  HANDLE idle = CreateEventA(nullptr, TRUE, FALSE, platform::user::idleEventName(processId).c_str());
  if (!idle) return WAIT_FAILED;
  const HANDLE handles[] = {idle, process};
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
  const DWORD error = GetLastError();
  CloseHandle(idle);
  SetLastError(error);
  switch (result) {
    case WAIT_OBJECT_0:
      return 0;
    case WAIT_OBJECT_0 + 1:
      // Ended without ever waiting for input: it never will.
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    default:
      return result;
  }
}

BOOL ImmDisableIME(DWORD) { return TRUE; }
