// The envelope sizes of the envelope dialog: which ones the edition offers
// (one option each), the text of each, the orientation an envelope prints
// in, and its picture in either orientation.
#pragma once

#include "platform/base/base.h"

#include <vector>

struct EnvelopeSize {
  const char* option;  // the edition's switch that offers it
  UINT text;           // its name in the resource library
  LONG paperSize;      // the dmPaperSize it sets
};

inline constexpr LONG kCustomPaperSize = 256;
inline constexpr LONG kPortrait = 1;
inline constexpr LONG kLandscape = 2;

// The sizes the edition offers, in the list's order.
std::vector<EnvelopeSize> OfferedEnvelopes();
// The Japanese envelopes (284 to 290), which stand where the others lie.
bool IsJapaneseEnvelope(LONG paperSize);
// Landscape for every envelope but the Japanese ones.
LONG EnvelopeOrientation(LONG paperSize);
// The bitmap of an envelope size in an orientation; 0 for a size that is no
// envelope.
UINT EnvelopePicture(LONG paperSize, LONG orientation);
