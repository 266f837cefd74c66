// The working half of the device monitor: the device list, opening and
// registering the panels, the panel reports and the request records.
#include "export/Common/FunctionTrace.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"
#include "scan/director/ScanLogger.h"
#include "scan/monitor/CMonitor.h"
#include "scan/monitor/ProgramLaunch.h"
#include "scan/monitor/SessionController.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {



// Copies a text into a fixed field, cut to fit and terminated.
template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
  // snprintf ends the text within N bytes even when it cuts it; a null text gives an empty field.
  std::snprintf(field, N, "%s", text ? text : "");
}

// A null filter is not local, so CountDevices(nullptr) counts the devices that are not on "USB1".
bool isLocalFilter(const char* filter) { return filter && std::strcmp(filter, "LOCAL_TRANSPORT") == 0; }

BasicLogger* logger() { return ScanLogger::instance(); }

// The scan logger's trace of an operation (level 2).
class Trace {
 public:
  explicit Trace(const char* name) : trace_(logger(), &logChannelMON, name, 2, true) {}
  void setResult(int result) { trace_.setResult(result); }

 private:
  FunctionTrace trace_;
};

}  // namespace

// ----------------------------------------------------------- device list

BOOL CMonitor::Enum() {
  Trace trace("CMonitor::Enum()");
  // The binding is made on the first call and kept. The methods that open or query devices rely on
  // it, and since only Enum fills the list, a non-empty list implies that it exists.
  if (!m_pClient) m_pClient = m_clients(m_szPrefix + "comc.dll");
  FreeDeviceList();
  // While this is false the callback counts and stores nothing; it must be reset before the
  // counting walk, or a second Enum would treat that walk as a filling one.
  m_bListMade = false;
  m_nFilled = 0;
  if (m_pClient->enumWindowsHids("ALL_TRANSPORT", enumCallback) == ERROR_SUCCESS) {
    std::lock_guard guard(m_devicesLock);
    m_devices.assign(m_nFilled, HidEntry{});
    m_bListMade = true;
  }
  // Back to 0, because the same counter now serves as the index of the next free slot. The
  // callback takes m_devicesLock itself, so the walks run without holding it.
  m_nFilled = 0;
  const DWORD network = m_pClient->enumWindowsHids("NETWORK_TRANSPORT", enumCallback);
  scanLog(logChannelMON, 8, "QMX enumHids NETWORK = " + std::to_string(network));
  if (network != ERROR_SUCCESS) scanLog(logChannelMON, 1, "QMX client failure in enumHids Network");
  const DWORD local = m_pClient->enumWindowsHids("LOCAL_TRANSPORT", enumCallback);
  if (local != ERROR_SUCCESS) scanLog(logChannelMON, 1, "QMX client failure in enumHids Local");

  std::vector<HidEntry> filled;
  {
    std::lock_guard guard(m_devicesLock);
    // The counter can pass the list's size when a device appears between the two passes, hence the
    // smaller of the two: counted 2, met 3, and 2 entries are taken.
    filled.assign(m_devices.begin(), m_devices.begin() + static_cast<std::ptrdiff_t>(std::min(m_nFilled, m_devices.size())));
  }
  // The client is asked about a copy, so m_devicesLock is not held during its calls.
  for (HidEntry& entry : filled) {
    DWORD handle = 0;
    // A device that cannot be found stays in the list with handle 0, the value handleReport
    // refuses.
    if (m_pClient->enumSpecificHid(entry.m_szHidName, &handle) != ERROR_SUCCESS) handle = 0;
    entry.m_hHid = handle;
    char transport[260] = {};
    DWORD needed = 0;
    // One byte less than the buffer is offered, so the last zero remains as the terminator.
    if (m_pClient->getStringHid(handle, kTransportDescriptor, transport, sizeof transport - 1, &needed) != ERROR_SUCCESS)
      transport[0] = 0;
    copyText(entry.m_szTransport, transport);
    entry.m_bLocal = std::strcmp(entry.m_szTransport, "USB1") == 0;
    copyText(entry.m_szRegRoot, m_szRegRoot.c_str());
  }
  {
    std::lock_guard guard(m_devicesLock);
    for (std::size_t i = 0; i < filled.size(); ++i) m_devices[i] = filled[i];
    // Entries the second walk did not reach stay out of the list.
    m_devices.resize(filled.size());
  }
  scanLog(logChannelMON, 8, "QMX enumHids LOCAL = " + std::to_string(local));
  if (local != ERROR_SUCCESS) {
    FreeDeviceList();
    trace.setResult(FALSE);
    return FALSE;
  }
  trace.setResult(TRUE);
  return TRUE;
}

