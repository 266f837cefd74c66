// pnqtdemo: the system's road, shown once against the device simulator in a
// fresh root. It installs the system as its installer does (the edition's
// localisation file, then the communication server's "-install" and
// "-addMonitor" commands), has the spooler list the ports that the print
// monitor's discovery makes for the simulated all-in-one served by a
// running pnqtsim, adds a printer on the device's port and prints a file
// with the print command pnqtprint, which ends only at the device's true
// end of job. A page it draws on a second printer, whose driver is the
// rendering library PNQTDR5C, reaches the device line by line; with
// --pictures, the page the device received, the scanned image and the
// panel's scan are saved there as PNG files. Then, through the client
// library PNQTcomc loaded by name as a client program does, it runs a scan
// and receives a panel report; Scan pressed on the device's panel goes
// through the device monitor pnqtmon and rundll32 to the center's panel
// task, whose save dialog it answers as a person does. The center program
// pnqtaiox, laid out as its installation lays it out with the device's
// printer beside it, starts on the device and shows its main window. At
// the end it uninstalls as the system's uninstaller does (a center still
// open, the printers, the monitor, the server's installation). Each is
// checked against what the simulator saw or the spooler lists, and an
// account printed. Exit code 0 when everything held.
//
//   pnqtdemo [--control NAME] [--ready EVENT] [--pictures FOLDER]
//
// pnqtsim is started beside it (scripts/demo) with the same control socket
// and ready event names; pnqtdemo waits for the event, drives the simulator
// through its control socket and ends it with "quit".
#include "center/app/shell/testing/CenterProgram.h"
#include "config/GetConfigData.h"
#include "demo/ShowWindows.h"
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/DriverPrinter.h"
#include "export/Common/BasicLogger.h"
#include "export/Common/LogChannel.h"
#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "platform/base/base.h"
#include "platform/base/commandline.h"
#include "platform/com/com.h"
#include "platform/files/files.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/lifetime.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "platform/commdlg/commdlg.h"
#include "platform/user/testing/UiDriver.h"
#include "scan/monitor/testing/MonitorTesting.h"
#include "service/api/QmxApi.h"
#include "service/model/settings/PropertyKeys.h"
#include "sim/Flatbed.h"
#include "sim/Script.h"
#include "sim/TestChart.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Font lookup (the windows of --show draw text) keeps caches for the life
// of the process and never frees them: not our leaks, and they must not
// change the exit code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

// The demo's identities of the server class, its interface and the event
// sink interface (what an installation writes under "Runtime").
const char* const kServerClsid = "{6B2F8D20-3C4E-4F60-9182-A3B4C5D6E7F8}";
const char* const kServerIid = "{6B2F8D21-3C4E-4F60-9182-A3B4C5D6E7F8}";
const char* const kEventSinkIid = "{6B2F8D22-3C4E-4F60-9182-A3B4C5D6E7F8}";
constexpr auto kBound = std::chrono::seconds(30);
constexpr long long kBoundMs = std::chrono::milliseconds(kBound).count();
// A command's reply may take a whole bound (a wait) and then some.
constexpr int kSimulatorMs = static_cast<int>(kBoundMs) + 10000;
// What a print driver puts at the end of a job's data.
const Bytes kEndOfJobMarker = {0x1B, 0x2A, 0x82, 0x00, 0x00, 0x00, 0x00, 0xAC};
const Bytes kPanelReport = {0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
constexpr std::size_t kScanSize = 700000;
// The edition's model: its monitor is "PNQT Model 1 Port"; its USB vendor
// and product ids, which the installation's device filters accept.
const char* const kModelName = "PNQT_Model_1";
const char* const kVendorId = "0C5D";
const char* const kProductId = "2F71";
const char* const kPrinterName = "PNQT Model 1";
const char* const kDriverPrinterName = "PNQT Model 1 (driver)";
// The printer of the device monitor's model on the device's port, through
// which the monitor and the panel tasks know the device.
const char* const kPanelPrinterName = "Sablequist R7430 Series";
const char* const kPanelModel = "Sablequist R7430";
// Scan pressed on the panel to its third entry, the file.
const Bytes kPanelScanToFile = {0x01, 0x00, 0x23, 0x00, 0x00, 0x00, 0x01, 0x02};
// What the panel asks for: its paper, 2149 x 3035 pixels at 300 dpi in
// colour from the glass's corner.
constexpr int kPanelWidth = 2149;
constexpr int kPanelHeight = 3035;
// The installer's lines in the system's log.
LogChannel installChannel("Install", 1);
// The center's title ("Scanner Center", its resource 65) with the device's
// name, as this network-scanning edition shows it.
const char* const kCenterTitle = "Scanner Center";
std::string centerTitle(const std::string& device) { return std::string(kCenterTitle) + " - <" + device + ">"; }
// The notice of a start that could not read the device's printer.
const char* const kPrinterNotice = "The printer's settings could not be read.";

// What the library's callbacks delivered; they run on its threads.
struct Inbox {
  std::mutex mutex;
  std::condition_variable changed;
  Bytes scan;
  std::vector<Bytes> reports;

  bool waitFor(const std::function<bool()>& condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, condition);
  }
} inbox;

LONG onScanData(DWORD, DWORD, DWORD, DWORD, const unsigned char* bytes, DWORD length) {
  std::lock_guard guard(inbox.mutex);
  inbox.scan.insert(inbox.scan.end(), bytes, bytes + length);
  inbox.changed.notify_all();
  return 0;
}

void onReport(DWORD, DWORD, const unsigned char* report, DWORD length) {
  std::lock_guard guard(inbox.mutex);
  inbox.reports.emplace_back(report, report + length);
  inbox.changed.notify_all();
}

std::vector<DWORD> found;
void onDevice(DWORD, DWORD handle) { found.push_back(handle); }

// The image of a Cpd scan stream: scan-data packets (1B 73 64, 16-bit
// little-endian length, 8-byte header) up to the status packet (1B 53 53).
// False while the status packet has not arrived or the stream is malformed.
bool cpdImage(const Bytes& stream, Bytes& image, int& packets) {
  image.clear();
  packets = 0;
  for (std::size_t at = 0; at + 8 <= stream.size();) {
    if (stream[at] != 0x1B) return false;
    if (stream[at + 1] == 0x53 && stream[at + 2] == 0x53) return at + 8 == stream.size();
    std::size_t length = 0;
    if (stream[at + 1] == 0x73 && stream[at + 2] == 0x64) length = stream[at + 3] | (stream[at + 4] << 8);
    if (at + 8 + length > stream.size()) return false;
    image.insert(image.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 8),
                 stream.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    packets += length > 0;
    at += 8 + length;
  }
  return false;
}

