// A resource-only library whose block is damaged: its one entry's data
// lies past the block's end. Loading it works, as code or as a data file
// (the block lies where the build puts every module's); every lookup in
// it fails.
#include "platform/resources/resources.h"

namespace {
alignas(8) __attribute__((section("pnqt_resources"), used)) const unsigned char kDamaged[] = {
    'P', 'N', 'Q', 'T', 'R', 'E', 'S', '1',  // magic
    1, 0, 0, 0,                              // one entry
    40, 0, 0, 0,                             // the block's size
    6, 0, 0, 0,                              // RT_STRING
    1, 0, 0, 0,                              // block 1
    0, 0, 0, 0,                              // language, reserved
    32, 0, 0, 0,                             // offset
    64, 0, 0, 0,                             // size: past the end
    0, 0, 0, 0};
const platform::resources::Attachment kAttachment(kDamaged, sizeof kDamaged);
}  // namespace
