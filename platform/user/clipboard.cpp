// The clipboard of the root. Its state lives in the folder "user/clipboard"
// of the root, read and written under an exclusive lock of the file "lock"
// there: "state" holds the change count, who has it open (window, process,
// thread), the owner, the first viewer and the formats in the order they
// were set; "data.<format>" holds each format's bytes. Each process keeps
// the blocks it handed out (GetClipboardData) until the clipboard changes,
// and the blocks it was given (SetClipboardData) until it closes it.
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Five seconds at most per message to a viewer, so a hung one cannot block the caller for good.
constexpr DWORD kViewerBoundMs = 5000;

// Memory form of the "state" file. The defaults describe a closed, empty clipboard, which is also
// what a root without that file has. Window handles are held as plain integers so they can be
// written as decimal text.
struct SharedState {
  DWORD sequence = 0;
  std::uint64_t openWindow = 0;
  std::int64_t openProcess = 0;  // 0: closed
  std::uint64_t openThread = 0;
  std::uint64_t owner = 0;
  std::uint64_t viewer = 0;
  // Without duplicates, because SetClipboardData adds a format only if it is absent;
  // EnumClipboardFormats depends on that to move forward.
  std::vector<UINT> formats;
};

std::string folder() { return platform::rootPath() + "/user/clipboard"; }

// Format 8, for example, is kept in "data.8".
std::string dataPath(UINT format) { return folder() + "/data." + std::to_string(format); }

