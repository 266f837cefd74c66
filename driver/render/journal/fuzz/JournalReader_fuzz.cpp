// The journal reader over arbitrary bytes: it must answer every input with
// a checked journal or ERROR_INVALID_DATA, and every bitmap of a journal it
// accepts must decode.
#include "driver/render/journal/JournalReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  driver::qemf::JournalReader reader;
  if (!reader.open(data, size)) {
    if (reader.error() != ERROR_INVALID_DATA || reader.problem().empty()) std::abort();
    return 0;
  }
  for (const driver::qemf::Record& record : reader.records()) {
    driver::qemf::Bitmap bitmap;
    const bool carries = record.type == driver::qemf::REC_BITBLT || record.type == driver::qemf::REC_STRETCHBITS ||
                         record.type == driver::qemf::REC_PATTERNBRUSH || record.type == driver::qemf::REC_ALPHABLEND;
    if (carries && !driver::qemf::JournalReader::bitmapOf(record, bitmap)) std::abort();
  }
  return 0;
}
