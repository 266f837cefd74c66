#include "service/model/settings/PropertyText.h"

#include "service/model/settings/PropertyKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyTextTest, DescriptorTestsCompareTypeAndAccessExactly) {
  struct Case {
    const char* descriptor;
    bool isLong;
    bool isString;
    bool isByteArray;
    bool writeable;
  };
  const Case cases[] = {
      {PropertyKey::Handle, true, false, false, false},
      {PropertyKey::Portname, false, true, false, true},
      {PropertyKey::NpaRevisionLevel, false, false, true, true},
      {"<Name>X</Name><Type>long</Type><Access>writeable</Access>", false, false, false, false},
      {"<Name>X</Name><Type>Long</Type>", true, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    EXPECT_EQ(isLongKey(c.descriptor), c.isLong);
    EXPECT_EQ(isStringKey(c.descriptor), c.isString);
    EXPECT_EQ(isByteArrayKey(c.descriptor), c.isByteArray);
    EXPECT_EQ(isWriteableKey(c.descriptor), c.writeable);
  }
}

TEST(PropertyTextTest, WritesRebuildTheTextInNameOrder) {
  std::string text;
  ASSERT_EQ(setLongProperty(text, PropertyKey::Handle, 42), 0);
  EXPECT_EQ(text, "<Handle>42</Handle>");
  ASSERT_EQ(setStringProperty(text, PropertyKey::Device, "CpdPrinter"), 0);
  EXPECT_EQ(text, "<Device>CpdPrinter</Device><Handle>42</Handle>");
}

TEST(PropertyTextTest, LongKeepsItsThirtyTwoBits) {
  std::string text;
  ASSERT_EQ(setLongProperty(text, PropertyKey::Handle, -1), 0);
  EXPECT_EQ(text, "<Handle>4294967295</Handle>");
  LONG value = 0;
  EXPECT_EQ(getLongProperty(text, PropertyKey::Handle, value), 0);
  EXPECT_EQ(value, -1);
}

TEST(PropertyTextTest, ByteArrayIsUpperCaseHexAndReadsIntoTheCallersBuffer) {
  std::string text;
  const unsigned char bytes[] = {0x0A, 0xFF};
  ASSERT_EQ(setByteArrayProperty(text, PropertyKey::NpaRevisionLevel, bytes, 2), 0);
  EXPECT_EQ(text, "<NpaRevisionLevel>0AFF</NpaRevisionLevel>");
  unsigned char buffer[2] = {};
  DWORD length = 0;
  EXPECT_EQ(getByteArrayProperty(text, PropertyKey::NpaRevisionLevel, buffer, 1, length), 122);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(getByteArrayProperty(text, PropertyKey::NpaRevisionLevel, buffer, 2, length), 0);
  EXPECT_EQ(buffer[0], 0x0A);
  EXPECT_EQ(buffer[1], 0xFF);
  // No buffer at all is a buffer of size 0.
  EXPECT_EQ(getByteArrayProperty(text, PropertyKey::NpaRevisionLevel, nullptr, 2, length), 122);
}

