// The journal side of the escapes: the answers come from the escape table;
// what an escape leaves to the journal (a devmode record for a new copy
// count, the instruction bitmap, the font names kept as text) is done here.
#include "driver/render/Escapes.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalRecording.h"

#include <cstring>

namespace driver {

using namespace qemf;

ULONG DrvEscapeQEMF(DEVICE& device, ULONG escape, ULONG inputSize, PVOID input, ULONG outputSize, PVOID output) {
  JournalEscapeWork work = JournalEscapeWork::None;
  const ULONG answer = JournalEscapeAnswer(device, escape, inputSize, input, outputSize, output, work);
  JournalState* state = JournalOf(device);
  if (!state) return answer;
  switch (work) {
    case JournalEscapeWork::None:
      break;
    case JournalEscapeWork::CopyCountChanged:
      if (device.fsJob != 0 && device.cPages > 0) {
        if (state->entries.size() < device.cPages) state->entries.resize(device.cPages);
        PageTableEntry& entry = state->entries[device.cPages - 1u];
        if (entry.offset == 0) entry.offset = state->ulJournalPos;
        DevmodeRecord record{};
        record.hdr = {REC_DEVMODE, sizeof record};
        std::memcpy(record.devmode, &device.devmode, kDevmodeBytes);
        record.devmode[offsetof(DriverDevmode, dmSpoolMode)] = SPOOL_REPLAY;
        JournalWriteRecord(device, record);
      }
      break;
    case JournalEscapeWork::HoldBitmap:
      device.highResBuffer.clear();
      if (input && inputSize > 0) {
        const auto* bytes = static_cast<const BYTE*>(input);
        device.highResBuffer.assign(bytes, bytes + inputSize);
      }
      break;
    case JournalEscapeWork::HoldFontNames: {
      state->fontNames.clear();
      const auto* bytes = static_cast<const BYTE*>(input);
      for (ULONG at = 0; bytes && at + 64 <= inputSize; at += 64) {
        std::array<char16_t, 32> name{};
        std::memcpy(name.data(), bytes + at, 64);
        name[31] = 0;
        state->fontNames.push_back(name);
      }
      break;
    }
  }
  return answer;
}

}  // namespace driver
