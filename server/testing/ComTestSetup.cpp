/*
 * Prepares the surroundings of a COM server under test and observes what happens in them. One
 * group of functions writes registry settings, class registration, a log file and a localization
 * file; those that go through the settings first make sure the proxy library is loaded. Another
 * group turns the registry and the drive's files into sorted text, so that two states can be
 * compared as strings. RecordingSink keeps incoming events under a lock and wakes whoever waits
 * for them, and the last functions follow another process from outside through /proc, a pidfd and
 * inotify.
 */
#include "server/testing/ComTestSetup.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/scoped.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace com_testing {

// The test client activates with these same constants, so they must agree with what registerServer
// and writeLocalizationFile write out as text.
const CLSID kServerClsid = {0x5A1E7C10, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
const IID kServerIid = {0x5A1E7C11, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
const IID kEventSinkIid = {0x5A1E7C12, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

namespace {

// Writes the unnamed value of a key under HKEY_CLASSES_ROOT, creating the key and any missing
// parents. The path is relative to that root and has no leading backslash.
bool setDefault(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value includes its terminator, hence the added one: "IQmx" is stored as 5
  // bytes.
  const LONG result = RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// The library load is tried once per process: a null handle stays in the static, so after one
// failure later calls return false too. Callers run this before they use QmxSettings or
// Localize::getInstance.
bool ensureLocalize() {
  static HMODULE proxy = LoadLibraryA("PNQTprox.dll");
  if (!proxy) return false;
  Localize::createInstance(proxy);
  return true;
}

}  // namespace

// Writes the identities twice over: as text in the Runtime settings and as class and interface
// entries under HKEY_CLASSES_ROOT. The chain of && stops at the first failure, and what was
// written before it stays.
bool registerServer() {
  using platform::com::textFromGuid;
  if (!ensureLocalize()) return false;
  QmxSettings settings;
  bool ok = settings.setString("Runtime", "ServerCLSID", textFromGuid(kServerClsid), 0) &&
            settings.setString("Runtime", "ServerIID", textFromGuid(kServerIid), 0) &&
            settings.setString("Runtime", "EventSinkIID", textFromGuid(kEventSinkIid), 0);
  const std::string clsid = textFromGuid(kServerClsid);
  ok = ok && setDefault("CLSID\\" + clsid + "\\LocalServer32", "C:\\Program Files\\PNQT\\PNQTcoms.exe");
  // Both interfaces name one proxy class, whose CLSID is the server interface's own IID. Its
  // InprocServer32 entry is therefore written in both rounds, with the same value.
  for (const auto& [iid, name] : {std::pair{kServerIid, "IQmx"}, std::pair{kEventSinkIid, "IEvents"}}) {
    const std::string text = textFromGuid(iid);
    ok = ok && setDefault("Interface\\" + text, name) &&
         setDefault("Interface\\" + text + "\\ProxyStubClsid32", textFromGuid(kServerIid)) &&
         setDefault("CLSID\\" + textFromGuid(kServerIid) + "\\InprocServer32", "PNQTprox.dll");
  }
  return ok;
}

// Removes just the ServerCLSID value; the two interface identities and the class registration
// stay. Deleting a value that is absent is an error, so a second call in a row returns false.
bool clearServerClsid() {
  if (!ensureLocalize()) return false;
  const std::string path = Localize::getInstance()->getRegistryPath(0) + "Runtime";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  const LONG result = RegDeleteValueA(key, "ServerCLSID");
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool useUsbTransport() {
  if (!ensureLocalize()) return false;
  QmxSettings settings;
  bool ok = settings.setString("Transports\\Local", "USB1", "PNQTusb1.dll", 0);
  // The value names are joined from the port and the kind, giving USB1CpdPrinter, USB1CpdScanner
  // and USB1CpdHid, each set to 1.
  for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
    ok = ok && settings.setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 1, 0);
  return ok;
}

namespace {
std::string systemLogFile() {
  // The system's log lies in the root of the Windows drive.
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  // The first three characters are the drive and its backslash: "C:\Windows" gives "C:\PNQT.log".
  return std::string(folder, 3) + "PNQT.log";
}
}  // namespace

bool enableServerLog() {
  if (!ensureLocalize()) return false;
  QmxSettings settings;
  if (!settings.setLong("Logger", "startLog", 1, 0) || !settings.setLong("Logger", "COMServer", 0xFF, 0)) return false;
  // CREATE_ALWAYS empties a log left from earlier, so serverLogText then shows only what was
  // written after this call. The share flags let the call succeed while another process has the
  // file open with compatible sharing.
  HANDLE file = CreateFileA(systemLogFile().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// Reads the log through its host path rather than a Windows handle. A file that cannot be opened
// yields an empty string, the same as an empty log.
std::string serverLogText() {
  std::string host;
  platform::toHostPath(systemLogFile(), host);
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puts the three identities that registerServer stores, plus a default model name, into a registry
// script in the system directory. The registry itself is not touched here.
bool writeLocalizationFile() {
  using platform::com::textFromGuid;
  if (!ensureLocalize()) return false;
  char folder[MAX_PATH] = {};
  if (GetSystemDirectoryA(folder, sizeof folder) == 0) return false;
  const std::string runtime = Localize::getInstance()->getRegistryPath(0) + "Runtime";
  const std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + runtime + "]\r\n" +
                           "\"DefaultModelName\"=\"PNQT_Model_1\"\r\n" + "\"ServerCLSID\"=\"" +
                           textFromGuid(kServerClsid) + "\"\r\n" + "\"ServerIID\"=\"" + textFromGuid(kServerIid) +
                           "\"\r\n" + "\"EventSinkIID\"=\"" + textFromGuid(kEventSinkIid) + "\"\r\n";
  HANDLE file = CreateFileA((std::string(folder) + "\\PNQT.loc").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  // A short write counts as failure, since the script would be cut off.
  return ok && written == text.size();
}

// Returns the program's exit code, the Windows error if it could not be started, or STILL_ACTIVE
// (259) if it outlasts `bound` milliseconds. In that last case the program is not ended: only the
// handles to it are closed.
DWORD runProgram(const std::string& commandLine, DWORD bound) {
  // CreateProcessA takes a writable command line, so it gets a terminated copy instead of the
  // caller's constant string.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return GetLastError();
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, bound) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

namespace {

// Adds one line for the key, one for each value enumerated, then does the same for the subkeys. A
// key that cannot be opened adds nothing. A REG_SZ value N holding "A" under HKLM\Software becomes
// "HKLM\Software [N] 1 4100": type 1, then the bytes in hex with the terminator.
void listKey(HKEY root, const std::string& rootName, const std::string& path, std::vector<std::string>& lines) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  lines.push_back(rootName + "\\" + path);
  for (DWORD i = 0;; ++i) {
    char name[512] = {};
    // Both sizes go in as capacity and come back as length, so they have to be set anew for each
    // index.
    DWORD nameSize = sizeof name;
    std::vector<BYTE> data(65536);
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS) break;
    std::string value = rootName + "\\" + path + " [" + name + "] " + std::to_string(type) + " ";
    static const char digits[] = "0123456789abcdef";
    for (DWORD b = 0; b < dataSize; ++b) {
      // High half first: the byte 0x4F gives "4f".
      value += digits[data[b] >> 4];
      value += digits[data[b] & 15];
    }
    lines.push_back(value);
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    char name[512] = {};
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  // The subkey names were collected beforehand so that this key can be closed before the
  // recursion, which keeps one handle open at a time however deep the tree is.
  RegCloseKey(key);
  for (const std::string& subkey : subkeys) listKey(root, rootName, path.empty() ? subkey : path + "\\" + subkey, lines);
}

// Sorting makes the text independent of the order of enumeration, so equal contents give equal
// text.
void sortedText(std::vector<std::string>& lines, std::string& text) {
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) text += line + "\n";
}

}  // namespace

// Starts from the first-level subkeys of each root, so values that lie directly on a root are not
// listed.
std::string registryListing() {
  std::vector<std::string> lines;
  for (const auto& [root, name] : {std::pair{HKEY_LOCAL_MACHINE, "HKLM"}, std::pair{HKEY_CLASSES_ROOT, "HKCR"},
                                   std::pair{HKEY_CURRENT_USER, "HKCU"}}) {
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
      char subkey[512] = {};
      DWORD size = sizeof subkey;
      if (RegEnumKeyExA(root, i, subkey, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      subkeys.push_back(subkey);
    }
    for (const std::string& subkey : subkeys) listKey(root, name, subkey, lines);
  }
  std::string text;
  sortedText(lines, text);
  return text;
}

// Lists each entry below drive C as its path relative to the drive and its size; directories and
// other non-regular entries get 0. The error codes replace exceptions, and an error in the walk
// ends it with the entries gathered so far.
std::string fileListing() {
  std::string drive;
  platform::toHostPath("C:\\", drive);
  std::vector<std::string> lines;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(drive, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string().substr(drive.size());
    // Log files are skipped, so writing to a log makes no difference between two listings.
    if (it->path().extension() == ".log") continue;
    std::error_code sizeError;
    const auto size = it->is_regular_file(sizeError) ? std::filesystem::file_size(it->path(), sizeError) : 0;
    lines.push_back(path + " " + std::to_string(size));
  }
  std::string text;
  sortedText(lines, text);
  return text;
}

// RegCreateKeyExA opens a key that already exists, so calling this again succeeds and keeps the
// contents. After the first failure no further key is created.
bool makeMachineKeys() {
  bool ok = true;
  for (const auto& [root, path] :
       {std::pair{HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services"},
        std::pair{HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors"},
        std::pair{HKEY_LOCAL_MACHINE, "Software"}, std::pair{HKEY_CLASSES_ROOT, "CLSID"},
        std::pair{HKEY_CLASSES_ROOT, "AppID"}, std::pair{HKEY_CLASSES_ROOT, "Interface"}}) {
    HKEY key = nullptr;
    ok = ok && RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
    if (key) RegCloseKey(key);
  }
  return ok;
}

HRESULT RecordingSink::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == kEventSinkIid) {
    *object = static_cast<IEvents*>(this);
    // A returned interface pointer carries a reference that the caller must release.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Owned by the test: the count only tells what the server holds.
ULONG RecordingSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&count)); }
ULONG RecordingSink::Release() { return static_cast<ULONG>(InterlockedDecrement(&count)); }

// The handler runs before the lock is taken and before the event is stored. A handler that blocks
// thus holds up its own delivery but not waitFor or events, and it does not yet find its event in
// the list.
HRESULT RecordingSink::add(Received event) {
  if (onEvent) onEvent(event);
  std::lock_guard guard(lock);
  received.push_back(std::move(event));
  changed.notify_all();
  return S_OK;
}

namespace {
// Copies the bytes because the caller's buffer is only good for the duration of the call. Null
// data or a size of zero or less gives an empty vector.
std::vector<BYTE> bytesOf(const unsigned char* data, LONG size) {
  return data && size > 0 ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}
}  // namespace

// The two zeros fill the places where onNotification puts category and id and onAsyncData puts
// type and context.
HRESULT RecordingSink::onAlert(LONG handle, const unsigned char* alert, LONG length, LONG clientId) {
  return add({"alert", handle, 0, 0, clientId, bytesOf(alert, length)});
}
HRESULT RecordingSink::onNotification(LONG handle, LONG category, LONG id, const unsigned char* data, LONG size,
                                      LONG clientId) {
  return add({"note", handle, category, id, clientId, bytesOf(data, size)});
}
HRESULT RecordingSink::onAsyncData(LONG handle, LONG type, const unsigned char* data, LONG size, LONG clientId,
                                   LONG context) {
  return add({"data", handle, type, context, clientId, bytesOf(data, size)});
}
// Here the client id comes first among the parameters, before the handle; the stored event keeps
// the same order as the others.
HRESULT RecordingSink::onReport(LONG clientId, LONG handle, const unsigned char* report, LONG size) {
  return add({"report", handle, 0, 0, clientId, bytesOf(report, size)});
}

// The condition is checked before the first wait, so events that came earlier count as well. It
// runs with the lock held and should read the list it is given, not call events(). False means
// that it still did not hold when the bound ran out.
bool RecordingSink::waitFor(const std::function<bool(const std::vector<Received>&)>& condition,
                            std::chrono::milliseconds bound) {
  std::unique_lock guard(lock);
  return changed.wait_for(guard, bound, [&] { return condition(received); });
}

// Returns a copy, so the caller can go through it while further events arrive.
std::vector<Received> RecordingSink::events() {
  std::lock_guard guard(lock);
  return received;
}

// The colon in the match keeps a field from matching a longer name. For "VmRSS:  1234 kB", stoul
// skips the blanks and stops at the unit, giving 1234. A missing process or field gives 0, and a
// field whose text is not a number makes stoul throw.
std::size_t processStatusKb(DWORD pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  return 0;
}

// Counts descriptors, not distinct sockets: two descriptors of one socket count twice. The links
// of socket descriptors read like "socket:[4711]". If the directory cannot be opened, the result
// is 0.
int socketCount(DWORD pid) {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored).string().rfind("socket:", 0) == 0) ++count;
  }
  return count;
}

// A pidfd becomes readable when its process terminates, which also works for processes that are
// not children of the caller. The bound goes to poll in milliseconds, so zero just checks and a
// negative one waits without limit.
bool waitProcessEnd(DWORD pid, std::chrono::milliseconds bound) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) return true;  // gone already
  pollfd wait{fd, POLLIN, 0};
  const int ready = ::poll(&wait, 1, static_cast<int>(bound.count()));
  ::close(fd);
  return ready > 0;
}

namespace {

// The file of the process's mapping of PNQTserv.so, empty when none.
std::string serviceLibraryMapping(DWORD pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // The columns before the path contain no slash, so the first one in the line starts the path.
    const std::size_t path = line.find('/');
    if (line.find("PNQTserv.so") != std::string::npos && path != std::string::npos) return line.substr(path);
  }
  return {};
}

}  // namespace

