#include "ui/util/CShellPidl.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/IconSize.h"
#include "ui/util/CQZShell32Ext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::user::testing::iconWidth;

// A list of items of the given sizes (each filled with its index + 'a').
std::vector<BYTE> listOf(const std::vector<USHORT>& sizes) {
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    bytes.push_back(static_cast<BYTE>(sizes[i] & 0xFF));
    bytes.push_back(static_cast<BYTE>(sizes[i] >> 8));
    bytes.insert(bytes.end(), sizes[i] - 2u, static_cast<BYTE>('a' + i));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// The items of `first` followed by the whole of `second`.
std::vector<BYTE> joinedBytes(const std::vector<BYTE>& first, const std::vector<BYTE>& second) {
  std::vector<BYTE> bytes(first.begin(), first.end() - 2);
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

LPITEMIDLIST asList(std::vector<BYTE>& bytes) { return reinterpret_cast<LPITEMIDLIST>(bytes.data()); }

void freeList(void* list) { CoTaskMemFree(list); }

// A folder that names every item as the test says.
class NamingFolder final : public IShellFolder {
 public:
  STRRET answer{};
  std::u16string wideName;
  HRESULT result = S_OK;

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT ParseDisplayName(HWND, void*, LPWSTR, ULONG*, LPITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT EnumObjects(HWND, DWORD, IEnumIDList**) override { return E_NOTIMPL; }
  HRESULT BindToObject(LPCITEMIDLIST, void*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT BindToStorage(LPCITEMIDLIST, void*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetAttributesOf(UINT, LPCITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void**) override { return E_NOTIMPL; }
  HRESULT GetDisplayNameOf(LPCITEMIDLIST, DWORD, STRRET* name) override {
    if (FAILED(result)) return result;
    *name = answer;
    if (answer.uType == STRRET_WSTR) {
      // The caller frees it: a leak shows in the sanitizer's report.
      const std::size_t bytes = (wideName.size() + 1) * sizeof(WCHAR);
      name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
      std::memcpy(name->pOleStr, wideName.c_str(), bytes);
    }
    return S_OK;
  }
  HRESULT SetNameOf(HWND, LPCITEMIDLIST, LPCWSTR, DWORD, LPITEMIDLIST*) override { return E_NOTIMPL; }
};

TEST(ShellPidl, ListsAreMeasuredWalkedJoinedAndCopied) {
  CShellPidl pidl;
  auto two = listOf({20, 30});
  auto empty = listOf({});
  auto one = listOf({22});
  EXPECT_EQ(pidl.GetSize(asList(two)), 52u);
  EXPECT_EQ(pidl.GetSize(asList(empty)), 2u);
  EXPECT_EQ(pidl.GetSize(nullptr), 0u);
  EXPECT_EQ(reinterpret_cast<BYTE*>(pidl.Next(asList(two))), two.data() + 20);

  struct Case {
    LPITEMIDLIST first, second;
    std::vector<BYTE> joined;
  } cases[] = {
      {nullptr, asList(one), one},
      {asList(two), asList(one), joinedBytes(two, one)},
      {asList(one), nullptr, one},
      {nullptr, nullptr, empty},
  };
  for (const Case& each : cases) {
    LPITEMIDLIST joined = pidl.ConcatPidls(each.first, each.second);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(pidl.GetSize(joined), each.joined.size());
    const auto* bytes = reinterpret_cast<const BYTE*>(joined);
    EXPECT_EQ(std::vector<BYTE>(bytes, bytes + each.joined.size()), each.joined);
    freeList(joined);
  }

  LPMALLOC allocator = nullptr;
  ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
  LPITEMIDLIST first = pidl.CopyITEMID(allocator, asList(two));
  ASSERT_NE(first, nullptr);
  const auto* copied = reinterpret_cast<const BYTE*>(first);
  EXPECT_EQ(std::vector<BYTE>(copied, copied + 20), std::vector<BYTE>(two.begin(), two.begin() + 20));
  allocator->Free(first);
  LPITEMIDLIST whole = pidl.CopyITEMID(allocator, asList(one));  // one item and its terminator
  EXPECT_EQ(pidl.GetSize(whole), 24u);
  allocator->Free(whole);
  allocator->Release();

  LPITEMIDLIST zeroed = pidl.CreatePidl(6);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<BYTE*>(zeroed), reinterpret_cast<BYTE*>(zeroed) + 6),
            std::vector<BYTE>(6, 0));
  freeList(zeroed);
}

TEST(ShellPidl, NamesOfEveryKindAreCopiedAndWideOnesReadInTheAnsiPage) {
  CShellPidl pidl;
  auto item = listOf({12});
  std::memcpy(item.data() + 4, "Scans", 6);
  NamingFolder folder;
  char out[MAX_PATH] = {};

  folder.answer.uType = STRRET_WSTR;
  folder.wideName = u"Caf\u00E9";  // 0xE9 in the ANSI page, 0x82 in the OEM one
  ASSERT_TRUE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));
  EXPECT_STREQ(out, "Caf\xE9");

  folder.answer.uType = STRRET_OFFSET;
  folder.answer.uOffset = 4;
  ASSERT_TRUE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));
  EXPECT_STREQ(out, "Scans");
  folder.answer.uOffset = 40;  // past the list
  EXPECT_FALSE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));

  folder.answer.uType = STRRET_CSTR;
  std::strcpy(folder.answer.cStr, "Printers");
  ASSERT_TRUE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));
  EXPECT_STREQ(out, "Printers");

  folder.answer.uType = 7;
  EXPECT_FALSE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));
  folder.result = E_FAIL;
  EXPECT_FALSE(pidl.GetName(&folder, asList(item), SHGDN_NORMAL, out));
}