TEST(PropertyTextTest, ByteArrayReadsHowFarThePairsAreHex) {
  struct Case {
    const char* stored;
    DWORD length;
    unsigned char first;
  };
  const Case cases[] = {{"ABC", 1, 0xAB}, {"G1", 1, 0x00}, {"1G", 1, 0x01}, {"", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string text = std::string("<NpaRevisionLevel>") + c.stored + "</NpaRevisionLevel>";
    unsigned char buffer[4] = {};
    DWORD length = 99;
    EXPECT_EQ(getByteArrayProperty(text, PropertyKey::NpaRevisionLevel, buffer, sizeof buffer, length), 0);
    EXPECT_EQ(length, c.length);
    if (c.length) {
      EXPECT_EQ(buffer[0], c.first);
    }
  }
  std::string empty;
  ASSERT_EQ(setByteArrayProperty(empty, PropertyKey::NpaRevisionLevel, nullptr, 0), 0);
  EXPECT_EQ(empty, "<NpaRevisionLevel></NpaRevisionLevel>");
}

TEST(PropertyTextTest, WrongTypeAndAbsentElementHaveTheirOwnErrors) {
  const std::string text = "<Handle>7</Handle><Portname>LPT1:</Portname>";
  std::string stringValue = "unchanged";
  LONG longValue = 5;
  unsigned char buffer[2];
  DWORD length = 9;
  EXPECT_EQ(getStringProperty(text, PropertyKey::Handle, stringValue), 1629);
  EXPECT_EQ(getLongProperty(text, PropertyKey::Portname, longValue), 1629);
  EXPECT_EQ(getByteArrayProperty(text, PropertyKey::Handle, buffer, 2, length), 1629);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(getLongProperty(text, PropertyKey::Pid, longValue), 1168);
  EXPECT_EQ(longValue, 5);
  EXPECT_EQ(getStringProperty(text, PropertyKey::Address, stringValue), 1168);
  EXPECT_EQ(stringValue, "unchanged");
  length = 9;
  EXPECT_EQ(getByteArrayProperty(text, PropertyKey::MacAddress, buffer, 2, length), 1168);
  EXPECT_EQ(length, 9u);

  std::string changed = text;
  EXPECT_EQ(setStringProperty(changed, PropertyKey::Handle, "x"), 1629);
  EXPECT_EQ(setLongProperty(changed, PropertyKey::Portname, 1), 1629);
  EXPECT_EQ(setByteArrayProperty(changed, PropertyKey::Portname, buffer, 1), 1629);
  EXPECT_EQ(setStringPropertyIfWriteable(changed, PropertyKey::Transport, "USB1"), 1629);
  EXPECT_EQ(setLongPropertyIfWriteable(changed, PropertyKey::Handle, 3), 1629);
  EXPECT_EQ(setByteArrayPropertyIfWriteable(changed, PropertyKey::MacAddress, buffer, 1), 1629);
  EXPECT_EQ(changed, text);
  EXPECT_EQ(setStringPropertyIfWriteable(changed, PropertyKey::Portname, "USB001"), 0);
  EXPECT_EQ(changed, "<Handle>7</Handle><Portname>USB001</Portname>");
  // A descriptor without a name writes nothing.
  EXPECT_EQ(setLongProperty(changed, "<Type>Long</Type><Access>Writeable</Access>", 1), 87);
}

TEST(PropertyTextTest, FirstOfTwoElementsCountsAndTheNextWriteDropsTheSecond) {
  std::string text = "<Portname>A</Portname><Portname>B</Portname>";
  std::string value;
  EXPECT_EQ(getStringProperty(text, PropertyKey::Portname, value), 0);
  EXPECT_EQ(value, "A");
  ASSERT_EQ(setLongProperty(text, PropertyKey::Handle, 1), 0);
  EXPECT_EQ(text, "<Handle>1</Handle><Portname>A</Portname>");
}

TEST(PropertyTextTest, ValuesCannotForgeOtherElements) {
  // A port name chosen by a client tries to give the record another handle
  // and another transport.
  const std::string forged = "x</Portname><Handle>9</Handle><Transport>EVIL</Transport><Portname>y";
  std::string text;
  ASSERT_EQ(setLongProperty(text, PropertyKey::Handle, 5), 0);
  ASSERT_EQ(setStringProperty(text, PropertyKey::Transport, "USB1"), 0);
  ASSERT_EQ(setStringProperty(text, PropertyKey::Portname, forged), 0);
  ASSERT_EQ(setStringProperty(text, PropertyKey::Address, "a&b <c>"), 0);

  LONG handle = 0;
  std::string value;
  EXPECT_EQ(getLongProperty(text, PropertyKey::Handle, handle), 0);
  EXPECT_EQ(handle, 5);
  EXPECT_EQ(getStringProperty(text, PropertyKey::Transport, value), 0);
  EXPECT_EQ(value, "USB1");
  EXPECT_EQ(getStringProperty(text, PropertyKey::Portname, value), 0);
  EXPECT_EQ(value, forged);
  EXPECT_EQ(getStringProperty(text, PropertyKey::Address, value), 0);
  EXPECT_EQ(value, "a&b <c>");
  // And a further write keeps them all as they were.
  ASSERT_EQ(setLongProperty(text, PropertyKey::Pid, 1), 0);
  EXPECT_EQ(getStringProperty(text, PropertyKey::Portname, value), 0);
  EXPECT_EQ(value, forged);
}

}  // namespace