// The folder of the run's pictures, made when the first one is saved (a run
// that saves none leaves no folder); false, having said why, when it
// cannot be made.
bool makePictureFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return true;
  std::printf("FAILED     the picture folder %s cannot be made: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

// Saves 32-bit pixels (0x00RRGGBB, top row first) as a PNG file.
bool savePng(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
  void* bits = nullptr;
  HBITMAP bitmap = platform::createTopDownBitmap(width, height, &bits);
  if (!bitmap) return false;
  std::memcpy(bits, pixels.data(), pixels.size() * 4);
  const bool saved = platform::saveBitmapAsPng(bitmap, path) == ERROR_SUCCESS;
  DeleteObject(bitmap);
  return saved;
}

Bytes parseHex(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  unsigned value;
  while (in >> std::hex >> value) bytes.push_back(static_cast<unsigned char>(value));
  return bytes;
}

std::string hex(const Bytes& bytes, const char* gap = " ") {
  std::string text;
  char digits[3];
  for (unsigned char b : bytes) {
    if (!text.empty()) text += gap;
    std::snprintf(digits, sizeof digits, "%02X", b);
    text += digits;
  }
  return text;
}

long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class Demo {
 public:
  Demo(sim::ControlClient& simulator, std::string pictures) : simulator_(simulator), pictures_(std::move(pictures)) {}

  ~Demo() {
    if (started_) qmx<decltype(&QmxUninitialize)>("QmxUninitialize")();
    if (stopsSpooler_) platform::spooler::stopSpooler(static_cast<DWORD>(kBoundMs));
    if (library_) {
      BasicLogger::destroyInstance();
      Localize::destroyInstance();
      FreeLibrary(library_);
    }
  }

  // A step run on its own leaves the spooler serving for the next one.
  void keepSpooler() { stopsSpooler_ = false; }

  // The client library, by name, and the edition's identities it carries.
  bool load() {
    library_ = LoadLibraryA("PNQTcomc.dll");
    if (!check(library_ != nullptr, "LoadLibraryA(\"PNQTcomc.dll\")")) return false;
    Localize::createInstance(library_);
    BasicLogger::createInstance();
    return true;
  }

  // The installer's steps: the edition's localisation file and its
  // configuration library in the system folder (the server's identities
  // and the model; the edition's names), "PNQTcoms -install",
  // the transport settings, "PNQTcoms -addtransport" of the network
  // transport, "PNQTcoms -addMonitor".
  bool install() {
    const auto begin = Clock::now();
    if (!load()) return false;
    if (!check(writeLocalizationFile(), "writing the localisation file")) return false;
    if (!check(installConfigLibrary(), "copying pnqtcfg into the system folder")) return false;
    if (!command("PNQTcoms -install")) return false;
    // The settings written here are the system's, shared by the client
    // library, the server and the service library.
    QmxSettings settings;
    bool ok = settings.setString("Transports\\Local", "USB1", "PNQTusb1.dll", 0);
    for (const char* kind : {"USB1CpdPrinter", "USB1CpdScanner", "USB1CpdHid"})
      ok = settings.setLong("Runtime\\SupportedDevices\\", kind, 1, 0) && ok;
    // The true end of a job is asked for every 100 ms.
    ok = settings.setLong("Settings\\", "TeojInterval", 100, 0) && ok;
    if (!check(ok, "writing the service's settings")) return false;
    // The network transport, as the installer adds it: the network
    // configuration program PNQTcfg works with it.
    if (!command("PNQTcoms -addtransport PNQThbn3.dll")) return false;
    if (!command("PNQTcoms -addMonitor")) return false;
    // The system's log is made here with a first line, so that a person
    // finds it where it is named before anything went wrong.
    BasicLogger::getInstance()->log(installChannel, 1,
                                    "installed: the server PNQTcoms, the monitor \"" + monitorName() + "\"");
    std::printf(
        "install    PNQTcoms -install: the server registered as a service; \"USB1\" served by PNQTusb1.dll, its\n"
        "           device filters taking the model's vendor and product ids %s and %s\n"
        "           PNQTcoms -addtransport PNQThbn3.dll: the network transport \"DOV3\"\n"
        "           PNQTcoms -addMonitor: the spooler's monitor \"%s\" (%s)\n"
        "           the edition's configuration library pnqtcfg in the system folder  (%lld ms)\n"
        "           the system's log: %s\n",
        kVendorId, kProductId, monitorName().c_str(), monitorLibrary().c_str(), msSince(begin), logPath().c_str());
    return true;
  }

  // The host path of the system's log file (C:\<local id>.log).
  static std::string logPath() {
    std::string path;
    if (platform::toHostPath(BasicLogger::getInstance()->getLogFilePath(), path) != 0) return "?";
    return path;
  }

  // The spooler process loads the monitor, whose discovery (through the
  // client library, the service it activates and PNQTserv there) makes a
  // port for the device; a printer is added on it.
  bool ports() {
    const auto begin = Clock::now();
    DWORD needed = 0, returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    if (!check(EnumPortsA(nullptr, 2, buffer.data(), needed, &needed, &returned) == TRUE, "EnumPortsA")) return false;
    const auto* list = reinterpret_cast<const PORT_INFO_2A*>(buffer.data());
    std::vector<std::string> ports;
    for (DWORD i = 0; i < returned; ++i)
      if (list[i].pMonitorName && monitorName() == list[i].pMonitorName) ports.push_back(list[i].pPortName);
    std::printf("ports      the spooler loaded %s; its ports:", monitorLibrary().c_str());
    for (const std::string& port : ports) std::printf(" %s", port.c_str());
    std::printf("  (%lld ms)\n", msSince(begin));
    if (ports.size() != 1) {
      std::printf("FAILED     %zu ports of the monitor, one expected\n", ports.size());
      return false;
    }
    port_ = ports.front();
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>(kPrinterName);
    info.pPortName = port_.data();
    info.pDriverName = const_cast<LPSTR>(kPrinterName);
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!call(printer ? 0 : GetLastError(), "AddPrinterA")) return false;
    ClosePrinter(printer);
    std::printf("           printer \"%s\" added on %s\n", kPrinterName, port_.c_str());
    return true;
  }

  // The client library: a client id from the running service.
  bool start() {
    const auto begin = Clock::now();
    if (!call(qmx<decltype(&QmxInitialize)>("QmxInitialize")(), "QmxInitialize")) return false;
    started_ = true;
    if (!call(qmx<decltype(&QmxGetClientId)>("QmxGetClientId")(&client_, nullptr), "QmxGetClientId")) return false;
    std::printf(
        "client     PNQTcomc.dll initialised; client id %lu from the service PNQTcoms, which hosts "
        "PNQTserv.dll  (%lld ms)\n",
        static_cast<unsigned long>(client_), msSince(begin));
    return true;
  }

  // Takes the system away again as its uninstaller does: the printer goes
  // (DeletePrinter), then the spooler's monitor ("PNQTcoms -deleteMonitor",
  // which has the spooler unload it), the spooler process, this client,
  // and the rest of the installation ("PNQTcoms -uninstall": the service,
  // its registration and the system's settings). Neither the printer nor
  // the monitor may be left.
  bool finish() {
    const auto begin = Clock::now();
    // A center still open and the device monitor it started end first.
    bool ok = endCenter();
    // The printers on the monitor's port go: the demo's, and the driver's,
    // the panel's and the center's when they were made.
    std::vector<std::string> printers = printersOnMonitorPorts();
    if (std::find(printers.begin(), printers.end(), kPrinterName) == printers.end())
      printers.insert(printers.begin(), kPrinterName);
    for (std::string& name : printers) {
      HANDLE printer = nullptr;
      PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
      if (call(OpenPrinterA(name.data(), &printer, &defaults) ? 0 : GetLastError(), "OpenPrinterA")) {
        ok = call(DeletePrinter(printer) ? 0 : GetLastError(), "DeletePrinter") && ok;
        ClosePrinter(printer);
      } else {
        ok = false;
      }
    }
    ok = command("PNQTcoms -deleteMonitor") && ok;
    ok = check(platform::spooler::stopSpooler(static_cast<DWORD>(kBoundMs)), "stopping the spooler") && ok;
    if (started_) qmx<decltype(&QmxUninitialize)>("QmxUninitialize")();
    started_ = false;
    ok = command("PNQTcoms -uninstall") && ok;
    const bool printerGone = std::none_of(printers.begin(), printers.end(),
                                          [](const std::string& name) { return listedPrinter(name.c_str()); });
    const bool monitorGone = !listedMonitor(monitorName());
    ok = check(printerGone, "the printer is gone") && check(monitorGone, "the monitor is gone") && ok;
    std::string deleted;
    for (const std::string& name : printers) deleted += (deleted.empty() ? "\"" : ", \"") + name + "\"";
    if (ok)
      std::printf(
          "uninstall  DeletePrinter %s; PNQTcoms -deleteMonitor: \"%s\" unloaded and removed; "
          "PNQTcoms -uninstall: the service and its registration removed  (%lld ms)\n",
          deleted.c_str(), monitorName().c_str(), msSince(begin));
    return ok;
  }

  bool discover() {
    const auto begin = Clock::now();
    if (!call(qmx<decltype(&QmxDiscovery)>("QmxDiscovery")(client_, "USB1", ""), "QmxDiscovery")) return false;
    printer_ = one(qmx<decltype(&QmxEnumPrinters)>("QmxEnumPrinters"), "printer");
    scanner_ = one(qmx<decltype(&QmxEnumScanners)>("QmxEnumScanners"), "scanner");
    panel_ = one(qmx<decltype(&QmxEnumHids)>("QmxEnumHids"), "panel");
    if (!printer_ || !scanner_ || !panel_) return false;
    const auto printerString = qmx<decltype(&QmxGetStringPrinter)>("QmxGetStringPrinter");
    const auto scannerString = qmx<decltype(&QmxGetStringScanner)>("QmxGetStringScanner");
    const auto panelString = qmx<decltype(&QmxGetStringHid)>("QmxGetStringHid");
    std::printf("discovery  one all-in-one over USB1  (%lld ms)\n", msSince(begin));
    describe("printer", printer_, printerString);
    describe("scanner", scanner_, scannerString);
    describe("panel", panel_, panelString);
    return true;
  }

  // A file of about 1 MiB (ending in the driver's end-of-job marker) to the
  // printer with the print command. The device holds its true end of job
  // back at first: the command must still be waiting once every byte has
  // arrived, and end (printed) only after the device lets the job go. Then
  // every byte is compared with the file.
  bool print() {
    const auto begin = Clock::now();
    Bytes job((1 << 20) + 1000);
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>(i % 251);
    job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
    const std::string file = platform::rootPath() + "/demo-page.prn";
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(job.data()), static_cast<std::streamsize>(job.size()));
      if (!check(out.good(), "writing the file to print")) return false;
    }
    // Each poll of the device finds the job unfinished until released.
    if (!simulator("jobs-pending 1000000")) return false;
    std::string line = std::string("pnqtprint -P \"") + kPrinterName + "\" -J demo-page -w " +
                       std::to_string(kBoundMs / 1000) + " " + file;
    // The command's own lines follow the demo's.
    std::fflush(stdout);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!check(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) ==
                   TRUE,
               "starting pnqtprint"))
      return false;
    CloseHandle(process.hThread);
    const bool arrived = simulator("wait print-size " + std::to_string(job.size()) + " " + std::to_string(kBoundMs));
    const long long arrivedMs = msSince(begin);
    // Every byte is at the device, but its job is not done yet.
    const bool held = arrived && WaitForSingleObject(process.hProcess, 1500) == WAIT_TIMEOUT;
    const bool released = simulator("jobs-pending 0");
    DWORD exitCode = STILL_ACTIVE;
    // The command's own wait (-w) is as long: it ends by itself meanwhile.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(kBoundMs) + 10000) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    const long long jobMs = msSince(begin);

    // What the device saw is told even when a check fails: each value the
    // simulator gives, "?" for one it does not.
    std::string size = "?", jobs = "?", markers = "?";
    simulator("print-size", &size);
    simulator("count jobs", &jobs);
    simulator("count endOfJobMarkers", &markers);
    std::size_t sizeKnown = 0;
    const auto parsed = std::from_chars(size.data(), size.data() + size.size(), sizeKnown);
    const bool sizeRead = parsed.ec == std::errc() && parsed.ptr == size.data() + size.size();
    // One byte past the job shows a device that received more than was sent.
    const std::size_t toRead = std::min(sizeKnown, job.size() + 1);
    Bytes received;
    bool dataRead = sizeRead;
    constexpr std::size_t kSlice = 64 * 1024;
    for (std::size_t at = 0; dataRead && at < toRead; at += kSlice) {
      std::string data;
      dataRead =
          simulator("print-data " + std::to_string(at) + " " + std::to_string(std::min(kSlice, toRead - at)), &data);
      const Bytes slice = parseHex(data);
      received.insert(received.end(), slice.begin(), slice.end());
    }
    std::string comparison = "not compared (the data could not be read)";
    if (dataRead && received == job) {
      comparison = "every one as in the file";
    } else if (dataRead) {
      const auto difference = std::mismatch(received.begin(), received.end(), job.begin(), job.end());
      comparison = "NOT AS IN THE FILE from byte " + std::to_string(difference.first - received.begin()) + " on";
    }
    const std::string ending = exitCode == 0 ? "with the job printed" : "with exit code " + std::to_string(exitCode);
    std::printf("print      pnqtprint -P \"%s\" -w: a file of %zu bytes, all at the device after %lld ms\n",
                kPrinterName, job.size(), arrivedMs);
    std::printf("           the job %s while the device reported it unfinished; pnqtprint ended %s  (%lld ms)\n",
                held ? "was held" : "WAS NOT HELD", ending.c_str(), jobMs);
    std::printf("           the device received %s bytes, %s; jobs %s, end-of-job markers %s\n", size.c_str(),
                comparison.c_str(), jobs.c_str(), markers.c_str());
    return check(arrived, "the printed bytes' arrival") && check(held, "the job held until its true end") && released &&
           check(exitCode == 0, "pnqtprint's exit code") &&
           check(size == std::to_string(job.size()) && dataRead && received == job, "the printed bytes");
  }

  // A page drawn by this program on a printer whose driver is the rendering
  // library PNQTDR5C (on the same port): the library renders it band by
  // band into the print engine (here the tests' double, whose printer data
  // is a header per page and the lines), and its data reaches the device
  // through the spooler and the monitor. The page the device received is
  // rebuilt from its lines, compared with the same page drawn into a
  // bitmap, and saved as a PNG for a person to look at.
  bool driverPrint() {
    const auto begin = Clock::now();
    std::string before;
    if (!simulator("print-size", &before)) return false;
    const std::size_t offset = std::strtoull(before.c_str(), nullptr, 10);
    if (!check(driver::testing::InstallDriverPrinter(kDriverPrinterName, port_), "installing the driver")) return false;
    driver::DriverDevmode record = driver::testing::DefaultDevmode(driver::testing::kDriverName);
    record.pub.dmPaperSize = 266;  // A6 at 300 dots per inch keeps the data small
    record.dmQualityId = 1;
    record.dmResolution = 300;
    record.dmSpoolMode = driver::SPOOL_RAW;
    driver::ComputePageGeometry(record);
    // The narrow call takes the narrow record.
    const std::vector<BYTE> narrowSettings = platform::spooler::narrowDevmode(&record);
    HDC dc =
        CreateDCA("WINSPOOL", kDriverPrinterName, nullptr, reinterpret_cast<const DEVMODEA*>(narrowSettings.data()));
    if (!check(dc && platform::gdi::printerDriverModule(dc), "a printer context with the driver")) return false;
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    DOCINFOA doc{sizeof(DOCINFOA), "demo drawing", nullptr, nullptr, 0};
    bool ok = StartDocA(dc, &doc) > 0 && StartPage(dc) > 0;
    if (ok) driver::testing::DrawTestPage(dc, width, height);
    ok = ok && EndPage(dc) > 0 && EndDoc(dc) > 0;
    DeleteDC(dc);
    if (!check(ok, "printing the drawn page")) return false;
    const DWORD job = driver::testing::NewestJob(kDriverPrinterName);
    DWORD status = 0;
    if (!check(platform::spooler::waitForJobEnd(job, static_cast<DWORD>(kBoundMs), status) &&
                   (status & JOB_STATUS_PRINTED) != 0,
               "the driver's job printed"))
      return false;
    std::string after;
    if (!simulator("print-size", &after)) return false;
    const std::size_t size = std::strtoull(after.c_str(), nullptr, 10);
    Bytes received;
    constexpr std::size_t kSlice = 64 * 1024;
    for (std::size_t at = offset; at < size; at += kSlice) {
      std::string data;
      if (!simulator("print-data " + std::to_string(at) + " " + std::to_string(std::min(kSlice, size - at)), &data))
        return false;
      const Bytes slice = parseHex(data);
      received.insert(received.end(), slice.begin(), slice.end());
    }
    const driver::testing::Stream stream = driver::testing::ParseStream(received);
    if (!check(stream.complete && stream.pages.size() == 1, "the printer data of one page")) return false;
    const auto page = driver::testing::StreamPageImage(stream.pages[0], width, height, false);
    const auto expected = driver::testing::ReferencePage(width, height);
    long wrong = 0;
    for (std::size_t i = 0; i < page.pixels.size(); ++i) wrong += page.pixels[i] != expected.pixels[i];
    std::printf(
        "driver     a drawn page (lines, shapes, text, a bitmap) of %d x %d pixels at 300 dpi printed through "
        "PNQTDR5C\n           %zu printer data bytes, %zu lines at the device; %s the page drawn into a bitmap"
        "  (%lld ms)\n",
        width, height, received.size(), stream.pages[0].lines.size(),
        wrong == 0 ? "every pixel as in" : "DIFFERENT FROM", msSince(begin));
    if (!pictures_.empty()) {
      const std::string file = pictures_ + "/printed-page.png";
      if (!makePictureFolder(pictures_)) return false;
      if (!check(savePng(page.pixels, width, height, file), "saving the printed page")) return false;
      std::printf("           the page the device received: %s\n", file.c_str());
    }
    return check(wrong == 0, "the printed page");
  }

  // The scanner's version by an ESC exchange, then one scan from scan go to
  // the status packet, its image compared with the simulator's.
  bool scan() {
    const auto begin = Clock::now();
    if (!simulator("cpd-scan " + std::to_string(kScanSize) + " 16384")) return false;
    if (!call(qmx<decltype(&QmxOpenScanner)>("QmxOpenScanner")(client_, scanner_), "QmxOpenScanner")) return false;
    bool ok = call(qmx<decltype(&QmxRegisterForAsyncDataScanner)>("QmxRegisterForAsyncDataScanner")(client_, scanner_,
                                                                                                    1, onScanData),
                   "QmxRegisterForAsyncDataScanner");
    const Bytes version = {0x1B, 0x53, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00};
    unsigned char reply[256] = {};
    DWORD length = 0;
    ok = ok &&
         call(qmx<decltype(&QmxExchangeDataScanner)>("QmxExchangeDataScanner")(
                  client_, scanner_, version.data(), static_cast<DWORD>(version.size()), reply, sizeof reply, &length),
              "QmxExchangeDataScanner") &&
         check(length > 8, "the scanner's version reply");
    if (ok)
      std::printf("scan       ESC exchange: version \"%s\"\n",
                  std::string(reinterpret_cast<const char*>(reply) + 8, length - 8).c_str());
    const auto scanning = Clock::now();
    const bool scanStarted = ok && call(qmx<decltype(&QmxStartJobScanner)>("QmxStartJobScanner")(client_, scanner_, ""),
                                        "QmxStartJobScanner");
    Bytes image;
    int packets = 0;
    ok = scanStarted &&
         check(inbox.waitFor([&] { return cpdImage(inbox.scan, image, packets); }), "the scan's status packet");
    const long long scanMs = msSince(scanning);
    // A started job is ended whether or not its data came.
    if (scanStarted)
      ok = call(qmx<decltype(&QmxEndJobScanner)>("QmxEndJobScanner")(client_, scanner_), "QmxEndJobScanner") && ok;
    qmx<decltype(&QmxUnregisterForAsyncDataScanner)>("QmxUnregisterForAsyncDataScanner")(client_, scanner_);
    ok = call(qmx<decltype(&QmxCloseScanner)>("QmxCloseScanner")(client_, scanner_), "QmxCloseScanner") && ok;
    if (!ok) return false;
    std::lock_guard guard(inbox.mutex);
    std::printf("           scan of %zu image bytes in %d data packets + status packet (%zu bytes in all)  (%lld ms)\n",
                image.size(), packets, inbox.scan.size(), scanMs);
    std::printf("           image %s the simulator's  (%lld ms with open and close)\n",
                image == sim::TestChart::draw(kScanSize) ? "matches" : "DIFFERS FROM", msSince(begin));
    if (!pictures_.empty() && image.size() == kScanSize) {
      // The chart's rows of red, green and blue bytes; the last, cut row is
      // left out.
      const int width = sim::TestChart::kWidth;
      const int height = static_cast<int>(kScanSize / sim::TestChart::kRowBytes);
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
      for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(image[3 * i]) << 16 | static_cast<std::uint32_t>(image[3 * i + 1]) << 8 |
                    image[3 * i + 2];
      const std::string file = pictures_ + "/scanned-image.png";
      if (!makePictureFolder(pictures_)) return false;
      if (!check(savePng(pixels, width, height, file), "saving the scanned image")) return false;
      std::printf("           the scanned image: %s\n", file.c_str());
    } else if (pictures_.empty()) {
      std::printf("           the image is compared only, not kept (--pictures FOLDER saves it there as a PNG file)\n");
    }
    return check(image == sim::TestChart::draw(kScanSize), "the scanned image");
  }

  // A report the panel sends, delivered to the client's callback.
  bool panel() {
    const auto begin = Clock::now();
    if (!call(qmx<decltype(&QmxOpenHid)>("QmxOpenHid")(client_, panel_), "QmxOpenHid")) return false;
    bool ok = call(qmx<decltype(&QmxRegisterForReportsHid)>("QmxRegisterForReportsHid")(client_, panel_, onReport),
                   "QmxRegisterForReportsHid");
    ok = ok && simulator("hid-report " + hex(kPanelReport, ""));
    ok = ok && check(inbox.waitFor([] { return !inbox.reports.empty(); }), "the panel report");
    qmx<decltype(&QmxUnregisterForReportsHid)>("QmxUnregisterForReportsHid")(client_, panel_);
    ok = call(qmx<decltype(&QmxCloseHid)>("QmxCloseHid")(client_, panel_), "QmxCloseHid") && ok;
    if (!ok) return false;
    std::lock_guard guard(inbox.mutex);
    std::printf("panel      report %s received  (%lld ms)\n", hex(inbox.reports.front()).c_str(), msSince(begin));
    return check(inbox.reports.front() == kPanelReport, "the panel report's bytes");
  }

  // Scan pressed on the device's panel to the file: the device monitor
  // pnqtmon records the request and starts rundll32 with the task
  // framework's entry, whose panel task scans the glass through the scan
  // core into the file named in its save dialog, answered here as a person
  // answers it; the file is compared with the glass. The monitor is closed
  // at the end; its printer goes with the others at the uninstall.
  bool panelScan() {
    const auto begin = Clock::now();
    if (!simulator("flatbed default")) return false;
    if (!check(monitor_testing::installEditionConfiguration() && monitor_testing::enableScanLog(),
               "the device monitor's edition settings"))
      return false;
    // A message box of the panel task is answered at once, so that none
    // waits for a person.
    platform::setRootSetting("messagebox", "ok");
    QmxSettings settings;
    settings.setLong("Runtime\\", "DefaultModelId", 0x0C5D2F71, 0);
    if (!check(monitor_testing::installPrinter(kPanelPrinterName, port_, kPanelModel), "adding the monitor's printer"))
      return false;
    // The device found again with the model's settings in place.
    if (!call(qmx<decltype(&QmxDiscovery)>("QmxDiscovery")(client_, "USB1", ""), "QmxDiscovery")) return false;
    CreateDirectoryA("C:\\Scans", nullptr);
    std::fflush(stdout);
    std::string line = "pnqtmon";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION monitor{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &monitor))
      return call(GetLastError(), "starting pnqtmon");
    CloseHandle(monitor.hThread);
    const char* const file = "C:\\Scans\\panel.jpg";
    bool ok = check(monitor_testing::waitForScanLog("QMX registerForNotificationsHid = 0",
                                                    std::chrono::milliseconds(kBoundMs)),
                    "pnqtmon watching the panel");
    const auto pressed = Clock::now();
    ok = ok && simulator("hid-report " + hex(kPanelScanToFile, ""));
    platform::user::testing::UiDriver ui(static_cast<DWORD>(kBoundMs));
    using platform::user::testing::Query;
    HWND save = ok ? ui.waitFor(Query::ofText("Save As")) : nullptr;
    ok = ok && check(save != nullptr, "the panel task's save dialog");
    HWND entry = ok ? ui.find(Query::ofClass("RunDLL").includingHidden()) : nullptr;
    if (ok) {
      HWND box = ui.child(save, edt1);
      ui.focusOn(box);
      SendMessageA(box, EM_SETSEL, 0, -1);
      ui.type(box, file);
      ui.pressKey(box, VK_RETURN);
      // The entry returns when its task has ended: its window goes with it.
      ok = check(entry != nullptr && ui.waitUntilGone(entry), "the request entry's end");
    }
    const long long pressMs = msSince(pressed);
    ok = command("pnqtmon -u") && ok;
    ok = check(WaitForSingleObject(monitor.hProcess, static_cast<DWORD>(kBoundMs)) == WAIT_OBJECT_0,
               "pnqtmon's end") && ok;
    CloseHandle(monitor.hProcess);
    ok = simulator("flatbed off") && ok;
    if (!ok) return false;
    std::string host;
    platform::DibImage image;
    std::string message;
    if (!check(platform::toHostPath(file, host) == 0 && platform::readImageFile(host, &image, &message) == 0,
               ("reading the panel's file " + message).c_str()))
      return false;
    std::vector<std::uint32_t> pixels;
    const double difference = glassDifference(image, pixels);
    std::printf(
        "panel      Scan pressed on the panel: pnqtmon, rundll32 pnqtafcn.dll,DeviceMonitorRequest, the save dialog "
        "answered\n           %s: %ld x %ld pixels, %s the glass (mean difference %.1f)  (%lld ms from the press, "
        "%lld ms in all)\n",
        file, static_cast<long>(image.width()), static_cast<long>(image.height()),
        difference < 6.0 ? "matches" : "DIFFERS FROM", difference, pressMs, msSince(begin));
    if (!pictures_.empty() && !pixels.empty()) {
      const std::string picture = pictures_ + "/panel-scan.png";
      if (!makePictureFolder(pictures_)) return false;
      if (!check(savePng(pixels, image.width(), image.height(), picture), "saving the panel's scan")) return false;
      std::printf("           the panel's scan: %s\n", picture.c_str());
    }
    return check(difference < 6.0, "the panel's scan");
  }

  // The mean difference per colour of a 24-bit picture of the panel's paper
  // from the default page on the glass (a JPEG file differs a little), and
  // its pixels (0x00RRGGBB, top row first); 255 for a picture of another
  // size or kind.
  static double glassDifference(const platform::DibImage& image, std::vector<std::uint32_t>& pixels) {
    if (image.width() != kPanelWidth || image.height() != kPanelHeight || image.header.biBitCount != 24) return 255;
    const auto glass = sim::Glass::defaultPage();
    pixels.resize(static_cast<std::size_t>(kPanelWidth) * kPanelHeight);
    long long sum = 0;
    for (int y = 0; y < kPanelHeight; ++y) {
      const int stored = image.header.biHeight > 0 ? kPanelHeight - 1 - y : y;
      const BYTE* row = image.bits.data() + static_cast<std::size_t>(stored) * image.rowBytes();
      const std::uint8_t* expected = glass->row(y);
      for (int x = 0; x < kPanelWidth; ++x) {
        const BYTE blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
        sum += std::abs(red - expected[3 * x]) + std::abs(green - expected[3 * x + 1]) +
               std::abs(blue - expected[3 * x + 2]);
        pixels[static_cast<std::size_t>(y) * kPanelWidth + x] =
            static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
      }
    }
    return static_cast<double>(sum) / (3.0 * kPanelWidth * kPanelHeight);
  }

  // The name the scan core, and with it the center, knows the device by:
  // its scanner's port name. "" when the client library finds none.
  std::string scannerName() {
    const DWORD scanner = one(qmx<decltype(&QmxEnumScanners)>("QmxEnumScanners"), "scanner");
    char name[MAX_PATH] = {};
    DWORD needed = 0;
    if (!scanner || !call(qmx<decltype(&QmxGetStringScanner)>("QmxGetStringScanner")(
                              client_, scanner, PropertyKey::Portname, name, sizeof name, &needed),
                          "QmxGetStringScanner"))
      return "";
    return name;
  }

  // The edition's product as its configuration library in the system
  // folder names it (its prefix and model): the driver name of the
  // device's printer, by which the center and its tasks find it. "" when
  // the library does not answer.
  static std::string productName() {
    char folder[MAX_PATH] = {};
    if (GetSystemDirectoryA(folder, sizeof folder) == 0) return "";
    HMODULE library = LoadLibraryA((std::string(folder) + "\\pnqtcfg.dll").c_str());
    if (!library) return "";
    const auto get = reinterpret_cast<GetConfigDataFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, kGetConfigDataName)));
    auto item = [&](DWORD which) {
      char text[256] = {};
      DWORD size = sizeof text;
      return get && get(0, which, 0, text, &size) == ERROR_CONFIG_SUCCESS ? std::string(text, strnlen(text, size))
                                                                           : std::string();
    };
    const std::string prefix = item(CONFIG_SHORT_PREFIX);
    const std::string model = item(CONFIG_MODEL_NAME);
    FreeLibrary(library);
    return prefix.empty() || model.empty() ? "" : prefix + " " + model;
  }

  // The device's printer as the installation adds it: named as the scanner
  // is, on the device's port, the user's default printer, its driver the
  // edition's product (the rendering library with its interface library,
  // the model and configuration libraries in the driver folder).
  bool addDevicePrinter(const std::string& product) {
    const std::string program = driver::testing::ProgramFolder();
    const std::string driverPath = program + "PNQTDR5C.dll";
    const std::string configPath = program + "PNQTUI5C.dll";
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPSTR>(product.c_str());
    driver.pDriverPath = const_cast<LPSTR>(driverPath.c_str());
    driver.pConfigFile = const_cast<LPSTR>(configPath.c_str());
    if (!call(AddPrinterDriverA(nullptr, 3, reinterpret_cast<LPBYTE>(&driver)) ? 0 : GetLastError(),
              "AddPrinterDriverA"))
      return false;
    const std::string folder = driver::testing::DriverFolder3();
    if (!check(CopyFileA((program + "wxhdcfg.so").c_str(), (folder + "PNQTcfg.so").c_str(), FALSE) &&
                   CopyFileA((program + "PNQTPCFG.so").c_str(), (folder + "PNQTPCFG.so").c_str(), FALSE),
               "the driver's libraries in the driver folder"))
      return false;
    PRINTER_INFO_2A info{};
    info.pPrinterName = device_.data();
    info.pPortName = port_.data();
    info.pDriverName = const_cast<LPSTR>(product.c_str());
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!call(printer ? 0 : GetLastError(), "AddPrinterA")) return false;
    // No job-status window for the center's jobs.
    char title[] = "";
    const DWORD titled = SetPrinterDataA(printer, const_cast<LPSTR>("DORA TITLE"), REG_SZ,
                                         reinterpret_cast<LPBYTE>(title), sizeof title);
    ClosePrinter(printer);
    return call(titled, "SetPrinterDataA") &&
           call(SetDefaultPrinterA(device_.c_str()) ? 0 : GetLastError(), "SetDefaultPrinterA");
  }

  // The center as the system's installation lays it out in the root: the
  // program with its resources, its templates, the option library and the
  // task dialogs in a folder below the libraries it links, among which the task framework
  // and the scan core find the same task dialogs beside them. The device's
  // printer, which the center reads at its start, is the printer of the
  // scanner's name; its driver gives the settings.
  bool installCenter() {
    const auto begin = Clock::now();
    device_ = scannerName();
    if (!check(!device_.empty(), "the scanner's name")) return false;
    const std::string product = productName();
    if (!check(!product.empty(), "the edition's product name")) return false;
    try {
      centerProgram_ = center::app::testing::installCenter();
    } catch (const std::filesystem::filesystem_error& error) {
      std::printf("FAILED     laying out the center: %s\n", error.what());
      return false;
    }
    if (!check(platform::registerProgram("pnqtaiox", centerProgram_), "registering the center program")) return false;
    if (!addDevicePrinter(product)) return false;
    // The driver's settings through the narrow call, as the center asks.
    std::string name = device_;
    const LONG size = DocumentPropertiesA(nullptr, nullptr, name.data(), nullptr, nullptr, 0);
    std::vector<BYTE> record(static_cast<std::size_t>(std::max<LONG>(size, sizeof(DEVMODEA))));
    const bool read = size >= static_cast<LONG>(sizeof(DEVMODEA)) &&
                      DocumentPropertiesA(nullptr, nullptr, name.data(), reinterpret_cast<DEVMODEA*>(record.data()),
                                          nullptr, DM_OUT_BUFFER) == IDOK;
    if (!check(read, "the settings of the device's printer")) return false;
    const auto* settings = reinterpret_cast<const DEVMODEA*>(record.data());
    std::printf(
        "center     pnqtaiox laid out in %s\n"
        "           beside its resources pnqtaior, the option library and the task dialogs PNQTatg\n"
        "           printer \"%s\" (the scanner's name, the default printer) on %s, driver \"%s\" (the edition's\n"
        "           product: PNQTDR5C with PNQTUI5C): its settings read (%ld bytes, paper %d)  (%lld ms)\n",
        centerProgram_.substr(0, centerProgram_.find_last_of('/')).c_str(), device_.c_str(), port_.c_str(),
        product.c_str(), static_cast<long>(size), settings->dmPaperSize, msSince(begin));
    return true;
  }

  // The center started as a person starts it, on the simulated device (no
  // display needed: its windows are found and clicked as a person would):
  // the first start's fax prompt put off, then the main window under the
  // device's name, without the notice that the printer's settings could
  // not be read; its close box ends it, and the device monitor it started
  // is closed.
  bool startCenter() {
    const auto begin = Clock::now();
    // A message box is answered at once and listed in the root.
    platform::setRootSetting("messagebox", "ok");
    const std::string boxes = platform::rootPath() + "/user/messageboxes.log";
    std::remove(boxes.c_str());
    std::fflush(stdout);
    std::string line = "pnqtaiox";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return call(GetLastError(), "starting pnqtaiox");
    CloseHandle(process.hThread);
    platform::user::testing::UiDriver ui(static_cast<DWORD>(kBoundMs));
    using platform::user::testing::Query;
    // The prompt is captioned with the center's name alone.
    HWND prompt = ui.waitFor(Query::ofClass("#32770").withText("Scanner Center"));
    bool ok = check(prompt != nullptr, "the first start's fax set-up prompt") && ui.click(ui.child(prompt, IDCANCEL));
    HWND window = ok ? ui.waitFor(Query::ofClass("#32770").withText(centerTitle(device_))) : nullptr;
    ok = check(window != nullptr, "the center's main window") && ok;
    const long long shownMs = msSince(begin);
    std::ifstream listed(boxes);
    const std::string shown{std::istreambuf_iterator<char>(listed), std::istreambuf_iterator<char>()};
    const bool notice = shown.find(kPrinterNotice) != std::string::npos;
    DWORD code = STILL_ACTIVE;
    if (window) PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(kBoundMs)) == WAIT_OBJECT_0) {
      GetExitCodeProcess(process.hProcess, &code);
    } else {
      // A center that never showed its window is not left behind.
      ::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL);
    }
    CloseHandle(process.hProcess);
    ok = check(code == 0, "the center's end by its close box") && ok;
    ok = endDeviceMonitor() && ok;
    if (ok)
      std::printf(
          "           pnqtaiox started: the fax set-up prompt put off, the main window \"%s\" %s  (%lld ms)\n"
          "           its close box ended it; pnqtmon -u  (%lld ms in all)\n",
          centerTitle(device_).c_str(), notice ? "WITH THE NOTICE THAT THE PRINTER'S SETTINGS COULD NOT BE READ"
                                               : "without a notice",
          shownMs, msSince(begin));
    return check(!notice, "the settings of the device's printer at the center's start") && ok;
  }

  const std::string& device() const { return device_; }
  const std::string& centerProgram() const { return centerProgram_; }

 private:
  // Closes a center still open (its main window's close box) and the
  // device monitor, which a center starts and leaves running.
  bool endCenter() {
    platform::user::testing::UiDriver ui(static_cast<DWORD>(kBoundMs));
    bool ok = true;
    for (HWND window : ui.topLevelWindows()) {
      char title[256] = {};
      GetWindowTextA(window, title, sizeof title);
      if (std::string(title).rfind(kCenterTitle, 0) != 0) continue;
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      ok = check(ui.waitUntilGone(window), "closing the running center") && ok;
    }
    return endDeviceMonitor() && ok;
  }
  static bool endDeviceMonitor() {
    return center::app::testing::processesNamed("pnqtmon") == 0 || command("pnqtmon -u");
  }

  // The printers on the ports of the system's monitor.
  static std::vector<std::string> printersOnMonitorPorts() {
    std::vector<std::string> ports, printers;
    DWORD needed = 0, returned = 0;
    EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> portList(needed + 1);
    if (!EnumPortsA(nullptr, 2, portList.data(), needed, &needed, &returned)) return printers;
    const auto* port = reinterpret_cast<const PORT_INFO_2A*>(portList.data());
    for (DWORD i = 0; i < returned; ++i)
      if (port[i].pMonitorName && monitorName() == port[i].pMonitorName) ports.emplace_back(port[i].pPortName);
    needed = returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> printerList(needed + 1);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, printerList.data(), needed, &needed, &returned)) return printers;
    const auto* printer = reinterpret_cast<const PRINTER_INFO_2A*>(printerList.data());
    for (DWORD i = 0; i < returned; ++i)
      if (printer[i].pPrinterName && printer[i].pPortName &&
          std::find(ports.begin(), ports.end(), printer[i].pPortName) != ports.end())
        printers.emplace_back(printer[i].pPrinterName);
    return printers;
  }

  template <class Function>
  Function qmx(const char* name) const {
    FARPROC address = GetProcAddress(library_, name);
    if (!address) {
      std::fprintf(stderr, "pnqtdemo: PNQTcomc.dll exports no %s\n", name);
      std::exit(1);
    }
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }

  static bool check(bool ok, const char* what) {
    if (!ok) std::printf("FAILED     %s\n", what);
    return ok;
  }
  static bool call(DWORD result, const char* what) {
    if (result != 0) std::printf("FAILED     %s answered %lu\n", what, static_cast<unsigned long>(result));
    return result == 0;
  }

  // One command to the simulator; its value (after "ok ") in *value.
  bool simulator(const std::string& command, std::string* value = nullptr) {
    const std::string reply = simulator_.command(command, kSimulatorMs);
    if (reply.rfind("ok", 0) != 0) {
      std::printf("FAILED     simulator: %s: %s\n", command.c_str(), reply.c_str());
      return false;
    }
    if (value) *value = reply.size() > 3 ? reply.substr(3) : "";
    return true;
  }

  DWORD one(DWORD (*enumerate)(DWORD, const char*, const char*, DeviceEnumCallback), const char* what) {
    found.clear();
    if (!call(enumerate(client_, "USB1", nullptr, onDevice), what)) return 0;
    if (found.size() != 1) {
      std::printf("FAILED     %zu %s handles found, one expected\n", found.size(), what);
      return 0;
    }
    return found.front();
  }

  template <class GetString>
  void describe(const char* what, DWORD handle, GetString getString) {
    auto text = [&](const char* key) {
      char buffer[512] = {};
      DWORD needed = 0;
      return getString(client_, handle, key, buffer, sizeof buffer, &needed) == 0 ? std::string(buffer) : "?";
    };
    std::printf("           %-7s handle 0x%04lX  port %s  %s  serial %s\n", what, static_cast<unsigned long>(handle),
                text(PropertyKey::Portname).c_str(), text(PropertyKey::Device).c_str(),
                text(PropertyKey::SerialNumber).c_str());
  }

  // The localisation file of the edition's installation media: the server's
  // identities, the default model and the device filters' lists of the
  // vendor and the model, which "-install" imports.
  static bool writeLocalizationFile() {
    char folder[MAX_PATH] = {};
    if (GetSystemDirectoryA(folder, sizeof folder) == 0) return false;
    Localize* localize = Localize::getInstance();
    const std::string local = std::string("[HKEY_LOCAL_MACHINE\\") + localize->getRegistryPath(0);
    const std::string vid = std::string("<Vid>") + kVendorId + "</Vid>";
    const std::vector<std::string> lines = {
        "REGEDIT4",
        "",
        local + "Runtime]",
        std::string("\"DefaultModelName\"=\"") + kModelName + "\"",
        // The model id: the vendor id above the product id.
        std::string("\"DefaultModelId\"=dword:") + kVendorId + kProductId,
        std::string("\"ServerCLSID\"=\"") + kServerClsid + "\"",
        std::string("\"ServerIID\"=\"") + kServerIid + "\"",
        std::string("\"EventSinkIID\"=\"") + kEventSinkIid + "\"",
        "",
        local + "USB1\\Vids]",
        "\"Maker\"=\"" + vid + "\"",
        "",
        local + "USB1\\VidPidPairs]",
        "\"Model\"=\"" + vid + "<Pid>" + kProductId + "</Pid>\"",
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    HANDLE file = CreateFileA((std::string(folder) + "\\" + localize->getLocalId() + ".loc").c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
  }

  // The edition's configuration library in the system folder, where the
  // center and the scan side load it by full path.
  static bool installConfigLibrary() {
    char folder[MAX_PATH] = {};
    if (GetSystemDirectoryA(folder, sizeof folder) == 0) return false;
    const std::string library = std::string(platform::kProgramFolderWindowsPath) + "\\pnqtcfg.so";
    return CopyFileA(library.c_str(), (std::string(folder) + "\\pnqtcfg.so").c_str(), FALSE) == TRUE;
  }

  // A program of the program folder, waited for (bounded); its exit code
  // must be 0.
  static bool command(const std::string& commandLine) {
    std::string line = commandLine;
    std::fflush(stdout);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return call(GetLastError(), commandLine.c_str());
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(kBoundMs) * 2) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return call(code, commandLine.c_str());
  }

  static std::string monitorName() {
    std::string name = std::string(kModelName) + " Port";
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
  }
  static std::string monitorLibrary() { return Localize::getInstance()->getLocalId() + "lmpm.dll"; }

  // Whether the spooler lists a printer or monitor of that name.
  static bool listedPrinter(const char* printerName) {
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) return false;
    const auto* list = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i)
      if (list[i].pPrinterName && std::string(list[i].pPrinterName) == printerName) return true;
    return false;
  }
  static bool listedMonitor(const std::string& name) {
    DWORD needed = 0, returned = 0;
    EnumMonitorsA(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumMonitorsA(nullptr, 2, buffer.data(), needed, &needed, &returned)) return false;
    const auto* list = reinterpret_cast<const MONITOR_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i)
      if (list[i].pName && name == list[i].pName) return true;
    return false;
  }

  sim::ControlClient& simulator_;
  std::string pictures_;
  HMODULE library_ = nullptr;
  DWORD client_ = 0;
  bool started_ = false;
  bool stopsSpooler_ = true;
  DWORD printer_ = 0;
  DWORD scanner_ = 0;
  DWORD panel_ = 0;
  std::string port_;
  // The device's name and the center program laid out for it.
  std::string device_;
  std::string centerProgram_;
};