bool hasServiceLibrary(DWORD pid) { return !serviceLibraryMapping(pid).empty(); }

// Returns true at once if the library is not mapped. False means either that the bound ran out or
// that the watch could not be set up.
bool waitServiceLibraryUnloaded(DWORD pid, std::chrono::milliseconds bound) {
  const std::string mapped = serviceLibraryMapping(pid);
  if (mapped.empty()) return true;
  // A mapping holds the library's file open: the unmapping of the last one
  // closes it, which the file's watch reports (as it reports the closes of
  // other processes, after which the mapping is looked at again).
  platform::ScopedFd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  // The watch is in place before the loop looks at the mapping, so an unload that falls between
  // that look and the poll still leaves an event to wake it.
  if (!watch || ::inotify_add_watch(watch.get(), mapped.c_str(), IN_CLOSE_NOWRITE | IN_CLOSE_WRITE) < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (hasServiceLibrary(pid)) {
    // The remaining time is computed anew in each round, so wake-ups by unrelated closes do not
    // extend the wait: with a bound of 5000 ms and a wake-up after 1200, 3800 remain.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd changed{watch.get(), POLLIN, 0};
    if (::poll(&changed, 1, static_cast<int>(left)) > 0) {
      char events[4096];
      // What the events say does not matter, but they must be read out or the next poll would
      // return at once. The descriptor is non-blocking, so the read fails and ends the loop when
      // the queue is empty.
      while (::read(watch.get(), events, sizeof events) > 0) {
      }
    }
  }
  return true;
}

}  // namespace com_testing