TEST(ShellPidl, AnItemsParsingNameGivesItsAbsoluteList) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  CShellPidl pidl;
  NamingFolder folder;
  folder.answer.uType = STRRET_CSTR;
  std::strcpy(folder.answer.cStr, "C:\\Scans");
  auto item = listOf({6});
  LPITEMIDLIST absolute = pidl.GetFullyQualPidl(&folder, asList(item));
  ASSERT_NE(absolute, nullptr);
  char path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetPathFromIDListA(absolute, path));
  EXPECT_STREQ(path, "C:\\Scans");
  EXPECT_GE(pidl.GetItemIcon(absolute, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0);
  freeList(absolute);
  std::strcpy(folder.answer.cStr, "C:\\Missing");
  EXPECT_EQ(pidl.GetFullyQualPidl(&folder, asList(item)), nullptr);
}

// Reaches the protected name conversion.
class Shell32Ext : public CQZShell32Ext {
 public:
  using CQZShell32Ext::GetIconsForFolderNode;
  using CQZShell32Ext::InitializeEnvironment;
  using CQZShell32Ext::StrRetToBuf;
};

TEST(ShellFolders, ThePrintersComeWithTheirIconsInReverseAndASecondQueryAddsThemAgainInFront) {
  for (const char* name : {"Office Printer", "Photo Printer", "Studio Printer"}) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              (std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") + name).c_str(), 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  Shell32Ext shell;
  ASSERT_NE(shell.GetPrintersOnNetwork(), nullptr);
  auto* list = shell.GetPrintersOnNetwork();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (POSITION at = list->GetHeadPosition(); at;) {
    tagMYFOLDERITEM& item = list->GetNext(at);
    names.push_back(item.name.str());
    EXPECT_EQ(iconWidth(item.smallIcon), 16) << item.name.str();
    EXPECT_EQ(iconWidth(item.largeIcon), 32) << item.name.str();
    // The icons are the caller's.
    DestroyIcon(item.smallIcon);
    DestroyIcon(item.largeIcon);
  }
  const std::vector<std::string> once{"Studio Printer", "Photo Printer", "Office Printer"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(names, twice);
}

TEST(ShellFolders, AnItemsIconsComeAtBothSizesAndAnItemThatIsGoneHasNone) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  IShellFolder* desktop = nullptr;
  ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  Shell32Ext shell;
  for (const char* path : {"C:\\", "C:\\Scans"}) {
    LPITEMIDLIST item = ILCreateFromPathA(path);
    HICON small = nullptr, large = nullptr;
    EXPECT_EQ(shell.GetIconsForFolderNode(desktop, item, small, large), S_OK) << path;
    EXPECT_EQ(iconWidth(small), 16) << path;
    EXPECT_EQ(iconWidth(large), 32) << path;
    DestroyIcon(small);
    DestroyIcon(large);
    ILFree(item);
  }
  LPITEMIDLIST gone = ILCreateFromPathA("C:\\Scans");
  ASSERT_TRUE(RemoveDirectoryA("C:\\Scans"));
  HICON small = reinterpret_cast<HICON>(1), large = reinterpret_cast<HICON>(1);
  EXPECT_TRUE(FAILED(shell.GetIconsForFolderNode(desktop, gone, small, large)));
  EXPECT_EQ(small, nullptr);
  EXPECT_EQ(large, nullptr);
  ILFree(gone);
  desktop->Release();
}

TEST(ShellFolders, TheSpecialFoldersAreListedAndTheDesktopGiven) {
  Shell32Ext shell;
  EXPECT_EQ(shell.IsInitialized(), E_FAIL);
  EXPECT_EQ(shell.InitializeEnvironment(), 1);
  EXPECT_EQ(shell.InitializeEnvironment(), 0);
  EXPECT_EQ(shell.IsInitialized(), S_OK);
  // No printer is installed, nothing is shared with this computer and
  // nothing is deleted into the bin here.
  for (auto* list : {shell.GetCompsOnNetwork(), shell.GetPrintersOnNetwork(), shell.GetRecycleBinItems()}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
  }
  tagTREEITEMINFO* info = shell.GetDesktopInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->list, info->fullList);
  EXPECT_EQ(info->folder, nullptr);
  char path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListA(info->list, path));  // the desktop folder
  CoTaskMemFree(info->list);
  delete info;

  STRRET name{};
  name.uType = STRRET_WSTR;
  name.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(6 * sizeof(WCHAR)));
  std::memcpy(name.pOleStr, u"Caf\u00E9", 5 * sizeof(WCHAR));
  char* text = nullptr;
  bool allocated = false;
  auto item = listOf({4});
  ASSERT_EQ(shell.StrRetToBuf(asList(item), &name, text, allocated), S_OK);
  EXPECT_TRUE(allocated);
  EXPECT_STREQ(text, "Caf\xE9");
  CoTaskMemFree(text);
}

}  // namespace
