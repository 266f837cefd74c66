/*
 * Pins the exact bytes that XMLVisitor writes, line ends, indentation and closing tags included.
 * Most tests pass a request, with or without an element tree, through writeRequest and compare the
 * whole text with a literal; the base64 test searches for one line instead. The last two tests use
 * the writer directly, to check the block that finish hands over and the refusal of kinds outside
 * 3..11.
 */
#include "objectstore/XMLVisitor.h"

#include "objectstore/Elements.h"
#include "objectstore/testing/Refused.h"
#include "objectstore/testing/Written.h"

#include <gtest/gtest.h>

#include <string>

using objectstore_testing::refused;
using objectstore_testing::writeRequest;

namespace {

// The comparisons with whole messages start with this line, which does not depend on the kind.
const char* const kHead = "<?xml version=\"1.0\"?>\r\n";

// Shows how the indentation grows. The constructor leaves nesting at 1, so the list starts two
// blanks in, level with its argument tag. Its children stand at four, the child tag of the map at
// six and the integer at eight. Both closing tags of the message stand at the margin, because
// finish has lowered nesting to 0 and then -1 by then.
TEST(XMLVisitorTest, WritesTheCreateJobRequestByteForByte) {
  ListElem params;
  params.addChild(0, new StringElem("HostSendJob"));
  auto* settings = new MapElem;
  settings->addChild("source", new IntegerElem(1));
  params.addChild(1, settings);
  const std::string expected = std::string(kHead) +
                               "<method name=\"callMethod\" requestID=\"1000\">\r\n"
                               "  <arg name=\"objName\">jobFactory</arg>\r\n"
                               "  <arg name=\"method\">create</arg>\r\n"
                               "  <arg name=\"params\">\r\n"
                               "  <ListElem>\r\n"
                               "    <StringElem>HostSendJob</StringElem>\r\n"
                               "    <MapElem>\r\n"
                               "      <child name=\"source\">\r\n"
                               "        <IntegerElem>1</IntegerElem>\r\n"
                               "      </child>\r\n"
                               "    </MapElem>\r\n"
                               "  </ListElem>\r\n"
                               "</arg>\r\n"
                               "</method>\r\n";
  EXPECT_EQ(writeRequest({XMLRequest::callMethod, 1000, "jobFactory", "create", ""}, &params), expected);
}

// Writes requests without a tree, so an argument left open holds only a line end before its
// closing tag. Kind 5 is not in this table; the test above writes it.
TEST(XMLVisitorTest, HeadsOfEveryKind) {
  // The third text "T" shows up for kinds 7, 8 and 10 only. The other kinds drop it, either
  // because they have two arguments or because the third is left for the tree. Kind 6 keeps "A" in
  // its open argument, so the line end follows the text.
  const struct {
    int kind;
    const char* body;
  } cases[] = {
      {3,
       "<method name=\"getAttribute\" requestID=\"7\">\r\n  <arg name=\"objName\">O</arg>\r\n"
       "  <arg name=\"attribName\">A</arg>\r\n</method>\r\n"},
      {4,
       "<method name=\"setAttribute\" requestID=\"7\">\r\n  <arg name=\"objName\">O</arg>\r\n"
       "  <arg name=\"attribName\">A</arg>\r\n  <arg name=\"value\">\r\n</arg>\r\n</method>\r\n"},
      {6,
       "<method name=\"callRule\" requestID=\"7\">\r\n  <arg name=\"ruleName\">O</arg>\r\n"
       "  <arg name=\"params\">A\r\n</arg>\r\n</method>\r\n"},
      {7,
       "<method name=\"addObserver\" requestID=\"7\">\r\n  <arg name=\"objName\">O</arg>\r\n"
       "  <arg name=\"event\">A</arg>\r\n  <arg name=\"observer\">T</arg>\r\n</method>\r\n"},
      {8,
       "<method name=\"removeObserver\" requestID=\"7\">\r\n  <arg name=\"objName\">O</arg>\r\n"
       "  <arg name=\"event\">A</arg>\r\n  <arg name=\"observer\">T</arg>\r\n</method>\r\n"},
      {9,
       "<method name=\"instantiate\" requestID=\"7\">\r\n  <arg name=\"className\">O</arg>\r\n"
       "  <arg name=\"objName\">A</arg>\r\n  <arg name=\"params\">\r\n</arg>\r\n</method>\r\n"},
      {10,
       "<method name=\"event\">\r\n  <arg name=\"observer\">O</arg>\r\n"
       "  <arg name=\"objName\">A</arg>\r\n  <arg name=\"event\">T</arg>\r\n  <arg name=\"data\">\r\n"
       "  </arg>\r\n</method>\r\n"},
      {11,
       "<method name=\"callVoidMethod\" requestID=\"7\">\r\n  <arg name=\"objName\">O</arg>\r\n"
       "  <arg name=\"method\">A</arg>\r\n  <arg name=\"params\">\r\n</arg>\r\n</method>\r\n"},
  };
  // The same request goes through every row, so the differences between the bodies come from the
  // kind alone. Kind 10 writes no request id although 7 is passed.
  for (const auto& c : cases) {
    EXPECT_EQ(writeRequest({c.kind, 7, "O", "A", "T"}), std::string(kHead) + c.body) << c.kind;
  }
}

// An event opens its data argument one level deeper than the other kinds do. The map therefore
// starts four blanks in instead of two, and the closing argument tag is indented like its opening
// tag.
TEST(XMLVisitorTest, EventDataSitsTwoLevelsIn) {
  MapElem data;
  data.addChild("value", new StringElem("Processing"));
  const std::string expected = std::string(kHead) +
                               "<method name=\"event\">\r\n"
                               "  <arg name=\"observer\">Observer_Job</arg>\r\n"
                               "  <arg name=\"objName\">job1</arg>\r\n"
                               "  <arg name=\"event\">StateChanged</arg>\r\n"
                               "  <arg name=\"data\">\r\n"
                               "    <MapElem>\r\n"
                               "      <child name=\"value\">\r\n"
                               "        <StringElem>Processing</StringElem>\r\n"
                               "      </child>\r\n"
                               "    </MapElem>\r\n"
                               "  </arg>\r\n"
                               "</method>\r\n";
  // The id 99 must not appear in the text, since the head of an event has no requestID.
  EXPECT_EQ(writeRequest({XMLRequest::event, 99, "Observer_Job", "job1", "StateChanged"}, &data), expected);
}

// Covers each element kind once or more within one list, with the values where the written form is
// least obvious.
TEST(XMLVisitorTest, ElementKindsAsWritten) {
  ListElem params;
  // An empty list still takes two lines, the closing tag on its own.
  params.addChild(0, new ListElem);
  // The tag with an encoding has two blanks before the attribute, and the expected text keeps
  // them. Without an encoding the attribute is left out altogether.
  params.addChild(1, new StringElem("x", "UTF-8"));
  params.addChild(2, new StringElem(""));
  params.addChild(3, new DoubleElem(0.1));
  // The "%f" format never switches to an exponent, so all 21 digits are written, followed by six
  // decimals.
  params.addChild(4, new DoubleElem(1e20));
  params.addChild(5, new BooleanElem(true));
  params.addChild(6, new BooleanElem(false));
  params.addChild(7, new NullElem);
  // The first three bytes 00 FF 10 become AP8Q. The last byte 41 stands alone and becomes QQ with
  // two padding signs. The leading zero byte shows that the block is not treated as a C string.
  const unsigned char bytes[] = {0x00, 0xFF, 0x10, 0x41};
  params.addChild(8, new BinaryElem(bytes, 4));
  // No bytes give an empty pair of tags, not a self-closing one as for NullElem.
  params.addChild(9, new BinaryElem(nullptr, 0));
  // The smallest int is written as a difference, because 2147483648 does not fit an int and the
  // minus sign would be applied only afterwards.
  params.addChild(10, new IntegerElem(-2147483647 - 1));
  auto* map = new MapElem;
  // Only a leading underscore hides a member: "_private" is missing from the expected text while
  // "a_b" stays.
  map->addChild("_private", new IntegerElem(1));
  map->addChild("a_b", new IntegerElem(2));
  params.addChild(11, map);
  const std::string expected = std::string(kHead) +
                               "<method name=\"callMethod\" requestID=\"-5\">\r\n"
                               "  <arg name=\"objName\">o</arg>\r\n"
                               "  <arg name=\"method\">m</arg>\r\n"
                               "  <arg name=\"params\">\r\n"
                               "  <ListElem>\r\n"
                               "    <ListElem>\r\n"
                               "    </ListElem>\r\n"
                               "    <StringElem  encoding=\"UTF-8\">x</StringElem>\r\n"
                               "    <StringElem></StringElem>\r\n"
                               "    <DoubleElem>0.100000</DoubleElem>\r\n"
                               "    <DoubleElem>100000000000000000000.000000</DoubleElem>\r\n"
                               "    <BooleanElem>true</BooleanElem>\r\n"
                               "    <BooleanElem>false</BooleanElem>\r\n"
                               "    <NullElem/>\r\n"
                               "    <BinaryElem>AP8QQQ==</BinaryElem>\r\n"
                               "    <BinaryElem></BinaryElem>\r\n"
                               "    <IntegerElem>-2147483648</IntegerElem>\r\n"
                               "    <MapElem>\r\n"
                               "      <child name=\"a_b\">\r\n"
                               "        <IntegerElem>2</IntegerElem>\r\n"
                               "      </child>\r\n"
                               "    </MapElem>\r\n"
                               "  </ListElem>\r\n"
                               "</arg>\r\n"
                               "</method>\r\n";
  EXPECT_EQ(writeRequest({XMLRequest::callMethod, -5, "o", "m", ""}, &params), expected);
}

// Lengths 1 to 6 cover each remainder by 3 twice: one byte over gives two padding signs, two bytes
// over give one, and none over gives no padding.
TEST(XMLVisitorTest, Base64BlocksOfEveryRemainder) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    // The length comes from the C string, so its terminating zero is not encoded.
    BinaryElem block(reinterpret_cast<const unsigned char*>(c.bytes), static_cast<int>(std::string(c.bytes).size()));
    const std::string text = writeRequest({XMLRequest::setAttribute, 1, "o", "a", ""}, &block);
    // The search text includes both tags and the line ends, so a missing or surplus character in
    // the block would make it fail.
    EXPECT_NE(text.find(std::string("\r\n  <BinaryElem>") + c.text + "</BinaryElem>\r\n"), std::string::npos) << text;
  }
}

