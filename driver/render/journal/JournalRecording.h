// The journal's output and bookkeeping that every recording routine uses:
// appending bytes (buffered, handed to the spooler in pieces), the page
// content flags, the page opening and closing records, and the caches of
// journal objects (fonts, brushes, pens) valid within one page.
#pragma once

#include "driver/render/Device.h"
#include "driver/render/journal/JournalState.h"
#include "platform/spooler/journal/JournalFormat.h"

namespace driver::qemf {

// The driver writes the journal whose format the spooler owns and reads.
using namespace platform::spooler::qemf;

// The device's journal state, made on first use (null only when memory
// runs out).
JournalState* JournalOf(DEVICE& device);

// Appends bytes to the journal; full buffers go to the spooler.
void JournalWrite(DEVICE& device, const void* bytes, std::size_t count);
template <typename T>
void JournalWriteRecord(DEVICE& device, const T& record) {
  JournalWrite(device, &record, sizeof record);
}
void JournalWriteValue(DEVICE& device, DWORD type, DWORD value);
void JournalWriteEmpty(DEVICE& device, DWORD type);
void JournalWritePoint(DEVICE& device, DWORD type, LONG x, LONG y);
// Hands the buffered bytes to the spooler.
void JournalFlush(DEVICE& device);

// Folds a colour (0x00BBGGRR) into the page's content flags.
void ClassifyColour(DEVICE& device, DWORD colour);
void SetPageFlags(DEVICE& device, DWORD flags);

// A page's opening records and default state, and its closing records.
void PageBegin(DEVICE& device);
void DrvAutoPageDataQEMF(DEVICE& device);

// Object caches: each find answers the object index or -1.
LONG FindFont(DEVICE& device, DWORD uniqueId);
void AddFont(DEVICE& device, DWORD uniqueId, LONG index);
LONG FindBrush(DEVICE& device, DWORD kind, DWORD key);
void AddBrush(DEVICE& device, DWORD kind, DWORD key, LONG index);
LONG FindPen(DEVICE& device, DWORD width, DWORD colour);
void AddPen(DEVICE& device, DWORD width, DWORD colour, LONG index);

// A new object index.
LONG NextObjectIndex(DEVICE& device);

}  // namespace driver::qemf
