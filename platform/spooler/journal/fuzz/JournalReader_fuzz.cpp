// The journal reader over arbitrary bytes: it must answer every input with
// a checked journal or ERROR_INVALID_DATA, and every bitmap of a journal it
// accepts must decode.
#include "platform/spooler/journal/JournalReader.h"

#include <cstdint>
#include <cstdlib>

namespace qemf = platform::spooler::qemf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qemf::JournalReader reader;
  if (!reader.open(data, size)) {
    if (reader.error() != ERROR_INVALID_DATA || reader.problem().empty()) std::abort();
    return 0;
  }
  for (const qemf::Record& record : reader.records()) {
    qemf::Bitmap bitmap;
    const bool carries = record.type == qemf::REC_BITBLT || record.type == qemf::REC_STRETCHBITS ||
                         record.type == qemf::REC_PATTERNBRUSH || record.type == qemf::REC_ALPHABLEND;
    if (carries && !qemf::JournalReader::bitmapOf(record, bitmap)) std::abort();
  }
  return 0;
}
