/*
 * Puts a simulated scanner on USB or on a private network, lets the communication system discover
 * it, and offers the picture tools to judge what a scan returns. ScanRig::start() works in a fixed
 * order: network check, server registration, COM, settings, device, then client and discovery. It
 * returns an empty text on success and otherwise the reason. For checking a scan, readDib() and
 * glassView() bring the delivered DIB and the expected part of the glass into the same top-down
 * RGB form, which compare() then measures.
 */
#include "scan/testing/ScanRig.h"

#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/net/testing/NetStage.h"
#include "server/testing/ComTestSetup.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace scan::testing {

namespace {

constexpr std::uint32_t kUsbPort = 3;
// The network device's identity and the model the system knows it by.
constexpr std::uint16_t kNetVendor = 0x0ABC;
constexpr std::uint16_t kNetProduct = 0x0005;
const char* const kPortnameKey = "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>";

// The enumeration reports through a plain function, so the handles are gathered in one object for
// the whole process. It outlives each search and is cleared before the next.
struct Found {
  std::mutex lock;
  std::vector<DWORD> handles;
};
Found& found() {
  static Found made;
  return made;
}
void onScanner(DWORD, DWORD handle) {
  std::lock_guard guard(found().lock);
  found().handles.push_back(handle);
}

// Lets the service drive the scanners of one generation on a transport.
bool supportGeneration(const char* transport, sim::Generation generation) {
  QmxSettings settings;
  bool ok = true;
  // Both generations are written each time, one on and the other off, so a choice left by an
  // earlier rig cannot linger. For "USB1" and Bpd, "USB1CpdPrinter" becomes 0 and "USB1BpdPrinter"
  // 1. After the first failure nothing more is written.
  const bool bpd = generation == sim::Generation::Bpd;
  for (const char* kind : {"CpdPrinter", "CpdScanner", "CpdHid"})
    ok = ok && settings.setLong("Runtime\\SupportedDevices\\", std::string(transport) + kind, bpd ? 0 : 1, 0);
  for (const char* kind : {"BpdPrinter", "BpdScanner"})
    ok = ok && settings.setLong("Runtime\\SupportedDevices\\", std::string(transport) + kind, bpd ? 1 : 0, 0);
  return ok;
}

}  // namespace

const char* roadName(Road road) { return road == Road::Usb ? "USB" : "DOV3"; }

ScanRig::ScanRig(Road road, sim::Generation scanner) : road_(road), generation_(scanner) {
  // The private network first: the server started later lives in it.
  if (road_ == Road::Dov3)
    network_ = std::make_unique<platform::net::testing::NetNamespace>(
        std::vector<platform::net::testing::TestSubnet>{{"t0", "10.6.0.1/24", {"10.6.0.20"}}});
}

ScanRig::~ScanRig() {
  // The order counts: the client goes while COM and the device still exist, and the network goes
  // last because the simulated device is attached to it. COM is closed only if start() opened it,
  // as the two calls must balance.
  client_.reset();
  if (comStarted_) CoUninitialize();
  usb_.reset();
  net_.reset();
  network_.reset();
}

sim::Device& ScanRig::device() {
  // Needs a start() that got as far as making the device; before that neither pointer is set.
  if (usb_) return *usb_;
  return *net_;
}

std::string ScanRig::start() {
  if (road_ == Road::Dov3 && network_->unavailable()) {
    // A machine that cannot provide a private network is marked as skipped, which lets a test tell
    // this from a failure although both return a text.
    skipped_ = true;
    return network_->reason();
  }
  if (road_ == Road::Dov3 && !network_->ok()) return "no private network: " + network_->reason();
  if (!com_testing::registerServer()) return "the server could not be registered";
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  comStarted_ = true;
  const std::string started = road_ == Road::Usb ? startUsb() : startDov3();
  if (!started.empty()) return started;
  device().setGlass(sim::Glass::defaultPage());
  // The start functions return an empty text even if no scanner was found, so the missing name is
  // reported here.
  return deviceName_.empty() ? "the communication system found no scanner" : "";
}

DWORD ScanRig::rediscover() {
  return client_ ? client_->discovery(road_ == Road::Usb ? "USB1" : "DOV3", "") : ERROR_INVALID_FUNCTION;
}

std::string ScanRig::findScanner(const char* transport) {
  {
    // The lock is dropped again before the enumeration, since onScanner takes it for every handle.
    std::lock_guard guard(found().lock);
    found().handles.clear();
  }
  if (client_->enumScanners(transport, nullptr, &onScanner) != ERROR_SUCCESS) return {};
  std::vector<DWORD> handles;
  {
    std::lock_guard guard(found().lock);
    handles = found().handles;
  }
  // Exactly one scanner is accepted. With none or several, the name stays empty and start() fails
  // rather than testing some other device.
  if (handles.size() != 1) return {};
  char name[MAX_PATH] = {};
  DWORD needed = 0;
  if (client_->getStringScanner(handles[0], kPortnameKey, name, sizeof name, &needed) != ERROR_SUCCESS) return {};
  return name;
}

