// Change notices: one watcher thread per process that has registrations.
// It watches every folder of the root's drives with inotify (the
// interrupt-level notices, whoever changed the files) and the root's
// journal of announcements, "shell/changes.journal", to which
// SHChangeNotify of every process appends one line a notice (the
// shell-level notices). Each notice is matched against the registrations
// and posted to their windows.
#include "platform/files/files.h"
#include "platform/shell/ShellItems.h"
#include "platform/shell/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lists handed to a window stay this many notices.
constexpr std::size_t kKeptNotices = 1024;
// A journal line longer than this is no line of ours.
constexpr std::size_t kLongestLine = 4 * MAX_PATH;

// IN_CLOSE_WRITE gives one notice when a writer closes the file, where IN_MODIFY would give one
// for each write. The last two flags are options of the watch, not events.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

std::string journalFolder() { return platform::rootPath() + "/shell"; }
std::string journalPath() { return journalFolder() + "/changes.journal"; }

struct WatchedEntry {
  std::string folder;  // Windows path; empty: the desktop, every drive
  bool recursive = false;
};

// One window's request. `sources` and `events` are bit masks that deliver() tests; `posted` owns
// the list pairs whose addresses were sent to the window, oldest first.
struct Registration {
  HWND window = nullptr;
  int sources = 0;
  LONG events = 0;
  UINT message = 0;
  std::vector<WatchedEntry> entries;
  std::deque<LPITEMIDLIST*> posted;
};

// Releases the pair and its array just as deliver() allocated them.
void freeNotice(LPITEMIDLIST* lists) {
  ILFree(lists[0]);
  ILFree(lists[1]);
  delete[] lists;
}

// Null stands for an empty path or one that gives no items, so a window may receive a pair with a
// null in it.
LPITEMIDLIST listOf(const std::string& path) {
  if (path.empty()) return nullptr;
  std::vector<platform::shell::Item> items;
  return platform::shell::itemsOfPath(path, items) ? platform::shell::makeList(items) : nullptr;
}

bool lies(const std::string& path, const WatchedEntry& entry) {
  if (path.empty()) return false;
  // Three characters are a drive such as C:\, the desktop's direct content here; anything deeper
  // needs recursion.
  if (entry.folder.empty()) return entry.recursive || path.size() <= 3;
  std::string folder = entry.folder;
  if (folder.back() != '\\') folder += '\\';
  std::string item = path;
  if (item.size() > 3 && item.back() != '\\') item += '\\';
  if (platform::equalsIgnoreCase(item, folder)) return true;
  if (item.size() <= folder.size() || !platform::equalsIgnoreCase(item.substr(0, folder.size()), folder)) return false;
  if (entry.recursive) return true;
  // Without recursion only the folder's own items.
  const std::string rest = item.substr(folder.size(), item.size() - folder.size() - 1);
  return rest.find('\\') == std::string::npos;
}

// Owns the watching thread and all registrations. The thread starts with the first registration
// and ends with the last; callers come in through add(), remove() and waitForJournal(), and the
// thread itself works from loop() down to deliver().
class Watcher {
 public:
  static Watcher& instance() {
    static Watcher* watcher = new Watcher;  // threads may outlive static destruction
    return *watcher;
  }

  ULONG add(Registration registration) {
    // Held for the whole call, so that no other caller starts or stops the thread in between.
    std::lock_guard life(lifeLock_);
    // The root may have changed since the thread began. The watches then belong to the old one, so
    // they are dropped and made anew, while existing registrations stay.
    if (running_ && generation_ != platform::rootGeneration()) stop();
    if (!running_ && !start()) return 0;
    std::lock_guard guard(lock_);
    // Ids begin at 1, which leaves 0 free to mean failure.
    const ULONG id = nextId_++;
    registrations_.emplace(id, std::move(registration));
    return id;
  }

  bool remove(ULONG id) {
    std::lock_guard life(lifeLock_);
    bool empty = false;
    {
      std::lock_guard guard(lock_);
      auto found = registrations_.find(id);
      if (found == registrations_.end()) return false;
      // The pointers already sent to the window end with its registration, so it must not read an
      // earlier notice after this.
      for (LPITEMIDLIST* lists : found->second.posted) freeNotice(lists);
      registrations_.erase(found);
      empty = registrations_.empty();
    }
    // Called after lock_ was released: stop() takes lock_ itself and then joins the thread, which
    // may be waiting for the same lock in deliver().
    if (empty && running_) stop();
    return true;
  }