std::uint64_t valueOf(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
HWND windowOf(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

// Signal 0 delivers nothing and only tests whether the process exists; an error other than ESRCH,
// such as lacking permission, still means that it does. Zero and negative numbers are refused
// first because kill() takes them as process groups.
bool processAlive(std::int64_t pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// Returns false when the file cannot be opened, and leaves bytes untouched then. An empty file is
// a success with no bytes.
bool readFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

// Writes a temporary file and renames it over the old one, so a failed write leaves the old
// contents whole. The temporary name is fixed, so writers of the same path must be kept apart by
// the clipboard lock.
bool writeFile(const std::string& path, const void* bytes, std::size_t size) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const auto* at = static_cast<const char*>(bytes);
  std::size_t left = size;
  // One write may take less than asked, so the loop goes on from where it stopped. With size 0 it
  // is skipped and an empty file results.
  while (left > 0) {
    const ssize_t wrote = ::write(fd, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    at += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  ::close(fd);
  return ::rename(temporary.c_str(), path.c_str()) == 0;
}

// The lock of the root's clipboard, held while it lives; the state is read
// when it is taken and written by save().
class SharedClipboard {
 public:
  // Folders are made parent first; one that exists already is fine. If the lock file cannot be
  // opened, state keeps its defaults and usable() is false.
  SharedClipboard() {
    ::mkdir((platform::rootPath() + "/user").c_str(), 0700);
    ::mkdir(folder().c_str(), 0700);
    // flock() belongs to this opening of the file, so a second SharedClipboard in the same
    // process, even on the same thread, would wait for the first. Functions here must not call one
    // another, nor send messages to viewers, while holding one.
    fd_ = ::open((folder() + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Read only once the lock is held; read earlier, the state could be changed by another process
    // before it is used.
    load();
  }
  ~SharedClipboard() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  // A copy would close the same descriptor a second time.
  SharedClipboard(const SharedClipboard&) = delete;
  SharedClipboard& operator=(const SharedClipboard&) = delete;

  bool usable() const { return fd_ >= 0; }
  SharedState state;

  // Whether this thread has it open.
  bool openHere() const {
    // Both must match: another thread of the same process does not count as having it open.
    return state.openProcess == static_cast<std::int64_t>(::getpid()) && state.openThread == GetCurrentThreadId();
  }

  // One keyword per line, then its numbers, for load() to read back: two formats become "formats 8
  // 49152". Changes to state are lost unless this is called before the object goes.
  bool save() {
    std::ostringstream text;
    text << "sequence " << state.sequence << "\nopen " << state.openWindow << ' ' << state.openProcess << ' '
         << state.openThread << "\nowner " << state.owner << "\nviewer " << state.viewer << "\nformats";
    for (UINT format : state.formats) text << ' ' << format;
    text << '\n';
    const std::string bytes = text.str();
    return writeFile(folder() + "/state", bytes.data(), bytes.size());
  }

 private:
  // Appends to formats, so it expects a fresh state and runs once, from the constructor. Lines
  // with an unknown keyword are ignored, and a missing file leaves the defaults.
  void load() {
    std::string bytes;
    if (!readFile(folder() + "/state", bytes)) return;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "sequence") words >> state.sequence;
      if (key == "open") words >> state.openWindow >> state.openProcess >> state.openThread;
      if (key == "owner") words >> state.owner;
      if (key == "viewer") words >> state.viewer;
      if (key == "formats")
        for (UINT format = 0; words >> format;) state.formats.push_back(format);
    }
    // A process that ended with the clipboard open holds it no more.
    if (state.openProcess && !processAlive(state.openProcess)) state.openProcess = 0;
  }

  int fd_ = -1;
};

// What this process holds of the clipboard.
struct LocalBlocks {
  // Taken after the clipboard's file lock wherever both are held; the opposite order could
  // deadlock two threads.
  std::mutex mutex;
  std::vector<HGLOBAL> given;      // by SetClipboardData, freed at close
  DWORD handedSequence = 0;        // the change count of the blocks below
  std::string handedRoot;          // and the root they came from (tests change roots)
  std::map<UINT, HGLOBAL> handed;  // by GetClipboardData
  bool changed = false;            // the clipboard changed while open here
};

LocalBlocks& local() {
  static auto* blocks = new LocalBlocks;
  return *blocks;
}

// The caller holds the mutex. Handles the program still has from GetClipboardData are dead
// afterwards.
void freeHanded(LocalBlocks& blocks) {
  for (auto& [format, block] : blocks.handed) GlobalFree(block);
  blocks.handed.clear();
}

// Deletes the files before clearing the list that names them. The caller still has to save the
// state.
void removeData(SharedState& state) {
  for (UINT format : state.formats) ::unlink(dataPath(format).c_str());
  state.formats.clear();
}

// Tells only the head of the chain; a viewer passes the message on to the next itself. Call it
// without the clipboard lock, as the viewer will want to read the clipboard.
void tellFirstViewer(HWND viewer) {
  if (!viewer || !IsWindow(viewer)) return;
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(viewer, WM_DRAWCLIPBOARD, 0, 0, SMTO_NORMAL, kViewerBoundMs, &answer);
}

}  // namespace

// A null window is allowed. The thread that already has the clipboard open may open it again,
// which just replaces the window recorded.
BOOL OpenClipboard(HWND window) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SharedClipboard clipboard;
  if (!clipboard.usable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // load() has already cleared a holder that ended, so a process number left here is that of a
  // live one.
  if (clipboard.state.openProcess && !clipboard.openHere()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.state.openWindow = valueOf(window);
  clipboard.state.openProcess = ::getpid();
  clipboard.state.openThread = GetCurrentThreadId();
  if (!clipboard.save()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

// Marks the clipboard closed, frees the blocks given to it, then tells the viewers if something
// changed.
BOOL CloseClipboard() {
  HWND viewer = nullptr;
  bool changed = false;
  {
    SharedClipboard clipboard;
    if (!clipboard.openHere()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    clipboard.state.openProcess = 0;
    clipboard.state.openWindow = 0;
    clipboard.state.openThread = 0;
    clipboard.save();
    viewer = windowOf(clipboard.state.viewer);
    LocalBlocks& blocks = local();
    std::lock_guard guard(blocks.mutex);
    // Their bytes were written to files by SetClipboardData, so the blocks are no longer needed.
    // Blocks handed out by GetClipboardData stay until the change count moves.
    for (HGLOBAL block : blocks.given) GlobalFree(block);
    blocks.given.clear();
    // Taken and reset together, so several changes during one opening lead to one message, and an
    // opening that only read leads to none.
    changed = blocks.changed;
    blocks.changed = false;
  }
  // Outside the lock: the viewers read the clipboard.
  if (changed) tellFirstViewer(viewer);
  return TRUE;
}

BOOL EmptyClipboard() {
  SharedClipboard clipboard;
  if (!clipboard.openHere()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  removeData(clipboard.state);
  // The owner becomes the window passed to OpenClipboard, or none if that was null.
  clipboard.state.owner = clipboard.state.openWindow;
  // The new count is how other processes learn, at their next GetClipboardData, that the blocks
  // they hold are out of date.
  ++clipboard.state.sequence;
  if (!clipboard.save()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  LocalBlocks& blocks = local();
  std::lock_guard guard(blocks.mutex);
  blocks.changed = true;
  return TRUE;
}

// Copies the bytes to the format's file at once. On success the block belongs to the clipboard and
// is freed at close; on failure it remains the caller's.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  SharedClipboard clipboard;
  if (!clipboard.openHere()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const SIZE_T size = data ? GlobalSize(data) : 0;
  const void* bytes = data ? GlobalLock(data) : nullptr;
  if (!format || !bytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Written before the format is listed, so a failed write cannot add a format without data.
  const bool written = writeFile(dataPath(format), bytes, size);
  GlobalUnlock(data);
  if (!written) {
    SetLastError(ERROR_DISK_FULL);
    return nullptr;
  }
  auto& formats = clipboard.state.formats;
  // A format set again keeps its place in the order.
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
  ++clipboard.state.sequence;
  clipboard.save();
  LocalBlocks& blocks = local();
  std::lock_guard guard(blocks.mutex);
  // The same block may be given twice; listing it once avoids freeing it twice at close.
  if (std::find(blocks.given.begin(), blocks.given.end(), data) == blocks.given.end()) blocks.given.push_back(data);
  blocks.changed = true;
  return data;
}

// The block returned stays the property of this process's cache, so the caller must not free it.
HANDLE GetClipboardData(UINT format) {
  SharedClipboard clipboard;
  if (!clipboard.openHere()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  const auto& formats = clipboard.state.formats;
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  LocalBlocks& blocks = local();
  std::lock_guard guard(blocks.mutex);
  // A change count is the root's own: another root's may be the same.
  if (blocks.handedSequence != clipboard.state.sequence || blocks.handedRoot != platform::rootPath()) {
    freeHanded(blocks);
    blocks.handedSequence = clipboard.state.sequence;
    blocks.handedRoot = platform::rootPath();
  }
  // Asking again at the same change count gives the same handle.
  if (auto found = blocks.handed.find(format); found != blocks.handed.end()) return found->second;
  std::string bytes;
  if (!readFile(dataPath(format), bytes)) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  // Empty data still yields a block, but there is nothing to lock or copy.
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  blocks.handed[format] = block;
  return block;
}

// Works without opening the clipboard. If the lock file cannot be opened, the default state has no
// formats and the answer is FALSE.
BOOL IsClipboardFormatAvailable(UINT format) {
  SharedClipboard clipboard;
  const auto& formats = clipboard.state.formats;
  return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

int CountClipboardFormats() {
  SharedClipboard clipboard;
  return static_cast<int>(clipboard.state.formats.size());
}

// With formats 8 and 49152 set, 0 gives 8, 8 gives 49152, and 49152 gives 0 for the end. A format
// not in the list gives 0 as well.
UINT EnumClipboardFormats(UINT format) {
  SharedClipboard clipboard;
  if (!clipboard.openHere()) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  const auto& formats = clipboard.state.formats;
  auto at = formats.begin();
  if (format) {
    at = std::find(formats.begin(), formats.end(), format);
    if (at != formats.end()) ++at;
  }
  // Set even on success, so a 0 at the end of the list can be told from a failure.
  SetLastError(ERROR_SUCCESS);
  return at == formats.end() ? 0 : *at;
}

HWND GetClipboardOwner() {
  SharedClipboard clipboard;
  return windowOf(clipboard.state.owner);
}

// Null means either that it is closed or that it was opened without a window.
HWND GetOpenClipboardWindow() {
  SharedClipboard clipboard;
  return clipboard.state.openProcess ? windowOf(clipboard.state.openWindow) : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  SharedClipboard clipboard;
  return clipboard.state.sequence;
}

// Puts the window at the head of the chain and returns the former head, which the new viewer must
// remember and forward messages to.
HWND SetClipboardViewer(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous = nullptr;
  {
    SharedClipboard clipboard;
    previous = windowOf(clipboard.state.viewer);
    clipboard.state.viewer = valueOf(window);
    clipboard.save();
  }
  // A viewer that is already the head would otherwise be told to forward to itself without end.
  if (previous == window) previous = nullptr;
  // Sent after the lock is released, and even if nothing changed, so the new viewer can show what
  // is there now.
  tellFirstViewer(window);
  return previous;
}

HWND GetClipboardViewer() {
  SharedClipboard clipboard;
  return windowOf(clipboard.state.viewer);
}

// The root stores only the head; each viewer knows its own successor. Removing the head is
// therefore done here, and removing another viewer is left to the chain by message.
BOOL ChangeClipboardChain(HWND remove, HWND next) {
  HWND first = nullptr;
  {
    SharedClipboard clipboard;
    first = windowOf(clipboard.state.viewer);
    if (!first || first == remove || !IsWindow(first)) {
      if (first == remove || (first && !IsWindow(first))) {
        // A removed head is replaced by next. A head whose window is gone took its successor with
        // it, so the chain becomes empty.
        clipboard.state.viewer = first == remove ? valueOf(next) : 0;
        clipboard.save();
      }
      return FALSE;
    }
  }
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(first, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove), reinterpret_cast<LPARAM>(next),
                      SMTO_NORMAL, kViewerBoundMs, &answer);
  // The answer is what the first viewer's procedure returned; if it does not reply in time, answer
  // stays 0 and the result is FALSE.
  return answer ? TRUE : FALSE;
}
