// Whether a JPEG file reads, judged from its markers without decoding it:
// what the toolkit's file check asks of every picture a folder shows.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>

namespace scan::toolkit {

enum class JpegStructure {
  Sound,   // the decoder reads it: every segment whole, the tables the scan
           // needs, ending with its end marker
  Broken,  // the decoder refuses it: cut short, or larger than the image bound
  Unsure,  // something out of the ordinary (progressive or arithmetic coding,
           // several scans, odd tables): only decoding tells
};

// `data` holds the whole file, from its start-of-image marker.
JpegStructure jpegStructure(const BYTE* data, std::size_t size);

}  // namespace scan::toolkit