std::string ScanRig::startUsb() {
  // Written before the device is plugged in and the client is made, so that discovery already
  // finds this generation switched on.
  if (!com_testing::useUsbTransport() || !supportGeneration("USB1", generation_))
    return "the settings were not written";
  sim::Config config;
  config.printer = generation_;
  config.scanner = generation_;
  // Only the Cpd generation gets a panel, in line with supportGeneration(), which has a Hid switch
  // for Cpd alone.
  config.hid = generation_ == sim::Generation::Cpd;
  config.identity.portNumber = kUsbPort;
  config.identity.serialNumber = "SCAN0003";
  usb_ = std::make_unique<sim::SimDevice>(config);
  if (const DWORD plugged = usb_->plugIn()) return "the device was not plugged in: " + std::to_string(plugged);
  client_ = std::make_unique<QmxClient>("PNQTcomc.dll", "", true);
  if (const DWORD discovered = client_->discovery("USB1", "")) return "no discovery: " + std::to_string(discovered);
  deviceName_ = findScanner("USB1");
  return {};
}

std::string ScanRig::startDov3() {
  sim::NetConfig config;
  // Must be the address that the constructor gave to the private subnet, or nothing could reach
  // the device.
  config.address = platform::net::testing::ipv4("10.6.0.20");
  config.mac = {0x00, 0x00, 0xAA, 0x11, 0xBB, 0x66};
  config.device.identity.vendorId = kNetVendor;
  config.device.identity.productId = kNetProduct;
  config.device.scanner = generation_;
  config.device.printer = generation_;
  net_ = std::make_unique<sim::NetDevice>(config);
  if (const std::string error = net_->start(); !error.empty()) return "the device did not start: " + error;
  QmxSettings settings;
  // The model number holds the vendor in the upper 16 bits and the product in the lower: 0x0ABC
  // and 0x0005 give 0x0ABC0005. The same number is stored under the model's own key below, and the
  // two must agree.
  if (!settings.setString("Transports\\Network", "DOV3", "PNQThbn3.dll", 0) ||
      !settings.setLong("Runtime\\", "DefaultModelId", (kNetVendor << 16) | kNetProduct, 0) ||
      !supportGeneration("DOV3", generation_))
    return "the settings were not written";
  // The model installed, so that the device gets its port name.
  RegistryKey model("Software\\Corvexa\\Zpt\\Local\\ScanModel\\Runtime", true);
  model.setValue("DefaultModelId", static_cast<DWORD>((kNetVendor << 16) | kNetProduct));
  model.setValue("DefaultModelName", "Scan Model");
  client_ = std::make_unique<QmxClient>("PNQTcomc.dll", "", true);
  if (const DWORD discovered = client_->discovery("DOV3", "")) return "no discovery: " + std::to_string(discovered);
  deviceName_ = findScanner("DOV3");
  return {};
}

// ===================================================================

ScanCoreLibrary::ScanCoreLibrary(const char* file) : module_(LoadLibraryA(file)) {
  if (!module_) return;
  // A name the library does not export leaves a null pointer. The cast goes through void* because
  // GetProcAddress returns a different function type.
  create_ =
      reinterpret_cast<CreateSCObjectFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "CreateSCObject")));
  destroy_ =
      reinterpret_cast<DestroySCObjectFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "DestroySCObject")));
}

ScanCoreLibrary::~ScanCoreLibrary() {
  // The function pointers lead into the library, so objects made with it must be destroyed before
  // this runs.
  if (module_) FreeLibrary(module_);
}

// ===================================================================

std::string readDib(HGLOBAL dib, Picture& picture) {
  if (!dib) return "no DIB";
  const SIZE_T size = GlobalSize(dib);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return "no block";
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  std::string why;
  const int bits = header.biBitCount;
  // A count of 0 in the header means the full table for the depth: 2 entries for 1 bit, 256 for 8
  // bits, none for 24.
  const std::size_t colours = header.biClrUsed ? header.biClrUsed : bits <= 8 ? (1u << bits) : 0;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const std::size_t row = dibRowBytes(header.biWidth, header.biBitCount);
  // The pixels follow the header and the colour table: with 256 colours they begin at 40 + 256 * 4
  // = 1064.
  const std::size_t offset = header.biSize + colours * sizeof(RGBQUAD);
  if (header.biSize != sizeof header || header.biWidth <= 0 || height <= 0 || header.biPlanes != 1 ||
      (bits != 1 && bits != 8 && bits != 24) || header.biCompression != BI_RGB)
    why = "no DIB of a scan";
  else if (offset + row * static_cast<std::size_t>(height) > size) why = "the rows do not fit the block";
  // Refused before anything is stored, so the caller's picture keeps its old content.
  if (!why.empty()) {
    GlobalUnlock(dib);
    return why;
  }
  const auto* table = reinterpret_cast<const RGBQUAD*>(bytes + header.biSize);
  picture.width = header.biWidth;
  picture.height = height;
  picture.bits = bits;
  // The header counts pixels per metre, and an inch is 0.0254 m. 300 dpi is stored as 11811, which
  // gives 299.9994, so it has to be rounded and not cut.
  picture.xDpi = static_cast<int>(std::lround(header.biXPelsPerMeter * 0.0254));
  picture.yDpi = static_cast<int>(std::lround(header.biYPelsPerMeter * 0.0254));
  picture.rgb.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(height) * 3, 0);
  for (LONG y = 0; y < height; ++y) {
    // A positive height means that the bottom row is stored first: with 10 rows, y = 0 reads
    // stored row 9. A negative height is already top-down.
    const BYTE* from = bytes + offset + row * static_cast<std::size_t>(header.biHeight > 0 ? height - 1 - y : y);
    for (LONG x = 0; x < header.biWidth; ++x) {
      std::uint8_t* to =
          picture.rgb.data() + (static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)) * 3;
      if (bits == 24) {
        // DIB pixels are stored blue, green, red.
        to[0] = from[x * 3 + 2];
        to[1] = from[x * 3 + 1];
        to[2] = from[x * 3];
      } else {
        // In 1-bit rows the leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right
        // by 5.
        const int index = bits == 8 ? from[x] : (from[x / 8] >> (7 - x % 8)) & 1;
        // An index past the end of a short table becomes black instead of reading pixel data as a
        // colour.
        const RGBQUAD colour = static_cast<std::size_t>(index) < colours ? table[index] : RGBQUAD{};
        to[0] = colour.rgbRed;
        to[1] = colour.rgbGreen;
        to[2] = colour.rgbBlue;
      }
    }
  }
  GlobalUnlock(dib);
  return {};
}

