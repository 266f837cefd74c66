/*
 * Checks where CRegistry places its keys, what a user without administrator rights reads and
 * writes, how failures are told, and which Windows version is reported. The tests lay out keys
 * through setText or direct registry calls, pick the system with the "os" setting, and then drive
 * CRegistry itself. OptionLibrary supplies the identity and model from which the paths are built.
 * Where rights are limited, the machine's keys are written before "administrator" is set to "0",
 * because the same writes would be denied afterwards.
 */
#include "ui/util/CRegistry.h"

#include "platform/registry/registry.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

namespace {

using ui::testing::OptionLibrary;
using ui::testing::text;

// Stores a string with its terminating zero and makes the key when it is missing. A failed
// ASSERT_EQ leaves only this helper; the calling test goes on.
void setText(HKEY root, const char* path, const char* name, const char* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
  RegCloseKey(key);
}

TEST(CRegistryTest, KeysArePlacedByModePrinterAndSystem) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela"), text("IDO_MODEL", "K470")});
  // The printer is now called "New Name" while the spooler still holds "Old Name", so the xp and
  // 2000 rows must show the old name in their paths.
  setText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\New Name\\PrinterDriverData",
          "OriginalFriendlyName", "Old Name");
  // A printer connection, stored under the name the spooler gave it.
  setText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\,,host,Desk\\PrinterDriverData",
          "OriginalFriendlyName", "\\\\host\\Desk");
  // Each row gives the system, mode, printer and subkey, then the root and path Create must choose
  // for a null root. "Plain" and "\\host\Other" have no spooler key, so on NT systems they fall to
  // the user's root.
  struct {
    const char* os;
    DWORD mode;
    const char* printer;
    const char* subkey;
    HKEY root;
    const char* path;
  } const cases[] = {
      {"98", 1, "Printer 1", "PSW", HKEY_LOCAL_MACHINE,
       "System\\CurrentControlSet\\control\\Print\\Printers\\Printer 1\\GUI\\PSW"},
      {"98", 1, "Printer 1", "PrinterDriverData", HKEY_LOCAL_MACHINE,
       "System\\CurrentControlSet\\control\\Print\\Printers\\Printer 1\\PrinterDriverData"},
      {"xp", 1, "New Name", "PSW", HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\IJPrtSettings\\Old Name\\GUI\\PSW"},
      {"2000", 1, "New Name", "PrinterDriverData", HKEY_LOCAL_MACHINE,
       "SOFTWARE\\Nuvela\\IJPrtSettings\\Old Name\\PrinterDriverData"},
      {"xp", 1, "Plain", "PrinterDriverData", HKEY_CURRENT_USER, "Printers\\Plain\\GUI\\PrinterDriverData"},
      {"nt4", 1, "Plain", "JSW", HKEY_CURRENT_USER, "Printers\\Plain\\GUI\\JSW"},
      {"xp", 2, "", "AIO", HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\K470\\AIO"},
      // Separators of a printer's name never walk into other keys.
      {"98", 1, "\\\\host\\Desk", "PSW", HKEY_LOCAL_MACHINE,
       "System\\CurrentControlSet\\control\\Print\\Printers\\,,host,Desk\\GUI\\PSW"},
      {"xp", 1, "\\\\host\\Desk", "PSW", HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\IJPrtSettings\\,,host,Desk\\GUI\\PSW"},
      {"xp", 1, "\\\\host\\Other", "JSW", HKEY_CURRENT_USER, "Printers\\,,host,Other\\GUI\\JSW"},
      {"98", 2, "", "AIO", HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\K470\\AIO"},
  };
  for (const auto& c : cases) {
    // The system is asked for anew at each selection, so it has to be set before Create runs.
    platform::setRootSetting("os", c.os);
    // A new object for each row keeps the remembered settings root and the friendly name of one
    // row out of the next.
    CRegistry registry;
    registry.InitMode(c.mode);
    registry.SetFriendlyName(c.printer);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, c.subkey, 0, KEY_ALL_ACCESS);
    EXPECT_EQ(registry.GetRootKey(), c.root) << c.os << " " << c.subkey;
    EXPECT_EQ(registry.GetSubkeyPath(), CString(c.path)) << c.os << " " << c.subkey;
  }
  // A root given is used unchanged, in either mode.
  CRegistry registry;
  // Mode 2 with a null root would put the identity and model in front of the path, so an unchanged
  // path shows that the given root bypasses the mode. The key exists because the rows above made
  // keys below it.
  registry.InitMode(2);
  ASSERT_TRUE(registry.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela", 0, KEY_READ));
  EXPECT_EQ(registry.GetSubkeyPath(), CString("SOFTWARE\\Nuvela"));
}

TEST(CRegistryTest, AUserWithoutAdministratorRightsKeepsSettingsOfHisOwn) {
  platform::setRootSetting("os", "xp");
  OptionLibrary options("pnqtjswr.dll", {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  setText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office\\PrinterDriverData",
          "OriginalFriendlyName", "Office");
  setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\IJPrtSettings\\Office\\GUI\\PSW", "Skin", "machine");
  // From here on the machine's keys can be read but not written.
  platform::setRootSetting("administrator", "0");
  CRegistry registry;
  registry.SetFriendlyName("Office");
  // Reading with full access still reads the machine's value.
  ASSERT_TRUE(registry.Open(nullptr, "PSW", 0, KEY_ALL_ACCESS));
  char value[32] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  registry.Read(reinterpret_cast<BYTE*>(value), &size, &type, "Skin");
  EXPECT_STREQ(value, "machine");
  // Writing lands in the user's own copy.
  DWORD disposition = 0;
  // The machine's root denies the key, so Create makes the same path under HKEY_CURRENT_USER; from
  // now on the user has a copy.
  registry.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
  EXPECT_EQ(registry.GetRootKey(), HKEY_CURRENT_USER);
  // Five bytes are the four letters of "mine" and the terminating zero.
  registry.Write("Skin", reinterpret_cast<const BYTE*>("mine"), 5, REG_SZ);
  registry.Close();
  // Opened for reading, as reads are, it is his copy too.
  for (const DWORD access : {KEY_ALL_ACCESS, KEY_READ}) {
    // The two accesses reach the copy by different ways: KEY_ALL_ACCESS after the machine's key is
    // denied, KEY_READ through the probe at the start of Open.
    ASSERT_TRUE(registry.Open(nullptr, "PSW", 0, access));
    EXPECT_EQ(registry.GetRootKey(), HKEY_CURRENT_USER);
    // Read leaves the value's length in size, so the full room is set again before each call.
    size = sizeof value;
    registry.Read(reinterpret_cast<BYTE*>(value), &size, &type, "Skin");
    EXPECT_STREQ(value, "mine");
  }
}

TEST(CRegistryTest, AUserWithoutAdministratorRightsSeesTheMachinesValuesHeHasNotSet) {
  platform::setRootSetting("os", "xp");
  OptionLibrary options("pnqtjswr.dll", {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  setText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office\\PrinterDriverData",
          "OriginalFriendlyName", "Office");
  // Two values are stored so that the user can replace one, "Skin", and leave the other, "Sound",
  // to the machine.
  setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\IJPrtSettings\\Office\\GUI\\PSW", "Skin", "machine");
  setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela\\IJPrtSettings\\Office\\GUI\\PSW", "Sound", "bell");
  platform::setRootSetting("administrator", "0");
  CRegistry registry;
  registry.SetFriendlyName("Office");
  // The libraries read through Create with full access: the user's copy.
  DWORD disposition = 0;
  // This makes the user's copy without values and marks it as such, which is what lets Read turn
  // to the machine's key later.
  registry.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
  ASSERT_EQ(registry.GetRootKey(), HKEY_CURRENT_USER);
  registry.Write("Skin", reinterpret_cast<const BYTE*>("mine"), 5, REG_SZ);
  char value[32] = {};
  DWORD size = sizeof value;
  // The user's key lacks "Sound", so Read asks the machine's key with the full room of 32 bytes;
  // "bell" and its zero make the size 5.
  registry.Read(reinterpret_cast<BYTE*>(value), &size, nullptr, "Sound");
  EXPECT_STREQ(value, "bell");
  EXPECT_EQ(size, 5u);
  size = sizeof value;
  // Both keys hold "Skin", and the user's value wins because the machine's key is asked only after
  // ERROR_FILE_NOT_FOUND.
  registry.Read(reinterpret_cast<BYTE*>(value), &size, nullptr, "Skin");
  EXPECT_STREQ(value, "mine");
  // A value neither has is still missing.
  size = sizeof value;
  try {
    // Both keys are asked, and the second ERROR_FILE_NOT_FOUND is the one thrown.
    registry.Read(reinterpret_cast<BYTE*>(value), &size, nullptr, "Nothing");
    ADD_FAILURE() << "read a value nobody set";
  } catch (CRegistryException* error) {
    EXPECT_EQ(error->m_lError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    error->Delete();
  }
}

// A DWORD setting read where a user without administrator rights finds it:
// the machine's value is read and no key of his is made; a value missing or
// of another kind is stored as the fallback, in his own copy; a store that
// fails is thrown with its number.
TEST(CRegistryTest, ASettingIsReadWithoutMakingAKeyAndAMissingOneIsStoredAsItsFallback) {
  platform::setRootSetting("os", "xp");
  OptionLibrary options("pnqtjswr.dll", {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  setText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office\\PrinterDriverData",
          "OriginalFriendlyName", "Office");
  const char* machinePath = "SOFTWARE\\Nuvela\\IJPrtSettings\\Office\\GUI\\JSW";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, machinePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD seven = 7;
  RegSetValueExA(key, "Stored", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
  // A string in place of a number: it can be read, but its type and its two bytes do not pass as a
  // DWORD.
  RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("7"), 2);
  RegCloseKey(key);
  platform::setRootSetting("administrator", "0");
  // Looks into the user's root without CRegistry, so that the fallback to the machine's key cannot
  // hide what is stored there. It answers -1 when the user has no such key and -2 when the value
  // cannot be read; otherwise it gives the stored number.
  const auto userValue = [&](const char* name) -> LONG {
    HKEY user = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, machinePath, 0, KEY_READ, &user) != ERROR_SUCCESS) return -1;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExA(user, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(user);
    return result == ERROR_SUCCESS ? static_cast<LONG>(value) : -2;
  };
  CRegistry registry;
  registry.SetFriendlyName("Office");
  // The fallback 1 differs from the stored 7, so the answer shows which of the two was used.
  EXPECT_EQ(registry.ReadOrStoreDword("JSW", "Stored", 1), 7u);
  // An answer of -1 rather than -2 proves that reading made no key at all for the user.
  EXPECT_EQ(userValue("Stored"), -1);
  const struct {
    const char* name;
    DWORD fallback;
  } missing[] = {{"Missing", 1}, {"Text", 0}};
  // The first call stores the fallback; the second offers 5 and must still get the stored number,
  // 1 for "Missing" and 0 for "Text". The "Text" row already runs through the user's copy, which
  // the "Missing" row made.
  for (const auto& c : missing) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(registry.ReadOrStoreDword("JSW", c.name, c.fallback), c.fallback);
    EXPECT_EQ(userValue(c.name), static_cast<LONG>(c.fallback));
    EXPECT_EQ(registry.ReadOrStoreDword("JSW", c.name, 5), c.fallback);
  }
  // The same answer as before by another way: the user's key now exists but lacks "Stored", so the
  // 7 comes from Read's second query.
  EXPECT_EQ(registry.ReadOrStoreDword("JSW", "Stored", 1), 7u);

  // Calls on the user's path now fail. Open passes on to the machine's key, "Other" is not found
  // there, and Create is denied on the machine's root and then meets ERROR_WRITE_FAULT on the
  // user's, which is thrown.
  platform::failRegistryCalls(HKEY_CURRENT_USER, machinePath, 1000, ERROR_WRITE_FAULT);
  try {
    registry.ReadOrStoreDword("JSW", "Other", 1);
    ADD_FAILURE() << "a store that failed was not told";
  } catch (CRegistryException* error) {
    EXPECT_EQ(error->m_lError, static_cast<LONG>(ERROR_WRITE_FAULT));
    error->Delete();
  }
  // The machine's value is still read through the user's failing copy.
  EXPECT_EQ(registry.ReadOrStoreDword("JSW", "Stored", 1), 7u);
}

TEST(CRegistryTest, FailuresAreThrownWithTheirNumberAndOpenAndCloseNeverThrow) {
  CRegistry registry;
  // Open tells its failure by FALSE and keeps the number for GetLastError.
  EXPECT_FALSE(registry.Open(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ));
  EXPECT_EQ(registry.GetLastError(), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // Nothing open: the value operations fail without touching a key.
  try {
    registry.DeleteValue("x");
    FAIL() << "no exception";
  } catch (CRegistryException* error) {
    EXPECT_EQ(error->m_lError, static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(error->ReportError(), 0);
    error->Delete();
  }
  DWORD disposition = 0;
  registry.Create(disposition, HKEY_CURRENT_USER, "Software\\Made", 0, KEY_ALL_ACCESS);
  // Create closes the key of the call before it, so no Close is needed between the two. "Child" is
  // made to give "Made" one subkey to enumerate.
  registry.Create(disposition, HKEY_CURRENT_USER, "Software\\Made\\Child", 0, KEY_ALL_ACCESS);
  registry.Close();
  ASSERT_TRUE(registry.Open(HKEY_CURRENT_USER, "Software\\Made", 0, KEY_ALL_ACCESS));
  BYTE data[4];
  DWORD size = sizeof data;
  try {
    // The key was opened under the user's root by name and is not a copy of a machine key, so a
    // missing value is thrown without a look at the machine's.
    registry.Read(data, &size, nullptr, "Missing");
    FAIL() << "no exception";
  } catch (CRegistryException* error) {
    EXPECT_EQ(error->m_lError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(registry.GetLastError(), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    error->Delete();
  }
  char name[64];
  DWORD nameSize = sizeof name;
  EXPECT_TRUE(registry.EnumKey(0, name, &nameSize, nullptr, nullptr, nullptr));
  EXPECT_STREQ(name, "Child");
  // The call before replaced the size with the length of "Child", 5, so the full room is given
  // again.
  nameSize = sizeof name;
  // Index 1 is past the only subkey: the end of an enumeration is FALSE, not an exception.
  EXPECT_FALSE(registry.EnumKey(1, name, &nameSize, nullptr, nullptr, nullptr));
  try {
    // Saving a key to a file needs the backup privilege; without it the call fails, and Check must
    // throw that number.
    registry.SaveKey("C:\\made.hiv", nullptr);
    FAIL() << "no exception";
  } catch (CRegistryException* error) {
    EXPECT_EQ(error->m_lError, static_cast<LONG>(ERROR_PRIVILEGE_NOT_HELD));
    error->Delete();
  }
  registry.Close();
  // The second Close finds nothing open and still has to leave success as the last result.
  registry.Close();
  EXPECT_EQ(registry.GetLastError(), 0);
}

TEST(CRegistryTest, TheSystemsVersionAndFamily) {
  struct {
    const char* os;
    CRegistry::OSVersion version;
    CRegistry::OSVersion platform;
  } const cases[] = {{"95", CRegistry::OS_WIN95, CRegistry::OS_PLATFORM_9X},
                     {"98", CRegistry::OS_WIN98, CRegistry::OS_PLATFORM_9X},
                     {"me", CRegistry::OS_WINME, CRegistry::OS_PLATFORM_9X},
                     {"nt4", CRegistry::OS_NT4, CRegistry::OS_PLATFORM_NT},
                     {"2000", CRegistry::OS_WIN2000, CRegistry::OS_PLATFORM_NT},
                     {"xp", CRegistry::OS_WINXP, CRegistry::OS_PLATFORM_NT},
                     {"vista", CRegistry::OS_WINXP, CRegistry::OS_PLATFORM_NT}};
  // The "vista" row fixes the rule that NT systems newer than XP are told as OS_WINXP.
  for (const auto& c : cases) {
    platform::setRootSetting("os", c.os);
    EXPECT_EQ(CRegistry::GetOSVer(), c.version) << c.os;
    EXPECT_EQ(CRegistry::GetOSPlatform(), c.platform) << c.os;
  }
}

}  // namespace
