// RIFF AVI clips for the animation control: the main header, one video
// stream's header and format, and its frames in the movie list. Every
// size is checked against what contains it before it is read.
#include "platform/gdi/clips.h"
#include "platform/gdi/codecs.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

using gdi::codecs::fail;

// The caller must have checked that four bytes are there. The top byte is made unsigned before its
// shift, since 0x80 or more shifted by 24 would not fit an int. Bytes 10 27 00 00 (hex) give
// 10000.
std::uint32_t le32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, so codes shorter than that carry their trailing space, as in "AVI
// ".
bool is(const BYTE* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

// The chunks inside [begin, end): each its four-character code and body.
// False (with the message) for a chunk whose size runs past `end`; the
// padding byte of an odd last chunk may be missing.
struct Chunk {
  const BYTE* id;
  const BYTE* body;
  std::size_t size;
};
// Walks the chunks in file order and stops at the first non-zero value the visitor returns, which
// becomes the result. Fewer than 8 bytes left over cannot hold a chunk header and are passed by.
template <class Visit>
DWORD forEachChunk(const BYTE* begin, const BYTE* end, std::string* message, Visit&& visit) {
  const BYTE* at = begin;
  while (end - at >= 8) {
    const std::size_t size = le32(at + 4);
    // The size is compared with the bytes that remain, not added to the pointer first, so a huge
    // size cannot wrap round.
    if (size > static_cast<std::size_t>(end - at - 8)) return fail(message, "clip chunk runs past its end");
    if (DWORD error = visit(Chunk{at, at + 8, size})) return error;
    at += 8 + size;
    // Chunks start on even offsets: a size of 5 takes 8 + 5 + 1 = 14 bytes. Without the test for
    // the end, a missing last padding byte would put the pointer past it.
    if (size & 1) {
      if (at == end) break;
      ++at;
    }
  }
  return ERROR_SUCCESS;
}

// The size test comes first because the kind is the first four bytes of the body. Callers rely on
// it when they start walking at body + 4.
bool isList(const Chunk& chunk, const char* kind) {
  return is(chunk.id, "LIST") && chunk.size >= 4 && is(chunk.body, kind);
}

// The format pointer refers into the clip's own data, so a Stream is usable only while that data
// is.
struct Stream {
  bool video = false;
  std::uint32_t scale = 0, rate = 0, length = 0;
  const BYTE* format = nullptr;
  std::size_t formatSize = 0;
};

// A separate flag tells that the main header was seen, because a zero in its fields is a possible
// value.
struct Headers {
  std::uint32_t microseconds = 0, totalFrames = 0;
  bool main = false;
  std::vector<Stream> streams;
};

// The list must have passed isList, as its first four body bytes are skipped unchecked.
DWORD readHeaders(const Chunk& list, Headers& headers, std::string* message) {
  return forEachChunk(list.body + 4, list.body + list.size, message, [&](const Chunk& chunk) -> DWORD {
    if (is(chunk.id, "avih")) {
      if (chunk.size < 56) return fail(message, "clip main header cut short");
      headers.main = true;
      headers.microseconds = le32(chunk.body);
      headers.totalFrames = le32(chunk.body + 16);
    } else if (isList(chunk, "strl")) {
      Stream stream;
      bool header = false;
      if (DWORD error = forEachChunk(chunk.body + 4, chunk.body + chunk.size, message, [&](const Chunk& part) -> DWORD {
            if (is(part.id, "strh")) {
              // The last field read below, the length at offset 32, ends at byte 36.
              if (part.size < 36) return fail(message, "clip stream header cut short");
              header = true;
              stream.video = is(part.body, "vids");
              stream.scale = le32(part.body + 20);
              stream.rate = le32(part.body + 24);
              stream.length = le32(part.body + 32);
            } else if (is(part.id, "strf")) {
              stream.format = part.body;
              stream.formatSize = part.size;
            }
            return ERROR_SUCCESS;
          }))
        return error;
      // Judged after the whole list is walked, so the stream's header and format may come in
      // either order.
      if (!header) return fail(message, "clip stream without its header");
      headers.streams.push_back(stream);
    }
    return ERROR_SUCCESS;
  });
}

// The video frames of stream 0 in the movie list, also inside "rec " lists.
DWORD collectFrames(const Chunk& list, std::vector<Chunk>& frames, std::string* message) {
  return forEachChunk(list.body + 4, list.body + list.size, message, [&](const Chunk& chunk) -> DWORD {
    // Nested lists append to the same vector, which keeps the frames in file order and makes the
    // limit below count them all together.
    if (isList(chunk, "rec ")) return collectFrames(chunk, frames, message);
    if (is(chunk.id, "00db") || is(chunk.id, "00dc")) {
      if (frames.size() >= 0xFFFF) return fail(message, "clip has more frames than can be played");
      frames.push_back(chunk);
    }
    return ERROR_SUCCESS;
  });
}

}  // namespace

