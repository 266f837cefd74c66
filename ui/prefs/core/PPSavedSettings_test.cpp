// The saved settings of one printer as the registry holds them: a default
// set, five named sets, and what saving, loading and emptying leave there.
#include "ui/prefs/core/PPSavedSettings.h"

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "ui/prefs/core/DevModeCheck.h"
#include "ui/prefs/core/LocaleDefaults.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/testing/PrinterValues.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kPrinter = "Desk Printer";

// The printer's settings keys, read and written as other software would.
class Keys {
 public:
  explicit Keys(const char* printer) { registry.SetFriendlyName(printer); }
  // Create makes the key when it is absent, so the reading helpers below leave a key behind too.
  // They can show that a value is missing, but not that a key is.
  void open(const std::string& key) {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, key.c_str(), 0, KEY_ALL_ACCESS);
  }
  // The raw bytes of a value; empty when it is missing.
  std::vector<BYTE> bytes(const std::string& key, const std::string& name) {
    open(key);
    std::vector<BYTE> data(2048);
    DWORD size = static_cast<DWORD>(data.size());
    try {
      registry.Read(data.data(), &size, nullptr, name.c_str());
    } catch (CRegistryException* error) {
      // The exception arrives as a pointer and is released through Delete. Setting the size to 0
      // turns a failed read into an empty vector, the same result as a stored value of zero
      // length, and the Close below still runs.
      error->Delete();
      size = 0;
    }
    registry.Close();
    data.resize(size);
    return data;
  }
  std::string text(const std::string& key, const std::string& name) {
    std::vector<BYTE> data = bytes(key, name);
    // A stored empty text still has its zero byte and comes back as "", so this answer means no
    // bytes at all: a missing value or one of zero length.
    if (data.empty()) return "<missing>";
    return std::string(reinterpret_cast<const char*>(data.data()),
                       strnlen(reinterpret_cast<const char*>(data.data()), data.size()));
  }
  LONG number(const std::string& key, const std::string& name) {
    std::vector<BYTE> data = bytes(key, name);
    // -999 stays when the value is missing or not exactly four bytes long. No test stores that
    // number, so it cannot be mistaken for a flag.
    LONG value = -999;
    if (data.size() == sizeof value) std::memcpy(&value, data.data(), sizeof value);
    return value;
  }
  void write(const std::string& key, const std::string& name, const void* data, DWORD size, DWORD type) {
    open(key);
    registry.Write(name.c_str(), static_cast<const BYTE*>(data), size, type);
    registry.Close();
  }
  void writeText(const std::string& key, const std::string& name, const std::string& value) {
    write(key, name, value.c_str(), static_cast<DWORD>(value.size() + 1), REG_SZ);
  }
  void writeNumber(const std::string& key, const std::string& name, LONG value) {
    write(key, name, &value, sizeof value, REG_DWORD);
  }

 private:
  CRegistry registry;
};

struct CountingView : PPMainSheetView {
  void RepaintAll() override {}
  void UpdateMediaButton() override { ++updates; }
  int updates = 0;
};

class PPSavedSettingsTest : public ::testing::Test {
 protected:
  // The factory settings, as a first run has them.
  void SetUp() override {
    TZDEVMODE record = prefs::DefaultDevMode(prefs::UserLocaleText());
    // The record has to carry the same printer name as keys, so that the store and the assertions
    // work below the same printer key.
    std::strcpy(record.dmPrinterFriendlyName, kPrinter);
    manager.CopyFromDevMode(&record);
  }
  // The settings record the manager would hand back now.
  TZDEVMODE current() {
    // Starting from a zeroed record keeps bytes that CopyToDevMode might leave unwritten equal
    // between two calls, which the memcmp comparisons in the tests depend on.
    TZDEVMODE record{};
    manager.CopyToDevMode(&record);
    return record;
  }

  // Declared before store, which keeps a reference to it: members are constructed in this order
  // and destroyed in the reverse one.
  PPDevModeManager manager;
  PPSavedSettings store{manager};
  Keys keys{kPrinter};
  CountingView view;
};

