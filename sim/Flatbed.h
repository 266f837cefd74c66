// The simulated scanner's flatbed: the glass with what lies on it (a page
// the test lays on it, or the default page drawn here: photos lying a
// little askew, lines of text and a colour chart), and a scan of it at the
// window, resolution and colour format the host set, made row by row as the
// host takes the data. The settings' wire form (bytes 3-7 of the ESC
// setting commands, the members of a Bpd job's scan tree) is written in
// sim/README.md; this file is the device's end of it.
#pragma once

#include "sim/Packets.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// What lies on the glass, or a page in the document feeder, as red, green
// and blue bytes at kDpi, top row first.
class Glass {
 public:
  static constexpr int kDpi = 300;
  // The glass: 8.5 by 11.7 inches, in thousandths of an inch and in pixels.
  static constexpr int kWidthMils = 8500;
  static constexpr int kLengthMils = 11700;
  static constexpr int kWidth = kWidthMils * kDpi / 1000;
  static constexpr int kHeight = kLengthMils * kDpi / 1000;
  // The document feeder takes pages as wide as the glass and up to Legal
  // length; a feeder page is that long whatever the picture on it.
  static constexpr int kFeederLengthMils = 14000;

  // Nothing on it: white, `lengthMils` long (the glass's, or a feeder
  // page's; at most kFeederLengthMils).
  explicit Glass(int lengthMils = kLengthMils);

  // A picture (rows of red, green and blue bytes, top row first) laid at the
  // top-left corner at `dpi`; what does not fit is cut off.
  static std::shared_ptr<const Glass> withPicture(const std::vector<std::uint8_t>& rgb, int width, int height, int dpi,
                                                  int lengthMils = kLengthMils);
  // A PNG file (host path) laid the same way; null and `error` set when it
  // cannot be read or is no regular file of at most kMaxPictureFile bytes.
  static constexpr long long kMaxPictureFile = 64LL << 20;
  static std::shared_ptr<const Glass> withPngFile(const std::string& hostPath, int dpi, std::string& error,
                                                  int lengthMils = kLengthMils);
  // The default page, drawn once per process.
  static std::shared_ptr<const Glass> defaultPage();
  // The default page in the document feeder (white below the glass's length).
  static std::shared_ptr<const Glass> defaultFeederPage();

  int lengthMils() const { return lengthMils_; }
  int height() const { return height_; }
  const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * kWidth * 3; }
  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * kWidth * 3; }

 private:
  int lengthMils_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// Where the default page's parts lie, in inches from the glass's top-left
// corner, for tests that look for them in a scan.
struct DefaultPage {
  struct Photo {
    double centreX, centreY;  // the photo's centre
    double width, height;     // its size before it was turned
    double degrees;           // turned clockwise by this much
    // The upright rectangle around the turned photo.
    double left() const;
    double top() const;
    double right() const;
    double bottom() const;
  };
  static const std::vector<Photo>& photos();
  // The text lines, top to bottom, each beginning at kTextLeft.
  static const std::vector<std::string>& textLines();
  static constexpr double kTextLeft = 0.75;
  static constexpr double kTextTop = 0.6;
  // The colour chart's patches, left to right, in one row.
  struct Patch {
    double left, top, width, height;
    std::uint8_t red, green, blue;
  };
  static const std::vector<Patch>& chart();
};

// The formats of the scan data: 1 bit a pixel (a set bit is black), grey
// bytes, or red, green and blue bytes.
enum class ScanFormat : std::uint8_t { Threshold = 0, Grey = 1, Colour = 2 };

// One scan's settings as the host set them.
struct ScanSettings {
  std::uint16_t xDpi = 150;
  std::uint16_t yDpi = 150;
  // The window in thousandths of an inch from the glass's top-left corner.
  std::uint16_t xMils = 0;
  std::uint16_t yMils = 0;
  std::uint16_t widthMils = Glass::kWidthMils;
  std::uint16_t lengthMils = Glass::kLengthMils;
  ScanFormat format = ScanFormat::Colour;
  std::uint8_t threshold = 128;  // grey below it is black (threshold format)

  static constexpr int kMinDpi = 30;
  static constexpr int kMaxDpi = 19200;

  // Pixels of a length at a resolution: (mils x dpi + 500) / 1000, the
  // one rule both ends use.
  static int pixels(int mils, int dpi) { return static_cast<int>((static_cast<long long>(mils) * dpi + 500) / 1000); }
  int width() const { return pixels(widthMils, xDpi); }
  int height() const { return pixels(lengthMils, yDpi); }
  std::size_t rowBytes() const;
  std::size_t imageBytes() const { return rowBytes() * static_cast<std::size_t>(height()); }
  // A window inside a source `sourceLengthMils` long (the glass, by
  // default), not empty, at resolutions the device has.
  bool valid(int sourceLengthMils = Glass::kLengthMils) const;
  bool operator==(const ScanSettings&) const = default;
};

// The ESC setting commands (1B 53 x, bytes 3-7): false for a command that
// is no setting, or whose values the device does not take (it then
// answers a status of kStatusBadParameter and keeps its settings). A
// window is taken as far as the longest source reaches (the feeder's); the
// scan checks it against the source it scans.
enum class SettingResult { NotASetting, Taken, Refused };
SettingResult applyEscSetting(const Bytes& request, ScanSettings& settings);

// Status codes of the device's status packets (byte 3).
inline constexpr std::uint8_t kStatusReady = 0x00;
inline constexpr std::uint8_t kStatusBusy = 0x01;
inline constexpr std::uint8_t kStatusBadParameter = 0x02;
inline constexpr std::uint8_t kStatusAttention = 0x03;

// The scanner's parameters by number (bytes 4-5 of the parameter get and
// set requests): the panel's code page (two bytes) and the application
// list (set: the code page in two bytes, then the list).
inline constexpr std::uint16_t kParameterCodePage = 1;
inline constexpr std::uint16_t kParameterAppList = 2;
// Byte 4 of a network scan request that ends the panel's scan session.
inline constexpr std::uint8_t kNetworkScanEndSession = 2;

// The largest page a Bpd job makes of the glass (it is made whole).
inline constexpr std::size_t kMaxBpdFlatbedPage = 256u << 20;

// A Bpd job's settings from the scan tree of its create request (members
// left out keep their defaults); false when the tree holds a value the
// device does not take.
bool scanSettingsFromTree(const std::string& xml, ScanSettings& settings);

// A scan of the glass (or of a feeder page), made as it is taken.
class FlatbedScan {
 public:
  FlatbedScan(std::shared_ptr<const Glass> glass, const ScanSettings& settings);

  std::size_t size() const { return settings_.imageBytes(); }
  // The next bytes of the image, at most `most`; false once all were taken.
  bool next(Bytes& bytes, std::size_t most);
  // The whole image at once.
  Bytes all();

 private:
  void renderRow(int y, std::uint8_t* out) const;

  std::shared_ptr<const Glass> glass_;
  ScanSettings settings_;
  // Per output column, the glass columns it covers: [first, last).
  std::vector<std::pair<int, int>> columns_;
  std::vector<std::uint8_t> rowBuffer_;
  int rowInBuffer_ = -1;
  std::size_t at_ = 0;
};

}  // namespace sim