  // Waits until the journal was read up to `offset` (bounded).
  void waitForJournal(off_t offset) {
    std::unique_lock guard(lock_);
    // Without a watcher in this process nobody would advance the offset, and the wait would only
    // run into its limit.
    if (!running_) return;
    journalRead_.wait_for(guard, std::chrono::seconds(5), [&] { return !running_ || journalOffset_ >= offset; });
  }

 private:
  // Called with lifeLock_ held. Everything is set up before the thread exists, so folders_ and the
  // watch numbers need no lock.
  bool start() {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0) {
      closeAll();
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      return false;
    }
    generation_ = platform::rootGeneration();
    root_ = platform::rootPath();
    folders_.clear();
    rootWatch_ = ::inotify_add_watch(inotify_, root_.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                                 IN_ONLYDIR | IN_DONT_FOLLOW);
    ::mkdir(journalFolder().c_str(), 0700);
    // The folder is watched and not the journal itself, which may not exist until the first
    // announcement.
    journalWatch_ = ::inotify_add_watch(inotify_, journalFolder().c_str(), IN_MODIFY | IN_CREATE | IN_DONT_FOLLOW);
    struct stat st {};
    // Reading begins at the journal's present end, so announcements made before the watcher
    // started are not told.
    journalOffset_ = ::stat(journalPath().c_str(), &st) == 0 ? st.st_size : 0;
    if (rootWatch_ < 0 || journalWatch_ < 0) {
      closeAll();
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      return false;
    }
    // No list is passed: what is on the drives already is not news.
    for (const std::string& drive : driveFolders()) watchTree(drive, nullptr);
    {
      std::lock_guard guard(lock_);
      running_ = true;
    }
    thread_ = std::thread([this] { loop(); });
    return true;
  }

  // The order matters: the flag first, then the wake-up, then the join, and the descriptors are
  // closed only when the thread no longer uses them. Called with lifeLock_ held and lock_ free.
  void stop() {
    {
      std::lock_guard guard(lock_);
      running_ = false;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    // Wakes callers of waitForJournal(), who see running_ false and give up.
    journalRead_.notify_all();
    closeAll();
  }

  void closeAll() {
    if (inotify_ >= 0) ::close(inotify_);
    if (wake_ >= 0) ::close(wake_);
    // Set back to -1 so that closing again does nothing. The watch numbers in folders_ mean
    // nothing once the inotify descriptor is gone.
    inotify_ = wake_ = -1;
    folders_.clear();
  }

  std::vector<std::string> driveFolders() const {
    std::vector<std::string> drives;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      const std::string folder = root_ + "/drive_" + letter;
      struct stat st {};
      // lstat does not follow links, so a drive that is a link to a folder is left out.
      if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) drives.push_back(folder);
    }
    return drives;
  }

  // Looks at the last part of the path only; without a slash, npos + 1 wraps to 0 and the whole
  // text is compared.
  static bool isTemporary(const std::string& host) { return host.compare(host.rfind('/') + 1, 6, ".pnqt-") == 0; }

  // Empty when the path has no Windows form; deliver() drops a notice whose paths are both empty.
  static std::string windowsOf(const std::string& host) {
    std::string path;
    return platform::toWindowsPath(host, path) == ERROR_SUCCESS ? path : std::string();
  }

  // Watches a folder and every folder below it (links are not entered).
  // With `found`, what is already inside is reported as made: it came
  // before the watch could see it.
  void watchTree(const std::string& host, std::vector<std::pair<LONG, std::string>>* found) {
    // The watch comes before the listing, so an item made between the two shows up in the listing,
    // as an event or in both, but does not slip through.
    const int watch = ::inotify_add_watch(inotify_, host.c_str(), kFolderEvents | IN_ONLYDIR);
    if (watch < 0) return;
    folders_[watch] = host;
    DIR* dir = ::opendir(host.c_str());
    if (!dir) return;
    std::vector<std::string> children;
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = host + "/" + name;
      struct stat st {};
      if (::lstat(child.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) children.push_back(child);
      if (found) found->emplace_back(S_ISDIR(st.st_mode) ? SHCNE_MKDIR : SHCNE_CREATE, windowsOf(child));
    }
    ::closedir(dir);
    // Entered only after the directory is closed, so a deep tree does not hold one open directory
    // for each level.
    for (const std::string& child : children) watchTree(child, found);
  }

  void forgetTree(const std::string& host) {
    for (auto it = folders_.begin(); it != folders_.end();) {
      // The slash in the comparison keeps a neighbour out: forgetting "/x/Docs" takes "/x/Docs/a"
      // along but leaves "/x/Docs2".
      if (it->second == host || it->second.compare(0, host.size() + 1, host + "/") == 0) {
        ::inotify_rm_watch(inotify_, it->first);
        it = folders_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // An inotify watch stays with the folder itself when it is renamed, so only the recorded paths
  // change: after A becomes B, "/x/A/sub" is kept as "/x/B/sub" under the same watch number.
  void renameTree(const std::string& from, const std::string& to) {
    for (auto& [watch, folder] : folders_) {
      if (folder == from) folder = to;
      else if (folder.compare(0, from.size() + 1, from + "/") == 0) folder = to + folder.substr(from.size());
    }
  }

  void loop() {
    pollfd waits[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
    // Aligned because events are read in place through a cast. The batch is large so that the two
    // halves of a move usually arrive together.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
      // The stop signal goes before any file events that wait, and those are left unread.
      if (waits[1].revents) return;
      const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
      // An interrupted poll may leave nothing to read; the descriptor does not block, so the loop
      // simply waits again.
      if (length <= 0) continue;
      std::vector<const inotify_event*> events;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        events.push_back(event);
        // Each event is followed by `len` bytes of name, padding included, and the next one begins
        // after those.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      handle(events);
    }
  }

  // Works on one batch in two steps: first it collects notices and keeps the watches up to date,
  // then it delivers. The pairing of moves needs the first step finished, since a move's second
  // half decides what the first one meant.
  void handle(const std::vector<const inotify_event*>& events) {
    std::vector<std::pair<LONG, std::string>> notices;  // (event, path) or renames below
    struct Rename {
      LONG event;
      std::string from;
      std::string to;
    };
    std::vector<Rename> renames;
    std::map<uint32_t, std::pair<std::string, bool>> movedAway;  // cookie -> (host, folder)
    // Several journal events in one batch lead to a single reading, which takes in all the new
    // lines anyway.
    bool journal = false;
    for (const inotify_event* event : events) {
      // The kernel dropped events and does not say which, so every drive is reported as changed as
      // a whole.
      if (event->mask & IN_Q_OVERFLOW) {
        for (const std::string& drive : driveFolders()) notices.emplace_back(SHCNE_UPDATEDIR, windowsOf(drive));
        continue;
      }
      if (event->wd == journalWatch_) {
        journal = true;
        continue;
      }
      const std::string name = event->len ? event->name : "";
      const bool folder = event->mask & IN_ISDIR;
      if (event->wd == rootWatch_) {
        // Seven characters are "drive_" and one letter; other entries of the root are no drives.
        if (name.size() != 7 || name.compare(0, 6, "drive_") != 0) continue;
        const std::string host = root_ + "/" + name;
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
          watchTree(host, nullptr);
          notices.emplace_back(SHCNE_DRIVEADD, windowsOf(host));
        } else {
          forgetTree(host);
          // Spelled out from the folder's name: "drive_d" gives 'd' - 'a' + 'A', which is D, and
          // so "D:\".
          notices.emplace_back(SHCNE_DRIVEREMOVED, std::string(1, static_cast<char>(name[6] - 'a' + 'A')) + ":\\");
        }
        continue;
      }
      // The kernel has ended this watch, because its folder is gone or forgetTree() removed it. In
      // the second case the entry is already erased and this does nothing.
      if (event->mask & IN_IGNORED) {
        folders_.erase(event->wd);
        continue;
      }
      auto watched = folders_.find(event->wd);
      // Events still queued for a forgotten folder find no entry. Events about the watched folder
      // itself carry no name and are passed over as well.
      if (watched == folders_.end() || name.empty()) continue;
      const std::string host = watched->second + "/" + name;
      const std::string path = windowsOf(host);
      // The layer's own temporary files (a copy or a profile being
      // written) are not seen; the one renamed into place is made.
      const bool temporary = name.compare(0, 6, ".pnqt-") == 0;
      // The departure of a temporary file is let through because its cookie is needed to recognize
      // the arrival under the final name.
      if (temporary && !(event->mask & IN_MOVED_FROM)) continue;
      if (event->mask & IN_CREATE) {
        notices.emplace_back(folder ? SHCNE_MKDIR : SHCNE_CREATE, path);
        // The new folder's own notice goes in first, followed by those for what it already
        // contains.
        if (folder) watchTree(host, &notices);
      } else if (event->mask & IN_DELETE) {
        notices.emplace_back(folder ? SHCNE_RMDIR : SHCNE_DELETE, path);
      } else if (event->mask & IN_MOVED_FROM) {
        // Held back until the other half appears. Both halves of one move carry the same cookie.
        movedAway[event->cookie] = {host, folder};
      } else if (event->mask & IN_MOVED_TO) {
        auto from = movedAway.find(event->cookie);
        // To a window the file being saved did not exist before, so this is a creation and not a
        // renaming.
        if (from != movedAway.end() && isTemporary(from->second.first)) {
          notices.emplace_back(SHCNE_CREATE, path);
          movedAway.erase(from);
        } else if (from != movedAway.end()) {
          if (folder) renameTree(from->second.first, host);
          renames.push_back({folder ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, windowsOf(from->second.first), path});
          movedAway.erase(from);
        } else {
          // No first half means the item came from outside the watched folders, so it counts as
          // made, and a folder's content with it.
          notices.emplace_back(folder ? SHCNE_MKDIR : SHCNE_CREATE, path);
          if (folder) watchTree(host, &notices);
        }
      } else if (((event->mask & IN_CLOSE_WRITE) && !folder) || (event->mask & IN_ATTRIB)) {
        // A folder's attributes too: a folder hidden or shown again.
        notices.emplace_back(SHCNE_UPDATEITEM, path);
      }
    }
    // Moved out of every watched folder: gone from here.
    for (const auto& [cookie, away] : movedAway) {
      if (isTemporary(away.first)) continue;
      // The kernel's watches would follow the folder to its new place and go on reporting it under
      // the old path.
      if (away.second) forgetTree(away.first);
      notices.emplace_back(away.second ? SHCNE_RMDIR : SHCNE_DELETE, windowsOf(away.first));
    }
    for (const auto& [event, path] : notices) deliver(SHCNRF_InterruptLevel, event, path, {});
    for (const Rename& rename : renames) deliver(SHCNRF_InterruptLevel, rename.event, rename.from, rename.to);
    if (journal) readJournal();
  }

  // Reads what was appended since the last time and announces each finished line. A half line at
  // the end is left for the next call.
  void readJournal() {
    const int fd = ::open(journalPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // Read without lock_, since while the thread runs nobody else writes it.
    off_t offset = journalOffset_;
    std::string pending;
    char buffer[8192];
    for (;;) {
      // Bytes in pending are read but not yet consumed, so reading goes on behind them: offset 100
      // with 20 bytes pending reads from 120.
      const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset + static_cast<off_t>(pending.size()));
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = pending.substr(start, end - start);
        if (line.size() <= kLongestLine) announce(line);
      }
      // The offset moves past whole lines only; in step with it those lines leave pending.
      offset += static_cast<off_t>(start);
      pending.erase(0, start);
      if (pending.size() > kLongestLine) {  // no line of ours: passed over
        offset += static_cast<off_t>(pending.size());
        pending.clear();
      }
    }
    ::close(fd);
    {
      // Published after the lines were announced, so a caller whose wait ends here knows that the
      // notices of this process were posted.
      std::lock_guard guard(lock_);
      journalOffset_ = offset;
    }
    journalRead_.notify_all();
  }

  // "event<TAB>path1<TAB>path2"
  void announce(const std::string& line) {
    const auto first = line.find('\t');
    const auto second = first == std::string::npos ? std::string::npos : line.find('\t', first + 1);
    if (second == std::string::npos) return;
    // The event is written as eight hexadecimal digits. Reading it unsigned keeps the top bit,
    // which would not fit a signed 32-bit number.
    const LONG event = static_cast<LONG>(std::strtoul(line.substr(0, first).c_str(), nullptr, 16));
    deliver(SHCNRF_ShellLevel, event, line.substr(first + 1, second - first - 1), line.substr(second + 1));
  }

  // Sends one notice to every registration that asked for its source, its event and one of its
  // paths. lock_ is held throughout, which is possible because posting only queues the message and
  // does not wait for the window.
  void deliver(int source, LONG event, const std::string& path1, const std::string& path2) {
    if (path1.empty() && path2.empty()) return;
    std::lock_guard guard(lock_);
    for (auto& [id, registration] : registrations_) {
      if (!(registration.sources & source) || !(registration.events & event)) continue;
      bool wanted = false;
      // Either path is enough, so a renaming reaches both those who watch the old place and those
      // who watch the new one.
      for (const WatchedEntry& entry : registration.entries) wanted = wanted || lies(path1, entry) || lies(path2, entry);
      if (!wanted) continue;
      // Every registration gets a pair of its own, because each frees its pairs by itself.
      auto* lists = new LPITEMIDLIST[2]{listOf(path1), listOf(path2)};
      registration.posted.push_back(lists);
      if (registration.posted.size() > kKeptNotices) {
        freeNotice(registration.posted.front());
        registration.posted.pop_front();
      }
      PostMessageA(registration.window, registration.message, reinterpret_cast<WPARAM>(lists), event);
    }
  }

  // lifeLock_ before lock_; the thread takes lock_ only.
  std::mutex lifeLock_;
  // Guards what callers and the thread share: registrations_, running_ and journalOffset_.
  std::mutex lock_;
  std::condition_variable journalRead_;
  std::map<ULONG, Registration> registrations_;
  ULONG nextId_ = 1;
  // Changed only with both locks held, so holding either one is enough to read it.
  bool running_ = false;
  unsigned generation_ = 0;
  std::string root_;
  int inotify_ = -1;
  int wake_ = -1;
  int rootWatch_ = -1;
  int journalWatch_ = -1;
  // Where the next reading begins: just behind the last line that was consumed.
  off_t journalOffset_ = 0;
  std::map<int, std::string> folders_;  // the thread's once it runs
  std::thread thread_;
};