TEST_F(PPSavedSettingsTest, AFirstOpeningWritesTheDefaultSetAndASecondWritesNothing) {
  ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS));
  std::vector<BYTE> first = keys.bytes("SLOT1", "Default Dev Mode");
  ASSERT_EQ(first.size(), sizeof(TZDEVMODE));
  TZDEVMODE stored{};
  std::memcpy(&stored, first.data(), sizeof stored);
  EXPECT_STREQ(stored.dmPrinterFriendlyName, kPrinter);
  EXPECT_EQ(stored.dmAutoMedia, 1);
  EXPECT_EQ(keys.number("SLOT1", "AutoMedia"), 1);
  EXPECT_EQ(keys.number("SLOT1", "Show JSW"), 1);
  EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 1);
  // The user's own choice survives the next opening.
  keys.writeNumber("AUTOMEDIA", "Auto Media", 0);
  // A first run leaves 1 here. If the second call wrote the default set again, the 7 would be gone
  // and the check below would fail.
  keys.writeNumber("SLOT1", "AutoMedia", 7);
  ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(keys.bytes("SLOT1", "Default Dev Mode"), first);
  EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 0);
  EXPECT_EQ(keys.number("SLOT1", "AutoMedia"), 7);
}

// The sets of a printer an administrator installed, opened by a user who
// may not write the machine's settings: the opening and the menu's pass
// read them as they are and make no key of his.
TEST_F(PPSavedSettingsTest, AUserWithoutAdministratorRightsReadsTheMachinesSetsAndMakesNoKeyOfHis) {
  platform::setRootSetting("os", "xp");
  ASSERT_TRUE(ui::testing::installPrinterKey(kPrinter));
  ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS));
  PPSavedSettings::Slots slots;
  ASSERT_EQ(store.NamePass(slots), static_cast<DWORD>(ERROR_SUCCESS));
  // Saved before the rights are taken away, so that a name other than the empty one is there to be
  // read later. Slot 3 is found at index 1, since index 0 is slot 2.
  ASSERT_EQ(store.Save(3, "Photos"), static_cast<DWORD>(ERROR_SUCCESS));
  std::vector<std::string> keyPaths;
  for (const char* key : {"SLOT1", "SLOT2", "SLOT3", "SLOT4", "SLOT5", "SLOT6", "AUTOMEDIA", "PRP"}) {
    CRegistry registry;
    registry.SetFriendlyName(kPrinter);
    ASSERT_TRUE(registry.Open(nullptr, key, 0, KEY_READ)) << key;
    ASSERT_EQ(registry.GetRootKey(), HKEY_LOCAL_MACHINE) << key;
    keyPaths.emplace_back(registry.GetSubkeyPath().GetString());
  }
  platform::setRootSetting("administrator", "0");

  ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(store.NamePass(slots), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::string(slots[1].name), "Photos");
  PPSavedSettings::Slots again;
  ASSERT_EQ(store.ReadNames(again), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::string(again[1].name), "Photos");
  for (const std::string& path : keyPaths) {
    HKEY key = nullptr;
    // The key is opened directly, because Keys would create what it looks for. Failing to open it
    // is the wanted result.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
  }
}

TEST_F(PPSavedSettingsTest, ADefaultSetOfTheWrongSizeIsReplacedAndPortsWithoutAutoMediaLeaveTheSwitchAlone) {
  struct Case {
    DWORD size;
    LONG port;
  };
  for (const Case& c : {Case{sizeof(TZDEVMODE) + 4, 1}, Case{100, 7}}) {
    std::vector<BYTE> odd(c.size, 0xAB);
    keys.write("SLOT1", "Default Dev Mode", odd.data(), c.size, REG_BINARY);
    keys.write("AUTOMEDIA", "Auto Media", "", 0, REG_BINARY);
    manager.SetPortType(c.port);
    ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS)) << c.size;
    EXPECT_EQ(keys.bytes("SLOT1", "Default Dev Mode").size(), sizeof(TZDEVMODE)) << c.size;
    // An empty value stands for a missing one at the other ports.
    EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), c.port == 7 ? -999 : 1) << c.size;
  }
}

