// The envelope sizes of the envelope dialog and of the pages' size lists:
// which ones the edition offers (one option each), the text of each, the
// orientation an envelope prints in, its picture in either orientation in
// the dialog and its small picture in the lists.
#pragma once

#include "platform/base/base.h"

#include <vector>

struct EnvelopeSize {
  const char* option;  // the edition's switch that offers it
  UINT text;           // its name in the resource library
  LONG paperSize;      // the dmPaperSize it sets
  UINT listPicture;    // its 16 by 16 picture in the size lists, either way
};

inline constexpr LONG kCustomPaperSize = 256;
inline constexpr LONG kPortrait = 1;
inline constexpr LONG kLandscape = 2;

// The sizes the edition offers, in the list's order.
std::vector<EnvelopeSize> OfferedEnvelopes();
// The Japanese envelopes (284 to 290), which stand where the others lie.
bool IsJapaneseEnvelope(LONG paperSize);
// The other envelopes of the table (the custom size is none of them).
bool IsWesternEnvelope(LONG paperSize);
// Landscape for every envelope but the Japanese ones.
LONG EnvelopeOrientation(LONG paperSize);
// The bitmap of an envelope size in an orientation; 0 for a size that is no
// envelope.
UINT EnvelopePicture(LONG paperSize, LONG orientation);
