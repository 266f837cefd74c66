// Reading a panel request: the value under the center key read once and
// deleted, a forged number, size or name refused or bounded, the check
// that turns a whole-bed area into automatic cropping and rejects what no
// device sends, and the decision of the request's kind.
#include "center/tasks/OpPanelScanDataTranslator.h"

#include "center/testing/TaskTest.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace translator_test {

// The defaults pass CheckScanMsgData unchanged: 2550 by 3300 at 300 dpi is 8.5 by 11 inches, too
// short to count as the whole bed. Index 2 with a transport of zero is expected back as
// PANEL_APP_FILE, so a test that sets nothing else knows the answer of a good read.
DEVMON_REQUEST_DATA request(LONG dpi = 300, LONG xPos = 0, LONG yPos = 0, LONG xExtent = 2550, LONG yExtent = 3300) {
  DEVMON_REQUEST_DATA record{};
  record.Request = DEVMON_REQUEST_SCAN_TO_APP;
  std::strcpy(record.FriendlyName, "Nuvela K470 USB");
  record.DPI = {dpi, dpi};
  record.Area = {xPos, yPos, xExtent, yExtent};
  record.ColorMode = 2;
  record.Content = 2;
  record.ButtonID = 3;
  record.AppIndex = 2;
  return record;
}

// Stores exactly `size` bytes, so a test can plant a value shorter or longer than a record. Create
// runs first so that the key is there for Write.
void writeValue(const std::string& name, const void* bytes, DWORD size) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write(name.c_str(), static_cast<const BYTE*>(bytes), size, REG_BINARY);
}

// The names of the center key's values.
std::vector<std::string> values() {
  std::vector<std::string> names;
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return names;
  for (DWORD index = 0;; ++index) {
    char name[300] = {};
    // Passed by address, so it is set back to the full 300 for each value.
    DWORD size = sizeof name;
    try {
      // The enumeration may end by a false return or by an exception; both just end the list.
      if (!registry.EnumValue(index, name, &size, nullptr, nullptr, nullptr)) break;
    } catch (CRegistryException* error) {
      error->Delete();
      break;
    }
    names.push_back(name);
  }
  return names;
}

class TranslatorTest : public center::testing::TaskTest {};

TEST_F(TranslatorTest, ARecordIsReadByteForByteOnceAndItsValueIsGone) {
  DEVMON_REQUEST_DATA written = request();
  written.AppIndex = 2;
  written.TransportType = SC_TRANSPORT_LOCAL;
  writeValue("ScanMsgData_4711", &written, sizeof written);
  DEVMON_REQUEST_DATA other = request();
  writeValue("ScanMsgData_12", &other, sizeof other);
  OpPanelScanDataTranslator translator;
  DEVMON_REQUEST_DATA record{};
  EXPECT_EQ(translator.RetriveDeviceMonData("4711", &record), PANEL_APP_FILE);
  // Equality over the whole record also shows that the check and the decision changed nothing
  // here: the area isn't the whole bed and index 2 doesn't move.
  EXPECT_EQ(std::memcmp(&record, &written, sizeof record), 0);
  EXPECT_EQ(values(), std::vector<std::string>{"ScanMsgData_12"});
  DEVMON_REQUEST_DATA again{};
  EXPECT_EQ(translator.RetriveDeviceMonData("4711", &again), PANEL_APP_NONE);
  // Without a record to fill, the call fails before it deletes anything: ScanMsgData_12 is still
  // listed below.
  EXPECT_EQ(translator.RetriveDeviceMonData("12", nullptr), PANEL_APP_NONE);
  EXPECT_EQ(values(), std::vector<std::string>{"ScanMsgData_12"});
}

