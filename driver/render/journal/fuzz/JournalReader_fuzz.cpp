// The journal reader over arbitrary bytes: it must answer every input with
// a checked journal or ERROR_INVALID_DATA, and every bitmap of a journal it
// accepts must decode.
#include "driver/render/journal/JournalReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  driver::journal::JournalReader reader;
  if (!reader.open(data, size)) {
    if (reader.error() != ERROR_INVALID_DATA || reader.problem().empty()) std::abort();
    return 0;
  }
  for (const driver::journal::Record& record : reader.records()) {
    driver::journal::Bitmap bitmap;
    const bool carries = record.type == driver::journal::REC_BITBLT ||
                         record.type == driver::journal::REC_STRETCHBITS ||
                         record.type == driver::journal::REC_PATTERNBRUSH;
    if (carries && !driver::journal::JournalReader::bitmapOf(record, bitmap)) std::abort();
  }
  return 0;
}
