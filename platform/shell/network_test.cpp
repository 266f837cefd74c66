// The Windows network of the root's settings: My Network Places with the
// user's NetHood places and the entire network down to the shares, the
// shares as folders of UNC paths, and the WNet calls that climb them.
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace network_test {
namespace {

// The setting holds two shares of one server, a second domain, a blank after a comma and an entry
// that is no share, so the tests see grouping, trimming and skipping. The fixture owns each list
// put into `lists`.
class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("netshares",
                             "WORKGROUP\\SERVER1\\photos, WORKGROUP\\SERVER1\\scans,HOME\\NAS\\public,bad");
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  }
  void TearDown() override {
    for (LPITEMIDLIST each : lists) ILFree(each);
    desktop->Release();
  }

  // The children of the absolute list `parent` by name, and each one's list.
  std::vector<std::string> children(LPCITEMIDLIST parent, std::vector<LPITEMIDLIST>* found = nullptr) {
    IShellFolder* folder = nullptr;
    std::vector<std::string> names;
    // An empty list is just its 2-byte terminator and means the desktop itself. The extra AddRef
    // balances the Release at the end, which the bound folder needs as well.
    if (ILGetSize(parent) <= 2) {
      folder = desktop;
      folder->AddRef();
    } else if (FAILED(desktop->BindToObject(parent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder)))) {
      return names;
    }
    IEnumIDList* items = nullptr;
    if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &items))) {
      LPITEMIDLIST item = nullptr;
      ULONG fetched = 0;
      // Asks for one item at a time; S_FALSE after the last one ends the loop.
      while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        STRRET name{};
        folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name);
        char text[MAX_PATH];
        StrRetToBufA(&name, item, text, sizeof text);
        names.push_back(text);
        // The enumerated item is relative to its folder. Joined to the parent it becomes absolute
        // and can be handed to children() again for the next level.
        LPITEMIDLIST full = ILCombine(parent, item);
        lists.push_back(full);
        // The caller gets the same pointer that `lists` holds and must not free it; only the
        // relative item is freed here.
        if (found) found->push_back(full);
        ILFree(item);
      }
      items->Release();
    }
    folder->Release();
    return names;
  }

  IShellFolder* desktop = nullptr;
  std::vector<LPITEMIDLIST> lists;
};

TEST_F(NetworkTest, MyNetworkPlacesHoldsTheNetHoodPlacesThenTheNetworkDownToTheShares) {
  char netHood[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, netHood, CSIDL_NETHOOD, TRUE));
  // CreateDirectoryA fails on a folder that exists, so this also asserts that the place was not
  // there before.
  ASSERT_TRUE(CreateDirectoryA((std::string(netHood) + "\\photos on SERVER1").c_str(), nullptr));
  LPITEMIDLIST places = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_NETWORK, &places), S_OK);
  lists.push_back(places);
  std::vector<LPITEMIDLIST> level;
  EXPECT_EQ(children(places, &level), (std::vector<std::string>{"photos on SERVER1", "Entire Network"}));
  // Stops the test before level[0] and level[1] are read from a list that is too short.
  ASSERT_EQ(level.size(), 2u);
  char path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListA(level[0], path));
  // A NetHood place keeps the path of its folder on the drive although it was reached through the
  // network.
  EXPECT_EQ(std::string(path), std::string(netHood) + "\\photos on SERVER1");

  std::vector<LPITEMIDLIST> providers;
  EXPECT_EQ(children(level[1], &providers), (std::vector<std::string>{"Windows Network"}));
  std::vector<LPITEMIDLIST> domains;
  // Three valid entries give two domains: WORKGROUP is named twice but listed once, in the order
  // of first mention.
  EXPECT_EQ(children(providers.at(0), &domains), (std::vector<std::string>{"WORKGROUP", "HOME"}));
  std::vector<LPITEMIDLIST> servers;
  // Its two shares come from two entries, yet the server appears once.
  EXPECT_EQ(children(domains.at(0), &servers), (std::vector<std::string>{"SERVER1"}));
  std::vector<LPITEMIDLIST> shares;
  EXPECT_EQ(children(servers.at(0), &shares), (std::vector<std::string>{"photos", "scans"}));
  // A server has a name but no path; the path begins with the share.
  EXPECT_FALSE(SHGetPathFromIDListA(servers[0], path));
  ASSERT_TRUE(SHGetPathFromIDListA(shares.at(0), path));
  EXPECT_STREQ(path, "\\\\SERVER1\\photos");
  // A share is a folder of the file system; what it holds is not read.
  SHFILEINFOA info{};
  ASSERT_NE(SHGetFileInfoA(reinterpret_cast<LPCSTR>(shares[0]), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_ATTRIBUTES),
            0u);
  EXPECT_STREQ(info.szDisplayName, "photos");
  EXPECT_EQ(info.dwAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FOLDER | SFGAO_FILESYSTEM);
  // Empty means no children are listed, not that the share was looked into.
  EXPECT_TRUE(children(shares[0]).empty());
}

