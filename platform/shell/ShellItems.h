// The shell's items inside the module: what an item list holds, the
// special folders' paths and the names, attributes and children of items,
// shared by the folders, the file information and the folder browser.
#pragma once

#include "platform/shell/shell.h"

#include <string>
#include <vector>

namespace platform::shell {

// One item: 'D' a drive ("C:\"), 'F' a file or folder name, 'V' a folder
// without a path (its CSIDL number in decimal).
struct Item {
  char kind = 'F';
  std::string name;
};

std::vector<Item> itemsOf(LPCITEMIDLIST list);
// A list from the task allocator (null when out of memory).
LPITEMIDLIST makeList(const std::vector<Item>& items);
// The Windows path of items of the file system (the desktop's is the
// desktop folder); false for the folders without a path.
bool pathOfItems(const std::vector<Item>& items, std::string& path);
// The items of a path (nothing looked up); false for a path without a drive.
bool itemsOfPath(const std::string& path, std::vector<Item>& items);
// As a person reads it ("Local Disk (C:)"), or as a path part.
std::string displayNameOf(const Item& item, bool forParsing);
ULONG attributesOf(const std::vector<Item>& items);
// The children of a folder that `flags` (SHCONTF_*) ask for, each as one item.
std::vector<std::vector<Item>> childrenOf(const std::vector<Item>& folder, DWORD flags);

// The path of a special folder ("" for none or an unknown one).
std::string specialFolderPath(int csidl);
bool isVirtualFolder(int csidl);
std::string virtualFolderName(int csidl);

}  // namespace platform::shell