// The client's callback carries no object pointer, so the monitor is reached through s_pThis;
// without one the device is ignored.
void CMonitor::enumCallback(DWORD context, const char* friendlyName, const char* deviceName) {
  if (CMonitor* monitor = s_pThis) monitor->enumWindowsHidCallback(context, friendlyName, deviceName);
}

// Called once for each device of a walk, with the printer's name and the name the communication
// system uses. It fills the next slot; Enum adds the handle, transport and registry root later. A
// device lacking either name is refused before it is counted, so both passes number the devices
// alike.
HRESULT CMonitor::enumWindowsHidCallback(DWORD, const char* friendlyName, const char* deviceName) {
  Trace trace("CMonitor::enumWindowsHidCallback()");
  if (!friendlyName || !deviceName) return E_FAIL;
  // Counted before the check below: the first pass needs the count although there is no list yet.
  const std::size_t index = m_nFilled++;
  std::lock_guard guard(m_devicesLock);
  // Also covers devices that turn up only in the second pass and have no slot.
  if (!m_bListMade || index >= m_devices.size()) return S_OK;
  HidEntry& entry = m_devices[index];
  copyText(entry.m_szFriendlyName, friendlyName);
  HANDLE printer = nullptr;
  // OpenPrinterA takes a non-const pointer, so it gets a copy of the name.
  std::string name = entry.m_szFriendlyName;
  if (OpenPrinterA(name.data(), &printer, nullptr)) {
    char original[261] = {};
    DWORD type = 0;
    DWORD needed = 0;
    char valueName[] = "OriginalFriendlyName";
    // The buffer has 261 zeroed bytes and 260 are offered, so the text ends even if the value
    // fills them all.
    if (GetPrinterDataA(printer, valueName, &type, reinterpret_cast<LPBYTE>(original), 260, &needed) != ERROR_SUCCESS)
      original[0] = 0;
    ClosePrinter(printer);
    // A key cut to fit would name another printer's settings: none then.
    const int length = std::snprintf(entry.m_szSettingsKey, sizeof entry.m_szSettingsKey, "%s\\IjPrtSettings\\%s",
                                     m_szRegRoot.c_str(), original);
    // snprintf returns the length the whole key needed: 259 characters still fit with the
    // terminator, 260 do not. CheckInkLevels skips an entry whose key is empty.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof entry.m_szSettingsKey) entry.m_szSettingsKey[0] = 0;
  } else {
    scanLog(logChannelMON, 8, std::string("Fail OpenPrinter ") + entry.m_szFriendlyName);
  }
  copyText(entry.m_szHidName, deviceName);
  return S_OK;
}

void CMonitor::FreeDeviceList() {
  std::lock_guard guard(m_devicesLock);
  m_devices.clear();
}

// Hands out a copy, so callers can walk it and make slow client or registry calls without the
// lock. Changes to the copy do not reach the list; they have to be written back under the lock.
std::vector<HidEntry> CMonitor::devices() {
  std::lock_guard guard(m_devicesLock);
  return m_devices;
}

// Expects Enum to have filled the list; with an empty one nothing is opened. The result is TRUE
// even if devices fail to open, so failures have to be read from CountFailedDevices or
// GetNumOfFailedLocals.
BOOL CMonitor::Init() {
  Trace trace("CMonitor::Init()");
  OpenAllDevices();
  updateTrayIcon();
  trace.setResult(TRUE);
  return TRUE;
}

