/*
 * Runs the printer and registry removal steps against an installation laid down by the testing
 * helpers, then reads the registry and the spooler back. The steps get an UninstallState that
 * FindModelPrinters filled or that the test filled by hand, and the checks look at neighbours as
 * well as targets: another printer, another model, a sibling key. The state is a snapshot taken
 * before the deletion, so a question about the present queues needs a new search. The key tree and
 * access list helpers are tried on keys of their own.
 */
#include "driver/uninstall/PrinterRemoval.h"

#include "driver/uninstall/Checks.h"
#include "driver/uninstall/testing/ModelInstallation.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace uninstall;
using namespace uninstall::testing;

constexpr const char* kSettings = "SOFTWARE\\NuvelaInkjet\\IJPrtSettings";
constexpr const char* kLogger = "SOFTWARE\\NuvelaInkjet\\VUDDbgLogger";

// Searches into a state of its own, because the caller's list was filled before the deletion and
// would still name the removed queue.
bool printerListed(const std::string& name) {
  UninstallState state;
  FindModelPrinters(state);
  for (const PrinterRecord& printer : state.printers)
    if (printer.name == name) return true;
  return false;
}

// The printer list in the state is the selection: the steps act on what is left in it, so taking a
// printer out of the list is what spares it.
TEST(UninstallPrinters, RemovingOneOfTwoPrintersTakesItsQueueAndSettingsAndKeepsTheOthers) {
  InstallModel(2);
  UninstallState state;
  FindModelPrinters(state);
  state.printers.erase(state.printers.begin());  // the user chose the copy only
  state.fullUninstall = false;
  DeletePrinterSettings(state);
  DeletePrinterObjects(state);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kSettings) + "\\Nuvela K470 (Copy 2)"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kSettings) + "\\Nuvela K470"));
  EXPECT_FALSE(printerListed("Nuvela K470 (Copy 2)"));
  EXPECT_TRUE(printerListed("Nuvela K470"));
}

TEST(UninstallPrinters, APrinterWithoutItsOriginalNameKeepsItsSettingsAndTheLastOneTakesTheParentKey) {
  InstallModel(1);
  UninstallState state;
  FindModelPrinters(state);
  HKEY data = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                          "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Nuvela K470\\PrinterDriverData", 0,
                          KEY_ALL_ACCESS, &data),
            ERROR_SUCCESS);
  // Without this value the step has no name by which to find the settings key, and the key stays.
  RegDeleteValueA(data, "OriginalFriendlyName");
  DeletePrinterSettings(state);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kSettings) + "\\Nuvela K470"));
  // A name that would reach outside the settings key is not followed.
  RegSetValueExA(data, "OriginalFriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>("..\\pnqt"), 8);
  RegCloseKey(data);
  DeletePrinterSettings(state);
  // Joined to the settings key, the name "..\pnqt" would read as one level up and then down into
  // the key beside it, so that neighbour is the one to watch.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\pnqt"));
  SetText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Nuvela K470\\PrinterDriverData",
          "OriginalFriendlyName", "Nuvela K470");
  DeletePrinterSettings(state);
  // This printer's subkey was the last one below the settings key, so the parent goes along with
  // it.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kSettings));
}

