#include "protocols/CpdPrinterCache.h"

#include "export/Common/Win32Exception.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

// A cache reply: header, seven bytes up to offset 15, then the fields
// 0011 (1 byte) 0012 (2 bytes) 0100 (0 bytes) 0005 (3 bytes).
const char* const kHeader = "A5 00 1D 50 E0 81 00 F0 00 00 00 00 00 00 00 ";
const char* const kFields = "00 11 01 AA 00 12 02 BB CC 01 00 00 00 05 03 01 02 03";

TEST(CpdPrinterCacheTest, OnlyCachePacketsAreAccepted) {
  const struct {
    const char* packet;
    bool valid;
  } cases[] = {
      {"A5 00 06 50 E0 81 00 FF 00", true},
      {"A5 00 06 50 E0 81 00 F0 00", true},
      {"A5 00 05 50 E0 81 00 FF", false},
      {"A5 00 06 50 E0 81 00 FE 00", false},
      {"A5 00 06 50 E0 81 01 FF 00", false},
      {"A5 00 06 50 E0 82 00 FF 00", false},
      {"A5 00 06 50 E1 81 00 FF 00", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    EXPECT_EQ(CpdPrinterCache::isValid(hex(c.packet)), c.valid);
    if (c.valid) {
      EXPECT_EQ(hexOf(CpdPrinterCache(hex(c.packet)).getData()), c.packet);
      continue;
    }
    try {
      CpdPrinterCache cache{hex(c.packet)};
      ADD_FAILURE() << "accepted";
    } catch (const Win32Exception& e) {
      EXPECT_EQ(e.getCode(), ERROR_INVALID_PARAMETER);
      EXPECT_EQ(e.getMessage(), "CpdPrinterCache - data is not valid");
      EXPECT_EQ(e.getSourceFile(), "CpdPrinterCache");
    }
  }
}

struct SetFieldCase {
  const char* fields;  // from offset 15 on
  int id;
  const char* value;
  DWORD result;
  const char* fieldsAfter;
};

TEST(CpdPrinterCacheTest, SetFieldOverwritesOneWholeField) {
  const SetFieldCase cases[] = {
      {kFields, 0x11, "5A", 0, "00 11 01 5A 00 12 02 BB CC 01 00 00 00 05 03 01 02 03"},
      {kFields, 0x12, "01 02", 0, "00 11 01 AA 00 12 02 01 02 01 00 00 00 05 03 01 02 03"},
      {kFields, 0x100, "", 0, kFields},
      {kFields, 0x05, "07 08 09", 0, "00 11 01 AA 00 12 02 BB CC 01 00 00 00 05 03 07 08 09"},
      // Wrong length, unknown id: nothing changes.
      {kFields, 0x12, "01", 87, kFields},
      {kFields, 0x11, "", 87, kFields},
      {kFields, 0x13, "01", 1168, kFields},
      {"", 0x11, "01", 1168, ""},
      // Only the first field of an id is written.
      {"00 11 01 AA 00 11 01 BB", 0x11, "CC", 0, "00 11 01 CC 00 11 01 BB"},
      // Fields cut off by the end of the packet are no fields.
      {"00 11 01 AA 00 12 05 BB CC", 0x12, "01 02 03 04 05", 1168, "00 11 01 AA 00 12 05 BB CC"},
      {"00 11 01 AA 00 12 05 BB CC", 0x12, "01 02", 1168, "00 11 01 AA 00 12 05 BB CC"},
      {"00 11 01 AA 00", 0x11, "CC", 0, "00 11 01 CC 00"},
      {"00 11 01 AA 00", 0x00, "", 1168, "00 11 01 AA 00"},
      {"00 11", 0x11, "", 1168, "00 11"},
      {"00 11 FF 01 02", 0x11, "01", 1168, "00 11 FF 01 02"},
  };
  for (const SetFieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields << " id " << c.id);
    const std::string fields = *c.fields ? std::string(" ") + c.fields : "";
    CpdPrinterCache cache(hex(std::string(kHeader) + fields));
    EXPECT_EQ(cache.setField(c.id, hex(c.value)), c.result);
    const Data& data = cache.getData();
    EXPECT_EQ(hexOf(data.getBuffer() + 15, data.size() - 15), c.fieldsAfter);
    EXPECT_EQ(hexOf(data.getBuffer(), 15) + " ", kHeader);
  }
}

TEST(CpdPrinterCacheTest, CacheWithoutFieldsAnswersNotPresent) {
  CpdPrinterCache cache(hex("A5 00 06 50 E0 81 00 FF 00"));
  EXPECT_EQ(cache.setField(17, hex("01")), 1168);
  EXPECT_EQ(cache.setField(0, Data()), 1168);
}

TEST(CpdPrinterCacheTest, WorksOnTheUnreadBytesOfThePacket) {
  Data packet = hex(std::string("FF FF ") + kHeader + kFields);
  packet.consume(2, false);
  CpdPrinterCache cache(packet);
  EXPECT_EQ(cache.setField(0x11, hex("77")), 0);
  EXPECT_EQ(hexOf(cache.getData().getBuffer() + 15, 4), "00 11 01 77");
}

// The USB ids that the network transports read of a discovered device:
// from field 19, only whole fields being read.
TEST(CpdPrinterCacheTest, TheUsbIdsComeFromField19AndOnlyWholeFieldsAreRead) {
  const struct {
    const char* name;
    const char* fields;  // from offset 15 on
    DWORD result;
    WORD vid, pid;
  } cases[] = {
      {"field 19 after another", "00 05 02 AA BB 00 13 04 04 3D 01 23", 0, 0x043D, 0x0123},
      {"no field 19", "00 05 02 AA BB", 1168, 7, 7},
      {"a field running past the end hides what follows", "00 05 C8 00 13 04 04 3D 01 23", 1168, 7, 7},
      {"field 19 cut by the end", "00 13 04 04 3D", 1168, 7, 7},
      {"field 19 too short for the ids", "00 13 02 04 3D", 1359, 7, 7},
      {"two bytes left after a field", "00 05 00 00", 1168, 7, 7},
  };
  for (const auto& c : cases) {
    const CpdPrinterCache cache(hex(std::string(kHeader) + c.fields));
    WORD vid = 7, pid = 7;
    EXPECT_EQ(cache.getVid(vid), c.result) << c.name;
    EXPECT_EQ(cache.getPid(pid), c.result) << c.name;
    EXPECT_EQ(vid, c.vid) << c.name;
    EXPECT_EQ(pid, c.pid) << c.name;
  }
}

TEST(CpdPrinterCacheTest, GetRecordGivesTheFirstWholeFieldOrNothing) {
  const CpdPrinterCache cache(hex(std::string(kHeader) + kFields));
  Data value = hex("99 99");
  EXPECT_EQ(cache.getRecord(0x13, value), 1168);
  EXPECT_EQ(value.size(), 0);
  EXPECT_EQ(cache.getRecord(0x12, value), 0);
  EXPECT_EQ(hexOf(value), "BB CC");
  EXPECT_EQ(cache.getRecord(0x100, value), 0);
  EXPECT_EQ(value.size(), 0);
}

}  // namespace
