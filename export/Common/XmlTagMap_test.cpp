#include "export/Common/XmlTagMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Entries = std::map<std::string, std::string>;

TEST(XmlTagMapTest, ScansTexts) {
  struct Case {
    const char* name;
    std::string text;
    Entries expected;
  } cases[] = {
      {"descriptor", "<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>",
       {{"Access", "Writeable"}, {"Name", "Portname"}, {"Type", "String"}}},
      {"first occurrence wins", "<A>1</A><A>2</A>", {{"A", "1"}}},
      {"nested children are leaves", "<Dev><Id>7</Id><Port>usb001</Port></Dev><X>y</X>",
       {{"Id", "7"}, {"Port", "usb001"}, {"X", "y"}}},
      {"self-closing is empty", "<A>1</A><B/>", {{"A", "1"}, {"B", ""}}},
      {"attributes are cut from the name", "<A x=\"1\">v</A>", {{"A", "v"}}},
      {"unclosed ends the level", "<A>1</A><B>2<C>3</C>", {{"A", "1"}}},
      {"empty", "", {}},
      {"no element", "just text", {}},
      {"zero byte ends the text", std::string("<A>1</A>\0<B>2</B>", 17), {{"A", "1"}}},
      {"entities are decoded", "<N>a&lt;b&gt;&amp;c</N>", {{"N", "a<b>&c"}}},
      {"unknown entity kept", "<N>a&nbsp;b</N>", {{"N", "a&nbsp;b"}}},
      {"raw content kept", "<N> spaced </N>", {{"N", " spaced "}}},
  };
  for (const auto& c : cases) {
    XmlTagMap map(c.text);
    EXPECT_EQ(map.getEntries(), c.expected) << c.name;
    // A lookup of one name answers what the whole map holds for it.
    for (const char* name : {"A", "B", "C", "N", "Id", "Port", "Dev", "X", "Name", "Type", "Access", "Missing"}) {
      std::string looked;
      std::string kept;
      const bool found = XmlTagMap::lookup(c.text, name, looked);
      EXPECT_EQ(found, map.get(name, kept)) << c.name << " " << name;
      if (found) {
        EXPECT_EQ(looked, kept) << c.name << " " << name;
      }
    }
  }
}

TEST(XmlTagMapTest, WritesInByteOrderOnceOnly) {
  XmlTagMap map("<B>2</B><A>1</A>");
  EXPECT_EQ(map.toXml(), "<A>1</A><B>2</B>");
  EXPECT_TRUE(map.put("C", "3"));
  // The first built text stays.
  EXPECT_EQ(map.toXml(), "<A>1</A><B>2</B>");
  XmlTagMap empty("");
  EXPECT_EQ(empty.toXml(), "");
  // Byte order: upper case before lower case.
  XmlTagMap order("<b>1</b><B>2</B><a>3</a>");
  EXPECT_EQ(order.toXml(), "<B>2</B><a>3</a><b>1</b>");
}

TEST(XmlTagMapTest, SetPutInsertGet) {
  XmlTagMap map("<A>1</A>");
  std::string value;
  EXPECT_FALSE(map.set("B", "2"));
  EXPECT_FALSE(map.get("B", value));
  EXPECT_TRUE(map.put("B", "2"));
  EXPECT_TRUE(map.get("B", value));
  EXPECT_EQ(value, "2");
  EXPECT_TRUE(map.set("A", "9"));
  map.insert("A", "ignored");
  EXPECT_TRUE(map.get("A", value));
  EXPECT_EQ(value, "9");
  EXPECT_TRUE(XmlTagMap::lookup("<Portname>usb001</Portname>", "Portname", value));
  EXPECT_EQ(value, "usb001");
  EXPECT_FALSE(XmlTagMap::lookup("<Portname>usb001", "Portname", value));
}

TEST(XmlTagMapTest, ValuesCannotForgeElements) {
  XmlTagMap map;
  map.put("Portname", "x</Portname><Device>Forged</Device><Portname>");
  map.put("Device", "Real");
  const std::string text = map.toXml();
  XmlTagMap back(text);
  EXPECT_EQ(back.getEntries(), map.getEntries());
}

TEST(XmlTagMapTest, DeepNestingIsBounded) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<a>";
  text += "<leaf>1</leaf>";
  for (int i = 0; i < 100000; ++i) text += "</a>";
  XmlTagMap map(text);  // must neither crash nor take long
  SUCCEED();
}

}  // namespace
