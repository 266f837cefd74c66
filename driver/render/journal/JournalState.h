// What the rendering library keeps of the page journal while it records a
// job (spool mode 4): the output buffer and position, the page table being
// built, the next object index, the drawing state the journal last wrote
// (so that state records are written only on change), the clip state and
// the caches of created objects. One per device record; a reset of the
// device context hands it on to the new record.
#pragma once

#include "platform/spooler/journal/JournalFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace driver::qemf {

// The driver writes the journal whose format the spooler owns and reads.
using namespace platform::spooler::qemf;

inline constexpr std::size_t kJournalBufferSize = 32768;
// The page table's count is 16 bits: a document has at most this many pages.
inline constexpr std::size_t kMaxPages = 0xFFFF;

// Table flags while recording.
inline constexpr DWORD TABLE_COLOUR_MODE = 0x01;  // dmColorMode was 3
inline constexpr DWORD TABLE_HALFTONING = 0x02;   // dmHalftoning was 5

struct CacheEntry {
  LONG index = 0;
  DWORD key1 = 0;
  DWORD key2 = 0;
  WORD age = 0;
};

inline constexpr std::size_t kFontCacheSize = 1;
inline constexpr std::size_t kBrushCacheSize = 64;
inline constexpr std::size_t kPenCacheSize = 64;

// Sends journal bytes to the spooler (WritePrinter's contract); tests put
// their own in its place.
using JournalOutput = BOOL (*)(HANDLE printer, LPVOID data, DWORD size, LPDWORD written);

struct JournalState {
  std::vector<BYTE> buffer;  // bytes not yet handed to the spooler
  DWORD ulJournalPos = 0;    // bytes of the document so far: the next record's offset
  JournalOutput output = nullptr;

  DWORD tableFlags = 0;
  DWORD pageFlags = 0;  // content flags of the page being recorded
  WORD cbEntry = 8;
  // Entry i is page i + 1's; it grows with the document.
  std::vector<PageTableEntry> entries;

  DWORD iNextObject = 0;

  DWORD iBkMode = 0;
  DWORD iRop2 = 0;
  DWORD iFillMode = 0;
  DWORD iStretchMode = 0;
  DWORD crBkColor = 0;
  DWORD crTextColor = 0;
  float eMiterLimit = 0;
  // The brush origin of the last record 13 (the replay keeps it until the
  // next one, across pages); (0, 0) before any.
  POINTL ptlBrushOrigin{0, 0};

  bool bClipActive = false;
  ULONG iClipUniq = 0;
  ULONG iClipComplexity = 0;
  JRect rclClip{};

  std::array<CacheEntry, kFontCacheSize> fontCache{};
  std::array<CacheEntry, kBrushCacheSize> brushCache{};
  std::array<CacheEntry, kPenCacheSize> penCache{};
  WORD cFontCache = 0;
  WORD cBrushCache = 0;
  WORD cPenCache = 0;

  // Font names the application asked to keep as text (64-byte entries).
  std::vector<std::array<char16_t, 32>> fontNames;

  void clearCaches() {
    fontCache = {};
    brushCache = {};
    penCache = {};
    cFontCache = cBrushCache = cPenCache = 0;
  }
};

}  // namespace driver::qemf
