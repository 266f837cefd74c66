// Test helper: assembles journals record by record, so that tests can make
// valid journals of any record kind and then break them on purpose.
#pragma once

#include "platform/spooler/journal/JournalFormat.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace platform::spooler::qemf::testing {

// Collects records in one byte vector that starts with the four magic bytes, so a record's offset
// is the vector's size just before it goes in. page() and pageAt() note page offsets, and finish()
// writes them as a page table behind a copy of the records, which leaves the builder free to be
// extended or finished again. Nothing is checked, so wrong sizes and offsets pass through.
class JournalBuilder {
 public:
  JournalBuilder() { bytes_.assign(kMagic, kMagic + 4); }

  DWORD offset() const { return static_cast<DWORD>(bytes_.size()); }
  template <typename T>
  DWORD add(const T& record) {
    return addBytes(&record, sizeof record);
  }
  DWORD addBytes(const void* data, std::size_t size) {
    const DWORD at = offset();
    const auto* p = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return at;
  }
  DWORD addValue(DWORD type, DWORD value) { return add(ValueRecord{{type, 12}, value}); }

  // A page: its header and page end around `body`; answers its offset.
  DWORD page(DWORD number, const std::vector<BYTE>& body = {}) {
    const DWORD at = add(pageHeader(number));
    addBytes(body.data(), body.size());
    add(pageEnd());
    pages_.push_back(at);
    return at;
  }
  // Adds no bytes: the table can thus point at any offset, even one without a page.
  void pageAt(DWORD offset) { pages_.push_back(offset); }

  // The page table after the records; answers the whole journal.
  std::vector<BYTE> finish(WORD entrySize = 8) const {
    std::vector<BYTE> out = bytes_;
    // 12 bytes of header and 4 of trailing size around the entries: two pages of 8-byte entries
    // give 32.
    const DWORD size = 16 + static_cast<DWORD>(pages_.size()) * entrySize;
    PageTableHeader header{{REC_PAGETABLE, size}, static_cast<WORD>(pages_.size()), entrySize};
    append(out, &header, sizeof header);
    for (DWORD page : pages_) {
      PageTableEntry entry{page, 0, 0, 0};
      // Copies just the front of the entry, so entrySize must not exceed sizeof entry.
      append(out, &entry, entrySize);
    }
    // The size again, as the last four bytes: counted back from the journal's end, it leads to the
    // table's start.
    append(out, &size, 4);
    return out;
  }

  static PageHeaderRecord pageHeader(DWORD number) {
    PageHeaderRecord h{};
    h.hdr = {REC_PAGEHEADER, sizeof h};
    h.pageNumber = number;
    // Six items of 12 bytes, the end item among them, and two of 24.
    h.itemBytes = 120;
    h.offItems = 20;
    h.orientation = {{1, 12}, 1};
    h.paperSize = {{2, 12}, 9};
    h.printable = {{3, 24}, {0, 0, 100, 100}};
    h.page = {{4, 24}, {0, 0, 110, 110}};
    h.copies = {{5, 12}, 1};
    h.paperSource = {{6, 12}, 7};
    h.resolution = {{7, 12}, 300};
    h.end = {{0, 12}, 0};
    return h;
  }
  static PageEndRecord pageEnd() {
    PageEndRecord e{};
    e.hdr = {REC_PAGEEND, sizeof e};
    // The colour and end items, 12 bytes each; the trailing size is not counted.
    e.itemBytes = 24;
    e.offItems = 16;
    e.colour = {{ITEM_PAGE_COLOUR, 12}, 1};
    e.end = {{0, 12}, 0};
    e.trailingSize = sizeof e;
    return e;
  }

  static void append(std::vector<BYTE>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    out.insert(out.end(), p, p + size);
  }
  template <typename T>
  static void append(std::vector<BYTE>& out, const T& value) {
    append(out, &value, sizeof value);
  }

 private:
  std::vector<BYTE> bytes_;
  std::vector<DWORD> pages_;
};

}  // namespace platform::spooler::qemf::testing