// The number is the device monitor's: 1 to 10 digits. Anything else, and
// a number that names no value, reads nothing and leaves every value.
TEST_F(TranslatorTest, ANumberThatIsNotPlainDigitsOrNamesNoValueReadsNothing) {
  const DEVMON_REQUEST_DATA record = request();
  // Each name is the prefix plus one of the malformed numbers below, so a lookup without the digit
  // check would find a value and delete it. The refusal must therefore come from the number
  // itself; eleven digits are one too many. In the loop only 8 is well formed, and it has no
  // value.
  const std::vector<std::string> stored = {"ScanMsgData_", "ScanMsgData_ 7", "ScanMsgData_7 ", "ScanMsgData_12345678901",
                                           "ScanMsgData_-7", "ScanMsgData_7\\x"};
  for (const std::string& name : stored) writeValue(name, &record, sizeof record);
  const char* numbers[] = {nullptr, "", " 7", "7 ", "12345678901", "-7", "7\\x", "0x7", "8"};
  for (const char* number : numbers) {
    OpPanelScanDataTranslator translator;
    DEVMON_REQUEST_DATA read{};
    EXPECT_EQ(translator.RetriveDeviceMonData(number, &read), PANEL_APP_NONE) << (number ? number : "(null)");
    // The stored records hold 300 here, so a zero shows that nothing was copied out.
    EXPECT_EQ(read.DPI.x, 0) << (number ? number : "(null)");
  }
  EXPECT_EQ(values().size(), stored.size());
  // Ten digits are a number.
  writeValue("ScanMsgData_4294967295", &record, sizeof record);
  OpPanelScanDataTranslator translator;
  DEVMON_REQUEST_DATA read{};
  EXPECT_EQ(translator.RetriveDeviceMonData("4294967295", &read), PANEL_APP_FILE);
  EXPECT_EQ(values().size(), stored.size());
}

TEST_F(TranslatorTest, AValueOfAnotherSizeIsRefusedAndAnUnterminatedNameIsCut) {
  // Larger than a record's 312 bytes, so that 313 can be stored from it without reading past its
  // end.
  std::vector<unsigned char> bytes(400, 0);
  const DEVMON_REQUEST_DATA record = request();
  std::memcpy(bytes.data(), &record, sizeof record);
  writeValue("ScanMsgData_311", bytes.data(), 311);
  writeValue("ScanMsgData_313", bytes.data(), 313);
  for (const char* number : {"311", "313"}) {
    OpPanelScanDataTranslator translator;
    DEVMON_REQUEST_DATA read{};
    EXPECT_EQ(translator.RetriveDeviceMonData(number, &read), PANEL_APP_NONE) << number;
    EXPECT_EQ(read.DPI.x, 0) << number;
  }
  // A refused value stays in the key, unlike one that was read.
  EXPECT_EQ(values().size(), 2u);
  DEVMON_REQUEST_DATA unterminated = request();
  // Fills the name to its last byte, leaving no terminator. The reader must put one in the last
  // place, which leaves 259 letters of 260; without it the string built below would run past the
  // array.
  std::memset(unterminated.FriendlyName, 'N', sizeof unterminated.FriendlyName);
  writeValue("ScanMsgData_260", &unterminated, sizeof unterminated);
  OpPanelScanDataTranslator translator;
  DEVMON_REQUEST_DATA read{};
  EXPECT_EQ(translator.RetriveDeviceMonData("260", &read), PANEL_APP_FILE);
  EXPECT_EQ(std::string(read.FriendlyName), std::string(259, 'N'));
}

TEST_F(TranslatorTest, TheCheckForcesAutoCropOnlyForTheWholeBedAndRejectsWhatNoDeviceSends) {
  struct Case {
    const char* what;
    DEVMON_REQUEST_DATA record;
    BOOL accepted;
    LONG xExtent, yExtent;  // after the check
  };
  auto with = [](DEVMON_REQUEST_DATA record, int color, int content) {
    record.ColorMode = color;
    record.Content = content;
    return record;
  };
  auto dpi = [](DEVMON_REQUEST_DATA record, LONG x, LONG y) {
    record.DPI = {x, y};
    return record;
  };
  // The bed at 300 dpi is taken as 2550 by 3509. 2540 by 3500 is 10 and 9 short and still counts,
  // so the extents become 0 by 0, which asks for automatic cropping. 2535 is 15 short, or 0.05
  // inch, and stays as it is even though the height is full. A rejected row keeps its extents too.
  const Case cases[] = {
      {"the whole bed", request(300, 0, 0, 2550, 3509), TRUE, 0, 0},
      {"within the tolerance", request(300, 0, 0, 2540, 3500), TRUE, 0, 0},
      {"the width delta at the tolerance", request(300, 0, 0, 2535, 3509), TRUE, 2535, 3509},
      {"a letter page", request(300, 0, 0, 2550, 3300), TRUE, 2550, 3300},
      {"automatic cropping asked", request(300, 0, 0, 0, 0), TRUE, 0, 0},
      {"no width but a height", request(300, 0, 0, 0, 100), FALSE, 0, 100},
      {"a width but no height", request(300, 0, 0, 100, 0), FALSE, 100, 0},
      {"a negative width", request(300, 0, 0, -1, 100), FALSE, -1, 100},
      {"away from the corner", request(300, 10, 10, 2550, 3509), TRUE, 2550, 3509},
      {"a negative position", request(300, -1, 0, 2550, 3509), FALSE, 2550, 3509},
      {"colour mode 3", with(request(), 3, 2), FALSE, 2550, 3300},
      {"content 0", with(request(), 2, 0), FALSE, 2550, 3300},
      {"content 5", with(request(), 2, 5), FALSE, 2550, 3300},
      {"black and white, content 4", with(request(), 0, 4), TRUE, 2550, 3300},
      {"no resolution", dpi(request(), 0, 300), FALSE, 2550, 3300},
      {"the highest resolution", dpi(request(), 19200, 19200), TRUE, 2550, 3300},
      {"beyond the highest resolution", dpi(request(), 300, 19201), FALSE, 2550, 3300},
      {"a forged resolution", dpi(request(), INT_MAX, INT_MAX), FALSE, 2550, 3300},
  };
  for (const Case& c : cases) {
    DEVMON_REQUEST_DATA record = c.record;
    OpPanelScanDataTranslator translator;
    EXPECT_EQ(translator.CheckScanMsgData(&record), c.accepted) << c.what;
    EXPECT_EQ(record.Area.xExtent, c.xExtent) << c.what;
    EXPECT_EQ(record.Area.yExtent, c.yExtent) << c.what;
  }
  OpPanelScanDataTranslator translator;
  EXPECT_FALSE(translator.CheckScanMsgData(nullptr));
}

