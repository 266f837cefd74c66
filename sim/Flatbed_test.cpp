/*
 * Checks the simulated scanner's page image, first by calling the scan and settings code directly,
 * then through DeviceCore as a host would drive it. The direct tests build settings with window()
 * or raw command bytes and compare sizes and pixels with known pictures or the glass itself. The
 * device tests write ESC commands to a core whose output is recorded, then take the recorded
 * packets apart. Settings stay in the core between commands, so the order of writes within a
 * device test matters. Their expected images often come from FlatbedScan, so they rest on the
 * direct tests for the pixels themselves.
 */
#include "sim/Flatbed.h"

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "sim/DeviceCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sim {
namespace {

// Settings of a window (inches) at one resolution and format.
ScanSettings window(double x, double y, double width, double length, int dpi, ScanFormat format) {
  // The threshold keeps its default of 128, which the chart test relies on. Nothing is range
  // checked here, so that tests can build windows that valid() must refuse.
  ScanSettings s;
  s.xDpi = s.yDpi = static_cast<std::uint16_t>(dpi);
  // The casts drop the fraction instead of rounding, so a product that lands just under a whole
  // thousandth in floating point comes out one thousandth smaller.
  s.xMils = static_cast<std::uint16_t>(x * 1000);
  s.yMils = static_cast<std::uint16_t>(y * 1000);
  s.widthMils = static_cast<std::uint16_t>(width * 1000);
  s.lengthMils = static_cast<std::uint16_t>(length * 1000);
  s.format = format;
  return s;
}

// Builds an eight-byte setting command with both values low byte first in bytes 3-4 and 5-6: 600
// is 0x0258 and goes out as 58 02. Values the device should refuse pass through unchanged.
Bytes escSetting(char letter, std::uint16_t a, std::uint16_t b) {
  return {0x1B,
          0x53,
          static_cast<std::uint8_t>(letter),
          static_cast<std::uint8_t>(a),
          static_cast<std::uint8_t>(a >> 8),
          static_cast<std::uint8_t>(b),
          static_cast<std::uint8_t>(b >> 8),
          0};
}

// With the whole glass at kDpi, each output pixel covers exactly one glass pixel, so no averaging
// can hide a shifted row or column. The image is 2550 x 3510 pixels, 26,851,500 bytes.
TEST(Flatbed, AScanAtTheGlassResolutionIsTheGlassItself) {
  const auto glass = Glass::defaultPage();
  ScanSettings all = window(0, 0, 8.5, 11.7, Glass::kDpi, ScanFormat::Colour);
  FlatbedScan scan(glass, all);
  ASSERT_EQ(scan.size(), static_cast<std::size_t>(Glass::kWidth) * Glass::kHeight * 3);
  const Bytes image = scan.all();
  ASSERT_EQ(image.size(), scan.size());
  // Every 97th row is compared, 37 of the 3510, and the first that differs ends the test.
  for (int y = 0; y < Glass::kHeight; y += 97)
    ASSERT_EQ(0, std::memcmp(image.data() + static_cast<std::size_t>(y) * Glass::kWidth * 3, glass->row(y),
                             static_cast<std::size_t>(Glass::kWidth) * 3))
        << "row " << y;
  // The default page for a person to look at (scripts/gallery).
  if (const char* gallery = std::getenv("PNQT_GALLERY")) {
    // This part runs only when the environment variable is set; an ordinary run writes no picture.
    platform::DibImage picture;
    picture.header.biSize = sizeof(BITMAPINFOHEADER);
    picture.header.biWidth = Glass::kWidth;
    // A negative height marks a DIB as stored top row first, the order the glass has; a positive
    // one would turn the picture upside down.
    picture.header.biHeight = -Glass::kHeight;
    picture.header.biPlanes = 1;
    picture.header.biBitCount = 24;
    picture.bits.resize(picture.rowBytes() * Glass::kHeight);
    for (int y = 0; y < Glass::kHeight; ++y)
      for (int x = 0; x < Glass::kWidth; ++x) {
        // Rows are placed by rowBytes() and not by width x 3, because DIB rows are padded to a
        // multiple of four bytes: 7650 bytes of pixels take 7652.
        BYTE* to = picture.bits.data() + y * picture.rowBytes() + x * 3;
        const std::uint8_t* from = glass->row(y) + x * 3;
        // A 24-bit DIB holds blue, green, red while the glass holds red, green, blue, so the outer
        // two bytes change places.
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    EXPECT_EQ(platform::writeImageFile(std::string(gallery) + "/flatbed-default-page.png", platform::ImageFormat::Png,
                                       picture),
              ERROR_SUCCESS);
  }
}

// Window, resolution and format give the image's size; pixels by the one
// rule (thousandths x dpi + 500) / 1000.
TEST(Flatbed, WindowResolutionAndFormatGiveTheImagesSize) {
  // The cases sit on the edges of the rule. 8500 x 75 + 500 = 638000 gives 638 pixels, and 638
  // bits need 80 whole bytes; 3333 x 100 rounds down to 333. In the last one 13 x 30 + 500 = 890
  // gives 0 pixels, so a window that is not zero in thousandths can still be empty.
  struct Case {
    ScanSettings settings;
    int width, height;
    std::size_t rowBytes;
  } cases[] = {
      {window(1, 1, 1, 1, 150, ScanFormat::Colour), 150, 150, 450},
      {window(0, 0, 8.5, 11.0, 75, ScanFormat::Threshold), 638, 825, 80},
      {window(0.5, 2, 3.333, 2.001, 100, ScanFormat::Grey), 333, 200, 333},
      {window(0, 0, 0.1, 0.1, 19200, ScanFormat::Colour), 1920, 1920, 5760},
      {window(2, 3, 0.013, 0.013, 30, ScanFormat::Threshold), 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.settings.width(), c.width);
    EXPECT_EQ(c.settings.height(), c.height);
    EXPECT_EQ(c.settings.rowBytes(), c.rowBytes);
    EXPECT_EQ(c.settings.imageBytes(), c.rowBytes * static_cast<std::size_t>(c.height));
    // Only the last case has no pixels, and all the others lie inside the glass, so here a width
    // above zero is the same as being valid.
    EXPECT_EQ(c.settings.valid(), c.width > 0);
  }
  EXPECT_FALSE(window(8, 0, 1, 1, 150, ScanFormat::Colour).valid());  // past the glass's right edge
  EXPECT_FALSE(window(0, 11, 1, 1, 150, ScanFormat::Colour).valid());
}

// The chart's patches read back in each format at a low resolution.
TEST(Flatbed, TheColourChartReadsBackInColourGreyAndThreshold) {
  // The window runs from 0.2 to 0.4 inches into the patch both ways, so a patch must be larger
  // than that for its edges to stay out of the averages. At 50 dpi this makes 10 x 10 pixels, each
  // covering 6 x 6 of the glass.
  const auto glass = Glass::defaultPage();
  for (const auto& patch : DefaultPage::chart()) {
    // The middle of the patch at 50 dpi: every pixel the patch's colour.
    const double x = patch.left + 0.2, y = patch.top + 0.2;
    FlatbedScan colour(glass, window(x, y, 0.2, 0.2, 50, ScanFormat::Colour));
    const Bytes rgb = colour.all();
    ASSERT_EQ(rgb.size(), 10u * 10 * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      ASSERT_EQ(rgb[i], patch.red);
      ASSERT_EQ(rgb[i + 1], patch.green);
      ASSERT_EQ(rgb[i + 2], patch.blue);
    }
    // The weights add up to 1000 and the 500 rounds to nearest, so the result stays within a byte.
    // A pure red of 255 would give (76245 + 500) / 1000 = 76, which is black at a threshold of
    // 128. The grey scan must match this to the unit.
    const unsigned luminance = (patch.red * 299u + patch.green * 587u + patch.blue * 114u + 500) / 1000;
    FlatbedScan grey(glass, window(x, y, 0.2, 0.2, 50, ScanFormat::Grey));
    EXPECT_EQ(grey.all(), Bytes(100, static_cast<std::uint8_t>(luminance)));
    FlatbedScan threshold(glass, window(x, y, 0.2, 0.2, 50, ScanFormat::Threshold));
    // Ten pixels: two bytes a row, the last six bits padding (always clear).
    const Bytes bits = threshold.all();
    ASSERT_EQ(bits.size(), 20u);
    for (std::size_t row = 0; row < 10; ++row) {
      // The leftmost pixel is the highest bit, so pixels 0-7 fill the first byte and pixels 8 and
      // 9 are the top two bits of the second, 0xC0. The comparison is strict: a grey of exactly
      // 128 is white.
      EXPECT_EQ(bits[row * 2], luminance < 128 ? 0xFF : 0x00);
      EXPECT_EQ(bits[row * 2 + 1], luminance < 128 ? 0xC0 : 0x00);
    }
  }
}

TEST(Flatbed, ALowerResolutionAveragesTheGlass) {
  // Black and white stripes of one glass pixel: at half the resolution grey.
  std::vector<std::uint8_t> stripes(300 * 10 * 3);
  // Columns alternate 0 and 255, the same in every row, so only averaging across columns can give
  // grey; picking the nearest pixel would give pure black or white.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 300; ++x)
      for (int c = 0; c < 3; ++c) stripes[(y * 300 + x) * 3 + c] = x % 2 ? 255 : 0;
  const auto glass = Glass::withPicture(stripes, 300, 10, Glass::kDpi);
  // 20 thousandths at 150 dpi make 3 rows, about six rows of the glass and so inside the ten
  // striped ones. Each pixel averages 0 and 255 to 127.5, which must round up to 128.
  FlatbedScan scan(glass, window(0, 0, 1, 0.02, 150, ScanFormat::Grey));
  const Bytes grey = scan.all();
  ASSERT_EQ(grey.size(), 150u * 3);
  for (std::uint8_t level : grey) ASSERT_EQ(level, 128);
}

// Laid at 100 dpi, each picture pixel covers 3 x 3 glass pixels, and a scan at 100 dpi averages
// the same nine back to one value, so the round trip must be exact.
TEST(Flatbed, APngLaidOnTheGlassScansBackAtItsResolution) {
  platform::DibImage picture;
  picture.header.biSize = sizeof(BITMAPINFOHEADER);
  picture.header.biWidth = 40;
  picture.header.biHeight = -20;  // top row first
  picture.header.biPlanes = 1;
  picture.header.biBitCount = 24;
  picture.bits.resize(picture.rowBytes() * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      BYTE* p = picture.bits.data() + y * picture.rowBytes() + x * 3;
      // Blue varies with x and green with y, so a swapped axis, a flipped row order or exchanged
      // channels would all show. The largest values, 39 x 6 = 234 and 19 x 12 = 228, still fit a
      // byte.
      p[0] = static_cast<BYTE>(x * 6);  // blue
      p[1] = static_cast<BYTE>(y * 12);
      p[2] = 200;
    }
  const std::string file = platform::rootPath() + "/laid.png";
  ASSERT_EQ(platform::writeImageFile(file, platform::ImageFormat::Png, picture), ERROR_SUCCESS);
  std::string error;
  const auto glass = Glass::withPngFile(file, 100, error);
  // A failed load gives null, so this has to stop the test before the glass is scanned.
  ASSERT_TRUE(glass) << error;
  FlatbedScan scan(glass, window(0, 0, 0.4, 0.2, 100, ScanFormat::Colour));
  const Bytes rgb = scan.all();
  ASSERT_EQ(rgb.size(), 40u * 20 * 3);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint8_t* p = rgb.data() + (y * 40 + x) * 3;
      // The scan gives red first, so the constant 200 that was written as the DIB's third byte is
      // now the first.
      ASSERT_EQ(p[0], 200) << x << "," << y;
      ASSERT_EQ(p[1], y * 12);
      ASSERT_EQ(p[2], x * 6);
    }
  // Beside the picture the glass is white.
  FlatbedScan beside(glass, window(1, 1, 0.1, 0.1, 100, ScanFormat::Grey));
  // The picture covers only 0.4 by 0.2 inches, so a window starting one inch in and down is clear
  // of it.
  EXPECT_EQ(beside.all(), Bytes(100, 255));
}

// Resolutions are taken from 30 to 19200, both included. A corner must lie strictly inside, so
// 8499 is taken and 8500 refused, while a size may equal the limit but not be zero. A command cut
// short is no setting at all, rather than a refused one.
TEST(Flatbed, SettingCommandsAreTakenOrRefusedByTheirValues) {
  struct Case {
    Bytes request;
    SettingResult result;
  } cases[] = {
      {escSetting('D', 300, 600), SettingResult::Taken},
      {escSetting('D', 30, 19200), SettingResult::Taken},
      {escSetting('D', 29, 300), SettingResult::Refused},
      {escSetting('D', 300, 19201), SettingResult::Refused},
      {escSetting('O', 8499, 11699), SettingResult::Taken},
      {escSetting('O', 8500, 0), SettingResult::Refused},
      // As far as the feeder's Legal page reaches; the scan checks its source.
      {escSetting('O', 0, 13999), SettingResult::Taken},
      {escSetting('O', 0, 14000), SettingResult::Refused},
      {escSetting('Z', 8500, 11700), SettingResult::Taken},
      {escSetting('Z', 8500, 14000), SettingResult::Taken},
      {escSetting('Z', 0, 100), SettingResult::Refused},
      {escSetting('Z', 8501, 100), SettingResult::Refused},
      {escSetting('Z', 100, 14001), SettingResult::Refused},
      {{0x1B, 0x53, 'C', 1, 0, 0, 0, 0}, SettingResult::Taken},
      {{0x1B, 0x53, 'C', 3, 0, 0, 0, 0}, SettingResult::Refused},
      {{0x1B, 0x53, 'G', 0, 0, 0, 0, 0}, SettingResult::NotASetting},
      {{0x1B, 0x44, 'S', 'L', 0, 0, 0, 0}, SettingResult::NotASetting},
      {{0x1B, 0x53, 'D', 1}, SettingResult::NotASetting},
  };
  for (const auto& c : cases) {
    // Fresh settings for each case keep a result from depending on the commands before it.
    ScanSettings settings;
    EXPECT_EQ(applyEscSetting(c.request, settings), c.result) << hexText(c.request);
  }
  // From here on one object takes the commands in turn, which shows that each changes its own
  // members and leaves the earlier ones alone.
  ScanSettings settings;
  ASSERT_EQ(applyEscSetting(escSetting('D', 300, 600), settings), SettingResult::Taken);
  ASSERT_EQ(applyEscSetting(escSetting('O', 1000, 2000), settings), SettingResult::Taken);
  ASSERT_EQ(applyEscSetting(escSetting('Z', 3000, 4000), settings), SettingResult::Taken);
  ASSERT_EQ(applyEscSetting({0x1B, 0x53, 'C', 0, 0, 0, 0, 0}, settings), SettingResult::Taken);
  EXPECT_EQ(settings.xDpi, 300);
  EXPECT_EQ(settings.yDpi, 600);
  EXPECT_EQ(settings.xMils, 1000);
  EXPECT_EQ(settings.yMils, 2000);
  EXPECT_EQ(settings.widthMils, 3000);
  EXPECT_EQ(settings.lengthMils, 4000);
  EXPECT_EQ(settings.format, ScanFormat::Threshold);
  EXPECT_EQ(settings.threshold, 128);  // 0: the device's own
  // In the format command byte 3 is the format and byte 4 the threshold, where any value but the 0
  // above is used as it stands.
  ASSERT_EQ(applyEscSetting({0x1B, 0x53, 'C', 0, 90, 0, 0, 0}, settings), SettingResult::Taken);
  EXPECT_EQ(settings.threshold, 90);
}

// The media size packs both lengths in one number: 300002000 is 3000 x 100000 + 2000, so 3000 wide
// and 2000 long. The single resolution sets both directions, and a bit depth of 8 means grey.
TEST(Flatbed, ABpdScanTreeGivesTheJobsSettings) {
  const std::string tree =
      "<MapElem>\r\n<child name=\"scanParameters\">\r\n<MapElem>\r\n"
      "<child name=\"Scan.Param.BitDepth\">\r\n<IntegerElem>8</IntegerElem>\r\n</child>\r\n"
      "<child name=\"Scan.Param.MediaSize\">\r\n<IntegerElem>300002000</IntegerElem>\r\n</child>\r\n"
      "<child name=\"Scan.Param.Resolution\">\r\n<IntegerElem>200</IntegerElem>\r\n</child>\r\n"
      "<child name=\"scanWindow\">\r\n<MapElem>\r\n<child name=\"topLeft\">\r\n<MapElem>\r\n"
      "<child name=\"Scan.Doc.Window.TopLeft.X\">\r\n<IntegerElem>500</IntegerElem>\r\n</child>\r\n"
      "<child name=\"Scan.Doc.Window.TopLeft.Y\">\r\n<IntegerElem>1500</IntegerElem>\r\n</child>\r\n"
      "</MapElem>\r\n</child>\r\n</MapElem>\r\n</child>\r\n</MapElem>\r\n</child>\r\n</MapElem>";
  ScanSettings settings;
  ASSERT_TRUE(scanSettingsFromTree(tree, settings));
  EXPECT_EQ(settings, window(0.5, 1.5, 3.0, 2.0, 200, ScanFormat::Grey));
  ScanSettings kept;
  // After a refusal the settings must still equal the defaults. An empty tree, next, is accepted
  // and changes nothing either, as members left out keep their values.
  EXPECT_FALSE(scanSettingsFromTree("<child name=\"Scan.Param.BitDepth\">\r\n<IntegerElem>16</IntegerElem>", kept));
  EXPECT_EQ(kept, ScanSettings{});
  EXPECT_TRUE(scanSettingsFromTree("<MapElem></MapElem>", kept));
  EXPECT_EQ(kept, ScanSettings{});
}

// The device's scanner requests through DeviceCore: what it answers.
class RecordingOutput final : public DeviceCore::Output {
 public:
  // Only the scan stream is kept; packets for other streams are dropped and so never disturb the
  // counts below.
  void send(Stream stream, Bytes bytes) override {
    if (stream == Stream::Scan) sent.push_back(std::move(bytes));
  }
  void readBreak(const Bytes&) override {}
  void discard(Stream, const std::function<bool(const Bytes&)>&) override {}
  // Work put off for later is thrown away, so the tests see only what the core sends before
  // escWrite returns.
  void later(std::chrono::milliseconds, std::function<void()>) override {}
  std::vector<Bytes> sent;
};

TEST(FlatbedDevice, LockStatusParametersAndSessionsAreAnsweredFromTheCondition) {
  RecordingOutput output;
  DeviceCore core(output);
  const Bytes lock = {0x1B, 0x44, 0x53, 0x4C, 0, 0, 0, 0}, unlock = {0x1B, 0x44, 0x53, 0x55, 0, 0, 0, 0};
  const Bytes statusGet = {0x1B, 0x53, 0x4B, 0, 0, 0, 0, 0};
  // Clears the record, sends one request and returns its reply. Anything but exactly one packet
  // becomes an empty reply, so silence or an extra packet fails the comparison too.
  const auto answer = [&](const Bytes& request) {
    output.sent.clear();
    core.escWrite(request);
    return output.sent.size() == 1 ? output.sent[0] : Bytes{};
  };
  EXPECT_EQ(answer(lock), esc::status(kStatusReady));
  EXPECT_EQ(answer(lock), esc::status(kStatusBusy));  // held already
  EXPECT_EQ(answer(unlock), esc::status(kStatusReady));
  ScannerCondition condition;
  condition.busy = true;
  core.setScannerCondition(condition);
  EXPECT_EQ(answer(lock), esc::status(kStatusBusy));
  condition.busy = false;
  condition.attention = true;
  core.setScannerCondition(condition);
  EXPECT_EQ(answer(lock), esc::status(kStatusAttention));
  condition.attention = false;
  EXPECT_EQ(answer(statusGet), statusGet);
  condition.warmUpSeconds = 300;
  condition.feederLoaded = true;
  condition.codePage = 932;
  core.setScannerCondition(condition);
  // Byte 4 includes 0x80, the bit the feeder tests see when paper is loaded, and the last two
  // bytes are the 300 seconds low byte first, 0x012C.
  EXPECT_EQ(answer(statusGet), (Bytes{0x1B, 0x53, 0x4B, 0, 0x88, 0, 0x2C, 0x01}));
  // Code page 932 is 0x03A4, sent as A4 03.
  EXPECT_EQ(answer({0x1B, 0x44, 0x50, 0x47, 1, 0, 0, 0}), esc::deviceParameters({0xA4, 0x03}));
  // An application list: code page 1252, then the list's bytes.
  const Bytes list = {0x1B, 0x44, 0x50, 0x53, 2, 0, 5, 0, 0xE4, 0x04, 'a', 'b', 'c'};
  // The length of 5 in the request counts the two code page bytes (0x04E4 is 1252) as well as the
  // three of the list; the core records the two parts separately.
  EXPECT_EQ(answer(list), esc::status(kStatusReady));
  ASSERT_EQ(core.appLists().size(), 1u);
  EXPECT_EQ(core.appLists()[0].codePage, 1252);
  EXPECT_EQ(core.appLists()[0].list, (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(answer({0x1B, 0x44, 0x48, 0x52, kNetworkScanEndSession, 0, 0, 0}), esc::networkScanStatus());
  EXPECT_EQ(core.count("sessionEnds"), 1u);
  // 10 dpi is below the least of 30, and the refusal reaches the host as a status packet.
  EXPECT_EQ(answer(escSetting('D', 10, 10)), esc::status(kStatusBadParameter));
}

TEST(FlatbedDevice, ScanGoStreamsTheGlassAtTheSettingsThenTheStatus) {
  RecordingOutput output;
  DeviceCore core(output);
  core.setGlass(Glass::defaultPage());
  core.setCpdScan({}, 1000, 0);
  core.escWrite(escSetting('D', 100, 100));
  core.escWrite(escSetting('O', 500, 600));
  core.escWrite(escSetting('Z', 2000, 1000));
  core.escWrite({0x1B, 0x53, 'C', 1, 0, 0, 0, 0});
  output.sent.clear();
  core.escWrite({0x1B, 0x53, 0x47, 0, 0, 0, 0, 0});
  Bytes image;
  ASSERT_FALSE(output.sent.empty());
  // The last packet is left out because it must be the status. Writing i + 1 on the left avoids
  // taking 1 from an unsigned size.
  for (std::size_t i = 0; i + 1 < output.sent.size(); ++i) {
    const Bytes& packet = output.sent[i];
    ASSERT_EQ(packet[1], 0x73);
    // Eight bytes of header and at most 1000 of data, the size given to setCpdScan. The image is
    // 200 x 100 grey bytes, so it has to arrive in at least 20 packets.
    ASSERT_LE(packet.size(), 1008u);
    image.insert(image.end(), packet.begin() + 8, packet.end());
  }
  EXPECT_EQ(output.sent.back(), esc::status(0));
  const ScanSettings expected = window(0.5, 0.6, 2.0, 1.0, 100, ScanFormat::Grey);
  EXPECT_EQ(image, FlatbedScan(Glass::defaultPage(), expected).all());
  ASSERT_EQ(core.flatbedScans().size(), 1u);
  EXPECT_EQ(core.flatbedScans()[0], expected);

  // A window past the glass: no data, a status that says so.
  core.escWrite(escSetting('O', 8000, 0));
  // The corner itself is taken, since 8000 is under 8500, but the width of 2000 set earlier still
  // holds and reaches 10000. The window is therefore refused only at the scan go.
  output.sent.clear();
  core.escWrite({0x1B, 0x53, 0x47, 0, 0, 0, 0, 0});
  EXPECT_EQ(output.sent, std::vector<Bytes>{esc::status(kStatusBadParameter)});
  // As is one below it, which only the feeder's page reaches.
  core.escWrite(escSetting('O', 0, 0));
  core.escWrite(escSetting('Z', 8500, 14000));
  output.sent.clear();
  core.escWrite({0x1B, 0x53, 0x47, 0, 0, 0, 0, 0});
  EXPECT_EQ(output.sent, std::vector<Bytes>{esc::status(kStatusBadParameter)});
  // Neither refused scan was recorded; the one entry is the scan that succeeded.
  EXPECT_EQ(core.flatbedScans().size(), 1u);
}

// The image a scan go streamed (its scan-data packets), and its closing
// status; empty with status 0xFF when it did not end with one.
struct Streamed {
  Bytes image;
  // 0xFF is none of the device's status codes, so a missing status cannot pass for ready.
  int status = 0xFF;
};
Streamed streamed(const std::vector<Bytes>& sent) {
  Streamed got;
  for (const Bytes& packet : sent) {
    // The size is tested before any byte is read, so short packets are passed over. Data is joined
    // in the order sent, and if several status packets came the last would count.
    if (packet.size() >= 8 && packet[1] == 0x73) got.image.insert(got.image.end(), packet.begin() + 8, packet.end());
    else if (packet.size() == 8 && packet[1] == 0x53 && packet[2] == 0x53) got.status = packet[3];
  }
  return got;
}

// A page of one grey level, `lengthMils` long, a darker band at its foot.
std::shared_ptr<const Glass> greyPage(std::uint8_t level, int lengthMils = Glass::kFeederLengthMils) {
  // The band is the last 30 rows of the glass, 0.1 inch: five rows of a scan at 50 dpi, three at
  // 30 dpi. Even levels keep the half exact, and a band at the foot proves that a scan reached the
  // page's end.
  auto page = std::make_shared<Glass>(lengthMils);
  for (int y = 0; y < page->height(); ++y)
    std::memset(page->row(y), y < page->height() - 30 ? level : level / 2, static_cast<std::size_t>(Glass::kWidth) * 3);
  return page;
}

const Bytes kScanGo = {0x1B, 0x53, 0x47, 0, 0, 0, 0, 0};
const Bytes kStatusGet = {0x1B, 0x53, 0x4B, 0, 0, 0, 0, 0};

TEST(FeederDevice, EachScanTakesTheNextPageAWindowAsLongAsLegalAndThenTheGlass) {
  RecordingOutput output;
  DeviceCore core(output);
  core.setGlass(Glass::defaultPage());
  core.loadFeeder({greyPage(200)});
  core.loadFeeder({greyPage(100)});  // under the first
  EXPECT_EQ(core.feederPages(), 2u);
  const auto statusBits = [&] {
    output.sent.clear();
    core.escWrite(kStatusGet);
    // The flags are byte 4 of the reply; -1 stands for no proper reply and equals no byte value.
    return output.sent.size() == 1 && output.sent[0].size() == 8 ? output.sent[0][4] : -1;
  };
  EXPECT_EQ(statusBits(), 0x80);
  // The whole Legal page, grey, at 50 dots per inch: 425 by 700 pixels.
  core.escWrite(escSetting('D', 50, 50));
  core.escWrite(escSetting('O', 0, 0));
  core.escWrite(escSetting('Z', 8500, 14000));
  core.escWrite({0x1B, 0x53, 'C', 1, 0, 0, 0, 0});
  const ScanSettings legal = window(0, 0, 8.5, 14.0, 50, ScanFormat::Grey);
  // The levels follow the order of loading, so the page loaded first must be fed first, and each
  // scan go uses up one page.
  for (const std::uint8_t level : {200, 100}) {
    output.sent.clear();
    core.escWrite(kScanGo);
    const Streamed got = streamed(output.sent);
    EXPECT_EQ(got.status, kStatusReady);
    ASSERT_EQ(got.image.size(), 425u * 700u);
    // The page's foot, past the glass's length, is in the scan.
    EXPECT_EQ(got.image.front(), level);
    EXPECT_EQ(got.image.back(), level / 2);
    // Row 600 at 50 dpi lies 12 inches down, past the glass's 11.7 but above the band, so it can
    // only come from the feeder's page.
    EXPECT_EQ(got.image[425u * 600u], level);
  }
  EXPECT_EQ(core.feederScans(), (std::vector<ScanSettings>{legal, legal}));
  EXPECT_EQ(core.count("feederScans"), 2u);
  EXPECT_TRUE(core.flatbedScans().empty());

  // The feeder is empty: the status says so and a scan is of the glass,
  // which is shorter than the window.
  EXPECT_EQ(core.feederPages(), 0u);
  EXPECT_EQ(statusBits(), 0x00);
  output.sent.clear();
  // The window is still 14000 long from the scans before, more than the glass's 11700, so the same
  // command that worked for the feeder is now refused.
  core.escWrite(kScanGo);
  EXPECT_EQ(output.sent, std::vector<Bytes>{esc::status(kStatusBadParameter)});
  core.escWrite(escSetting('Z', 8500, 11700));
  output.sent.clear();
  core.escWrite(kScanGo);
  const Streamed glass = streamed(output.sent);
  EXPECT_EQ(glass.status, kStatusReady);
  EXPECT_EQ(glass.image, FlatbedScan(Glass::defaultPage(), window(0, 0, 8.5, 11.7, 50, ScanFormat::Grey)).all());
  EXPECT_EQ(core.flatbedScans().size(), 1u);
  EXPECT_EQ(core.feederScans().size(), 2u);
}

TEST(FeederDevice, AWindowPastThePageLeavesItInTheFeederAndEmptyingItTakesThemAllOut) {
  RecordingOutput output;
  DeviceCore core(output);
  // A Letter page: 11 inches of paper.
  core.loadFeeder({greyPage(180, 11000), nullptr});
  // The null page in the list is skipped, not counted.
  EXPECT_EQ(core.feederPages(), 1u);
  core.escWrite(escSetting('D', 30, 30));
  // 11500 would fit the glass but not this page of 11000, so the window is held against the page
  // about to be fed. The refused scan must leave that page in place for another try.
  core.escWrite(escSetting('Z', 8500, 11500));
  output.sent.clear();
  core.escWrite(kScanGo);
  EXPECT_EQ(output.sent, std::vector<Bytes>{esc::status(kStatusBadParameter)});
  EXPECT_EQ(core.feederPages(), 1u);
  EXPECT_TRUE(core.feederScans().empty());
  // Within it, from below its top.
  core.escWrite(escSetting('O', 1000, 10000));
  // 10000 + 1000 ends exactly at the page's foot, which is allowed. Between the two commands the
  // old length reaches far past the page, which does no harm because the window as a whole is
  // checked only at the scan go.
  core.escWrite(escSetting('Z', 2000, 1000));
  output.sent.clear();
  core.escWrite(kScanGo);
  const Streamed got = streamed(output.sent);
  EXPECT_EQ(got.status, kStatusReady);
  // 2000 and 1000 thousandths at 30 dpi are 60 by 30 pixels. No format command was sent, so the
  // default colour format gives three bytes for each.
  EXPECT_EQ(got.image.size(), 60u * 30u * 3u);
  EXPECT_EQ(got.image.back(), 90);
  EXPECT_EQ(core.feederPages(), 0u);

  core.loadFeeder({greyPage(10), greyPage(20)});
  core.emptyFeeder();
  EXPECT_EQ(core.feederPages(), 0u);
  // The sensor's scripted bit alone reports paper and feeds none: without
  // a glass the scripted image comes.
  ScannerCondition loaded;
  loaded.feederLoaded = true;
  core.setScannerCondition(loaded);
  // No glass has been set in this test and the feeder holds no page, so these three bytes are the
  // only image the core has to send.
  core.setCpdScan({1, 2, 3}, 100, 0);
  output.sent.clear();
  core.escWrite(kScanGo);
  EXPECT_EQ(streamed(output.sent).image, (Bytes{1, 2, 3}));
  // Still just the one real page from above: the scripted image does not count as a feeder scan.
  EXPECT_EQ(core.feederScans().size(), 1u);
  core.clearRecords();
  EXPECT_TRUE(core.feederScans().empty());
}

}  // namespace
}  // namespace sim