constexpr const char* kUsage =
    "usage: pnqtdemo [--control NAME] [--ready EVENT] [--pictures FOLDER] [--install | --scan | --uninstall |\n"
    "                --show prefs|alerts|jobstatus|utility|wizard|postinstall|uninstall | --device COMMAND]\n"
    "runs the system's road in the root ($PNQT_ROOT) against a simulator started with\n"
    "\"pnqtsim --control NAME --ready EVENT\" (defaults \"pnqtdemo\", \"pnqtdemo-ready\"); scripts/demo does both.\n"
    "FOLDER receives the page the device printed and the scanned image as PNG files.\n"
    "One step only, for a person walking the road by hand (the simulator keeps running):\n"
    "  --install    installs the system, adds the printer \"PNQT Model 1\" and lays out the center with the\n"
    "               device's printer, then says what to type next (the center's command among it)\n"
    "  --scan       scans one image through the client library\n"
    "  --uninstall  removes the printer and the system, then ends the simulator\n"
    "  --show WINDOW  shows a window of the user interfaces on the display ($DISPLAY) for the printer, with the\n"
    "               device's ink levels and error status read through the client library, until it is closed:\n"
    "               prefs (printing preferences), alerts (the device's alerts and errors as they come),\n"
    "               jobstatus (the newest job's progress), utility (the printer utility), wizard (the\n"
    "               alignment wizard), postinstall (the setup wizard), uninstall (the uninstaller's dialogs)\n"
    "  --device COMMAND  a command of the simulator's language (sim/README.md) to the device, which changes\n"
    "               its state (given again, the commands go in order): \"alert status 03 8001\" reports paper out;\n"
    "               the host's requests of the ink levels (A5000310E7) and the error status (A5000310E8) are\n"
    "               answered by the device's rules: after \"npa clear\", \"npa rule A5000310E7 reply\n"
    "               A5000750E70050371E0A\" (black 80, cyan 55, magenta 30, yellow 10 per cent) and \"npa rule\n"
    "               A5000310E8 reply A5000950E800000010000000\" (error bytes 0 to 5: paper out is byte 2 bit 10,\n"
    "               cover open byte 3 bit 20)\n"
    "exit codes: 0 every check held, 1 one failed, 2 usage, 6 (--scan, --uninstall, --show) no system is installed\n"
    "in the root\n";