// SystemCategories and Logger are laid down in each case, and the first two rows still expect the
// whole key to go. These two names therefore do not count as another product's subkeys.
TEST(UninstallPrinters, TheDebugLoggerKeyGoesWholeOnlyWhenNoOtherProductUsesIt) {
  const struct {
    const char* otherProducts[2];
    bool otherPrinter;
    bool wholeKeyGone;
  } cases[] = {
      {{nullptr, nullptr}, false, true},  // no other printer at all
      {{nullptr, nullptr}, true, true},   // another printer, but ours is the only product subkey
      {{"nk300", nullptr}, true, false},  // another product's subkey: only ours goes
      {{"nk300", "nk300b"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.otherProducts[0] ? c.otherProducts[0] : "-") + (c.otherPrinter ? " printer" : ""));
    // The registry outlives a turn of the loop, so what an earlier case left, such as nk300, is
    // removed before this case lays down its own subkeys. In the first turn the key may be
    // missing, so the result is not looked at.
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kLogger);
    SetNumber(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\pnqt", "Level", 1);
    SetNumber(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\SystemCategories", "Level", 1);
    SetNumber(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\Logger", "Level", 1);
    for (const char* other : c.otherProducts)
      if (other) SetNumber(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\" + other, "Level", 1);
    UninstallState state;
    state.printers.push_back({"Nuvela K470", "Nuvela K470", "RAW"});
    // A count of 2 with one entry in the list stands for a second printer that is not among those
    // being removed.
    state.allPrinterCount = c.otherPrinter ? 2 : 1;
    DeleteDbgLoggerKeys(state);
    EXPECT_EQ(KeyExists(HKEY_LOCAL_MACHINE, kLogger), !c.wholeKeyGone);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\pnqt"));
  }
}

TEST(UninstallPrinters, RegistryEntriesOfTheModelGoAndThoseOfOtherModelsStay) {
  InstallModel(1);
  InstallOtherProduct();
  UninstallState state;
  FindModelPrinters(state);
  // The queue has to go before DeleteDriver, because the spooler refuses to delete a driver that a
  // queue still uses.
  DeletePrinterObjects(state);
  SetUninstallRanMarker();
  DeleteDriver();
  DeleteRegistryEntries(state);
  const std::string runOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, runOnce, "NuvelaUninstallRan"), "");
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, runOnce, "YvqInstall"), "<none>");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvela K470"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvela K300"));
  EXPECT_FALSE(KeyExists(
      HKEY_LOCAL_MACHINE,
      "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Nuvela K470"));
  EXPECT_TRUE(KeyExists(
      HKEY_LOCAL_MACHINE,
      "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Nuvela K300"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\NuvelaInkjet\\CustomInstall"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\pnqt"));
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "pnqtCATS"), "<none>");
  EXPECT_FALSE(KeyExists(
      HKEY_CURRENT_USER,
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu\\Programs\\Nuvela K470"));
  // Two other products' logger keys: only ours went.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\nk300"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kLogger) + "\\pnqt"));
}

// The value has the same name as the model's own entry, but its text names another model, so the
// text decides whether it goes. The state is a blank one: no printer list is needed for this.
TEST(UninstallPrinters, AnInstallEntryOfAnotherModelStays) {
  SetText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "YvqInstall",
          "C:\\WINDOWS\\yvqinst.exe Nuvela K300");
  DeleteRegistryEntries(UninstallState{});
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "YvqInstall"),
            "C:\\WINDOWS\\yvqinst.exe Nuvela K300");
}

TEST(UninstallPrinters, KeyTreesGoWholeAndAnEmptyPathDeletesNothing) {
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\a\\b\\c", "x", 1);
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\a\\d", "x", 1);
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\e", "x", 1);
  // An empty path would mean the root key itself, so it is refused with its own code before
  // anything is deleted.
  EXPECT_EQ(DeleteKeyTree(HKEY_LOCAL_MACHINE, ""), ERROR_BADKEY);
  EXPECT_EQ(DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\a"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\a"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\e"));
  // A second deletion reports the key as missing, which a caller can tell apart from a key that
  // refused to go.
  EXPECT_EQ(DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\a"), ERROR_FILE_NOT_FOUND);
}

TEST(UninstallPrinters, AnUnlockedKeyGetsTheDefaultAccessListNeverNone) {
  // The list comes as raw bytes. Its validity and its count of three entries are asserted first,
  // since the loop below fetches the entries by index.
  const std::vector<BYTE> list = DefaultKeyAccessList();
  const auto* acl = reinterpret_cast<const ACL*>(list.data());
  ASSERT_TRUE(IsValidAcl(const_cast<PACL>(acl)));
  ASSERT_EQ(acl->AceCount, 3u);
  // Compared by index, so the order of the entries is part of what is checked.
  const struct {
    DWORD rid;
    ACCESS_MASK mask;
  } expected[] = {{SECURITY_LOCAL_SYSTEM_RID, KEY_ALL_ACCESS},
                  {DOMAIN_ALIAS_RID_ADMINS, KEY_ALL_ACCESS},
                  {DOMAIN_ALIAS_RID_USERS, KEY_READ}};
  for (DWORD i = 0; i < 3; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(const_cast<PACL>(acl), i, &ace));
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(allowed->Mask, expected[i].mask);
    // The SID starts in place at SidStart and runs on past the end of the struct. Its last part is
    // the RID: Administrators is S-1-5-32-544, so the value compared is 544.
    const auto* sid = reinterpret_cast<const SID*>(&allowed->SidStart);
    EXPECT_EQ(sid->SubAuthority[sid->SubAuthorityCount - 1], expected[i].rid);
  }
  SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\Locked", "x", 1);
  EXPECT_TRUE(UnlockRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Locked"));
  // There is no key to give a list to, and that is reported as a failure.
  EXPECT_FALSE(UnlockRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing"));
}

}  // namespace
