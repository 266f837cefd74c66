// The rules behind the cartridge verification wizard and the reorder
// dialog, as tables: the cartridge state of the reported ids, the low-ink
// message of the levels and thresholds, the telephone file's locale key,
// the device node the edition names for the service tag and the all-in-one
// instructions of the edition's options.
#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/utility/wizards/CCartHolderPage.h"
#include "ui/utility/wizards/CCartProblemRpt.h"
#include "ui/utility/wizards/CCartVerificationPage1AIO.h"
#include "ui/utility/wizards/CInkReorderDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

constexpr LONG kInvalid = 16;
constexpr LONG kMissing = 32;
constexpr LONG kBlack = 48;
constexpr LONG kColour = 80;
constexpr LONG kPhoto = 112;

TEST(CartStateOf, TheReportedIdsGiveOneStateTheLaterRulesWinning) {
  const struct {
    LONG colourHolder;
    LONG blackHolder;
    DWORD printStyle;
    int state;
  } cases[] = {
      {kColour, kBlack, 1, kCartsInOrder},
      {kColour, kPhoto, 1, kCartsInOrder},
      {kMissing, kMissing, 1, kCartsMissing},
      // One empty holder is a problem only where every holder must be full.
      {kMissing, kBlack, 1, kCartsInOrder},
      {kMissing, kBlack, 2, kCartsInOrder},
      {kColour, kMissing, 3, kCartsMissing},
      {kInvalid, kBlack, 1, kCartsInvalid},
      {kColour, kInvalid, 1, kCartsInvalid},
      // An invalid and a missing id: missing only when both are missing or
      // the print style asks for every holder.
      {kInvalid, kMissing, 1, kCartsInvalid},
      {kInvalid, kMissing, 3, kCartsMissing},
      {kBlack, kBlack, 1, kCartsWrongPosition},
      {kPhoto, kMissing, 1, kCartsWrongPosition},
      {kColour, kColour, 1, kCartsWrongPosition},
      {kBlack, kColour, 1, kCartsSwapped},
      {kPhoto, kColour, 1, kCartsSwapped},
      {kBlack, kColour, 3, kCartsSwapped},
  };
  for (const auto& c : cases) {
    INKINFO ink{};
    ink.InkStyle = 2;
    ink.iPhysCartID1 = c.colourHolder;
    ink.iPhysCartID2 = c.blackHolder;
    // The logical ids play no part.
    ink.iLogCartID1 = kColour;
    ink.iLogCartID2 = kBlack;
    EXPECT_EQ(CartStateOf(ink, c.printStyle), c.state)
        << c.colourHolder << "/" << c.blackHolder << " style " << c.printStyle;
  }
}

