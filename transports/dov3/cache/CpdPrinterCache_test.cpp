/*
 * Checks the cache reader against hand-built byte sequences: which signatures the constructor
 * takes, how the record walk treats cut or missing records, and what the outputs hold after a
 * failure. The record tests build their input with cacheWith, which puts a valid header in front,
 * so that a failure there comes from the records alone.
 */
#include "transports/dov3/cache/CpdPrinterCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "export/Common/Exception.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An NPA-framed cache with the given records after the 15 header bytes.
Data cacheWith(const Bytes& records, unsigned char kind = 0xF0) {
  Bytes bytes = {0xA5, 0x00, 0x00, 0x40, 0xE0, 0x81, 0x00, kind, 0, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), records.begin(), records.end());
  // The length leaves out the first three bytes: five record bytes make 20 in all, so bytes 1 and
  // 2 become 0x00 and 0x11 (17).
  const int length = static_cast<int>(bytes.size()) - 3;
  bytes[1] = static_cast<unsigned char>(length >> 8);
  bytes[2] = static_cast<unsigned char>(length);
  return Data(bytes.data(), static_cast<int>(bytes.size()));
}

// The cases sit on the limits: 8 bytes with a good signature is one too few, and 0xF1 differs from
// a valid kind in one bit.
TEST(CpdPrinterCacheTest, OnlyACacheWithItsSignatureIsTaken) {
  const struct {
    const char* name;
    Bytes bytes;
    bool valid;
  } cases[] = {
      {"F0", {0xA5, 0, 5, 0x40, 0xE0, 0x81, 0x00, 0xF0, 0}, true},
      {"FF", {0xA5, 0, 5, 0x40, 0xE0, 0x81, 0x00, 0xFF, 0}, true},
      {"8 bytes", {0xA5, 0, 5, 0x40, 0xE0, 0x81, 0x00, 0xF0}, false},
      {"other kind", {0xA5, 0, 5, 0x40, 0xE0, 0x81, 0x00, 0xF1, 0}, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    const Data data(c.bytes.data(), static_cast<int>(c.bytes.size()));
    try {
      CpdPrinterCache cache(data);
      EXPECT_TRUE(c.valid) << c.name;
    } catch (const Exception& e) {
      EXPECT_FALSE(c.valid) << c.name;
      EXPECT_EQ(e.getCode(), 87) << c.name;
    }
  }
}

// In the case with length 200 the record would end at 15 + 3 + 200 = 218 in a cache of 25 bytes,
// so the walk stops there and the record 19 behind it stays unseen.
TEST(CpdPrinterCacheTest, TheUsbIdsComeFromRecord19AndOnlyWholeRecordsAreRead) {
  const struct {
    const char* name;
    Bytes records;
    DWORD result;
    WORD vid, pid;
  } cases[] = {
      {"record 19 after another", {0x00, 0x05, 2, 0xAA, 0xBB, 0x00, 0x13, 4, 0x04, 0x3D, 0x01, 0x23}, 0, 0x043D, 0x0123},
      {"no record 19", {0x00, 0x05, 2, 0xAA, 0xBB}, ERROR_NOT_FOUND, 7, 7},
      {"a record running past the end hides what follows", {0x00, 0x05, 200, 0x00, 0x13, 4, 4, 0x3D, 1, 0x23},
       ERROR_NOT_FOUND, 7, 7},
      {"record 19 cut by the end", {0x00, 0x13, 4, 0x04, 0x3D}, ERROR_NOT_FOUND, 7, 7},
      {"record 19 too short for the ids", {0x00, 0x13, 2, 0x04, 0x3D}, ERROR_INTERNAL_ERROR, 7, 7},
      {"two bytes left after a record", {0x00, 0x05, 0, 0x00}, ERROR_NOT_FOUND, 7, 7},
  };
  for (const auto& c : cases) {
    const CpdPrinterCache cache(cacheWith(c.records));
    // The preset 7 shows that a failed read leaves the caller's value alone.
    WORD vid = 7, pid = 7;
    EXPECT_EQ(cache.getVid(vid), c.result) << c.name;
    EXPECT_EQ(cache.getPid(pid), c.result) << c.name;
    EXPECT_EQ(vid, c.vid) << c.name;
    EXPECT_EQ(pid, c.pid) << c.name;
  }
}

TEST(CpdPrinterCacheTest, AMissingRecordLeavesTheOutputEmpty) {
  const CpdPrinterCache cache(cacheWith({0x00, 0x05, 2, 0xAA, 0xBB}));
  // Old content in the output proves that a failed lookup clears it, not merely that nothing was
  // added.
  Data record(std::string("old"));
  EXPECT_EQ(cache.getRecord(6, record), ERROR_NOT_FOUND);
  EXPECT_EQ(record.size(), 0);
  EXPECT_EQ(cache.getRecord(5, record), 0u);
  EXPECT_EQ(record.size(), 2);
}

}  // namespace