// Values that hold markup characters travel as entities: they can never
// forge an element of the request.
TEST(XMLVisitorTest, EscapesMarkupInValuesNamesAndTexts) {
  // The child name and the encoding are attribute values, where the quote must become an entity
  // too. In element text the quote stays as it is, which the attribName argument shows.
  MapElem map;
  map.addChild("q\"<&>", new StringElem("</StringElem><IntegerElem>1</IntegerElem> & more", "a\"b"));
  const std::string expected = std::string(kHead) +
                               "<method name=\"setAttribute\" requestID=\"3\">\r\n"
                               "  <arg name=\"objName\">a&amp;b</arg>\r\n"
                               "  <arg name=\"attribName\">&lt;x&gt;\"</arg>\r\n"
                               "  <arg name=\"value\">\r\n"
                               "  <MapElem>\r\n"
                               "    <child name=\"q&quot;&lt;&amp;&gt;\">\r\n"
                               "      <StringElem  encoding=\"a&quot;b\">&lt;/StringElem&gt;&lt;IntegerElem&gt;1"
                               "&lt;/IntegerElem&gt; &amp; more</StringElem>\r\n"
                               "    </child>\r\n"
                               "  </MapElem>\r\n"
                               "</arg>\r\n"
                               "</method>\r\n";
  EXPECT_EQ(writeRequest({XMLRequest::setAttribute, 3, "a&b", "<x>\"", ""}, &map), expected);
}