TEST(LowInkMessageId, TheFirstRuleThatHoldsChoosesTheMessage) {
  const struct {
    LONG black, colour, photo, alert, warning;
    UINT message;
  } cases[] = {
      {5, 50, 100, 10, 25, 7005},   // black almost empty, colour above the warning
      {5, 8, 100, 10, 25, 7001},    // both almost empty
      {20, 8, 100, 10, 25, 7001},   // black low, colour almost empty
      {60, 8, 5, 10, 25, 7024},     // photo and colour almost empty
      {20, 20, 100, 10, 25, 7002},  // both low
      {60, 20, 20, 10, 25, 7025},   // photo and colour low
      {60, 60, 5, 10, 25, 7009},
      {60, 5, 60, 10, 25, 7007},
      {20, 60, 60, 10, 25, 7006},
      {60, 60, 20, 10, 25, 7010},
      {60, 20, 60, 10, 25, 7008},
      {60, 60, 60, 10, 25, 0},  // all above the warning
      // A level outside 0 to 100 counts as full and never warns.
      {-1, 60, 60, 10, 25, 0},
      {101, 60, 60, 10, 25, 0},
      {-1, -1, -1, 10, 25, 0},
      // Thresholds that could not be read are 0: only an empty cartridge.
      {0, 60, 60, 0, 0, 7005},
      {1, 60, 60, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LowInkMessageId(c.black, c.colour, c.photo, c.alert, c.warning), c.message)
        << c.black << " " << c.colour << " " << c.photo << " A=" << c.alert << " W=" << c.warning;
}

TEST(PhoneLocaleKey, TheLocalesFirstFourCharactersBecomeTwoBlanksAndHex) {
  EXPECT_EQ(std::string(PhoneLocaleKey("00000409")), "  0x0409");
  EXPECT_EQ(std::string(PhoneLocaleKey("0000040C")), "  0x040C");
  EXPECT_EQ(std::string(PhoneLocaleKey("")), "  0x");
}

// A device node of the USB device tree, as Windows keeps one per instance.
void addUsbNode(const std::string& node) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("SYSTEM\\CurrentControlSet\\Enum\\USB\\" + node).c_str(), 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(InkReorderSerialNumber, TheEditionNamesTheDevicesNodeAndItsLastInstanceGivesTheTag) {
  for (const char* node : {"VID_0C5D&PID_2F71\\AIO0001", "VID_1A2B&PID_3C4D\\OTHER01", "VID_1A2B&PID_3C4D\\OTHER02"})
    ASSERT_NO_FATAL_FAILURE(addUsbNode(node));
  const struct {
    const char* name;
    std::vector<Option> edition;
    const char* serial;
  } cases[] = {
      {"the edition's all-in-one", {text("IDO_USB_DEVICE_KEYNAME", "VID_0C5D&PID_2F71")}, "AIO0001"},
      {"another device", {text("IDO_USB_DEVICE_KEYNAME", "VID_1A2B&PID_3C4D")}, "OTHER02"},
      {"a device not attached", {text("IDO_USB_DEVICE_KEYNAME", "VID_1A2B&PID_0001")}, ""},
      // Not the name of some device's node under the tree's own key.
      {"no device named", {text("IDO_USB_DEVICE_KEYNAME", "")}, ""},
      {"no such option", {}, ""},
  };
  for (const auto& c : cases) {
    OptionLibrary options("pnqtjswr.dll", c.edition);
    EXPECT_EQ(std::string(CInkReorderDlg::GetSerialNumber()), c.serial) << c.name;
  }
}

TEST(InkReorderSerialNumber, TheDemoEditionNamesItsAllInOne) {
  ASSERT_NO_FATAL_FAILURE(addUsbNode("VID_1A2B&PID_3C4D\\OTHER01"));
  EXPECT_EQ(std::string(CInkReorderDlg::GetSerialNumber()), "");
  ASSERT_NO_FATAL_FAILURE(addUsbNode("VID_0C5D&PID_2F71\\AIO0001"));
  EXPECT_EQ(std::string(CInkReorderDlg::GetSerialNumber()), "AIO0001");
}

TEST(AioInstructionParagraphs, TheEditionsOptionsChooseTheParagraphs) {
  const struct {
    bool twoCovers, family, latch, panel;
    std::vector<UINT> ids;
  } cases[] = {
      {true, false, false, false, {7029, 7030, 7033, 6507, 7031, 7032}},
      {true, true, true, true, {7029, 7030, 7033, 6507, 7031, 7032, 7034}},
      {false, false, false, false, {6563, 6505, 6564, 6507, 6565, 6566}},
      {false, true, false, false, {6504, 6505, 6564, 6507, 6565, 6503}},
      {false, true, true, false, {6504, 6505, 6506, 6507, 6502, 6503}},
      {false, false, true, true, {6563, 6505, 6506, 6507, 6502, 6566, 7034}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AioInstructionParagraphs(c.twoCovers, c.family, c.latch, c.panel), c.ids)
        << c.twoCovers << c.family << c.latch << c.panel;
}

TEST(ChosenCartID, TheSelectedTextGivesTheIdAndALoneKindCountsAsChosen) {
  const std::vector<std::pair<int, CString>> kinds = {{48, "Black"}, {80, "Colour"}, {32, "None"}};
  const std::vector<std::pair<int, CString>> lone = {{48, "Black"}};
  const struct {
    const std::vector<std::pair<int, CString>>* offered;
    bool list;
    bool selected;
    const char* text;
    int nothing;
    int id;
  } cases[] = {
      {&kinds, true, true, "Colour", 16, 80}, {&kinds, true, true, "None", 16, 32},
      {&kinds, true, true, "Photo", 16, 32},  {&kinds, true, false, "", 16, 16},
      {&kinds, true, false, "", 32, 32},      {&lone, false, false, "", 16, 48},
      {&lone, false, false, "", 32, 48},      {&kinds, false, false, "", 16, 16},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChosenCartID(*c.offered, c.list, c.selected, c.text, c.nothing), c.id) << c.text << " " << c.list;
}

}  // namespace
