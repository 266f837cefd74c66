/*
 * Checks that the items read from a stream depend on its bytes and not on how reads split them. A
 * table of streams is replayed whole, cut once at every position and cut after each byte, draining
 * the reader after each append. A second test covers long garbage and clearing in the middle of a
 * frame.
 */
#include "transports/dov3/core/Dov3StreamReader.h"

#include "transports/dov3/testing/ComponentProbe.h"

#include <gtest/gtest.h>

using namespace dov3::testing;

namespace {

// What the reader gives for a stream: "T" for a tickle, the payload text
// for a frame.
using Items = std::vector<std::string>;

Items drain(Dov3StreamReader& reader) {
  Items items;
  std::unique_ptr<Data> payload;
  for (;;) {
    const auto item = reader.next(payload);
    if (item == Dov3StreamReader::Item::None) return items;
    if (item == Dov3StreamReader::Item::Tickle) items.push_back("T");
    else items.emplace_back(reinterpret_cast<const char*>(payload->getBuffer()), payload->size());
  }
}

// The cuts are ascending offsets into the stream. One reader serves all the pieces, so a frame
// begun in one piece is finished by a later one.
Items readInPieces(const Bytes& stream, const std::vector<size_t>& cuts) {
  Dov3StreamReader reader;
  Items items;
  size_t from = 0;
  for (size_t cut : cuts) {
    reader.append(stream.data() + from, static_cast<int>(cut - from));
    for (auto& item : drain(reader)) items.push_back(item);
    from = cut;
  }
  reader.append(stream.data() + from, static_cast<int>(stream.size() - from));
  for (auto& item : drain(reader)) items.push_back(item);
  return items;
}

struct StreamCase {
  const char* name;
  Bytes stream;
  Items expected;
  size_t left;  // bytes still buffered at the end
};

// In the garbage case the final "DOV" is followed by the real magic's 'D', so the match fails on
// its fourth byte and the search goes on one byte later. The incomplete tail leaves 10 bytes: a
// 9-byte header and one of its 5 payload bytes.
std::vector<StreamCase> streamCases() {
  return {
      {"one frame", streamFrame(bytesOf("abc")), {"abc"}, 0},
      {"tickle then frame", concat({streamFrame({}), streamFrame(bytesOf("data"))}), {"T", "data"}, 0},
      {"frame tickle frame", concat({streamFrame(bytesOf("a")), streamFrame({}), streamFrame(bytesOf("b"))}),
       {"a", "T", "b"}, 0},
      {"garbage before magic", concat({bytesOf("xxDOxDOV"), streamFrame(bytesOf("ok"))}), {"ok"}, 0},
      {"header flag byte ignored", streamFrame(bytesOf("f"), 0xFF), {"f"}, 0},
      {"incomplete tail waits", concat({streamFrame(bytesOf("one")), Bytes{'D', 'O', 'V', '3', 0, 0, 0, 0, 5, 'x'}}),
       {"one"}, 10},
      // A length no device sends is taken for garbage: the reader resyncs
      // on the next magic instead of waiting for gigabytes.
      {"lying length skipped", concat({Bytes{'D', 'O', 'V', '3', 0, 0xFF, 0xFF, 0xFF, 0xFF}, streamFrame(bytesOf("z"))}),
       {"z"}, 0},
  };
}

}  // namespace

TEST(Dov3StreamReaderTest, EveryCutOfTheStreamGivesTheSameItems) {
  for (const StreamCase& c : streamCases()) {
    // Cuts at 0 and at the full size make one piece empty, which append() ignores.
    for (size_t cut = 0; cut <= c.stream.size(); ++cut)
      EXPECT_EQ(readInPieces(c.stream, {cut}), c.expected) << c.name << " cut at " << cut;
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < c.stream.size(); ++i) everyByte.push_back(i);
    EXPECT_EQ(readInPieces(c.stream, everyByte), c.expected) << c.name << " byte by byte";
    Dov3StreamReader reader;
    reader.append(c.stream.data(), static_cast<int>(c.stream.size()));
    drain(reader);
    EXPECT_EQ(reader.buffered(), c.left) << c.name;
  }
}

TEST(Dov3StreamReaderTest, LongGarbageIsDroppedAndClearForgetsAPartialFrame) {
  Bytes garbage(100000, 'x');
  Dov3StreamReader reader;
  reader.append(garbage.data(), static_cast<int>(garbage.size()));
  EXPECT_TRUE(drain(reader).empty());
  // The search stops when fewer bytes than a header remain, so 8 of the 100000 stay.
  EXPECT_LT(reader.buffered(), 9u);
  const Bytes partial = {'D', 'O', 'V', '3', 0, 0, 0, 0, 4, 'a'};
  reader.append(partial.data(), static_cast<int>(partial.size()));
  EXPECT_TRUE(drain(reader).empty());
  // Without this, the 3 payload bytes still owed would be taken from the next frame's magic.
  reader.clear();
  const Bytes next = streamFrame(bytesOf("new"));
  reader.append(next.data(), static_cast<int>(next.size()));
  EXPECT_EQ(drain(reader), Items{"new"});
}
