// The usage counter file. Page counts add to their key; drop counts are
// kept in thousands, so a count adds (old × 1000 + count) / 1000.
#include "driver/render/UsageCounters.h"

#include "driver/render/Gate.h"
#include "platform/files/files.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace driver {
namespace {

// Gathers a document's counts in the device's slots and adds them to keys of an INI file. The
// start call clears the slots, notes the current paper, media and mode, and builds the section
// name; each page call adds to the slots, and the end call writes out what is left. When paper,
// media or mode changes between pages, the pages gathered so far are written under the old value's
// key before the new page is counted. The lock covers the file path and each read-add-write of a
// key, not the slots. Without a counter record the calls do nothing.
std::mutex fileLock;
std::string filePath;  // fixed at the first document of the process

// Slots 1 to 16, unnamed here, hold the drop counts. PAPER, MEDIA and MODE hold the value in
// force, and the slot after each holds the pages counted under it.
enum Slot {
  TYPE = 0,
  PAPER = 17,
  PAPER_PAGES = 18,
  MEDIA = 19,
  MEDIA_PAGES = 20,
  MODE = 21,
  MODE_PAGES = 22,
  BLACK_PAGES = 23,
  COLOR_PAGES = 24,
  PHOTO_PAGES = 25,
  PHOTO2_PAGES = 26,
  PAGES = 27,
};

// Null means the media has no key: its pages are then cleared without being written.
const char* mediaName(std::uint64_t media) {
  switch (media) {
    case 1: return "PT1";
    case 2: return "PT2";
    case 3: return "PT3";
    case 265: return "PT4";
    case 266: return "PT5";
    case 261: return "PT6";
    case 258: return "PT7";
    case 262: return "PT8";
    case 269: return "PT9";
    default: return nullptr;
  }
}

const char* modeName(std::uint64_t mode) {
  switch (mode) {
    case 1: return "TPD";
    case 2: return "TPN";
    case 4: return "TPH";
    case 5: return "TPM";
    default: return nullptr;
  }
}

const char* const kFirstKeys[16] = {"TBD",  "TCD",  "TMD",  "TYD",  "TPBD", "TPCD",  "TPMD",  "TPCD",
                                    "TPMD", "TPYD", "TSCD", "TSMD", "TSYD", "TSPCD", "TSPMD", "TSPYD"};
// The last letter of the mode's name is appended, so slot 1 in mode "TPD" goes to "TBDD". Slots 6
// and 8 share a key in the first table but stay apart here.
const char* const kSecondStems[16] = {"TBD",  "TCD",  "TMD",  "TYD",  "TBP",  "TCP",   "TMP",   "TPCD",
                                      "TPMD", "TPYD", "TSCD", "TSMD", "TSYD", "TSPCD", "TSPMD", "TSPYD"};

// A missing key reads as 0. The caller holds fileLock, because filePath is read here.
DWORD readKey(const std::string& section, const std::string& key) {
  return GetPrivateProfileIntA(section.c_str(), key.c_str(), 0, filePath.c_str());
}

// A key holds a 32-bit number (that is all a reader of the file takes): a
// sum beyond it stays at the largest rather than starting again from 0.
bool writeKey(const std::string& section, const std::string& key, std::uint64_t value) {
  const std::uint64_t kept = std::min<std::uint64_t>(value, 0xFFFFFFFFu);
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), std::to_string(kept).c_str(), filePath.c_str()) !=
         FALSE;
}

bool addPages(const UsageCounters& usage, const std::string& key, std::uint64_t pages) {
  std::lock_guard<std::mutex> guard(fileLock);
  // The read and the write sit under one lock so that two documents cannot both add to the same
  // old number.
  return writeKey(usage.section, key, readKey(usage.section, key) + pages);
}

bool addDrops(const UsageCounters& usage, const std::string& key, std::uint64_t drops) {
  std::lock_guard<std::mutex> guard(fileLock);
  // With 5 in the file, 1500 drops give (5000 + 1500) / 1000 = 6, while 999 drops leave 5. The
  // remainder is not kept, so gathering over many pages before a flush loses less.
  return writeKey(usage.section, key, (std::uint64_t{readKey(usage.section, key)} * 1000 + drops) / 1000);
}

bool flushDrops(UsageCounters& usage) {
  bool written = true;
  // The keys need the mode's letter; for a mode without a name the counts are cleared below
  // unwritten.
  const char* mode = modeName(usage.slots[MODE]);
  if (mode) {
    const char letter = mode[2];
    static const int kOrder[16] = {2, 3, 4, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::uint64_t all = 0;
    std::uint64_t special = 0;
    for (int slot : kOrder) {
      const std::uint64_t count = usage.slots[slot];
      all += count;
      if (slot >= 11) special += count;
      if (!count) continue;
      // The &= form does not stop at a failure, so the remaining keys are still tried.
      written &= addDrops(usage, kFirstKeys[slot - 1], count);
      written &= addDrops(usage, std::string(kSecondStems[slot - 1]) + letter, count);
    }
    if (all) written &= addDrops(usage, "TD", all);
    if (special) written &= addDrops(usage, "TSD", special);
  }
  for (int slot = 1; slot <= 16; ++slot) usage.slots[slot] = 0;
  return written;
}

}  // namespace

std::string UsageFilePath() {
  std::lock_guard<std::mutex> guard(fileLock);
  return filePath;
}