// Can be called again at any time after Enum: finished entries are skipped, and the others resume
// at the step they lack. An entry counts as registered only when reports and notifications were
// both accepted, so if just the second fails, a later call registers for both again. One device's
// failure does not stop the rest.
void CMonitor::OpenAllDevices() {
  std::vector<HidEntry> entries = devices();
  if (entries.empty()) {
    scanLog(logChannelMON, 1, "No Devices attached!");
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    HidEntry& entry = entries[i];
    if (entry.m_bOpened && entry.m_bRegistered) continue;
    const std::string opening = "Opening: " + std::to_string(entry.m_hHid);
    // An entry that is already open skips openHid through the short circuit and goes straight to
    // registration.
    if (!entry.m_bOpened && m_pClient->openHid(entry.m_hHid) != ERROR_SUCCESS) {
      entry.m_bRegistered = FALSE;
      scanLog(logChannelMON, 8, "QMX openHid = FAILED");
      scanLog(logChannelMON, 8, opening);
    } else {
      scanLog(logChannelMON, 8, "QMX openHid = 0");
      scanLog(logChannelMON, 8, opening);
      entry.m_bOpened = TRUE;
      if (!entry.m_bRegistered) {
        if (m_pClient->registerForReportsHid(entry.m_hHid, reportFunction) != ERROR_SUCCESS) {
          entry.m_bRegistered = FALSE;
          scanLog(logChannelMON, 1, "QMX client failure in registerForReportsHid");
        } else {
          const DWORD registered = m_pClient->registerForNotificationsHid(entry.m_hHid, notificationFunction);
          scanLog(logChannelMON, 8, "QMX registerForNotificationsHid = " + std::to_string(registered));
          if (registered != ERROR_SUCCESS) {
            entry.m_bRegistered = FALSE;
            scanLog(logChannelMON, 1, "QMX client failure in registerForNotificationsHid");
          } else {
            entry.m_bRegistered = TRUE;
          }
        }
      }
    }
    std::lock_guard guard(m_devicesLock);
    // The list may have been rebuilt while the client was being called, so the flags are stored
    // only if the same handle still sits at this index.
    if (i < m_devices.size() && m_devices[i].m_hHid == entry.m_hHid) {
      m_devices[i].m_bOpened = entry.m_bOpened;
      m_devices[i].m_bRegistered = entry.m_bRegistered;
    }
  }
}

// Undoes OpenAllDevices in reverse: callbacks are unregistered before the handle is closed. Each
// step is tried for each entry, opened or not, and failures are only logged. The entries stay
// listed with their flags cleared, so OpenAllDevices can open them again without a new Enum.
void CMonitor::CloseAllDevices() {
  if (!m_pClient) return;
  const std::vector<HidEntry> entries = devices();
  for (const HidEntry& entry : entries) {
    if (m_pClient->unregisterForReportsHid(entry.m_hHid) != ERROR_SUCCESS)
      scanLog(logChannelMON, 1, "QMX client failure in unregisterForReportsHid");
    if (m_pClient->unregisterForNotificationsHid(entry.m_hHid) != ERROR_SUCCESS)
      scanLog(logChannelMON, 1, "QMX client failuer in unregisterForNotificationsHid");
    if (m_pClient->closeHid(entry.m_hHid) != ERROR_SUCCESS)
      scanLog(logChannelMON, 1, "QMX client failure in closeHid");
  }
  std::lock_guard guard(m_devicesLock);
  for (HidEntry& entry : m_devices) {
    entry.m_bOpened = FALSE;
    entry.m_bRegistered = FALSE;
  }
}

// Splits the list in two by m_bLocal: "LOCAL_TRANSPORT" counts the local entries, and any other
// filter, "ALL_TRANSPORT" included, counts the rest.
int CMonitor::CountDevices(const char* filter) {
  const bool local = isLocalFilter(filter);
  std::lock_guard guard(m_devicesLock);
  int count = 0;
  for (const HidEntry& entry : m_devices)
    if ((entry.m_bLocal != FALSE) == local) ++count;
  return count;
}

