#include "objectstore/ParserSimple.h"

#include "export/Common/XmlTagMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Every tag of the list with its text, or "-" when absent.
std::map<std::string, std::string> lookUp(const ParserSimple& parser, std::initializer_list<const char*> tags) {
  std::map<std::string, std::string> found;
  for (const char* tag : tags) {
    std::string text = "-";
    if (!parser.getValue(tag, text)) text = "-";
    found[tag] = text;
  }
  return found;
}

using Texts = std::map<std::string, std::string>;

TEST(ParserSimpleTest, ReadsSideBySideElements) {
  const struct {
    std::string text;
    Texts expected;
  } cases[] = {
      {"<A>1</A><B>2</B>", {{"A", "1"}, {"B", "2"}}},
      {"<A>first</A><A>second</A>", {{"A", "first"}, {"B", "-"}}},
      {"<A/>\n<B>x</B>", {{"A", "\n"}, {"B", "x"}}},
      {"<A>1<C/>after</A>", {{"A", "1"}, {"B", "-"}, {"C", "after"}}},
      {"<A a=\"attr\">v</A>", {{"A", "v"}, {"B", "-"}}},
      {"<A></A><B>2</B>", {{"A", "-"}, {"B", "2"}}},
      {"<?xml version=\"1.0\"?><A>1</A>", {{"A", "-"}, {"B", "-"}}},
      {"lead<A>1</A>", {{"A", "1"}, {"zzz_Dummy_zzz", "-"}}},
      {"<A>1</A><B>2", {{"A", "1"}, {"B", "2"}}},  // read up to the error
      {"<A>1</A></zzz_Dummy_zzz><B>2</B><zzz_Dummy_zzz>", {{"A", "1"}, {"B", "-"}}},
      {"", {{"A", "-"}}},
  };
  for (const auto& c : cases) {
    ParserSimple parser(c.text);
    Texts tags;
    for (const auto& [tag, text] : c.expected) tags[tag] = "";
    Texts found;
    for (const auto& entry : c.expected) {
      std::string text;
      found[entry.first] = parser.getValue(entry.first, text) ? text : "-";
    }
    EXPECT_EQ(found, c.expected) << c.text;
  }
}

// A value's whole text counts, also when expat hands it over in pieces (at
// line ends and references), so that escaped values read back complete.
TEST(ParserSimpleTest, KeepsTheWholeTextOfEscapedAndMultiLineValues) {
  ParserSimple parser("<name>R&amp;D &lt;scanner&gt;</name><lines>one\ntwo\r\nthree</lines><ref>&#65;BC</ref>");
  EXPECT_EQ(lookUp(parser, {"name", "lines", "ref"}),
            (Texts{{"name", "R&D <scanner>"}, {"lines", "one\ntwo\nthree"}, {"ref", "ABC"}}));
}

TEST(ParserSimpleTest, ReadsWhatTheTaggedTextMapWrites) {
  XmlTagMap map;
  map.put("jobName", "a<b>&c \"d\"");
  map.put("resolution", "300");
  ParserSimple parser(map.toXml());
  EXPECT_EQ(lookUp(parser, {"jobName", "resolution"}),
            (Texts{{"jobName", "a<b>&c \"d\""}, {"resolution", "300"}}));
}

TEST(ParserSimpleTest, InsertKeepsTheFirstText) {
  ParserSimple parser("<A>1</A>");
  parser.insert("A", "2");
  parser.insert("B", "3");
  EXPECT_EQ(lookUp(parser, {"A", "B"}), (Texts{{"A", "1"}, {"B", "3"}}));
}

TEST(ParserSimpleTest, RefusesHostileTexts) {
  std::string deep;
  for (int i = 0; i < XMLSAXParserSimple::kMaxDepth + 5; ++i) deep += "<d>";
  deep += "x";
  for (int i = 0; i < XMLSAXParserSimple::kMaxDepth + 5; ++i) deep += "</d>";
  ParserSimple parserOfDeep("<A>1</A>" + deep + "<B>2</B>");
  EXPECT_EQ(lookUp(parserOfDeep, {"A", "B", "d"}), (Texts{{"A", "1"}, {"B", "-"}, {"d", "-"}}));

  // Entity declarations cannot even stand inside the root; the parser
  // itself refuses them too.
  XMLSAXParserSimple reader;
  const std::string laughs =
      "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r><A>&b;</A></r>";
  EXPECT_EQ(reader.parse(laughs.data(), static_cast<int>(laughs.size())), -1);
  EXPECT_EQ(reader.values().count("A"), 0u);
  EXPECT_EQ(reader.parse(nullptr, 3), -1);
  const std::string plain = "<r><A>1</A></r>";
  EXPECT_EQ(reader.parse(plain.data(), static_cast<int>(plain.size())), 0);
  EXPECT_EQ(reader.values().at("A"), "1");
  EXPECT_EQ(reader.parse(plain.data(), XMLSAXParserSimple::kMaxTextLength + 1), -1);
  EXPECT_TRUE(reader.values().empty());
}

}  // namespace
