// The shell's items inside the module: what an item list holds, the
// special folders' paths and the names, attributes and children of items,
// shared by the folders, the file information and the folder browser.
#pragma once

#include "platform/shell/shell.h"

#include <atomic>
#include <string>
#include <vector>

namespace platform::shell {

// One item: 'D' a drive ("C:\"), 'F' a file or folder name, 'V' a folder
// without a path (its CSIDL number in decimal), 'P' a printer of the
// Printers folder (its name); and the network's: 'W' the entire network,
// 'R' its provider, 'O' a domain, 'S' a server, 'H' a server's share.
struct Item {
  char kind = 'F';
  std::string name;
};

// A list's items; a drive after My Computer reads as the drive alone.
std::vector<Item> itemsOf(LPCITEMIDLIST list);
std::vector<Item> withoutMyComputer(std::vector<Item> items);
// A list from the task allocator (null when out of memory).
LPITEMIDLIST makeList(const std::vector<Item>& items);
// The Windows path of items of the file system (the desktop's is the
// desktop folder); false for the folders without a path.
bool pathOfItems(const std::vector<Item>& items, std::string& path);
// The items of a path (nothing looked up); false for a path without a drive.
bool itemsOfPath(const std::string& path, std::vector<Item>& items);
// As a person reads it ("Local Disk (C:)"), or as a path part.
std::string displayNameOf(const Item& item, bool forParsing);
// The SFGAO_ attributes of the item; those not in `wanted` that cost a look
// beyond the item itself (the removable drive, the subfolders) are left out.
ULONG attributesOf(const std::vector<Item>& items, ULONG wanted = ~ULONG{0});
// The children of a folder that `flags` (SHCONTF_*) ask for, each as one item.
std::vector<std::vector<Item>> childrenOf(const std::vector<Item>& folder, DWORD flags);

// The path of a special folder ("" for none or an unknown one).
std::string specialFolderPath(int csidl);
bool isVirtualFolder(int csidl);
std::string virtualFolderName(int csidl);

// The reference count and QueryInterface of the shell's objects, each of
// one interface besides IUnknown: made with one reference, freed at the
// last Release.
template <typename Interface, const IID& kInterfaceId>
class ShellObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = (riid == IID_IUnknown || riid == kInterfaceId) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ShellObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// An item's user-interface objects (one reference, for the caller).
IExtractIconA* makeIconExtractor(std::vector<Item> item);
// Null for an item without a path.
IContextMenu* makeContextMenu(std::vector<Item> item);

// The shares of the Windows network that the root's setting "netshares"
// names ("DOMAIN\\SERVER\\share,..."), in its order; malformed entries
// are left out.
struct NetworkShare {
  std::string domain;
  std::string server;
  std::string share;
};
std::vector<NetworkShare> networkShares();
inline constexpr char kWindowsNetworkProvider[] = "Windows Network";

// Adds a request to those requests() gives, as ShellExecuteA does.
void recordRequest(ShellRequest request);

}  // namespace platform::shell
