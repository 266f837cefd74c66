/*
 * Walks a DROPFILES block unit by unit and returns its names as ANSI strings. The block stays
 * locked while the header is copied out and checked and the names are gathered; wide names are
 * converted first, then both kinds pass the same last checks.
 */
#include "center/controls/DroppedFiles.h"

#include "platform/shell/shell.h"

#include <cstring>
#include <string>
#include <vector>

namespace center::controls {

namespace {

// The buffer a frame reads a name into: 260 characters and a NUL.
constexpr std::size_t kNameBuffer = 261;

}  // namespace

std::vector<CString> droppedFileNames(HGLOBAL block) {
  std::vector<CString> names;
  if (!block) return names;
  const SIZE_T size = ::GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(::GlobalLock(block));
  if (!bytes) return names;
  DROPFILES header{};
  if (size >= sizeof header) std::memcpy(&header, bytes, sizeof header);
  if (size >= sizeof header && header.pFiles >= sizeof header && header.pFiles < size) {
    const SIZE_T width = header.fWide ? 2 : 1;
    SIZE_T at = header.pFiles;
    for (;;) {
      std::vector<WCHAR> wide;
      std::string narrow;
      bool ended = false;
      // A lone last byte of a wide block is no full unit: the loop stops with the name not ended.
      while (at + width <= size) {
        const unsigned unit = width == 2 ? static_cast<unsigned>(bytes[at] | (bytes[at + 1] << 8)) : bytes[at];
        at += width;
        if (unit == 0) {
          ended = true;
          break;
        }
        if (width == 2) {
          // A long name stops growing at 261 units but is read on to its NUL, so the next name
          // starts in the right place.
          if (wide.size() < kNameBuffer) wide.push_back(static_cast<WCHAR>(unit));
        } else if (narrow.size() < kNameBuffer) {
          narrow.push_back(static_cast<char>(unit));
        }
      }
      if (!ended) break;  // not ended within the block: the rest is no name
      if (width == 2) {
        if (wide.empty()) break;
        if (wide.size() >= kNameBuffer - 1) continue;
        char converted[kNameBuffer * 2] = {};
        // At most 259 units come here; at two bytes each they make 518, within the 521 offered.
        // The byte length is checked again below.
        const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), converted,
                                                 sizeof converted - 1, nullptr, nullptr);
        if (length <= 0) continue;
        narrow.assign(converted, static_cast<std::size_t>(length));
      }
      if (narrow.empty()) break;                       // the list's second NUL
      if (narrow.size() >= kNameBuffer - 1) continue;  // skipped, never cut
      names.emplace_back(narrow.c_str());
    }
  }
  ::GlobalUnlock(block);
  return names;
}

}  // namespace center::controls