// Goes by the stored flags alone and covers local and network devices; GetNumOfFailedLocals also
// asks the client for the current state.
int CMonitor::CountFailedDevices() {
  std::lock_guard guard(m_devicesLock);
  int count = 0;
  for (const HidEntry& entry : m_devices)
    if (!entry.m_bOpened || !entry.m_bRegistered) ++count;
  return count;
}

// Counts the local devices that are not fully opened, whose state cannot be read, or whose state
// is 2. The client is asked only if both flags are set, and on a copy of the list, so the lock is
// free meanwhile.
int CMonitor::GetNumOfFailedLocals() {
  Trace trace("CMonitor::GetNumOfFailedLocals()");
  int count = 0;
  for (const HidEntry& entry : devices()) {
    if (!entry.m_bLocal) continue;
    LONG state = 0;
    if (!entry.m_bOpened || !entry.m_bRegistered || m_pClient->getCurrentStateHid(entry.m_hHid, &state) != ERROR_SUCCESS ||
        state == 2)
      ++count;
  }
  trace.setResult(count);
  return count;
}

// Reads the four ink percentages of each local device from its printer's settings key, stores them
// in the list and picks the tray icon. One colour below 25 on one device is enough for the low
// icon: 80, 24, 90, 60 shows it, while 25 does not.
void CMonitor::CheckInkLevels() {
  bool low = false;
  for (const HidEntry& entry : devices()) {
    if (!entry.m_bLocal || !entry.m_szSettingsKey[0]) continue;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entry.m_szSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    // A level that cannot be read counts as full, so a missing value raises no warning.
    LONG levels[4] = {100, 100, 100, 100};
    const char* names[4] = {"InkPercentC", "InkPercentM", "InkPercenty", "InkPercentK"};
    for (int i = 0; i < 4; ++i) {
      DWORD value = 0;
      DWORD size = sizeof value;
      DWORD type = 0;
      // The value is used only if it is a whole REG_DWORD; a text of up to four bytes would also
      // fit the buffer and read as a number.
      if (RegQueryValueExA(key, names[i], nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
          type == REG_DWORD && size == sizeof value)
        levels[i] = static_cast<LONG>(value);
    }
    RegCloseKey(key);
    {
      std::lock_guard guard(m_devicesLock);
      // Matched by handle, not by index, because the list may have changed since the copy was
      // taken.
      for (HidEntry& stored : m_devices)
        if (stored.m_hHid == entry.m_hHid) {
          stored.m_nInkC = levels[0];
          stored.m_nInkM = levels[1];
          stored.m_nInkY = levels[2];
          stored.m_nInkK = levels[3];
        }
    }
    for (LONG level : levels)
      if (level < 25) low = true;
  }
  setTrayIcon(low ? IDI_TRAY_INK_LOW : IDI_TRAY_REACHABLE);
}

// Looks up a device by handle and returns its names by two routes: the friendly name into the
// caller's buffer, which must hold 260 bytes or be null, and the system's name into m_szHidName,
// which RequestScan reads back to address a session. An unknown handle gives ERROR_NOT_FOUND and
// leaves both untouched.
DWORD CMonitor::FindDevice(DWORD handle, char* friendlyName) {
  std::lock_guard guard(m_devicesLock);
  for (const HidEntry& entry : m_devices) {
    if (entry.m_hHid != handle) continue;
    if (friendlyName) std::snprintf(friendlyName, 260, "%s", entry.m_szFriendlyName);
    m_szHidName = entry.m_szHidName;
    return ERROR_SUCCESS;
  }
  return ERROR_NOT_FOUND;
}

// --------------------------------------------------------- callbacks

void CMonitor::reportFunction(DWORD value, DWORD handle, const unsigned char* report, DWORD length) {
  reportCallback(value, handle, report, length);
}

void CMonitor::notificationFunction(DWORD handle, DWORD category, DWORD id, const unsigned char*, DWORD, DWORD) {
  notificationCallback(handle, category, id);
}

int CMonitor::reportCallback(DWORD value, DWORD handle, const unsigned char* report, DWORD length) {
  CMonitor* monitor = s_pThis;
  return monitor ? monitor->handleReport(value, handle, report, length) : ERROR_INVALID_DATA;
}

int CMonitor::notificationCallback(DWORD handle, DWORD kind, DWORD state) {
  CMonitor* monitor = s_pThis;
  return monitor ? monitor->handleNotification(handle, kind, state) : 0;
}

// Keeps the tray icon in step with the local panels; with none of them listed, notifications
// change nothing. An opened state shows the reachable icon at once. A failing state shows the
// unreachable one only if all local panels have failed: with two panels and one failure the count
// is 1, not 2, and the icon stays.
int CMonitor::handleNotification(DWORD, DWORD kind, DWORD state) {
  Trace trace("CMonitor::notificationCallback()");
  if (kind != kHidNotificationKind) return 0;
  const int locals = CountDevices("LOCAL_TRANSPORT");
  if (locals <= 0) return 0;
  if (state == kHidStateOpened) {
    scanLog(logChannelMON, 8, "received notificationCallback NOTIFICATION_HID_OPEN_OKAY");
    setTrayIcon(IDI_TRAY_REACHABLE);
  } else if (state == kHidStateFailing) {
    scanLog(logChannelMON, 8, "received notificationCallback NOTIFICATION_HID_OPEN_ERROR");
    if (GetNumOfFailedLocals() == locals) setTrayIcon(IDI_TRAY_UNREACHABLE);
  } else {
    scanLog(logChannelMON, 8, "notificationCallback NOT HANDLED");
  }
  return 0;
}

// Checks a report and sends it to the right action. The bytes {1, 0, 0x23, 0, 0, 0, 1, 2} are a
// panel request of class 0 with code 1, so they reach RequestScan. Reports of another kind and
// unlisted codes are ignored with 0; a short report or an unknown class gives ERROR_INVALID_DATA.
// What RequestScan returns is not passed on.
int CMonitor::handleReport(DWORD value, DWORD handle, const unsigned char* bytes, DWORD length) {
  Trace trace("CMonitor::reportCallback()");
  if (!bytes || length == 0 || value == 0 || handle == 0) return ERROR_INVALID_DATA;
  // Logged before parsing, so a report too short to be read still shows in the log.
  scanLog(logChannelMON, 8, "HID Report = " + reportText(bytes, length));
  const std::optional<PanelReport> report = readPanelReport(bytes, length);
  if (!report) return ERROR_INVALID_DATA;
  if (report->kind != kPanelRequestKind) return 0;
  switch (report->requestClass) {
    case 0:
    case 1:
      switch (report->code) {
        case 1:
        case 2:
        case 3:
        case 6:
        case kRequestEndSession:
          RequestScan(report->code, *report, handle);
          break;
        case kRequestPhotoPrint:
          // This path does not go through RequestScan, which makes the session check for the other
          // codes.
          if (activeSession()) startPhotoProgram();
          break;
        default:
          break;
      }
      break;
    case 2:
      // In class 2, code 1 asks for a network session and the application list, whereas in classes
      // 0 and 1 the same code is a scan.
      if (report->code == 1 || report->code == kRequestEndSession) RequestScan(report->code, *report, handle);
      break;
    default:
      return ERROR_INVALID_DATA;
  }
  return 0;
}

// ------------------------------------------------------------ requests

bool CMonitor::activeSession() {
  if (!m_pfnGetConsoleSession || m_pfnGetConsoleSession() == m_dwStartSession) return true;
  scanLog(logChannelMON, 8, "CMonitor::RequestScan Not Active session");
  return false;
}

// Turns a panel request into a stored record and starts its handling. Ending a session stores
// nothing; the class 2 request first starts a session and then stores a SEND_APPLIST record; the
// rest store SCAN_TO_APP. It returns 0 also when the session is not active or the device is
// unknown, so 0 does not prove that a record was written. ERROR_CANTWRITE means that storing
// failed.
int CMonitor::RequestScan(int code, const PanelReport& report, DWORD handle) {
  Trace trace("CMonitor::RequestScan()");
  if (!activeSession()) return 0;
  if (code < 0 || handle == 0) {
    scanLog(logChannelMON, 1, "ERROR_INVALID_DATA");
    return ERROR_INVALID_DATA;
  }
  char friendlyName[260] = {};
  if (code == kRequestEndSession) {
    if (FindDevice(handle, friendlyName) == ERROR_SUCCESS) {
      std::string device;
      {
        std::lock_guard guard(m_devicesLock);
        device = m_szHidName;
      }
      scanLog(logChannelMON, 8, "Ending Session for Port: " + device);
      const DWORD ended = SessionControllerClient(m_szPrefix, device, m_clients).EndSession();
      if (ended != ERROR_SUCCESS) scanLog(logChannelMON, 1, "EndSession = " + std::to_string(ended));
    }
    return 0;
  }

  // Zeroed first, as the whole structure is written to the registry as raw bytes; TransportType
  // keeps this zero unless the device is found on "DOV3".
  DEVMON_REQUEST_DATA record{};
  if (report.requestClass == 2 && code == 1) {
    record.Request = DEVMON_REQUEST_SEND_APPLIST;
    if (FindDevice(handle, friendlyName) == ERROR_SUCCESS) {
      std::string device;
      {
        std::lock_guard guard(m_devicesLock);
        device = m_szHidName;
      }
      scanLog(logChannelMON, 8, "Starting Session for Port: " + device);
      const DWORD started = SessionControllerClient(m_szPrefix, device, m_clients).StartSession();
      // A failed start is logged only; the record is still stored.
      if (started != ERROR_SUCCESS) scanLog(logChannelMON, 1, "StartSession = " + std::to_string(started));
    }
  } else {
    record.Request = DEVMON_REQUEST_SCAN_TO_APP;
  }
  record.DPI.x = report.dpi();
  record.DPI.y = report.dpi();
  record.ButtonID = static_cast<DWORD>(code);
  record.AppIndex = report.appIndex;
  // Only code 2 gives mode 1; the remaining codes, 3 and 6 among them, give 2.
  record.ColorMode = code == kRequestGreyScan ? 1 : 2;
  record.Content = 2;
  record.Area.xPos = 0;
  record.Area.yPos = 0;

  // The transport read for this device at Enum: the scanner store knows
  // none of the panel's handles.
  {
    std::lock_guard guard(m_devicesLock);
    for (const HidEntry& entry : m_devices) {
      if (entry.m_hHid != handle) continue;
      if (std::strcmp(entry.m_szTransport, "DOV3") == 0) record.TransportType = SC_TRANSPORT_NETWORK;
      break;
    }
  }
  // An unlisted handle stops here, before anything is stored or started.
  if (FindDevice(handle, record.FriendlyName) != ERROR_SUCCESS) {
    scanLog(logChannelMON, 1, "GetFriendlyName failure");
    return 0;
  }
  // For byte 2 = 0x32 this is 150 dpi and paper 3: 8.2677 * 150 gives 1240 and 11.6929 * 150 gives
  // 1753. An unknown paper code gives 0 x 0.
  record.Area.xExtent = extentOf(record.DPI.x, report.paperWidth());
  record.Area.yExtent = extentOf(record.DPI.y, report.paperHeight());

  const std::optional<DWORD> number = storeRequest(record);
  if (!number) return ERROR_CANTWRITE;
  LogScanDataMsg(&record);
  // Must follow storeRequest: the number passed on is the one in the stored value's name.
  startRequestEntry(*number);
  return 0;
}

// Writes the record as a binary value named kScanMsgDataPrefix plus a random number, and returns
// that number, or nothing if the key or the value cannot be written. The key is created if it
// cannot be opened.
std::optional<DWORD> CMonitor::storeRequest(const DEVMON_REQUEST_DATA& record) {
  // One writer at a time: a number is taken only once no value has it.
  std::lock_guard guard(m_requestLock);
  HKEY key = nullptr;
  LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_szAIOKey.c_str(), 0, KEY_WRITE | KEY_READ, &key);
  if (opened != ERROR_SUCCESS)
    opened = RegCreateKeyExA(HKEY_LOCAL_MACHINE, m_szAIOKey.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr,
                             &key, nullptr);
  // With an empty path the open call succeeds and yields HKEY_LOCAL_MACHINE itself, so the path is
  // checked too, and nothing is written there.
  if (opened != ERROR_SUCCESS || m_szAIOKey.empty()) {
    if (key) RegCloseKey(key);
    scanLog(logChannelMON, 1, "Cannot open the request key " + m_szAIOKey + ": " + std::to_string(opened));
    return std::nullopt;
  }
  // Seeded once and kept across calls; it draws while m_requestLock is held.
  static std::mt19937 numbers{std::random_device{}()};
  std::uniform_int_distribution<DWORD> draw(0, 2147483647u);
  std::string name;
  DWORD number = 0;
  for (int tries = 0; tries < 64; ++tries) {
    number = draw(numbers);
    name = kScanMsgDataPrefix + std::to_string(number);
    // Without buffers the query only tests whether the name exists. Any answer but "not found"
    // counts as taken and leads to another draw.
    if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_FILE_NOT_FOUND) break;
    name.clear();
  }
  // Stays the result if all 64 draws were taken: the name is then empty, and writing would set the
  // key's default value.
  LONG written = ERROR_ALREADY_EXISTS;
  if (!name.empty())
    written = RegSetValueExA(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record), sizeof record);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) {
    scanLog(logChannelMON, 1, "Cannot write the request " + name + ": " + std::to_string(written));
    return std::nullopt;
  }
  return number;
}

