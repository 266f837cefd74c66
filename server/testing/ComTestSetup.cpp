#include "server/testing/ComTestSetup.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace com_testing {

const CLSID kServerClsid = {0x5A1E7C10, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
const IID kServerIid = {0x5A1E7C11, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};
const IID kEventSinkIid = {0x5A1E7C12, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

namespace {

bool setDefault(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG result = RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool ensureLocalize() {
  static HMODULE proxy = LoadLibraryA("PNQTprox.dll");
  if (!proxy) return false;
  Localize::createInstance(proxy);
  return true;
}

}  // namespace

bool registerServer() {
  using platform::com::textFromGuid;
  if (!ensureLocalize()) return false;
  QmxSettings settings;
  bool ok = settings.setString("Runtime", "ServerCLSID", textFromGuid(kServerClsid), 0) &&
            settings.setString("Runtime", "ServerIID", textFromGuid(kServerIid), 0) &&
            settings.setString("Runtime", "EventSinkIID", textFromGuid(kEventSinkIid), 0);
  const std::string clsid = textFromGuid(kServerClsid);
  ok = ok && setDefault("CLSID\\" + clsid + "\\LocalServer32", "C:\\Program Files\\PNQT\\PNQTcoms.exe");
  for (const auto& [iid, name] : {std::pair{kServerIid, "IQmx"}, std::pair{kEventSinkIid, "IEvents"}}) {
    const std::string text = textFromGuid(iid);
    ok = ok && setDefault("Interface\\" + text, name) &&
         setDefault("Interface\\" + text + "\\ProxyStubClsid32", textFromGuid(kServerIid)) &&
         setDefault("CLSID\\" + textFromGuid(kServerIid) + "\\InprocServer32", "PNQTprox.dll");
  }
  return ok;
}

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
  for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
    ok = ok && settings.setLong("Runtime\\SupportedDevices\\", std::string("USB1") + kind, 1, 0);
  return ok;
}

namespace {
std::string systemLogFile() {
  // The system's log lies in the root of the Windows drive.
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder, 3) + "PNQT.log";
}
}  // namespace

bool enableServerLog() {
  if (!ensureLocalize()) return false;
  QmxSettings settings;
  if (!settings.setLong("Logger", "startLog", 1, 0) || !settings.setLong("Logger", "COMServer", 0xFF, 0)) return false;
  HANDLE file = CreateFileA(systemLogFile().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::string serverLogText() {
  std::string host;
  platform::toHostPath(systemLogFile(), host);
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

HRESULT RecordingSink::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == kEventSinkIid) {
    *object = static_cast<IEvents*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Owned by the test: the count only tells what the server holds.
ULONG RecordingSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&count)); }
ULONG RecordingSink::Release() { return static_cast<ULONG>(InterlockedDecrement(&count)); }

HRESULT RecordingSink::add(Received event) {
  if (onEvent) onEvent(event);
  std::lock_guard guard(lock);
  received.push_back(std::move(event));
  changed.notify_all();
  return S_OK;
}

namespace {
std::vector<BYTE> bytesOf(const unsigned char* data, LONG size) {
  return data && size > 0 ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}
}  // namespace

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
HRESULT RecordingSink::onReport(LONG clientId, LONG handle, const unsigned char* report, LONG size) {
  return add({"report", handle, 0, 0, clientId, bytesOf(report, size)});
}

bool RecordingSink::waitFor(const std::function<bool(const std::vector<Received>&)>& condition,
                            std::chrono::milliseconds bound) {
  std::unique_lock guard(lock);
  return changed.wait_for(guard, bound, [&] { return condition(received); });
}

std::vector<Received> RecordingSink::events() {
  std::lock_guard guard(lock);
  return received;
}

bool waitProcessEnd(DWORD pid, std::chrono::milliseconds bound) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) return true;  // gone already
  pollfd wait{fd, POLLIN, 0};
  const int ready = ::poll(&wait, 1, static_cast<int>(bound.count()));
  ::close(fd);
  return ready > 0;
}

bool hasServiceLibrary(DWORD pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("PNQTserv.so") != std::string::npos) return true;
  return false;
}

}  // namespace com_testing