void UsageStartDoc(DEVICE& device) {
  if (!device.pUsageCounters) return;
  UsageCounters& usage = *device.pUsageCounters;
  usage = UsageCounters{};
  usage.slots[TYPE] = device.wDataRecordType;
  usage.slots[PAPER] = device.wPaperSize;
  usage.slots[MEDIA] = device.ulMediaType;
  usage.slots[MODE] = device.iPrintMode;
  char driverName[sizeof device.devmode.dmDriverName + 1] = {};
  std::memcpy(driverName, device.devmode.dmDriverName, sizeof device.devmode.dmDriverName);
  std::string port;
  DWORD needed = 0;
  // The first call has no buffer and only reports the size needed; if that stays 0, the port part
  // of the section name is empty.
  GetPrinterA(device.hPrinter, 2, nullptr, 0, &needed);
  if (needed) {
    std::vector<BYTE> info(needed);
    if (GetPrinterA(device.hPrinter, 2, info.data(), needed, &needed))
      port = reinterpret_cast<const PRINTER_INFO_2A*>(info.data())->pPortName;
  }
  usage.section = (std::string(driverName) + ", " + port).substr(0, 260);
  std::lock_guard<std::mutex> guard(fileLock);
  if (filePath.empty()) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    char file[sizeof device.devmode.dmUsageLogFile + 1] = {};
    std::memcpy(file, device.devmode.dmUsageLogFile, sizeof device.devmode.dmUsageLogFile);
    filePath = std::string(windows) + "\\" + file;
  }
}

BOOL UsagePageDone(DEVICE& device) {
  if (!device.pUsageCounters) return TRUE;
  UsageCounters& usage = *device.pUsageCounters;
  std::uint64_t* slot = usage.slots;
  bool written = true;
  // This comes before the page's drops are added, because the counts still in the slots belong to
  // the old mode's keys.
  if (device.iPrintMode != slot[MODE]) {
    written &= flushDrops(usage);
    if (const char* name = modeName(slot[MODE])) written &= addPages(usage, name, slot[MODE_PAGES]);
    slot[MODE_PAGES] = 0;
    slot[MODE] = device.iPrintMode;
  }
  // Only a change to or from type 6 matters; going from 2 to 3 leaves the noted type at 2.
  if (device.wDataRecordType != slot[TYPE] && (device.wDataRecordType == 6 || slot[TYPE] == 6)) {
    written &= flushDrops(usage);
    slot[TYPE] = device.wDataRecordType;
  }
  for (int i = 0; i < 16; ++i) slot[1 + i] += device.drops[i];
  const DWORD* d = device.drops;  // d[n - 1] is drop count n
  // The tests are independent, so a page with both black and colour drops counts once in each
  // kind.
  if (d[1] || d[2] || d[3] || d[10] || d[11] || d[12]) ++slot[COLOR_PAGES];
  if (d[7] || d[8] || d[9] || d[13] || d[14] || d[15]) ++slot[PHOTO2_PAGES];
  if (d[4] || d[5] || d[6]) ++slot[PHOTO_PAGES];
  if (d[0]) ++slot[BLACK_PAGES];
  if (device.wPaperSize != slot[PAPER]) {
    // Three pages on paper 9 followed by one on paper 1 write 3 under "PS 9" and restart the count
    // at 0.
    written &= addPages(usage, "PS " + std::to_string(slot[PAPER]), slot[PAPER_PAGES]);
    slot[PAPER_PAGES] = 0;
    slot[PAPER] = device.wPaperSize;
  }
  if (device.ulMediaType != slot[MEDIA]) {
    if (const char* name = mediaName(slot[MEDIA])) written &= addPages(usage, name, slot[MEDIA_PAGES]);
    slot[MEDIA_PAGES] = 0;
    slot[MEDIA] = device.ulMediaType;
  }
  // Counted after the change checks, so this page falls under the new paper, media and mode.
  ++slot[PAPER_PAGES];
  ++slot[MEDIA_PAGES];
  ++slot[MODE_PAGES];
  ++slot[PAGES];
  return written ? TRUE : FALSE;
}

BOOL UsageEndDoc(DEVICE& device) {
  if (!device.pUsageCounters) return TRUE;
  UsageCounters& usage = *device.pUsageCounters;
  std::uint64_t* slot = usage.slots;
  bool written = flushDrops(usage);
  auto addAndClear = [&](const char* key, int which) {
    if (key && slot[which]) written &= addPages(usage, key, slot[which]);
    slot[which] = 0;
  };
  if (slot[PAPER_PAGES]) written &= addPages(usage, "PS " + std::to_string(slot[PAPER]), slot[PAPER_PAGES]);
  slot[PAPER_PAGES] = 0;
  addAndClear(mediaName(slot[MEDIA]), MEDIA_PAGES);
  addAndClear(modeName(slot[MODE]), MODE_PAGES);
  addAndClear("TCCP", COLOR_PAGES);
  addAndClear("TPCP", PHOTO_PAGES);
  addAndClear("TBCP", BLACK_PAGES);
  addAndClear("TPPC", PHOTO2_PAGES);
  addAndClear("TP", PAGES);
  // A job is counted just when the ending document carries the job's end flag.
  if (device.fsJob & JOB_END) written &= addPages(usage, "TPJ", 1);
  return written ? TRUE : FALSE;
}

}  // namespace driver