TEST_F(NetworkTest, TheProviderIsNamedAndAResourcesParentsClimbToItsDomain) {
  char provider[64];
  DWORD size = sizeof provider;
  ASSERT_EQ(WNetGetProviderNameA(WNNC_NET_LANMAN, provider, &size), ERROR_SUCCESS);
  EXPECT_STREQ(provider, "Windows Network");
  DWORD small = 4;
  EXPECT_EQ(WNetGetProviderNameA(WNNC_NET_LANMAN, provider, &small), ERROR_MORE_DATA);
  // The 4 passed in is replaced by the size needed, 15 characters and the NUL.
  EXPECT_EQ(small, 16u);
  // Neither refused call writes to `provider`, so it still holds the name that the cases below
  // pass as lpProvider.
  EXPECT_EQ(WNetGetProviderNameA(0x00010000, provider, &size), ERROR_NOT_SUPPORTED);

  const struct {
    const char* name;
    DWORD error;
    const char* parent;  // null: none named
    DWORD displayType;
  } cases[] = {
      {"\\\\SERVER1\\photos", ERROR_SUCCESS, "\\\\SERVER1", RESOURCEDISPLAYTYPE_SERVER},
      {"\\\\server1", ERROR_SUCCESS, "WORKGROUP", RESOURCEDISPLAYTYPE_DOMAIN},
      {"HOME", ERROR_SUCCESS, nullptr, RESOURCEDISPLAYTYPE_NETWORK},
      {"\\\\SERVER9", ERROR_BAD_NET_NAME, nullptr, 0},
      {"bad", ERROR_BAD_NET_NAME, nullptr, 0},
  };
  // The cases climb one step each: share to server, server to domain, domain to the unnamed
  // provider. "\\server1" shows that case does not matter, and "bad" that an entry skipped in the
  // setting is unknown here too.
  for (const auto& each : cases) {
    NETRESOURCEA resource{};
    // lpRemoteName is a pointer to writable characters, so each case passes a copy of its own.
    std::string name = each.name;
    resource.lpRemoteName = name.data();
    resource.lpProvider = provider;
    // Read as a NETRESOURCEA below, so it needs that type's alignment, which a plain BYTE array
    // does not promise.
    alignas(NETRESOURCEA) BYTE buffer[1000];
    DWORD bytes = sizeof buffer;
    ASSERT_EQ(WNetGetResourceParentA(&resource, buffer, &bytes), each.error) << each.name;
    // After an error the buffer holds no record to look at.
    if (each.error) continue;
    const auto* parent = reinterpret_cast<const NETRESOURCEA*>(buffer);
    EXPECT_EQ(parent->dwDisplayType, each.displayType) << each.name;
    EXPECT_STREQ(parent->lpProvider, "Windows Network");
    if (each.parent) {
      EXPECT_STREQ(parent->lpRemoteName, each.parent) << each.name;
    } else {
      EXPECT_EQ(parent->lpRemoteName, nullptr) << each.name;
    }
  }
  // Too small a buffer tells the size; another provider and null arguments are refused.
  NETRESOURCEA resource{};
  std::string name = "\\\\NAS\\public";
  resource.lpRemoteName = name.data();
  BYTE tiny[8];
  DWORD bytes = sizeof tiny;
  // The provider is null here, which is accepted, so the call gets as far as the size check.
  EXPECT_EQ(WNetGetResourceParentA(&resource, tiny, &bytes), ERROR_MORE_DATA);
  EXPECT_EQ(bytes, sizeof(NETRESOURCEA) + std::strlen("Windows Network") + 1 + std::strlen("\\\\NAS") + 1);
  std::string other = "Other Network";
  resource.lpProvider = other.data();
  // The provider is checked before the size, so the answer is not ERROR_MORE_DATA. `bytes` now
  // says more than `tiny` holds, which does no harm only because both last calls are refused
  // before anything is written.
  EXPECT_EQ(WNetGetResourceParentA(&resource, tiny, &bytes), ERROR_BAD_NET_NAME);
  EXPECT_EQ(WNetGetResourceParentA(nullptr, tiny, &bytes), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace network_test
