/*
 * Tests the buffer through its public calls, mostly on the bytes 1 to 5, and then the text
 * functions. Many tests first consume a few bytes, because a read position other than 0 is where
 * copying, appending, overwriting and comparing could take wrong bytes. The error code and
 * transferred count are checked beside the content, since each operation treats them differently:
 * copies carry them over, assign() and clear() reset them, and comparison ignores them.
 */
#include "export/Common/Data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Only the unread bytes, so that expected values need not mention what was consumed.
std::vector<unsigned char> content(const Data& d) { return {d.getBuffer(), d.getBuffer() + d.size()}; }

const unsigned char kFive[] = {1, 2, 3, 4, 5};

TEST(DataTest, ConstructorsAndEmptyForms) {
  // A null source wins over a positive length, and negative lengths count as 0.
  EXPECT_EQ(Data(nullptr, 5).size(), 0);
  EXPECT_EQ(Data(kFive, -1).size(), 0);
  EXPECT_EQ(Data(std::string()).size(), 0);
  EXPECT_EQ(Data().size(), 0);
  EXPECT_EQ(Data(-3, 0xFF).size(), 0);
  EXPECT_EQ(content(Data(3, 0xFF)), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(content(Data(std::string("AB"))), (std::vector<unsigned char>{'A', 'B'}));
  const Data made(kFive, 5);
  EXPECT_EQ(made.getErrorCode(), 0);
  EXPECT_EQ(made.getTransferred(), 0);
}

TEST(DataTest, ConsumeCopyAndCompact) {
  Data d(kFive, 5);
  d.setErrorCode(ERROR_GEN_FAILURE);
  d.setTransferred(4);
  d.consume(2, false);
  EXPECT_EQ(d.size(), 3);
  // The bytes 1 and 2 are consumed but still stored; the front is now 3.
  EXPECT_EQ(d.getBuffer()[0], 3);
  const Data copy(d);
  EXPECT_EQ(content(copy), (std::vector<unsigned char>{3, 4, 5}));
  EXPECT_EQ(copy.getErrorCode(), ERROR_GEN_FAILURE);
  EXPECT_EQ(copy.getTransferred(), 4);
  Data assigned;
  assigned = d;
  EXPECT_EQ(content(assigned), (std::vector<unsigned char>{3, 4, 5}));
  const Data& same = assigned;
  // Without the self check the content would survive, but the test also guards against a copy that
  // empties its own source.
  assigned = same;  // self-assignment changes nothing
  EXPECT_EQ(content(assigned), (std::vector<unsigned char>{3, 4, 5}));

  // Asking for 6 or -1 moves nothing, with or without compacting. Taking all 5 is allowed and
  // leaves an empty buffer.
  struct Case {
    int n;
    bool compact;
    int size;
  } cases[] = {{6, false, 5}, {6, true, 5}, {-1, false, 5}, {5, false, 0}, {0, true, 5}, {2, true, 3}};
  for (const auto& c : cases) {
    Data e(kFive, 5);
    e.consume(c.n, c.compact);
    EXPECT_EQ(e.size(), c.size) << c.n << " " << c.compact;
  }
}

TEST(DataTest, CompactAfterConsumeKeepsOnlyUnreadBytes) {
  Data d(kFive, 5);
  d.consume(3, false);
  // Only 2 bytes are unread, so 6 is refused, yet the 3 consumed earlier leave the storage.
  d.consume(6, true);  // nothing consumed, but compacted
  EXPECT_EQ(content(d), (std::vector<unsigned char>{4, 5}));
  d.append(kFive, 1);
  EXPECT_EQ(content(d), (std::vector<unsigned char>{4, 5, 1}));
}

TEST(DataTest, AppendKeepsUnreadBytesFirst) {
  Data d(kFive, 5);
  d.consume(4, false);
  // The temporary holds two bytes of value 9; the length comes first in this constructor.
  const unsigned char* first = d.append(Data(2, 9));
  EXPECT_EQ(first, d.getBuffer());
  EXPECT_EQ(content(d), (std::vector<unsigned char>{5, 9, 9}));
  // A null source is ignored whatever its length.
  d.append(nullptr, 3);
  EXPECT_EQ(d.size(), 3);
  // Appending a buffer to itself doubles it.
  d.append(d);
  EXPECT_EQ(content(d), (std::vector<unsigned char>{5, 9, 9, 5, 9, 9}));
}

TEST(DataTest, ReplaceTailAndItsAlias) {
  const unsigned char two[] = {0xAA, 0xBB};
  // Unread bytes, bytes to write, and whether they fit. {2, 2} replaces everything, {5, 0}
  // succeeds and leaves the buffer empty, and {1, 2} fails although the storage itself has room
  // for two.
  struct Case {
    int unread;
    int n;
    bool ok;
  } cases[] = {{5, 2, true}, {1, 2, false}, {2, 2, true}, {5, 0, true}, {5, -1, false}};
  for (const auto& c : cases) {
    Data d(kFive, 5);
    // Consuming 5 - unread leaves exactly the wanted number: 4 are taken for the case with 1.
    d.consume(5 - c.unread, false);
    const auto before = content(d);
    EXPECT_EQ(d.putBytes(two, c.n), c.ok) << c.unread << "/" << c.n;
    if (c.ok)
      EXPECT_EQ(content(d), std::vector<unsigned char>(two, two + c.n));
    else
      EXPECT_EQ(content(d), before);
  }
  Data d(kFive, 5);
  EXPECT_FALSE(d.putBytes(nullptr, 2));
  EXPECT_EQ(d.size(), 5);
}

TEST(DataTest, ClearResetsBytesAndWords) {
  Data d(kFive, 5);
  // A consumed byte makes sure that clear() also resets the read position; otherwise size() would
  // be wrong.
  d.consume(1, false);
  d.setErrorCode(ERROR_TIMEOUT);
  d.setTransferred(7);
  EXPECT_EQ(d.getErrorCode(), ERROR_TIMEOUT);
  EXPECT_EQ(d.getTransferred(), 7);
  d.clear();
  EXPECT_EQ(d.size(), 0);
  EXPECT_EQ(d.getErrorCode(), 0);
  EXPECT_EQ(d.getTransferred(), 0);
}

TEST(DataTest, AssignTakesUnreadBytesKeepsStorageAndClearsWords) {
  // Far larger than the 3 bytes assigned later, so these must fit without growing.
  Data d(std::string(4096, 'x'));
  d.setErrorCode(ERROR_GEN_FAILURE);
  d.setTransferred(12);
  const std::size_t grown = d.capacity();
  // Nothing is consumed yet, so this is the very start of the storage and can be compared after
  // assign().
  const unsigned char* storage = d.getBuffer();
  Data source(kFive, 5);
  source.consume(2, false);
  source.setErrorCode(ERROR_ACCESS_DENIED);
  d.assign(source);
  const unsigned char tail[] = {3, 4, 5};
  EXPECT_EQ(d.size(), 3);
  EXPECT_TRUE(d == Data(tail, 3));
  EXPECT_EQ(d.getErrorCode(), 0);
  EXPECT_EQ(d.getTransferred(), 0);
  EXPECT_EQ(d.capacity(), grown);
  EXPECT_EQ(d.getBuffer(), storage);  // no new allocation
  // Assigning a buffer to itself drops its consumed bytes only.
  d.consume(1, false);
  // Of 3 4 5 the first is consumed, so 4 5 remain.
  d.assign(d);
  EXPECT_EQ(d.size(), 2);
  EXPECT_EQ(d.getBuffer()[0], 4);
}

TEST(DataTest, Equality) {
  Data a(kFive, 5);
  Data b(kFive, 5);
  b.setErrorCode(ERROR_ACCESS_DENIED);
  b.setTransferred(9);
  EXPECT_TRUE(a == b);  // words do not count
  EXPECT_TRUE(a == a);
  EXPECT_TRUE(a == Data(kFive, 3));    // a shorter prefix
  EXPECT_FALSE(Data(kFive, 3) == a);   // a longer other
  const unsigned char other[] = {1, 2, 9};
  EXPECT_FALSE(a == Data(other, 3));
  Data consumed(kFive, 5);
  consumed.consume(2, false);
  const unsigned char tail[] = {3, 4, 5};
  EXPECT_TRUE(consumed == Data(tail, 3));
}

// Derived buffers (the command classes) override the getters; copies go
// through them.
class Counted : public Data {
 public:
  using Data::Data;
  // Differs from the stored code, which is 0, so a copy that read the field directly would be
  // noticed.
  DWORD getErrorCode() const override { return 77; }
};

TEST(DataTest, CopyTakesWordsThroughVirtualGetters) {
  Counted c(kFive, 2);
  const Data copy(c);
  EXPECT_EQ(copy.getErrorCode(), 77);
}

TEST(DataTest, HexTexts) {
  const unsigned char bytes[] = {0x0A, 0xFF};
  struct Case {
    const unsigned char* p;
    int n;
    bool separated;
    const char* dump;
  } cases[] = {{bytes, 2, true, "0a ff "}, {bytes, 2, false, "0aff"}, {nullptr, 2, true, ""},
               {bytes, 0, true, ""},       {bytes, -4, false, ""}};
  // The separated form ends in a blank too, and null, zero and negative lengths give an empty
  // text.
  for (const auto& c : cases) EXPECT_EQ(hexDump(c.p, c.n, c.separated), c.dump);
  EXPECT_EQ(toHexString(bytes, 2), "0aff");
  EXPECT_EQ(toHexString(nullptr, 2), "");
}

TEST(DataTest, WideTexts) {
  // The length limits the conversion, not the terminating zero.
  EXPECT_EQ(toWideString("abc", 2), WideString(u"ab"));
  EXPECT_EQ(toWideString(std::string("USB001")), WideString(u"USB001"));
  EXPECT_TRUE(toWideString(nullptr, 3).empty());
  EXPECT_TRUE(toWideString("abc", 0).empty());
  // A negative length is an error, while null and 0 just give an empty text.
  EXPECT_THROW(toWideString("abc", -1), std::length_error);
  // In the "C" locale a byte above 127 does not convert.
  EXPECT_TRUE(toWideString("a\xE9", 2).empty());
  EXPECT_EQ(toNarrowString(u"Port 1"), "Port 1");
  EXPECT_EQ(concatenate("head", "tail"), "headtail");
  EXPECT_EQ(concatenate(nullptr, "tail"), "tail");
}

}  // namespace
