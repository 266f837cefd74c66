// The two codes of compressed bitmap pixel data in the journal: the
// journal's own run-length code for 24-bit rows and PackBits for the other
// bit counts. Encoders give up (false) when the result would not be smaller
// than the raw data by the code's margin; decoders check every count
// against both buffers.
#pragma once

#include "platform/base/base.h"

#include <cstddef>
#include <vector>

namespace platform::spooler::qemf {

// 24-bit rows of `stride` bytes, `rows` of them; only the row's whole pixels
// are coded. False (out unspecified) when the code would exceed the raw
// size minus 4 bytes.
bool EncodeRle24(const BYTE* raw, std::size_t stride, std::size_t rows, std::vector<BYTE>& out);
// The whole data as one stream. False for data shorter than 3 bytes or when
// the code would exceed the raw size minus 2 bytes.
bool EncodePackBits(const BYTE* raw, std::size_t size, std::vector<BYTE>& out);

// Decode into exactly stride × rows bytes (row padding zero); false when
// the code runs past its input, past a row, or does not fill every row.
bool DecodeRle24(const BYTE* code, std::size_t size, std::size_t stride, std::size_t rows, std::vector<BYTE>& out);
// Decode into exactly `rawSize` bytes; false when the code is short, runs
// past its input or past the raw size.
bool DecodePackBits(const BYTE* code, std::size_t size, std::size_t rawSize, std::vector<BYTE>& out);

}  // namespace platform::spooler::qemf
