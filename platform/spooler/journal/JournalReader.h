// The checked reader of a page journal. A journal read back from the spool
// folder is outside input: open() checks the whole journal before anything
// is replayed (the magic, the page table found from the end, every record's
// size against the bytes and against its own counts, offsets and item
// lists, every bitmap's header and pixel data, compressed data decoded),
// and a journal that fails answers ERROR_INVALID_DATA with a description
// of the first fault. After a successful open every record may be read by
// its layout without further checks.
//
// Input limits: a journal of at most kMaxJournal bytes; a bitmap of at most
// kMaxBitmapBytes of pixel data once decoded.
#pragma once

#include "platform/spooler/journal/JournalFormat.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform::spooler::qemf {

inline constexpr std::size_t kMaxJournal = 0x7FFFFFFF;
inline constexpr std::size_t kMaxBitmapBytes = 256u << 20;

// A record inside the journal's bytes.
struct Record {
  DWORD type = 0;  // the record number (bit 31 removed)
  bool compressed = false;
  DWORD offset = 0;
  DWORD size = 0;
  const BYTE* bytes = nullptr;

  // The record's fixed part (the caller's type fits: the reader checked the
  // size for the record's number).
  template <typename T>
  T fixed() const {
    T value{};
    std::memcpy(&value, bytes, sizeof(T) <= size ? sizeof(T) : size);
    return value;
  }
  DWORD word(std::size_t at) const {
    DWORD value = 0;
    if (at + 4 <= size) std::memcpy(&value, bytes + at, 4);
    return value;
  }
};

// A bitmap carried by a record (76, 81, 94, 95): its header, colour table
// and pixel data, decoded.
struct Bitmap {
  BitmapInfoHeader info{};
  std::vector<DWORD> colours;  // as stored: blue, green, red, 0
  std::vector<BYTE> pixels;    // |height| rows of the stride
};

struct Page {
  std::size_t firstRecord = 0;  // index into records()
  std::size_t endRecord = 0;    // one past its last record
  PageTableEntry entry{};
};

class JournalReader {
 public:
  // Checks the journal (the bytes must outlive the reader). False with
  // error() and problem() on the first fault.
  bool open(const BYTE* data, std::size_t size);

  DWORD error() const { return error_; }
  const std::string& problem() const { return problem_; }

  const std::vector<Record>& records() const { return records_; }
  const std::vector<Page>& pages() const { return pages_; }
  WORD entrySize() const { return entrySize_; }

  // The bitmap of a bitmap record (checked at open; false only for a
  // record that carries none).
  static bool bitmapOf(const Record& record, Bitmap& bitmap);

 private:
  bool fail(const std::string& what);
  bool checkRecord(const Record& record);
  bool checkItems(const Record& record, DWORD offItems, DWORD itemBytes);
  bool checkBitmap(const Record& record, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits, DWORD cbRaw,
                   bool mayBeCompressed);

  DWORD error_ = ERROR_SUCCESS;
  std::string problem_;
  std::vector<Record> records_;
  std::vector<Page> pages_;
  WORD entrySize_ = 0;
};

}  // namespace platform::spooler::qemf