TEST_F(TranslatorTest, TheKindOfRequestFollowsTheIndexThePanelAndTheEdition) {
  struct Case {
    int request, index, transport;
    BOOL dbcs;
    DWORD standAlone;
    // Only the rows with dbcs FALSE, the stand-alone option at 1 and index 3 or 5 expect a move,
    // to 4 and 6. INT_MAX can't move: adding one would overflow, which is undefined for a signed
    // int.
    int type, indexAfter;
  };
  // In the first row the request kind wins over the index: 3 alone, with these options, would be
  // the fax.
  const Case cases[] = {
      {DEVMON_REQUEST_SEND_APPLIST, 3, SC_TRANSPORT_NETWORK, FALSE, 0, PANEL_APP_SEND_LIST, 3},
      {0, 0, 0, FALSE, 0, PANEL_APP_FIRST_OF_LIST, 0},
      {0, 1, 0, TRUE, 1, PANEL_APP_EMAIL, 1},
      {0, 2, SC_TRANSPORT_NETWORK, FALSE, 0, PANEL_APP_NETWORK_FILE, 2},
      {0, 2, SC_TRANSPORT_LOCAL, FALSE, 0, PANEL_APP_FILE, 2},
      {0, 2, SC_TRANSPORT_NETWORK, TRUE, 0, PANEL_APP_NETWORK_FILE, 2},
      {0, 3, 0, FALSE, 0, PANEL_APP_FAX, 3},
      {0, 3, 0, FALSE, 1, PANEL_APP_FROM_LIST, 4},
      {0, 5, 0, FALSE, 1, PANEL_APP_FROM_LIST, 6},
      {0, 5, 0, FALSE, 0, PANEL_APP_FROM_LIST, 5},
      {0, 3, 0, TRUE, 1, PANEL_APP_FROM_LIST, 3},
      {0, 3, 0, TRUE, 0, PANEL_APP_FROM_LIST, 3},
      // No entry to move up to: a forged index stays where it is.
      {0, -1, 0, FALSE, 1, PANEL_APP_FROM_LIST, -1},
      {0, INT_MAX, 0, FALSE, 1, PANEL_APP_FROM_LIST, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index) + " dbcs " + std::to_string(c.dbcs) + " stand-alone " +
                 std::to_string(c.standAlone));
    // Lives for one pass of the loop, so each row is decided under its own option value, and must
    // be set up before the decision is asked for.
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_STANDALONEFAX", c.standAlone)});
    DEVMON_REQUEST_DATA record = request();
    record.Request = c.request;
    record.AppIndex = c.index;
    record.TransportType = c.transport;
    OpPanelScanDataTranslator translator;
    EXPECT_EQ(translator.DecidePanelAppType(&record, c.dbcs), c.type);
    EXPECT_EQ(record.AppIndex, c.indexAfter);
  }
  OpPanelScanDataTranslator translator;
  // A null record has its own answer here, while RetriveDeviceMonData gives PANEL_APP_NONE for
  // one.
  EXPECT_EQ(translator.DecidePanelAppType(nullptr, FALSE), PANEL_APP_NO_RECORD);
}

}  // namespace translator_test