TEST_F(PPSavedSettingsTest, TheStoreAsATableOfSlots) {
  struct Case {
    const char* name;
    // Names stored beforehand for slots 2 to 6; nullptr leaves the value out.
    std::vector<const char*> stored;
    std::vector<std::string> names;  // after the menu's pass
    std::vector<bool> inUse;
  };
  // 31 characters and the zero fill the 32 name bytes exactly. The string must outlive the table,
  // whose stored names are bare pointers.
  const std::string longest(31, 'L');
  const Case cases[] = {
      {"empty",
       {nullptr, nullptr, nullptr, nullptr, nullptr},
       {"", "", "", "", ""},
       {false, false, false, false, false}},
      {"full",
       {"Photos", "Drafts", "Letters", "Cards", longest.c_str()},
       {"Photos", "Drafts", "Letters", "Cards", longest},
       {true, true, true, true, true}},
      {"NULL is a name",
       {"NULL", "", "null", nullptr, "NULL "},
       {"NULL", "", "null", "", "NULL "},
       {true, false, true, false, true}},
  };
  for (const Case& c : cases) {
    for (int slot = 2; slot <= 6; ++slot) {
      const std::string key = "SLOT" + std::to_string(slot);
      const std::string value = "Slot" + std::to_string(slot) + " Name";
      if (c.stored[slot - 2]) keys.writeText(key, value, c.stored[slot - 2]);
      else keys.write(key, value, "", 0, REG_NONE);
    }
    // A zero-length value reads as the empty name.
    PPSavedSettings::Slots slots;
    ASSERT_EQ(store.NamePass(slots), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
    for (int i = 0; i < PPSavedSettings::kSlotCount; ++i) {
      EXPECT_EQ(std::string(slots[i].name), c.names[i]) << c.name << " slot " << i + 2;
      // One character is enough to put a slot in use: "NULL" and "NULL " with its trailing blank
      // both count, the empty text does not.
      EXPECT_EQ(slots[i].InUse(), c.inUse[i]) << c.name << " slot " << i + 2;
    }
    PPSavedSettings::Slots again;
    ASSERT_EQ(store.ReadNames(again), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
    for (int i = 0; i < PPSavedSettings::kSlotCount; ++i)
      EXPECT_EQ(std::string(again[i].name), c.names[i]) << c.name << " slot " << i + 2;
  }
}

TEST_F(PPSavedSettingsTest, ANameTooLongForItsBytesIsUnreadableTheMenuEmptiesItAndTheDialogsLeaveIt) {
  const std::string tooLong(40, 'x');
  keys.writeText("SLOT3", "Slot3 Name", tooLong);
  // 32 bytes without their zero end where the bytes end.
  keys.write("SLOT4", "Slot4 Name", std::string(32, 'y').c_str(), 32, REG_SZ);
  PPSavedSettings::Slots slots;
  ASSERT_EQ(store.ReadNames(slots), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(slots[1].readable);
  EXPECT_FALSE(slots[1].InUse());
  EXPECT_EQ(keys.text("SLOT3", "Slot3 Name"), tooLong);
  // Exactly 32 bytes fit the read, so this name comes back whole, although it is one character
  // longer than Save accepts.
  EXPECT_EQ(std::string(slots[2].name), std::string(32, 'y'));
  // A missing name is unreadable too, and the dialogs make no key value.
  EXPECT_FALSE(slots[0].readable);
  EXPECT_EQ(keys.text("SLOT2", "Slot2 Name"), "<missing>");
  ASSERT_EQ(store.NamePass(slots), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(slots[1].readable);
  EXPECT_FALSE(slots[1].InUse());
  EXPECT_EQ(keys.bytes("SLOT3", "Slot3 Name"), std::vector<BYTE>{0});
  EXPECT_EQ(keys.bytes("SLOT2", "Slot2 Name"), std::vector<BYTE>{0});
  EXPECT_EQ(keys.bytes("SLOT1", "Default Dev Mode").size(), 0u);
}

TEST_F(PPSavedSettingsTest, SavingWritesTheRecordTheFlagsAndTheMissingPrinterWideDefaults) {
  manager.Quality().SetSlot(6, 4);
  manager.Quality().SetSlot(13, 1);
  const std::string longest(31, 'n');
  ASSERT_EQ(store.Save(5, CString(longest.c_str())), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(keys.bytes("SLOT5", "Slot5 Name").size(), 32u);
  EXPECT_EQ(keys.text("SLOT5", "Slot5 Name"), longest);
  std::vector<BYTE> record = keys.bytes("SLOT5", "Slot5 DevMode");
  ASSERT_EQ(record.size(), sizeof(TZDEVMODE));
  const TZDEVMODE expected = current();
  EXPECT_EQ(std::memcmp(record.data(), &expected, sizeof expected), 0);
  EXPECT_EQ(keys.number("SLOT5", "AutoMedia"), 1);
  EXPECT_EQ(keys.number("SLOT5", "Remember Type"), 0);
  EXPECT_EQ(keys.number("SLOT5", "Internal Automedia"), 1);
  // Neither printer-wide value existed before the save, so these are the defaults it filled in: 1
  // for "Auto Media" and 0 for "Remember Type".
  EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 1);
  EXPECT_EQ(keys.number("PRP", "Remember Type"), 0);
  // What is already there is kept and copied.
  keys.writeNumber("PRP", "Remember Type", 3);
  keys.writeNumber("AUTOMEDIA", "Auto Media", 0);
  manager.Quality().SetSlot(13, 0);
  // Saving into a used slot replaces its name and flags. The 3 differs from the default 0, so
  // finding it in the slot shows that it was copied from the printer-wide value.
  ASSERT_EQ(store.Save(5, CString("NULL")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(keys.text("SLOT5", "Slot5 Name"), "NULL");
  EXPECT_EQ(keys.number("SLOT5", "Remember Type"), 3);
  EXPECT_EQ(keys.number("SLOT5", "AutoMedia"), 0);
  EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 0);
  PPSavedSettings::Slots slots;
  ASSERT_EQ(store.ReadNames(slots), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(slots[3].InUse());
}

TEST_F(PPSavedSettingsTest, SavingRefusesANameOutOfBoundsOrASlotThatIsNone) {
  struct Case {
    int slot;
    std::string name;
  };
  // The refused cases are an empty name, a name of 32 characters, which is one too many, slot 1,
  // which belongs to the default set, and slot 7, one past the last.
  for (const Case& c : {Case{5, ""}, Case{5, std::string(32, 'z')}, Case{1, "Mine"}, Case{7, "Mine"}}) {
    EXPECT_EQ(store.Save(c.slot, CString(c.name.c_str())), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.slot;
    EXPECT_EQ(keys.text("SLOT" + std::to_string(c.slot), "Slot" + std::to_string(c.slot) + " Name"), "<missing>");
  }
  EXPECT_EQ(store.Empty(1), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(store.Load(0, &view), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(PPSavedSettingsTest, LoadingASlotTakesItsSettingsUnderTheCurrentPrinterName) {
  manager.Quality().SetSlot(6, 9);
  manager.Layout().SetJFOption(1);
  manager.Quality().SetSlot(13, 1);
  ASSERT_EQ(store.Save(3, CString("Nine copies")), static_cast<DWORD>(ERROR_SUCCESS));
  const TZDEVMODE saved = current();
  // The slot was saved under an older name of the printer.
  std::vector<BYTE> bytes = keys.bytes("SLOT3", "Slot3 DevMode");
  // Eight letters and their zero overwrite the start of the record, where the printer name lies.
  // The rest of the record stays as it was saved.
  std::memcpy(bytes.data(), "Old Name", 9);
  keys.write("SLOT3", "Slot3 DevMode", bytes.data(), static_cast<DWORD>(bytes.size()), REG_BINARY);
  // The settings move away from their saved values: copies from 9 to 2, the layout option from 1
  // to 0, automatic media from 1 to 0. Otherwise a load that did nothing would go unnoticed.
  manager.Quality().SetSlot(6, 2);
  manager.Layout().SetJFOption(0);
  manager.Quality().SetSlot(13, 0);
  keys.writeNumber("AUTOMEDIA", "Auto Media", 0);
  ASSERT_EQ(store.Load(3, &view), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(view.updates, 1);
  const TZDEVMODE loaded = current();
  // The saved copy carries the current printer name, so full equality means that the load restored
  // the settings and also replaced "Old Name".
  EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);
  EXPECT_STREQ(loaded.dmPrinterFriendlyName, kPrinter);
  EXPECT_EQ(manager.Quality().GetSlot(14), 1);
  EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 1);
}

TEST_F(PPSavedSettingsTest, AShortLongOrMissingSlotRecordIsRefusedAndTheSettingsStayAsTheyWere) {
  manager.Quality().SetSlot(6, 5);
  const TZDEVMODE before = current();
  struct Case {
    const char* name;
    DWORD size;  // 0: no record at all
  };
  // The sizes one byte below and one byte above the right one show that the match must be exact,
  // not merely large enough.
  for (const Case& c : {Case{"short", 100}, Case{"one byte short", sizeof(TZDEVMODE) - 1},
                        Case{"long", sizeof(TZDEVMODE) + 1}, Case{"missing", 0}}) {
    // Clears what the previous case stored. In the case with size 0 this zero-length value remains
    // and serves as the missing record.
    keys.write("SLOT4", "Slot4 DevMode", "", 0, REG_BINARY);
    if (c.size) {
      std::vector<BYTE> odd(c.size, 0x11);
      keys.write("SLOT4", "Slot4 DevMode", odd.data(), c.size, REG_BINARY);
    }
    // The 5 is neither 0 nor 1, so finding it again shows that a refused record leaves the
    // printer-wide switch untouched too.
    keys.writeNumber("AUTOMEDIA", "Auto Media", 5);
    EXPECT_EQ(store.Load(4, &view), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.name;
    const TZDEVMODE after = current();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << c.name;
    EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), 5) << c.name;
  }
  EXPECT_EQ(view.updates, 0);
}

// The store is the registry, open to any program: a set written there with
// settings no page offers loads as the check of a record from the driver
// leaves it.
TEST_F(PPSavedSettingsTest, ASlotOutOfRangeLoadsCheckedAsARecordFromTheDriver) {
  const TZDEVMODE factory = current();
  struct Case {
    const char* name;
    LONG TZDEVMODE::*field;
    LONG stored;
    LONG expected;
  };
  // Copies below 1 become 1 and those above the limit become the limit, while an unknown
  // orientation falls back to the factory value. The rows with 7 copies and orientation 2 are in
  // range and must pass unchanged.
  const Case cases[] = {
      {"copies 0", &TZDEVMODE::dmCopies, 0, 1},
      {"copies -5", &TZDEVMODE::dmCopies, -5, 1},
      {"copies 70000", &TZDEVMODE::dmCopies, 70000, prefs::kMaxCopies},
      {"copies 7", &TZDEVMODE::dmCopies, 7, 7},
      {"unknown orientation", &TZDEVMODE::dmOrientation, 9, factory.dmOrientation},
      {"landscape", &TZDEVMODE::dmOrientation, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZDEVMODE stored = factory;
    stored.*c.field = c.stored;
    keys.write("SLOT5", "Slot5 DevMode", &stored, sizeof stored, REG_BINARY);
    ASSERT_EQ(store.Load(5, &view), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(current().*c.field, c.expected);
  }
  // A custom size without area is no size: the paper is the factory's.
  TZDEVMODE stored = factory;
  stored.dmPaperSize = 256;
  stored.dmCustomPaperWidth = 0;
  stored.dmCustomPaperLength = 0;
  keys.write("SLOT5", "Slot5 DevMode", &stored, sizeof stored, REG_BINARY);
  // The load still succeeds: an unusable field is replaced on its own, whereas a record of the
  // wrong size is refused as a whole.
  ASSERT_EQ(store.Load(5, &view), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(current().dmPaperSize, factory.dmPaperSize);
}

TEST_F(PPSavedSettingsTest, TheAutomaticMediaFlagsOfALoadByPortAndSlot) {
  struct Case {
    const char* name;
    LONG port;
    LONG slotAutoMedia;
    LONG internal;  // -1: not stored
    LONG autoMedia;
    LONG media;
    LONG quality;
    LONG printerWide;  // "Auto Media" afterwards (it starts at 9)
  };
  // The slot's "Internal Automedia" decides whether a load writes the printer-wide switch: at 0
  // the switch keeps its 9, otherwise it takes the resulting state, 1 at port 1 and 0 at port 10.
  // A missing flag counts as on. Ports 5 and 10 also move the media from 3 to 1 and quality slot 3
  // from -3 to -2; at port 1 both stay, even when the state ends up off.
  const Case cases[] = {
      {"usb", 1, 1, 1, 1, 3, -3, 1},
      {"usb without the flag", 1, 1, -1, 1, 3, -3, 1},
      {"usb, switched off inside", 1, 1, 0, 0, 3, -3, 9},
      {"port 10", 10, 1, 1, 0, 1, -2, 0},
      {"port 5", 5, 1, 0, 0, 1, -2, 9},
  };
  for (const Case& c : cases) {
    // The set is saved at port 1 and loaded at the row's port, so a set made where the media can
    // be detected also meets ports that cannot. Media type and quality slot 3 are set again
    // because an earlier row's load may have changed them.
    manager.SetPortType(1);
    manager.Paper().SetMediaType(3);
    manager.Quality().SetSlot(3, -3);
    manager.Quality().SetSlot(13, c.slotAutoMedia);
    ASSERT_EQ(store.Save(6, CString("Six")), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
    if (c.internal < 0) keys.write("SLOT6", "Internal Automedia", "", 0, REG_BINARY);
    else keys.writeNumber("SLOT6", "Internal Automedia", c.internal);
    // Written after the save and different from both 0 and 1, so that a write by the load is
    // visible.
    keys.writeNumber("AUTOMEDIA", "Auto Media", 9);
    manager.SetPortType(c.port);
    ASSERT_EQ(store.Load(6, &view), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
    EXPECT_EQ(manager.Quality().GetSlot(13), c.autoMedia) << c.name;
    EXPECT_EQ(manager.Quality().GetSlot(14), c.autoMedia) << c.name;
    EXPECT_EQ(manager.Paper().GetMediaType(), c.media) << c.name;
    EXPECT_EQ(manager.Quality().GetSlot(3), c.quality) << c.name;
    EXPECT_EQ(keys.number("AUTOMEDIA", "Auto Media"), c.printerWide) << c.name;
  }
}

TEST_F(PPSavedSettingsTest, LoadingTheDefaultSetAppliesTheLocalePaperAfterTheRecord) {
  ASSERT_EQ(store.CreateDefaults(), static_cast<DWORD>(ERROR_SUCCESS));
  // The stored default set has 1 copy. Moving the manager to 7 lets the check below show that the
  // record was really read back.
  manager.Quality().SetSlot(6, 7);
  ASSERT_EQ(store.LoadDefault(&view), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(view.updates, 1);
  EXPECT_EQ(manager.Quality().GetSlot(13), 1);
  EXPECT_EQ(current().dmCopies, 1);
  EXPECT_NE(manager.GetDefaultPlainSize(), 0);
}

TEST_F(PPSavedSettingsTest, EmptyingASlotKeepsItsRecordUntilItIsSavedAgain) {
  ASSERT_EQ(store.Save(2, CString("Kept")), static_cast<DWORD>(ERROR_SUCCESS));
  const std::vector<BYTE> record = keys.bytes("SLOT2", "Slot2 DevMode");
  ASSERT_EQ(store.Empty(2), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(keys.bytes("SLOT2", "Slot2 Name"), std::vector<BYTE>{0});
  EXPECT_EQ(keys.bytes("SLOT2", "Slot2 DevMode"), record);
  PPSavedSettings::Slots slots;
  ASSERT_EQ(store.NamePass(slots), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(slots[0].InUse());
  // Three copies make the new record differ from the one kept, so the comparison below shows that
  // saving again replaces it.
  manager.Quality().SetSlot(6, 3);
  ASSERT_EQ(store.Save(2, CString("Again")), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_NE(keys.bytes("SLOT2", "Slot2 DevMode"), record);
}

}  // namespace