Picture glassView(const sim::Glass& glass, float x, float y, float width, float height, int xDpi, int yDpi,
                  int format) {
  const auto mils = [](float inches) { return std::llround(static_cast<double>(inches) * 1000); };
  // Works on whole thousandths of an inch and rounds halves up, so float noise cannot shift a size
  // by a pixel. 0.335 inch at 100 dpi gives (33500 + 500) / 1000 = 34.
  const auto pixels = [](long long thousandths, int dpi) { return (thousandths * dpi + 500) / 1000; };
  Picture picture;
  picture.width = static_cast<int>(pixels(mils(width), xDpi));
  picture.height = static_cast<int>(pixels(mils(height), yDpi));
  picture.bits = format == SC_COLOR_THRESHOLD ? 1 : format == SC_COLOR_GRAYSCALE ? 8 : 24;
  picture.xDpi = xDpi;
  picture.yDpi = yDpi;
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
  const long long left = pixels(mils(x), xDpi), top = pixels(mils(y), yDpi);
  for (int row = 0; row < picture.height; ++row) {
    // Takes the glass row under the centre of the output row, hence the doubled terms. If the
    // glass had twice the resolution asked for, output row 10 would read glass row 21. Beyond the
    // lower edge the last row repeats; the upper edge has no such limit, so x and y must not be
    // negative.
    const int glassRow =
        std::min(sim::Glass::kHeight - 1, static_cast<int>((2 * (top + row) + 1) * sim::Glass::kDpi / (2LL * yDpi)));
    for (int column = 0; column < picture.width; ++column) {
      const int glassColumn = std::min(sim::Glass::kWidth - 1,
                                       static_cast<int>((2 * (left + column) + 1) * sim::Glass::kDpi / (2LL * xDpi)));
      const std::uint8_t* from = glass.row(glassRow) + glassColumn * 3;
      std::uint8_t* to = picture.rgb.data() + (static_cast<std::size_t>(row) * picture.width + column) * 3;
      if (format == SC_COLOR_RGB) {
        std::memcpy(to, from, 3);
        continue;
      }
      // The weights add up to 1000, and 500 rounds to the nearest level. Pure red gives (76245 +
      // 500) / 1000 = 76, which the threshold below turns black, since white begins at 128.
      const unsigned grey = (from[0] * 299u + from[1] * 587u + from[2] * 114u + 500) / 1000;
      const std::uint8_t level = format == SC_COLOR_GRAYSCALE ? static_cast<std::uint8_t>(grey) : grey < 128 ? 0 : 255;
      to[0] = to[1] = to[2] = level;
    }
  }
  return picture;
}

Difference compare(const Picture& a, const Picture& b, int far) {
  Difference difference;
  // Pictures of different size, or empty ones, return the Difference as constructed, with nothing
  // measured. Depth and dpi are not compared.
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty()) return difference;
  unsigned long long sum = 0, farPixels = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    bool isFar = false;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(a.rgb[i + c]) - static_cast<int>(b.rgb[i + c]));
      sum += static_cast<unsigned>(d);
      // A pixel is far when one of its channels differs by more than the limit; a difference equal
      // to it still passes.
      isFar = isFar || d > far;
    }
    if (isFar) ++farPixels;
  }
  // The mean is per channel value and the share per pixel. If one channel of one pixel out of two
  // differs by 30 and the limit is 20, the mean is 30 / 6 = 5 and the share 0.5.
  difference.mean = static_cast<double>(sum) / static_cast<double>(a.rgb.size());
  difference.farShare = static_cast<double>(farPixels) / static_cast<double>(a.rgb.size() / 3);
  return difference;
}

}  // namespace scan::testing