// The path a notice names, from an item list or a text.
std::string pathOfItem(UINT kind, LPCVOID item) {
  if (!item) return {};
  // Stays empty for other kinds and for items without a path.
  std::string path;
  if (kind == SHCNF_IDLIST) {
    char buffer[MAX_PATH] = {};
    if (SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(item), buffer)) path = buffer;
  } else if (kind == SHCNF_PATHA) {
    const char* text = static_cast<const char*>(item);
    // The length is bounded, so a text without a closing zero is read for at most MAX_PATH
    // characters.
    if (platform::fullWindowsPath(std::string(text, strnlen(text, MAX_PATH)), path) != ERROR_SUCCESS) path.clear();
  }
  // A journal line keeps to its line and its columns.
  for (char& c : path)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return path;
}

}  // namespace

ULONG SHChangeNotifyRegister(HWND window, int sources, LONG events, UINT message, int entryCount,
                             const SHChangeNotifyEntry* entries) {
  // The lists are handed over in this process's memory: its own windows only.
  DWORD owner = 0;
  // A registration needs at least one entry and one of the two sources, as it could not receive
  // anything without them.
  if (!IsWindow(window) || GetWindowThreadProcessId(window, &owner) == 0 || owner != GetCurrentProcessId() ||
      entryCount <= 0 || !entries || !(sources & (SHCNRF_InterruptLevel | SHCNRF_ShellLevel))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Registration registration;
  registration.window = window;
  registration.sources = sources;
  registration.events = events;
  registration.message = message;
  for (int i = 0; i < entryCount; ++i) {
    WatchedEntry entry;
    entry.recursive = entries[i].fRecursive != FALSE;
    const PCIDLIST_ABSOLUTE list = entries[i].pidl;
    // A null or empty list is the desktop: the folder stays empty, which lies() takes as every
    // drive.
    if (list && list->mkid.cb != 0) {
      char path[MAX_PATH] = {};
      if (!SHGetPathFromIDListA(list, path)) continue;  // a folder without a path changes nothing here
      entry.folder = path;
    }
    registration.entries.push_back(entry);
  }
  return Watcher::instance().add(std::move(registration));
}

BOOL SHChangeNotifyDeregister(ULONG id) { return Watcher::instance().remove(id) ? TRUE : FALSE; }

// Nothing is posted from here. The line goes into the journal, and each process with
// registrations, this one too, learns of it through its own watcher.
void SHChangeNotify(LONG event, UINT flags, LPCVOID item1, LPCVOID item2) {
  // The flags hold the kind of the items and the flush wishes together; the mask leaves the kind.
  const UINT kind = flags & SHCNF_TYPE;
  const std::string path1 = pathOfItem(kind, item1);
  const std::string path2 = pathOfItem(kind, item2);
  if (path1.empty() && path2.empty()) return;
  char head[16];
  std::snprintf(head, sizeof head, "%08X", static_cast<unsigned>(event));
  const std::string line = std::string(head) + "\t" + path1 + "\t" + path2 + "\n";
  ::mkdir(journalFolder().c_str(), 0700);
  // O_APPEND puts each write at the journal's end at that moment, wherever other processes have
  // got to.
  const int fd = ::open(journalPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write a line: lines of several processes never interleave.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // After an appending write the position is the end of this line, so a flush waits for this
  // notice and not for later ones.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  ::close(fd);
  if (written && (flags & SHCNF_FLUSH) && !(flags & SHCNF_FLUSHNOWAIT)) Watcher::instance().waitForJournal(end);
}