enum class Step { All, Install, Scan, Uninstall, Show, Device };

// A display number that no X server holds (neither its socket nor its
// lock file is there), for a virtual display of the center's own.
int freeDisplayNumber() {
  for (int number = 50; number < 1000; ++number) {
    std::error_code error;
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n, error) && !std::filesystem::exists("/tmp/.X" + n + "-lock", error))
      return number;
  }
  return 99;
}

// A word for the shell, in single quotes.
std::string shellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// What a person types next, after "--install" left the system installed.
void printNextSteps(const std::string& control, const std::string& pictures, const std::string& log,
                    const std::string& center, const std::string& device) {
  const std::string bin = platform::programFolder();
  const std::string root = platform::rootPath();
  const std::string steps = pictures.empty() ? "" : " --pictures " + pictures;
  std::printf(
      "\nThe system is installed in %s; the simulator serves the device. In another shell:\n"
      "  export PNQT_ROOT=%s\n"
      "  %s/pnqtprint -P \"%s\" FILE          prints a file (add -w 60 to wait until it has printed)\n"
      "  %s/pnqtprint -P \"%s\" -l            lists the jobs not printed yet\n"
      "  %s/pnqtprint -P \"%s\" -c JOB        cancels a job\n"
      "  %s/pnqtdemo --control %s --scan%s     scans an image%s\n"
      "  %s/pnqtdemo --show utility               shows the printer utility (also prefs, alerts, jobstatus,\n"
      "                                             wizard, postinstall, uninstall) with the device's state\n"
      "  %s/pnqtdemo --control %s --uninstall  uninstalls and ends the simulator (so does Enter here)\n"
      "The system's log is %s.\n",
      root.c_str(), root.c_str(), bin.c_str(), kPrinterName, bin.c_str(), kPrinterName, bin.c_str(), kPrinterName,
      bin.c_str(), control.c_str(), steps.c_str(), pictures.empty() ? "" : " (the folder gets it as a PNG file)",
      bin.c_str(), bin.c_str(), control.c_str(), log.c_str());
  // The center draws on an X display: this shell's when it has one (a
  // test's virtual display among them), else a virtual one of its own, as
  // the center's display test starts it.
  const char* shown = std::getenv("DISPLAY");
  std::string display = shown && *shown ? shown : "";
  const std::string virtualDisplay = ":" + std::to_string(freeDisplayNumber());
  const std::string xvfb = "Xvfb " + virtualDisplay + " -screen 0 1024x768x24 -nolisten tcp &";
  std::printf("The center pnqtaiox, for the device \"%s\" and its printer, draws on an X display: ", device.c_str());
  if (display.empty()) {
    display = virtualDisplay;
    std::printf("a virtual one, as the center's display test starts it:\n  %s\n", xvfb.c_str());
  } else {
    std::printf("this shell's (%s), or a virtual one\n(\"%s\", then DISPLAY=%s below):\n", display.c_str(),
                xvfb.c_str(), virtualDisplay.c_str());
  }
  std::printf(
      "  PNQT_ROOT=%s DISPLAY=%s %s\n"
      "                                             starts the center (its first start asks about fax set-up)\n"
      "  %s/pnqtdrive save --text %s center.png\n"
      "                                             saves a picture of its main window\n"
      "Enter here closes a center still open before it uninstalls.\n",
      root.c_str(), display.c_str(), shellWord(center).c_str(), bin.c_str(), shellWord(centerTitle(device)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string control = "pnqtdemo", ready = "pnqtdemo-ready", pictures, window;
  std::vector<std::string> devices;
  Step step = Step::All;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued = arg == "--control" || arg == "--ready" || arg == "--pictures" || arg == "--device";
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const Step named = arg == "--install"     ? Step::Install
                       : arg == "--scan"      ? Step::Scan
                       : arg == "--uninstall" ? Step::Uninstall
                       : arg == "--show"      ? Step::Show
                                              : Step::All;
    if (named == Step::Show && step == Step::All) {
      if (i + 1 >= argc || !demo::isShowMode(argv[i + 1])) {
        std::fprintf(stderr, "pnqtdemo: \"--show\" takes one of %s\n%s", demo::kShowModes, kUsage);
        return 2;
      }
      step = named;
      window = argv[++i];
      continue;
    }
    if (arg == "--device" && i + 1 < argc) {
      if (step != Step::All && step != Step::Device) {
        std::fprintf(stderr, "pnqtdemo: one step only, not \"%s\"\n%s", arg.c_str(), kUsage);
        return 2;
      }
      step = Step::Device;
      devices.emplace_back(argv[++i]);
      continue;
    }
    if (named != Step::All && step == Step::All) {
      step = named;
      continue;
    }
    if (named != Step::All || !valued || i + 1 >= argc) {
      const char* why = named != Step::All ? "one step only, not"
                        : valued               ? "no value for"
                        : arg[0] == '-'        ? "unknown option"
                                               : "unknown argument";
      std::fprintf(stderr, "pnqtdemo: %s \"%s\"\n%s", why, arg.c_str(), kUsage);
      return 2;
    }
    (arg == "--control" ? control : arg == "--ready" ? ready : pictures) = argv[++i];
  }
  // The processes the demo starts, the services among them, end with it,
  // and it ends with whoever started it (a script killed, a shell closed).
  if (!platform::leadProcessGroup() || !platform::endWithParent(SIGTERM))
    std::fprintf(stderr, "pnqtdemo: the processes it starts may outlive it: %s\n", std::strerror(errno));

  // Only an install makes a root.
  if (step == Step::Scan || step == Step::Uninstall || step == Step::Show) platform::requireInstalledSystem("pnqtdemo");
  // A window needs the system and the device, not the simulator's control.
  if (step == Step::Show) return demo::showWindow(window, kPrinterName);
  const auto begin = Clock::now();
  HANDLE readyEvent = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
  const bool simulatorReady = readyEvent && WaitForSingleObject(readyEvent, 20000) == WAIT_OBJECT_0;
  if (readyEvent) CloseHandle(readyEvent);
  sim::ControlClient simulator;
  if (!simulatorReady || !simulator.connect(control)) {
    std::printf("FAILED     the simulator did not come up (control socket \"%s\")\n", control.c_str());
    return 1;
  }
  if (step == Step::Device) {
    for (const std::string& command : devices) {
      const std::string reply = simulator.command(command, kSimulatorMs);
      std::printf("simulator  %s: %s\n", command.c_str(), reply.c_str());
      if (reply.rfind("ok", 0) != 0) return 1;
    }
    return 0;
  }
  std::printf("simulator  pnqtsim ready: a Cpd all-in-one (printer, scanner, panel) on USB\n");

  bool ok = false;
  {
    Demo demo(simulator, pictures);
    switch (step) {
      case Step::All:
        ok = demo.install() && demo.ports() && demo.print() && demo.driverPrint() && demo.start() && demo.discover() &&
             demo.scan() && demo.panel() && demo.panelScan() && demo.installCenter() && demo.startCenter();
        ok = demo.finish() && ok;
        break;
      case Step::Install:
        ok = demo.install() && demo.ports() && demo.start() && demo.discover() && demo.installCenter();
        demo.keepSpooler();
        if (ok) printNextSteps(control, pictures, Demo::logPath(), demo.centerProgram(), demo.device());
        break;
      case Step::Scan:
        ok = demo.load() && demo.start() && demo.discover() && demo.scan();
        demo.keepSpooler();
        break;
      case Step::Uninstall:
        ok = demo.load() && demo.finish();
        break;
      case Step::Show:
      case Step::Device:
        break;
    }
  }
  if (step == Step::All || step == Step::Uninstall) ok = simulator.command("quit") == "ok" && ok;
  static const char* const kDone[] = {
      "done       install, print, driver page, scan, panel report, panel scan, center and uninstall all checked",
      "done       installed",
      "done       scanned", "done       uninstalled"};
  std::printf("%s  (%lld ms in all)\n", ok ? kDone[static_cast<int>(step)] : "FAILED", msSince(begin));
  return ok ? 0 : 1;
}