// Writes the record to the log field by field, with names for the request and transport codes and
// "UNKNOWN" for other values. A null record is ignored.
void CMonitor::LogScanDataMsg(const DEVMON_REQUEST_DATA* record) {
  if (!record) return;
  scanLog(logChannelSCW, 8, "CMonitor::LogScanDataMsg");
  const char* request = record->Request == DEVMON_REQUEST_SCAN_TO_APP     ? "SCAN_TO_APP"
                        : record->Request == DEVMON_REQUEST_SEND_APPLIST ? "SEND_APPLIST"
                                                                          : "UNKNOWN";
  const char* transport = record->TransportType == SC_TRANSPORT_LOCAL     ? "SC_TRANSPORT_LOCAL"
                          : record->TransportType == SC_TRANSPORT_NETWORK ? "SC_TRANSPORT_NETWORK"
                                                                           : "UNKNOWN";
  char name[261] = {};
  // The copy lands in a zeroed buffer of 261 bytes, so a 260-byte field without a terminator still
  // ends.
  std::memcpy(name, record->FriendlyName, sizeof record->FriendlyName);
  const std::pair<const char*, std::string> lines[] = {
      {"pScanMsg->Request = ", request},
      {"pScanMsg->FriendlyName = ", name},
      {"pScanMsg->TransportType = ", transport},
      {"pScanMsg->DPI.x = ", std::to_string(record->DPI.x)},
      {"pScanMsg->DPI.y = ", std::to_string(record->DPI.y)},
      {"pScanMsg->ButtonID = ", std::to_string(record->ButtonID)},
      {"pScanMsg->AppIndex = ", std::to_string(record->AppIndex)},
      {"pScanMsg->Content = ", std::to_string(record->Content)},
      {"pScanMsg->ColorMode = ", std::to_string(record->ColorMode)},
      {"pScanMsg->Area.xPos = ", std::to_string(record->Area.xPos)},
      {"pScanMsg->Area.yPos = ", std::to_string(record->Area.yPos)},
      {"pScanMsg->Area.xExtent = ", std::to_string(record->Area.xExtent)},
      {"pScanMsg->Area.yExtent = ", std::to_string(record->Area.yExtent)},
  };
  for (const auto& [label, value] : lines) scanLog(logChannelMON, 8, label + value);
}
