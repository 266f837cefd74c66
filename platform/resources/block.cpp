// The compiled block's layout, written by the compiler and read by the
// loader, and the bounded readers of the kinds whose bytes the loader
// interprets itself.
//
// Layout (little-endian):
//   header  "PNQTRES1", DWORD count, DWORD total size of the block
//   entries count x { DWORD type, DWORD name, WORD language, WORD 0,
//                     DWORD offset, DWORD size }
//   then strings and data. A type or name below 0x10000 is a number; one
//   with the top bit set is the offset of a NUL-terminated upper-case
//   string. Data offsets are 8-byte aligned, so that a dialog template can
//   be handed to the Indirect calls where it lies.
#include "platform/resources/resources.h"
#include "platform/resources/VersionNode.h"

#include <cstring>

namespace platform::resources {

using detail::VersionNode;
using detail::readVersionNode;

namespace {

constexpr char kMagic[8] = {'P', 'N', 'Q', 'T', 'R', 'E', 'S', '1'};
constexpr std::size_t kHeaderSize = 16;
// Two DWORDs, two WORDs and two DWORDs: 4 + 4 + 2 + 2 + 4 + 4.
constexpr std::size_t kEntrySize = 20;
constexpr DWORD kStringFlag = 0x80000000u;
// Longer names are no resource names a module would use; refusing them
// bounds the work a damaged block can cause.
constexpr std::size_t kMaxNameLength = 256;

// Copies the bytes instead of casting the pointer, since p may be unaligned. The value is taken in
// the host's byte order, which therefore has to be little-endian.
DWORD dwordAt(const BYTE* p) {
  DWORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}
WORD wordAt(const BYTE* p) {
  WORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Decodes a type or name field: 0x00000005 is the number 5, while 0x80000040 is the string at
// offset 0x40. Zero, numbers above 0xFFFF and empty strings are refused.
bool readKey(const BYTE* block, std::size_t size, DWORD raw, Key& key) {
  if (!(raw & kStringFlag)) {
    if (raw > 0xFFFF || raw == 0) return false;
    key.isNumber = true;
    key.number = static_cast<WORD>(raw);
    return true;
  }
  const std::size_t offset = raw & ~kStringFlag;
  if (offset >= size) return false;
  // The search covers at most 257 bytes, a name of 256 and its NUL, and never runs past the
  // block's end.
  const void* end = std::memchr(block + offset, 0, std::min(size - offset, kMaxNameLength + 1));
  if (!end) return false;
  key.isNumber = false;
  key.text.assign(reinterpret_cast<const char*>(block + offset), static_cast<const BYTE*>(end) - (block + offset));
  if (key.text.empty()) return false;
  // The compiler upper-cases names before it writes them, so a lower-case letter marks a block it
  // did not make.
  for (char c : key.text)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

void put(std::vector<BYTE>& out, const void* p, std::size_t n) {
  const BYTE* b = static_cast<const BYTE*>(p);
  out.insert(out.end(), b, b + n);
}
void align(std::vector<BYTE>& out, std::size_t to) {
  while (out.size() % to) out.push_back(0);
}

// Code page 1252 at 0x80..0x9F; the rest of the first 256 code points map
// to themselves.
constexpr char16_t kHighHalf[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Checks the header and every entry before giving any out: entries stays empty unless the whole
// table is sound.
DWORD readBlock(const void* data, std::size_t size, std::vector<Entry>& entries) {
  entries.clear();
  const BYTE* block = static_cast<const BYTE*>(data);
  if (!block || size < kHeaderSize || std::memcmp(block, kMagic, sizeof kMagic) != 0) return ERROR_INVALID_DATA;
  const DWORD count = dwordAt(block + 8);
  // The recorded total must match exactly, so a truncated block and one with bytes appended are
  // both refused.
  if (dwordAt(block + 12) != size) return ERROR_INVALID_DATA;
  // Dividing avoids an overflow that count * kEntrySize could have. A block of 56 bytes has room
  // for (56 - 16) / 20 = 2 entries.
  if (count > (size - kHeaderSize) / kEntrySize) return ERROR_INVALID_DATA;
  std::vector<Entry> read;
  read.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* p = block + kHeaderSize + i * kEntrySize;
    Entry entry;
    if (!readKey(block, size, dwordAt(p), entry.type) || !readKey(block, size, dwordAt(p + 4), entry.name))
      return ERROR_INVALID_DATA;
    entry.language = wordAt(p + 8);
    entry.offset = dwordAt(p + 12);
    entry.size = dwordAt(p + 16);
    // The offset is compared with size first; otherwise size - entry.offset could wrap round and
    // let a bad size pass.
    if (entry.offset % 8 || entry.offset > size || entry.size > size - entry.offset) return ERROR_INVALID_DATA;
    read.push_back(std::move(entry));
  }
  entries = std::move(read);
  return ERROR_SUCCESS;
}

// contents[i] holds the bytes of entries[i], so both lists need the same length and order. Offsets
// and sizes are filled into the local copy of the entries; the caller's are not changed.
std::vector<BYTE> writeBlock(std::vector<Entry> entries, const std::vector<std::vector<BYTE>>& contents) {
  std::vector<BYTE> out(kHeaderSize + entries.size() * kEntrySize, 0);
  auto keyValue = [&out](const Key& key) -> DWORD {
    if (key.isNumber) return key.number;
    // The offset is taken before the string is appended, so it points at the first character.
    const DWORD offset = static_cast<DWORD>(out.size()) | kStringFlag;
    put(out, key.text.c_str(), key.text.size() + 1);
    return offset;
  };
  std::vector<std::pair<DWORD, DWORD>> keys;
  for (const Entry& entry : entries) {
    // Type and name are converted in separate statements, which fixes the order of their strings
    // in the block.
    DWORD type = keyValue(entry.type);
    keys.emplace_back(type, keyValue(entry.name));
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    align(out, 8);
    entries[i].offset = static_cast<DWORD>(out.size());
    entries[i].size = static_cast<DWORD>(contents[i].size());
    put(out, contents[i].data(), contents[i].size());
  }
  // The padding comes before the total is taken, so that readBlock finds the recorded size equal
  // to the real one.
  align(out, 8);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  const DWORD count = static_cast<DWORD>(entries.size());
  const DWORD total = static_cast<DWORD>(out.size());
  std::memcpy(out.data() + 8, &count, 4);
  std::memcpy(out.data() + 12, &total, 4);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Pointers into out are taken now that it has stopped growing; an earlier append could have
    // moved its storage.
    BYTE* p = out.data() + kHeaderSize + i * kEntrySize;
    const DWORD fields[] = {keys[i].first, keys[i].second, entries[i].language, entries[i].offset, entries[i].size};
    std::memcpy(p, &fields[0], 4);
    std::memcpy(p + 4, &fields[1], 4);
    const WORD language = entries[i].language;
    std::memcpy(p + 8, &language, 2);
    std::memcpy(p + 12, &fields[3], 4);
    std::memcpy(p + 16, &fields[4], 4);
  }
  return out;
}

// Walks the 16 length-prefixed strings of a block. An empty slot succeeds with empty text, so the
// caller must tell it from a real string; an index of 16 or more fails. The compiler puts string
// 35 in block 3, at index 3.
bool stringOfBlock(const void* data, std::size_t size, unsigned index, std::u16string& text) {
  const BYTE* p = static_cast<const BYTE*>(data);
  std::size_t at = 0;
  for (unsigned i = 0; i < 16; ++i) {
    if (size - at < 2) return false;
    const std::size_t length = wordAt(p + at);
    at += 2;
    // Lengths count UTF-16 units, so they are compared with half of the bytes left.
    if (length > (size - at) / 2) return false;
    if (i == index) {
      text.resize(length);
      if (length) std::memcpy(text.data(), p + at, length * 2);
      return true;
    }
    at += length * 2;
  }
  return false;
}

// Each entry is 8 bytes: flags, key, command and a word that is ignored. When this returns false,
// entries may already hold part of the table and must not be used.
bool readAccelerators(const void* data, std::size_t size, std::vector<AcceleratorEntry>& entries) {
  entries.clear();
  if (size == 0 || size % 8) return false;
  const BYTE* p = static_cast<const BYTE*>(data);
  for (std::size_t at = 0; at < size; at += 8) {
    const WORD flags = wordAt(p + at);
    entries.push_back({static_cast<BYTE>(flags & 0x7F), wordAt(p + at + 2), wordAt(p + at + 4)});
    // The last entry carries 0x80; anything after it is not part of the table.
    if (flags & 0x80) return at + 8 == size;
  }
  return false;
}


bool versionValue(const void* data, std::size_t size, const std::string& key, std::string& value) {
  VersionNode root;
  if (!data || !readVersionNode(static_cast<const BYTE*>(data), size, root)) return false;
  if (key == "\\") {
    // The fixed part is 13 DWORDs, the array that the compiler's version() fills; the file version
    // is in its third and fourth.
    if (root.valueBytes < 52) return false;
    const DWORD ms = dwordAt(root.value + 8);
    const DWORD ls = dwordAt(root.value + 12);
    value = std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
            std::to_string(ls & 0xFFFF);
    return true;
  }
  const std::u16string wanted = fromAnsi(key);
  // StringFileInfo -> the first table -> its strings.
  std::size_t at = 0;
  while (at < root.childBytes) {
    VersionNode info;
    if (!readVersionNode(root.children + at, root.childBytes - at, info)) return false;
    if (info.key == u"StringFileInfo") {
      VersionNode table;
      if (!readVersionNode(info.children, info.childBytes, table)) return false;
      std::size_t s = 0;
      while (s < table.childBytes) {
        VersionNode string;
        if (!readVersionNode(table.children + s, table.childBytes - s, string)) return false;
        if (string.key == wanted) {
          std::u16string text(string.valueBytes / 2, u'\0');
          if (!text.empty()) std::memcpy(text.data(), string.value, text.size() * 2);
          while (!text.empty() && text.back() == u'\0') text.pop_back();
          value = toAnsi(text);
          return true;
        }
        s += (string.length + 3) & ~std::size_t{3};
      }
      return false;
    }
    // A node's length leaves out the padding behind it, so the step is rounded up to 4.
    // readVersionNode refuses lengths below 6, which means that the walk always advances.
    at += (info.length + 3) & ~std::size_t{3};
  }
  return false;
}

// Gives exactly one byte for each UTF-16 unit, '?' where the code page has none. The compiler's
// ansi() compares input and output by index and depends on this.
std::string toAnsi(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char mapped = '?';
    // The position in the table gives the byte: U+0153 is at index 28 and becomes 0x9C.
    for (int i = 0; i < 32; ++i)
      if (kHighHalf[i] == c) mapped = static_cast<char>(0x80 + i);
    out.push_back(mapped);
  }
  return out;
}

std::u16string fromAnsi(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back((c >= 0x80 && c <= 0x9F) ? kHighHalf[c - 0x80] : c);
  return out;
}

}  // namespace platform::resources