// Calls finish directly to see the raw block and its length.
TEST(XMLVisitorTest, FinishHandsOverExactlyTheText) {
  XMLVisitor writer({XMLRequest::getAttribute, 1, "O", "A", ""});
  char* block = nullptr;
  int length = 0;
  ASSERT_EQ(writer.finish(&block, &length), 0);
  const std::string expected = std::string(kHead) +
                               "<method name=\"getAttribute\" requestID=\"1\">\r\n"
                               "  <arg name=\"objName\">O</arg>\r\n"
                               "  <arg name=\"attribName\">A</arg>\r\n"
                               "</method>\r\n";
  // Stops here on a wrong length, so that the comparison below does not read past the end of the
  // block.
  ASSERT_EQ(length, static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(block, static_cast<std::size_t>(length)), expected);
  std::free(block);  // a C-heap block: ASan checks the pairing
}

TEST(XMLVisitorTest, RefusesUnknownKinds) {
  // 2 and 12 lie just outside the accepted range at either end. They must be refused before the
  // layout table is indexed.
  for (int kind : {0, 2, 12, -1}) {
    EXPECT_TRUE(refused([&] { XMLVisitor writer({kind, 1, "", "", ""}); },
                        "XMLVisitor::XMLVisitor: unknown message kind " + std::to_string(kind), 87))
        << kind;
  }
}

}  // namespace
