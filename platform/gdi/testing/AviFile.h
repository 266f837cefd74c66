// Small AVI clips made in tests, and the places of their chunks for the
// tests that damage them.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace platform::gdi::testing {

// Describes the clip that aviFile builds. The fields aren't checked against each other, so a test
// can make the headers disagree on purpose.
struct AviShape {
  LONG width = 4, height = 2;
  int frames = 3;
  DWORD microseconds = 100000;  // the main header's frame time
  // Frames per second are rate / scale: 10 / 1 agrees with the 100000 microseconds above, but
  // changing one doesn't change the other.
  DWORD scale = 1, rate = 10;   // the stream's
  DWORD compression = BI_RGB;
  // Colour indexes of frame `frame` at (x, y) from the top; the table is
  // `colors` (8 bits).
  std::function<BYTE(int frame, int x, int y)> pixel = [](int frame, int, int) { return static_cast<BYTE>(frame); };
  // RGBQUAD stores blue first, so these are red, green, blue and white.
  std::vector<RGBQUAD> colors = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
  // When not empty, the frames' chunk bodies as they stand.
  std::vector<std::vector<BYTE>> rawFrames;
  // Adds only the stream's headers, with length 0; no sound chunks are written among the frames.
  bool sound = false;  // a second stream of sound
};

// `id` must have at least four characters; exactly four are written, without a terminator.
inline void appendChunk(std::vector<BYTE>& out, const char* id, const std::vector<BYTE>& body) {
  out.insert(out.end(), id, id + 4);
  const DWORD size = static_cast<DWORD>(body.size());
  out.insert(out.end(), reinterpret_cast<const BYTE*>(&size), reinterpret_cast<const BYTE*>(&size) + 4);
  out.insert(out.end(), body.begin(), body.end());
  // Chunks start on even offsets, so an odd body gets a padding byte that the size field doesn't
  // count: a 5-byte body is written as 14 bytes with size 5.
  if (body.size() & 1) out.push_back(0);
}

inline std::vector<BYTE> listOf(const char* kind, const std::vector<BYTE>& parts) {
  // The kind is part of the list's body, so the LIST size counts its four bytes: 20 bytes of parts
  // give size 24.
  std::vector<BYTE> body(kind, kind + 4);
  body.insert(body.end(), parts.begin(), parts.end());
  std::vector<BYTE> out;
  appendChunk(out, "LIST", body);
  return out;
}

template <class T>
void appendValue(std::vector<BYTE>& out, T value) {
  // Copies the value's memory as it lies, in the machine's byte order and with any struct padding,
  // so T must be a plain data type.
  out.insert(out.end(), reinterpret_cast<const BYTE*>(&value), reinterpret_cast<const BYTE*>(&value) + sizeof value);
}

inline std::vector<BYTE> streamHeader(const char* type, DWORD scale, DWORD rate, DWORD length) {
  std::vector<BYTE> strh(type, type + 4);
  // The zero fill covers every field not set below and makes room for the writes at fixed offsets.
  strh.resize(56, 0);
  std::memcpy(strh.data() + 20, &scale, 4);
  std::memcpy(strh.data() + 24, &rate, 4);
  std::memcpy(strh.data() + 32, &length, 4);
  return strh;
}

inline std::vector<BYTE> aviFile(const AviShape& shape) {
  // Rows of 8-bit pixels are padded to a multiple of four bytes: width 4 stays 4, width 5 becomes
  // 8.
  const DWORD stride = (static_cast<DWORD>(shape.width) + 3) & ~3u;
  std::vector<BYTE> avih;
  for (DWORD value : {shape.microseconds, DWORD{0}, DWORD{0}, DWORD{0x10}, static_cast<DWORD>(shape.frames), DWORD{0},
                      DWORD{shape.sound ? 2u : 1u}, DWORD{0}, static_cast<DWORD>(shape.width),
                      static_cast<DWORD>(shape.height), DWORD{0}, DWORD{0}, DWORD{0}, DWORD{0}})
    appendValue(avih, value);
  // A positive height means rows stored from the bottom up, which is why the pixel loop below
  // turns them over.
  BITMAPINFOHEADER info{40,
                        shape.width,
                        shape.height,
                        1,
                        8,
                        shape.compression,
                        stride * static_cast<DWORD>(shape.height),
                        0,
                        0,
                        static_cast<DWORD>(shape.colors.size()),
                        0};
  std::vector<BYTE> strf;
  appendValue(strf, info);
  for (const RGBQUAD& colour : shape.colors) appendValue(strf, colour);
  std::vector<BYTE> strl;
  appendChunk(strl, "strh", streamHeader("vids", shape.scale, shape.rate, static_cast<DWORD>(shape.frames)));
  appendChunk(strl, "strf", strf);
  std::vector<BYTE> hdrl;
  appendChunk(hdrl, "avih", avih);
  const std::vector<BYTE> video = listOf("strl", strl);
  hdrl.insert(hdrl.end(), video.begin(), video.end());
  if (shape.sound) {
    std::vector<BYTE> audio;
    appendChunk(audio, "strh", streamHeader("auds", 1, 8000, 0));
    appendChunk(audio, "strf", std::vector<BYTE>(18, 0));
    const std::vector<BYTE> list = listOf("strl", audio);
    hdrl.insert(hdrl.end(), list.begin(), list.end());
  }
  std::vector<BYTE> movie;
  for (int frame = 0; frame < shape.frames; ++frame) {
    if (!shape.rawFrames.empty()) {
      // rawFrames needs an entry for each of `frames`, as it is indexed without a check. Only
      // these bodies can carry the compressed chunk code; frames made from `pixel` are written
      // uncompressed.
      appendChunk(movie, shape.compression == BI_RGB ? "00db" : "00dc", shape.rawFrames[static_cast<std::size_t>(frame)]);
      continue;
    }
    std::vector<BYTE> bits(stride * static_cast<DWORD>(shape.height), 0);
    // With height 2 and stride 4, the top row y = 0 lands at offset 4 and the bottom row at 0.
    // Padding bytes keep their zero.
    for (LONG y = 0; y < shape.height; ++y)
      for (LONG x = 0; x < shape.width; ++x)
        bits[static_cast<std::size_t>(shape.height - 1 - y) * stride + static_cast<std::size_t>(x)] =
            shape.pixel(frame, static_cast<int>(x), static_cast<int>(y));
    appendChunk(movie, "00db", bits);
  }
  std::vector<BYTE> body = {'A', 'V', 'I', ' '};
  const std::vector<BYTE> headers = listOf("hdrl", hdrl), frames = listOf("movi", movie);
  body.insert(body.end(), headers.begin(), headers.end());
  body.insert(body.end(), frames.begin(), frames.end());
  std::vector<BYTE> file;
  // Wrapped last, because the outer size must count the form type and both finished lists.
  appendChunk(file, "RIFF", body);
  return file;
}

// Where the first chunk (or list kind) `id` starts: its code's offset.
inline std::size_t chunkAt(const std::vector<BYTE>& file, const char* id) {
  // Compares at every byte rather than walking the chunks, so the same four bytes inside earlier
  // data would match first. For a chunk, the size is at the result + 4 and the body at + 8.
  for (std::size_t at = 0; at + 4 <= file.size(); ++at)
    if (std::memcmp(file.data() + at, id, 4) == 0) return at;
  return std::string::npos;
}

// Overwrites four bytes in place without a range check, so a position from chunkAt must not be
// npos.
inline void putDword(std::vector<BYTE>& file, std::size_t at, DWORD value) { std::memcpy(file.data() + at, &value, 4); }

}  // namespace platform::gdi::testing
