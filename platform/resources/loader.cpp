// The table of attached blocks (one per module, by load address), the
// resource calls, and the lookups this module installs in the window
// system and the drawing module when it loads.
#include "platform/resources/resources.h"

#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform::resources {
namespace {

// A module's block. Checked once, at the first lookup, so that loading a
// module costs nothing; `entries` then never changes while the module is
// attached, which is what lets an HRSRC point into it.
struct Block {
  const BYTE* data = nullptr;
  std::size_t size = 0;
  bool checked = false;
  DWORD error = ERROR_SUCCESS;
  std::vector<Entry> entries;
  // The entries of each type and name, in the block's order, and the types
  // there are: a lookup goes straight to its few entries.
  std::unordered_map<std::string, std::vector<std::size_t>> byTypeAndName;
  std::unordered_set<std::string> types;
};

struct Table {
  std::mutex mutex;
  // The last block attached to a module is its block; earlier ones come
  // back when it leaves.
  std::map<HMODULE, std::vector<std::unique_ptr<Block>>> blocks;
};

Table& table() {
  // Never destroyed: modules detach in their own destructors, which may run
  // after this module's statics at exit.
  static Table* instance = new Table;
  return *instance;
}

HMODULE moduleOfAddress(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE resolve(HMODULE module) { return module ? module : GetModuleHandleA(nullptr); }

std::string upper(const char* text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A name or type as the calls take it: a number, "#123", or a string.
Key keyOf(LPCSTR name) {
  Key key;
  if (IS_INTRESOURCE(name)) {
    key.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    return key;
  }
  if (name[0] == '#' && name[1] && std::strspn(name + 1, "0123456789") == std::strlen(name + 1) &&
      std::strlen(name + 1) <= 5) {
    const unsigned long value = std::strtoul(name + 1, nullptr, 10);
    if (value <= 0xFFFF) {
      key.number = static_cast<WORD>(value);
      return key;
    }
  }
  key.isNumber = false;
  key.text = upper(name);
  return key;
}

// A key as index text: numbers and names never meet, a type's text is
// length-prefixed so that no type and name pair reads as another.
std::string codeOf(const Key& key) {
  if (key.isNumber) return std::string("#") + static_cast<char>(key.number & 0xFF) + static_cast<char>(key.number >> 8);
  return "$" + key.text;
}
std::string codeOf(const Key& type, const Key& name) {
  const std::string t = codeOf(type);
  const std::size_t length = t.size();
  std::string out(reinterpret_cast<const char*>(&length), sizeof length);
  return out.append(t).append(codeOf(name));
}

void indexBlock(Block& block) {
  for (std::size_t i = 0; i < block.entries.size(); ++i) {
    const Entry& entry = block.entries[i];
    block.byTypeAndName[codeOf(entry.type, entry.name)].push_back(i);
    block.types.insert(codeOf(entry.type));
  }
}

// The block of a module, checked; null with the last error set.
Block* blockOf(HMODULE module) {
  Table& all = table();
  auto found = all.blocks.find(resolve(module));
  if (found == all.blocks.end() || found->second.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  Block& block = *found->second.back();
  if (!block.checked) {
    block.error = readBlock(block.data, block.size, block.entries);
    if (!block.error) indexBlock(block);
    block.checked = true;
  }
  if (block.error) {
    SetLastError(block.error);
    return nullptr;
  }
  return &block;
}

constexpr WORD kUsEnglish = 0x0409;

const Entry* find(Block& block, LPCSTR type, LPCSTR name, const WORD* language) {
  const Key typeKey = keyOf(type);
  const Key nameKey = keyOf(name);
  const Entry* best = nullptr;
  int bestRank = 4;
  const auto found = block.byTypeAndName.find(codeOf(typeKey, nameKey));
  static const std::vector<std::size_t> none;
  for (const std::size_t i : found == block.byTypeAndName.end() ? none : found->second) {
    const Entry& entry = block.entries[i];
    if (language) {
      if (entry.language == *language) return &entry;
      continue;
    }
    const int rank = entry.language == 0 ? 0 : entry.language == kUsEnglish ? 1 : 2;
    if (rank < bestRank) best = &entry, bestRank = rank;
  }
  // Which part was missing is told only when something was.
  if (!best)
    SetLastError(block.types.count(codeOf(typeKey)) == 0 ? ERROR_RESOURCE_TYPE_NOT_FOUND
                 : language                              ? ERROR_RESOURCE_LANG_NOT_FOUND
                                                         : ERROR_RESOURCE_NAME_NOT_FOUND);
  return best;
}

// The resource's bytes, copied while the table is locked.
bool copyResource(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<BYTE>& bytes) {
  if (!name) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  Table& all = table();
  std::lock_guard guard(all.mutex);
  Block* block = blockOf(instance);
  const Entry* entry = block ? find(*block, type, name, nullptr) : nullptr;
  if (!entry) return false;
  bytes.assign(block->data + entry->offset, block->data + entry->offset + entry->size);
  return true;
}

// ------------------------------------------------ the window system's lookups

bool dialogLookup(HINSTANCE instance, LPCSTR name, std::vector<BYTE>& bytes) {
  return copyResource(instance, name, RT_DIALOG, bytes);
}

// The plain menu template: WORD version 0, WORD header size, then items:
// WORD flags (MF_POPUP 0x10 opens a submenu that ends with the item flagged
// MF_END 0x80), WORD id for a plain item, the UTF-16 text.
bool readMenuItems(const BYTE* p, std::size_t size, std::size_t& at, int depth,
                   std::vector<platform::user::MenuTemplateItem>& items) {
  if (depth > 8) return false;
  for (;;) {
    if (size - at < 2) return false;
    WORD flags;
    std::memcpy(&flags, p + at, 2);
    at += 2;
    platform::user::MenuTemplateItem item;
    if (!(flags & MF_POPUP)) {
      if (size - at < 2) return false;
      WORD id;
      std::memcpy(&id, p + at, 2);
      at += 2;
      item.id = id;
    }
    std::u16string text;
    for (;;) {
      if (size - at < 2) return false;
      char16_t c;
      std::memcpy(&c, p + at, 2);
      at += 2;
      if (!c) break;
      text.push_back(c);
    }
    item.text = toAnsi(text);
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    if (!(flags & MF_POPUP) && item.id == 0 && text.empty()) item.flags |= MF_SEPARATOR;
    if ((flags & MF_POPUP) && !readMenuItems(p, size, at, depth + 1, item.items)) return false;
    items.push_back(std::move(item));
    if (flags & 0x80) return true;
  }
}

bool menuLookup(HINSTANCE instance, LPCSTR name, platform::user::MenuTemplate& description) {
  std::vector<BYTE> bytes;
  if (!copyResource(instance, name, RT_MENU, bytes)) return false;
  std::size_t at = 4;
  description.items.clear();
  if (bytes.size() < 4 || !readMenuItems(bytes.data(), bytes.size(), at, 0, description.items)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

bool acceleratorLookup(HINSTANCE instance, LPCSTR name, std::vector<ACCEL>& entries) {
  std::vector<BYTE> bytes;
  if (!copyResource(instance, name, RT_ACCELERATOR, bytes)) return false;
  std::vector<AcceleratorEntry> read;
  if (!readAccelerators(bytes.data(), bytes.size(), read)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  entries.clear();
  for (const auto& each : read) entries.push_back(ACCEL{each.flags, each.key, each.command});
  return true;
}

// The image file of a picture resource: a bitmap's packed DIB gets its file
// header back; icons and cursors are kept as the file they came from.
bool imageFileLookup(HINSTANCE instance, LPCSTR name, UINT type, std::vector<BYTE>& file) {
  if (type == IMAGE_BITMAP) {
    std::vector<BYTE> dib;
    if (!copyResource(instance, name, RT_BITMAP, dib)) return false;
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof header) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    std::memcpy(&header, dib.data(), sizeof header);
    // The colour table's size follows from the header; the decoder checks
    // the rest against the bytes that are there.
    std::size_t colors = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
    if (header.biCompression == 3 /* BI_BITFIELDS */ && header.biSize == sizeof header) colors = 3;
    if (colors > 256 || header.biSize < sizeof header || header.biSize > dib.size()) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    BITMAPFILEHEADER fileHeader{0x4D42, static_cast<DWORD>(sizeof fileHeader + dib.size()), 0, 0,
                                static_cast<DWORD>(sizeof fileHeader + header.biSize + colors * 4)};
    file.resize(sizeof fileHeader);
    std::memcpy(file.data(), &fileHeader, sizeof fileHeader);
    file.insert(file.end(), dib.begin(), dib.end());
    return true;
  }
  return copyResource(instance, name, type == IMAGE_CURSOR ? RT_CURSOR : RT_ICON, file);
}

void attachBlock(HMODULE module, const void* data, std::size_t size) {
  auto block = std::make_unique<Block>();
  block->data = static_cast<const BYTE*>(data);
  block->size = size;
  Table& all = table();
  std::lock_guard guard(all.mutex);
  all.blocks[module].push_back(std::move(block));
}

void detachBlock(HMODULE module, const void* data) {
  Table& all = table();
  std::lock_guard guard(all.mutex);
  auto found = all.blocks.find(module);
  if (found == all.blocks.end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)->data == data) {
      list.erase(it);
      break;
    }
  if (list.empty()) all.blocks.erase(found);
}

// A data file's section holds the blocks of its resource scripts one after
// another; the first, as long as its header says, is the one attached.
void attachDataFile(HMODULE module, const void* data, std::size_t size) {
  constexpr std::size_t kSizeField = 12;
  std::size_t first = size;
  if (size >= kSizeField + sizeof(DWORD)) {
    DWORD declared = 0;
    std::memcpy(&declared, static_cast<const BYTE*>(data) + kSizeField, sizeof declared);
    if (declared <= size) first = declared;
  }
  attachBlock(module, data, first);
}

HANDLE imageLookup(HINSTANCE instance, LPCSTR name, UINT type) {
  return LoadImageA(instance, name, type, 0, 0, type == IMAGE_BITMAP ? 0 : LR_DEFAULTSIZE);
}

// Installed when this module loads: every program that has resources (or
// calls these functions) links it.
[[maybe_unused]] const bool installed = [] {
  platform::user::setDialogTemplateLookup(dialogLookup);
  platform::user::setMenuTemplateLookup(menuLookup);
  platform::user::setAcceleratorLookup(acceleratorLookup);
  platform::user::setImageLookup(imageLookup);
  platform::user::setResourceDataLookup(copyResource);
  platform::setModuleImageLookup(imageFileLookup);
  platform::setDataFileHooks(attachDataFile, detachBlock);
  return true;
}();

}  // namespace

Attachment::Attachment(const void* data, std::size_t size) : Attachment(moduleOfAddress(data), data, size) {}

Attachment::Attachment(HMODULE module, const void* data, std::size_t size) : module_(module), data_(data) {
  if (module_) attachBlock(module_, data, size);
}

Attachment::~Attachment() {
  if (module_) detachBlock(module_, data_);
}

}  // namespace platform::resources

using namespace platform::resources;

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) {
    SetLastError(!type ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Table& all = table();
  std::lock_guard guard(all.mutex);
  Block* block = blockOf(module);
  if (!block) return nullptr;
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(find(*block, type, name, nullptr)));
}

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  if (!name || !type) {
    SetLastError(!type ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Table& all = table();
  std::lock_guard guard(all.mutex);
  Block* block = blockOf(module);
  if (!block) return nullptr;
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(find(*block, type, name, &language)));
}

namespace {
// The entry an HRSRC names, when it is one of the module's.
const Entry* entryOf(Block* block, HRSRC resource) {
  if (!block || !resource || block->entries.empty()) return nullptr;
  const Entry* entry = reinterpret_cast<const Entry*>(resource);
  const Entry* first = block->entries.data();
  if (std::less<const Entry*>()(entry, first) || !std::less<const Entry*>()(entry, first + block->entries.size()))
    return nullptr;
  return entry;
}
}  // namespace

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  Table& all = table();
  std::lock_guard guard(all.mutex);
  Block* block = blockOf(module);
  const Entry* entry = entryOf(block, resource);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<BYTE*>(block->data + entry->offset);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  Table& all = table();
  std::lock_guard guard(all.mutex);
  const Entry* entry = entryOf(blockOf(module), resource);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return entry->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

namespace {

// A string table's text in the ANSI code page `page`: the Western page's
// table, or the system's conversion for another page (936 among them).
std::string ansiOf(const std::u16string& text, UINT page) {
  if (page == 1252 || text.empty()) return toAnsi(text);
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return toAnsi(text);
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(page, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
  return out;
}

}  // namespace

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  buffer[0] = '\0';
  if (id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  std::vector<BYTE> bytes;
  if (!copyResource(instance, MAKEINTRESOURCEA(static_cast<WORD>(id / 16 + 1)), RT_STRING, bytes)) return 0;
  std::u16string text;
  if (!stringOfBlock(bytes.data(), bytes.size(), id % 16, text)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  if (text.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // ASCII reads the same in every page: only other text asks the root for
  // its page (windows load hundreds of strings as they open).
  const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
  const UINT page = ascii ? 1252 : GetACP();
  std::string ansi = ansiOf(text, page);
  std::size_t count = std::min<std::size_t>(ansi.size(), static_cast<std::size_t>(bufferMax - 1));
  // A double-byte page's text is cut before a character, never inside one.
  if (count < ansi.size() && page != 1252) {
    std::u16string shorter = text;
    while (!shorter.empty() && ansiOf(shorter, page).size() > count) shorter.pop_back();
    ansi = ansiOf(shorter, page);
    count = ansi.size();
  }
  std::memcpy(buffer, ansi.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
