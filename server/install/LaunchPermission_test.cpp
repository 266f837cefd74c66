// The launch permission: made new with the user, "SYSTEM" and
// "INTERACTIVE", the granted account's entries replaced by one at the end,
// the other entries kept in order.
#include "server/install/LaunchPermission.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> stored(const std::string& key) {
  std::vector<BYTE> bytes;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return bytes;
  DWORD size = 0, type = 0;
  if (RegQueryValueExA(handle, "LaunchPermission", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
    bytes.resize(size);
    RegQueryValueExA(handle, "LaunchPermission", nullptr, nullptr, bytes.data(), &size);
  }
  RegCloseKey(handle);
  return bytes;
}

std::string describe(const std::vector<BYTE>& bytes) {
  std::vector<LaunchEntry> entries;
  if (!readLaunchEntries(bytes, entries)) return "<no descriptor>";
  std::string text;
  for (const LaunchEntry& entry : entries)
    text += (entry.type == 0 ? "allow " : "deny ") + entry.sid + " " + std::to_string(entry.mask) + ";";
  return text;
}

const std::string kUser = "S-1-5-21-0-0-0-" + std::to_string(::geteuid());

TEST(LaunchPermission, AFreshDescriptorGrantsTheUserSystemInteractiveAndThenTheAccount) {
  ASSERT_EQ(setLaunchPermission("{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}", "Everyone", true), 0u);
  EXPECT_EQ(describe(stored("AppID\\{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}")),
            "allow " + kUser + " 1;allow S-1-5-18 1;allow S-1-5-4 1;allow S-1-1-0 1;");
  // Again: still one entry for the account.
  ASSERT_EQ(setLaunchPermission("{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}", "everyone", true), 0u);
  EXPECT_EQ(describe(stored("APPID\\{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}")),
            "allow " + kUser + " 1;allow S-1-5-18 1;allow S-1-5-4 1;allow S-1-1-0 1;");
}

TEST(LaunchPermission, AnIdWithoutBracesGetsThemAndAnUnknownAccountChangesNothing) {
  ASSERT_EQ(setLaunchPermission("5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7", "INTERACTIVE", false), 0u);
  EXPECT_EQ(describe(stored("APPID\\{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}")),
            "allow " + kUser + " 1;allow S-1-5-18 1;");
  EXPECT_EQ(setLaunchPermission("{X}", "Nobody Known", true), ERROR_NONE_MAPPED);
  EXPECT_TRUE(stored("APPID\\{X}").empty());
}

TEST(LaunchPermission, AnEntryDenyingTheAccountGivesWayToOneAllowingItAtTheEnd) {
  // A descriptor another tool wrote: deny Everyone between two others.
  const std::vector<BYTE> descriptor = {
      1, 0, 0x04, 0x80, 20, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0,   // header
      1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0,                                   // owner S-1-5-18
      1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0,                                   // group S-1-5-18
      2, 0, 68, 0, 3, 0, 0, 0,                                               // ACL: 3 entries
      0, 0, 20, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 5, 4, 0, 0, 0,           // allow S-1-5-4
      1, 0, 20, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0,           // deny S-1-1-0
      0, 0, 20, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};         // allow S-1-5-18 mask 3
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "APPID\\{A}", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
  ASSERT_EQ(RegSetValueExA(key, "LaunchPermission", 0, REG_BINARY, descriptor.data(),
                           static_cast<DWORD>(descriptor.size())),
            0);
  RegCloseKey(key);
  ASSERT_EQ(setLaunchPermission("{A}", "Everyone", true), 0u);
  EXPECT_EQ(describe(stored("APPID\\{A}")), "allow S-1-5-4 1;allow S-1-5-18 3;allow S-1-1-0 1;");
}

TEST(LaunchPermission, BytesThatAreNoDescriptorAreRefused) {
  std::vector<LaunchEntry> entries;
  const std::vector<std::vector<BYTE>> cases = {
      {}, {1, 0, 0x04, 0x80}, std::vector<BYTE>(20, 0),
      // offsets beyond the end
      {1, 0, 0x04, 0x80, 200, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0}};
  for (const auto& bytes : cases) EXPECT_FALSE(readLaunchEntries(bytes, entries)) << bytes.size();
}

}  // namespace