// Checks the container and its headers first, then decodes each frame to a full image. The clip is
// emptied at the start and filled only at the end, so a failure leaves it without frames. It must
// not be null.
DWORD decodeAviClip(const void* data, std::size_t size, AviClip* clip, std::string* message) {
  clip->frames.clear();
  clip->frameMicroseconds = 0;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  if (!bytes || size < 12 || !is(bytes, "RIFF") || !is(bytes + 8, "AVI ")) return fail(message, "no AVI signature");
  const std::size_t riffSize = le32(bytes + 4);
  // The RIFF size counts from byte 8 and includes the "AVI " code, hence at least 4 and at most
  // size - 8. Bytes beyond it are ignored.
  if (riffSize < 4 || riffSize > size - 8) return fail(message, "clip cut short");
  Headers headers;
  bool haveHeaders = false;
  std::vector<Chunk> frameChunks;
  bool haveMovie = false;
  if (DWORD error = forEachChunk(bytes + 12, bytes + 8 + riffSize, message, [&](const Chunk& chunk) -> DWORD {
        // Only the first header list and the first movie list count; later ones are skipped.
        if (isList(chunk, "hdrl") && !haveHeaders) {
          haveHeaders = true;
          return readHeaders(chunk, headers, message);
        }
        if (isList(chunk, "movi") && !haveMovie) {
          haveMovie = true;
          return collectFrames(chunk, frameChunks, message);
        }
        return ERROR_SUCCESS;
      }))
    return error;
  if (!haveHeaders || !headers.main) return fail(message, "clip without its main header");
  if (headers.streams.empty()) return fail(message, "clip without a stream");
  // Runs before the count of streams, so video with sound is reported for its sound stream.
  for (const Stream& stream : headers.streams)
    if (!stream.video) return fail(message, "clip with a stream other than video", ERROR_NOT_SUPPORTED);
  if (headers.streams.size() > 1) return fail(message, "clip with more than one video stream", ERROR_NOT_SUPPORTED);
  const Stream& video = headers.streams.front();
  if (!video.format || video.formatSize < sizeof(BITMAPINFOHEADER)) return fail(message, "clip format cut short");
  if (!haveMovie || frameChunks.empty()) return fail(message, "clip without frames");
  // Headers that claim fewer frames than were found are accepted, and the frames found are what is
  // decoded.
  if (headers.totalFrames > frameChunks.size() || video.length > frameChunks.size())
    return fail(message, "clip claims " + std::to_string(std::max(headers.totalFrames, video.length)) +
                             " frames and has " + std::to_string(frameChunks.size()));

  std::uint64_t microseconds = headers.microseconds;
  // Used when the main header gives no frame time: scale 1 and rate 15 give 66666 microseconds.
  // The product needs 64 bits, as a scale above 4294 would overflow 32.
  if (!microseconds && video.rate) microseconds = std::uint64_t{video.scale} * 1000000u / video.rate;
  if (!microseconds || microseconds > 0xFFFFFFFFu) return fail(message, "clip without a frame rate");

  BITMAPINFOHEADER format{};
  // Copied out because the chunk may lie at an address not aligned for the structure.
  std::memcpy(&format, video.format, sizeof format);
  if (format.biSize < sizeof format || format.biSize > video.formatSize) return fail(message, "bad clip format size");
  const bool runLength = format.biCompression == BI_RLE8;
  if (format.biCompression != BI_RGB && !runLength)
    return fail(message, "clip compression " + std::to_string(format.biCompression) + " is not played",
                ERROR_NOT_SUPPORTED);
  if (runLength && (format.biBitCount != 8 || format.biHeight < 0)) return fail(message, "bad run-length clip format");

  // Each frame goes through the BMP reader as a file of the stream's format
  // and the frame's bits; a run-length one after the first is drawn over
  // the frame before it.
  std::vector<BYTE> file(sizeof(BITMAPFILEHEADER) + video.formatSize);
  std::memcpy(file.data() + sizeof(BITMAPFILEHEADER), video.format, video.formatSize);
  std::vector<DibImage> frames;
  std::size_t total = 0;
  for (const Chunk& chunk : frameChunks) {
    DibImage frame;
    // An empty chunk repeats the frame before it.
    if (chunk.size == 0 && !frames.empty()) {
      frame = frames.back();
    } else if (runLength && !frames.empty()) {
      frame = frames.back();
      // Decodes onto a copy of the previous frame, so pixels the run-length data skips keep their
      // old values.
      if (DWORD error = gdi::codecs::decodeRle(chunk.body, chunk.size, 8, &frame, message)) return error;
    } else {
      // Cuts off the bits of the frame before and keeps the format, which is the same for the
      // whole stream.
      file.resize(sizeof(BITMAPFILEHEADER) + video.formatSize);
      file.insert(file.end(), chunk.body, chunk.body + chunk.size);
      // Zero followed by one is the run-length code for the end of the bitmap, so the reader gets
      // a complete stream that draws nothing.
      if (runLength && chunk.size == 0) file.insert(file.end(), {0, 1});  // an empty first frame
      // Built after the bits are appended, since it holds the file's full size. The bits start
      // behind header and format: 14 + 40 = 54 for a format without a palette.
      const BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(file.size()), 0, 0,
                                    static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + video.formatSize)};
      std::memcpy(file.data(), &header, sizeof header);
      if (DWORD error = gdi::codecs::decodeBmp(file.data(), file.size(), &frame, message)) return error;
    }
    // Repeated frames count in full, as each is a copy of its own. The limit is tested at every
    // frame, so decoding stops as soon as the sum passes it.
    total += frame.bits.size();
    if (total > ImageByteLimit()) return fail(message, "clip frames too large together", ERROR_NOT_ENOUGH_MEMORY);
    frames.push_back(std::move(frame));
  }
  clip->frames = std::move(frames);
  clip->frameMicroseconds = static_cast<DWORD>(microseconds);
  return ERROR_SUCCESS;
}

}  // namespace platform
