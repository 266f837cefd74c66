#include "scan/core/ScanSettings.h"

#include "scan/core/ScanRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scan {
namespace {

using Bytes = std::vector<std::uint8_t>;

ScanInfo record(float x, float y, float width, float height, int xDpi, int yDpi, int format) {
  ScanInfo scan;
  scan.SetScanWindow(x, y, width, height);
  scan.SetResolution(xDpi, yDpi);
  scan.SetColorFormat(&format);
  return scan;
}

// The commands carry the settings in bytes 3-7 as sim/README.md writes them.
TEST(ScanSettings, TheSettingCommandsCarryResolutionWindowAndFormat) {
  ScanSettings settings;
  ASSERT_TRUE(ScanSettings::fromRecord(record(0.5f, 1.25f, 3, 2.5f, 300, 600, SC_COLOR_GRAYSCALE), settings));
  const auto commands = escSettingCommands(settings);
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0], (Bytes{0x1B, 0x53, 'D', 0x2C, 0x01, 0x58, 0x02, 0}));  // 300, 600
  EXPECT_EQ(commands[1], (Bytes{0x1B, 0x53, 'O', 0xF4, 0x01, 0xE2, 0x04, 0}));  // 500, 1250
  EXPECT_EQ(commands[2], (Bytes{0x1B, 0x53, 'Z', 0xB8, 0x0B, 0xC4, 0x09, 0}));  // 3000, 2500
  EXPECT_EQ(commands[3], (Bytes{0x1B, 0x53, 'C', 1, 0, 0, 0, 0}));
  EXPECT_EQ(settings.width(), 900);
  EXPECT_EQ(settings.height(), 1500);
  EXPECT_EQ(settings.deviceRowBytes(), 900u);
  EXPECT_EQ(settings.dibRowBytes(), 900u);
  EXPECT_EQ(settings.dibBytes(), 40u + 256 * 4 + 900u * 1500);
}

TEST(ScanSettings, ABpdJobCarriesTheSameSettingsAsParameters) {
  ScanSettings settings;
  ASSERT_TRUE(ScanSettings::fromRecord(record(0.5f, 1.5f, 3, 2, 200, 200, SC_COLOR_THRESHOLD), settings));
  const std::vector<std::pair<std::string, long>> expected = {{"resolution", 200}, {"bitdepth", 1},
                                                              {"contentType", 2},  {"x", 500},
                                                              {"y", 1500},         {"originalMediaSize", 300002000}};
  EXPECT_EQ(bpdJobParameters(settings), expected);
}

TEST(ScanSettings, AWindowThatIsNoneOrDoesNotFitASettingIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y, width, height;
    int format;
    bool taken;
  } const cases[] = {
      {0, 0, 8.5f, 11.7f, SC_COLOR_RGB, true},
      {-0.1f, 0, 1, 1, SC_COLOR_RGB, false},
      {0, 0, 0, 1, SC_COLOR_RGB, false},
      {0, 0, 1, -1, SC_COLOR_RGB, false},
      {nan, 0, 1, 1, SC_COLOR_RGB, false},
      {0, 0, 65.6f, 1, SC_COLOR_RGB, false},
      {0, 0, 1, 1, 3, false},
      {0, 0, 1, 1, -1, false},
      {0, 0, 0.0001f, 1, SC_COLOR_RGB, false},  // rounds to no thousandth
  };
  for (const auto& c : cases) {
    ScanSettings settings;
    EXPECT_EQ(ScanSettings::fromRecord(record(c.x, c.y, c.width, c.height, 150, 150, c.format), settings), c.taken)
        << c.x << " " << c.width << " " << c.format;
  }
}

}  // namespace
}  // namespace scan
