/*
 * Checks the message reader from the outside: text goes in, and the status and a textual form of
 * the tree are compared with what is expected. Tables of accepted and refused messages cover the
 * reader's rules, and further tests cover its limits, its arguments and what remains after a
 * failure. The Base64 functions are tested on their own. The round trips write a tree as a
 * request, read it back and compare both trees as text, so they tie the writer and the reader to
 * each other.
 */
#include "objectstore/XMLMessageReader.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "export/Common/testing/CommonTesting.h"
#include "objectstore/Base64.h"
#include "objectstore/Elements.h"
#include "objectstore/XMLVisitor.h"
#include "objectstore/testing/TreeText.h"
#include "objectstore/testing/Written.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <string>

using objectstore_testing::treeText;
using objectstore_testing::writeRequest;

namespace {

// Outcome of one parse. The tree has been moved out of its reader and lives on after it.
struct Read {
  int status;
  ElementHolder tree;
};

Read readMessage(const std::string& text) {
  XMLMessageReader reader;
  Read read;
  read.status = reader.parse(text.data(), static_cast<int>(text.size()));
  // Taken whatever the status is, because a message that closed before an error still leaves its
  // tree.
  read.tree = reader.getResult();
  reader.clear();
  return read;
}

// The tree of a message that must read.
std::string readText(const std::string& text) {
  Read read = readMessage(text);
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void; on a wrong status the
  // tree is still compared by the caller.
  EXPECT_EQ(read.status, 0) << text;
  return treeText(read.tree.get());
}

// Put before many of the messages below; others start straight with the root, so both forms are
// read.
const std::string kHead = "<?xml version=\"1.0\"?>\r\n";

TEST(XMLMessageReaderTest, ReadsTheReplyExample) {
  EXPECT_EQ(readText(kHead + "<response requestID=\"1000\"><IntegerElem>0</IntegerElem></response>"),
            "{messageType:S'response',requestID:S'1000',result:I0}");
}

TEST(XMLMessageReaderTest, MessagesAsTheyRead) {
  const struct {
    // Message without its XML declaration; the loop puts kHead in front.
    const char* text;
    const char* tree;
  } cases[] = {
      // A method message: one member per argument, the params as a list.
      {"<method name=\"callMethod\" requestID=\"12\">\r\n  <arg name=\"objName\">jobFactory</arg>\r\n"
       "  <arg name=\"method\">create</arg>\r\n  <arg name=\"params\">\r\n  <ListElem>\r\n"
       "    <StringElem>HostSendJob</StringElem>\r\n  </ListElem>\r\n</arg>\r\n</method>\r\n",
       "{messageType:S'method',method:S'create',objName:S'jobFactory',params:[S'HostSendJob'],requestID:S'12',"
       "systemRule:S'callMethod'}"},
      {"<response requestID=\"5\"></response>", "{messageType:S'response',requestID:S'5'}"},
      {"<exception requestID=\"6\"><StringElem>no such object</StringElem></exception>",
       "{messageType:S'exception',requestID:S'6',result:S'no such object'}"},
      {"<response/>", "{messageType:S'response',requestID:S''}"},
      // Plain text arguments keep their blanks; around an element they are ignored.
      {"<method name=\"m\"><arg name=\"a\">  two words \r\n</arg><arg name=\"b\">\n  <IntegerElem>3</IntegerElem>\n"
       "</arg></method>",
       "{a:S'  two words \n',b:I3,messageType:S'method',requestID:S'',systemRule:S'm'}"},
      // Two characters decide the kind, case-sensitively.
      {"<meta name=\"x\"><arg name=\"m\"><Mask><child name=\"k\"><Integer>1</Integer></child></Mask></arg></meta>",
       "{m:{k:I1},messageType:S'method',requestID:S'',systemRule:S'x'}"},
      {"<response requestID=\"1\"><MapElem><child name=\"k\"><Message>1</Message></child></MapElem></response>",
       "{messageType:S'response',requestID:S'1',result:{}}"},
      {"<response requestID=\"1\"><BooleanElem>True</BooleanElem></response>",
       "{messageType:S'response',requestID:S'1',result:Btrue}"},
      {"<response requestID=\"1\"><BooleanElem>1</BooleanElem></response>",
       "{messageType:S'response',requestID:S'1',result:Bfalse}"},
      {"<response requestID=\"1\"><DoubleElem>  2.5xyz</DoubleElem></response>",
       "{messageType:S'response',requestID:S'1',result:D2.500000}"},
      {"<response requestID=\"1\"><DoubleElem>abc</DoubleElem></response>",
       "{messageType:S'response',requestID:S'1',result:D0.000000}"},
      {"<response requestID=\"1\"><NullElem/></response>", "{messageType:S'response',requestID:S'1',result:N}"},
      {"<response requestID=\"1\"><IntegerElem>#1F</IntegerElem></response>",
       "{messageType:S'response',requestID:S'1',result:I31}"},
      // A value straight inside a method is stored under an empty name.
      {"<method name=\"m\"><IntegerElem>4</IntegerElem></method>",
       "{:I4,messageType:S'method',requestID:S'',systemRule:S'm'}"},
      // Byte blocks: line breaks skipped, empty blocks empty.
      {"<response requestID=\"1\"><BinaryElem>AP8Q\r\nQQ==\n</BinaryElem></response>",
       "{messageType:S'response',requestID:S'1',result:X00ff1041}"},
      {"<response requestID=\"1\"><BinaryElem></BinaryElem></response>",
       "{messageType:S'response',requestID:S'1',result:X}"},
      // CompositeElem and everything in it are dropped; so are values inside values.
      {"<response requestID=\"1\"><CompositeElem><IntegerElem>1</IntegerElem></CompositeElem></response>",
       "{messageType:S'response',requestID:S'1'}"},
      {"<response requestID=\"1\"><StringElem>a<IntegerElem>1</IntegerElem>b</StringElem></response>",
       "{messageType:S'response',requestID:S'1',result:S'ab'}"},
      // A second value in one argument replaces the first; a later member replaces an earlier one.
      {"<method name=\"m\"><arg name=\"a\"><IntegerElem>1</IntegerElem><IntegerElem>2</IntegerElem></arg>"
       "<arg name=\"a\">3</arg></method>",
       "{a:S'3',messageType:S'method',requestID:S'',systemRule:S'm'}"},
      {"<method name=\"m\"><arg name=\"messageType\">forged</arg></method>",
       "{messageType:S'method',requestID:S'',systemRule:S'm'}"},
      // Entities and character references are decoded.
      {"<response requestID=\"1\"><StringElem>a&lt;b&amp;c&gt;&#65;&quot;</StringElem></response>",
       "{messageType:S'response',requestID:S'1',result:S'a<b&c>A\"'}"},
      // Nested lists and maps in document order; list children stay unnamed.
      {"<response requestID=\"1\"><ListElem><MapElem><child name=\"b\"><NullElem/></child><child name=\"a\">"
       "<ListElem><IntegerElem>1</IntegerElem><IntegerElem>2</IntegerElem></ListElem></child></MapElem>"
       "<ListElem/></ListElem></response>",
       "{messageType:S'response',requestID:S'1',result:[{a:[I1,I2],b:N},[]]}"},
  };
  // Two rows worked out: "AP8Q" holds the values 0, 15, 60 and 16, which make the bytes 00 ff 10,
  // and "QQ==" adds 41, hence X00ff1041. In the row with two words the tree ends in a bare line
  // feed, because XML parsers turn a CR LF pair into one LF before they report the text.
  for (const auto& c : cases) EXPECT_EQ(readText(kHead + c.text), c.tree) << c.text;
}

TEST(XMLMessageReaderTest, ListChildrenAreAppendedUnnamed) {
  Read read = readMessage("<response><ListElem><IntegerElem>1</IntegerElem></ListElem></response>");
  ASSERT_EQ(read.status, 0);
  Element* child = read.tree->getChildRaw("result")->getChildRaw(0);
  EXPECT_EQ(child->getName(), "");
  // The reader appends to lists without setting a parent, whereas the list itself, stored in a map
  // as "result", knows its parent. Code that climbs from a list's child must expect null.
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(read.tree->getChildRaw("result")->getParent(), read.tree.get());
}

// An unknown element is dropped and noted in the log when the log is on,
// never on the process's standard output; nothing is said when it is off.
TEST(XMLMessageReaderTest, UnknownElementsAreDroppedAndLoggedNotPrinted) {
  const char* const kLogFile = "C:\\pnqt.log";
  // The registry path is asked of the Localize instance, so this comes first, and the instance is
  // destroyed only after the last round.
  Localize::createInstance(common_testing::loadModule("PNQTctst"));
  RegistryKey(Localize::getInstance()->getRegistryPath(0), true);  // the system is installed
  for (DWORD startLog : {1u, 0u}) {
    // Set before the logger is created, so that each round's logger starts under its own value;
    // for the same reason it is destroyed at the end of the round.
    common_testing::setLoggerValue("startLog", startLog);
    BasicLogger::createInstance();
    // Without this the second round, with the log off, would find the note of the first.
    DeleteFileA(kLogFile);
    testing::internal::CaptureStdout();
    EXPECT_EQ(readText("<response requestID=\"1\"><Message><IntegerElem>1</IntegerElem></Message></response>"),
              "{messageType:S'response',requestID:S'1'}");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string log = common_testing::readFile(kLogFile);
    // Compares two truths, so one line serves both rounds: the note must be there when startLog is
    // 1 and missing when it is 0.
    EXPECT_EQ(log.find("XMLMessageReader: UNKNOWN TYPE <Message>") != std::string::npos, startLog != 0) << log;
    BasicLogger::destroyInstance();
  }
  Localize::destroyInstance();
}

// Malformed device input: each is a clear -1, never a crash or a leak.
TEST(XMLMessageReaderTest, RefusesMalformedMessages) {
  // The root and 128 lists make 129 levels, one more than kMaxDepth; the last list is the one
  // refused. The text is well formed, so that nothing but the depth can be the reason.
  const std::string deep = [] {
    std::string text = "<response>";
    for (std::size_t i = 0; i < XMLMessageReader::kMaxDepth; ++i) text += "<ListElem>";
    for (std::size_t i = 0; i < XMLMessageReader::kMaxDepth; ++i) text += "</ListElem>";
    return text + "</response>";
  }();
  // "Nu" is enough to make a null element. With the root and the list the count reaches 262146,
  // two above kMaxElements, while the text stays at about 1.3 million characters and three levels,
  // well within the other limits.
  const std::string many = [] {
    std::string text = "<response><ListElem>";
    for (std::size_t i = 0; i < XMLMessageReader::kMaxElements; ++i) text += "<Nu/>";
    return text + "</ListElem></response>";
  }();
  // Expanded, the value would have only 3 * 8 * 10 = 240 characters, so it is the declaration that
  // is refused and not the size.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<response><StringElem>&b;&b;&b;</StringElem></response>";
  const struct {
    std::string name;
    // A std::string, because the row with a zero byte needs its length given: 10 characters, the
    // zero and 11 more make 22. From a plain literal the text would end at the zero.
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated", kHead + "<response requestID=\"1\"><IntegerElem>0</IntegerElem>"},
      {"truncated in a tag", kHead + "<response requestID=\"1\"><Integ"},
      {"wrong nesting", "<response><ListElem><MapElem></ListElem></MapElem></response>"},
      {"second root", "<response requestID=\"1\"></response><response/>"},
      {"text after the root", "<response/>junk"},
      {"integer with a blank", "<response><IntegerElem>12 </IntegerElem></response>"},
      {"integer with letters", "<response><IntegerElem>0x10</IntegerElem></response>"},
      {"base64 with a foreign character", "<response><BinaryElem>QQ!=</BinaryElem></response>"},
      {"base64 unfinished group", "<response><BinaryElem>QUJD\nQQ</BinaryElem></response>"},
      {"base64 pad too early", "<response><BinaryElem>Q===</BinaryElem></response>"},
      {"base64 text after the pad", "<response><BinaryElem>QQ==QUJD</BinaryElem></response>"},
      {"base64 data between pads", "<response><BinaryElem>QQ=Q</BinaryElem></response>"},
      {"too deep", deep},
      {"too many elements", many},
      {"entity declarations", laughs},
      {"undeclared entity", "<response><StringElem>&x;</StringElem></response>"},
      {"zero byte", std::string("<response>\0</response>", 22)},
      {"invalid UTF-8", "<response><StringElem>\xff\xfe</StringElem></response>"},
  };
  for (const auto& c : cases) {
    // A fresh reader for each row, so no state passes from one message to the next. The clear
    // below drops whatever records the failure left open.
    XMLMessageReader reader;
    EXPECT_EQ(reader.parse(c.text.data(), static_cast<int>(c.text.size())), -1) << c.name;
    reader.clear();
  }
}

TEST(XMLMessageReaderTest, DepthAndCountUpToTheLimitsRead) {
  std::string text = "<response>";
  // Starts at 1: the root and 127 lists make exactly kMaxDepth levels, the deepest nesting that
  // still reads.
  for (std::size_t i = 1; i < XMLMessageReader::kMaxDepth; ++i) text += "<ListElem>";
  for (std::size_t i = 1; i < XMLMessageReader::kMaxDepth; ++i) text += "</ListElem>";
  text += "</response>";
  EXPECT_EQ(readMessage(text).status, 0);
}

TEST(XMLMessageReaderTest, RefusesArgumentsItCannotTake) {
  XMLMessageReader reader;
  const char text[] = "<response/>";
  EXPECT_EQ(reader.parse(nullptr, 5), -1);
  EXPECT_EQ(reader.parse(text, -1), -1);
  // The length alone decides here; the few characters of text are not read.
  EXPECT_EQ(reader.parse(text, XMLMessageReader::kMaxMessageLength + 1), -1);
  std::string huge(static_cast<std::size_t>(XMLMessageReader::kMaxMessageLength) + 1, ' ');
  // A complete root of 11 characters followed by blanks, which XML allows after the root. Only the
  // length, one above the limit, can cause the refusal.
  huge.replace(0, 11, "<response/>");
  EXPECT_EQ(reader.parse(huge.data(), static_cast<int>(huge.size())), -1);
  // The refused calls returned before any parsing, so no tree was ever made.
  EXPECT_EQ(reader.getResult(), nullptr);
}

TEST(XMLMessageReaderTest, KeepsWhatClosedBeforeAnError) {
  // The first root closes, and its tree moves to result, before expat meets the second root and
  // reports the error.
  Read read = readMessage("<response requestID=\"1\"></response><response/>");
  EXPECT_EQ(read.status, -1);
  EXPECT_EQ(treeText(read.tree.get()), "{messageType:S'response',requestID:S'1'}");
  // A result not taken is destroyed with the reader; records left open by
  // clear or the destructor (ASan checks both).
  XMLMessageReader reader;
  // The integer has closed and sits in the child's record; the response, list, map and child
  // records are still open when the text ends.
  const std::string open = "<response><ListElem><MapElem><child name=\"a\"><IntegerElem>1</IntegerElem>";
  EXPECT_EQ(reader.parse(open.data(), static_cast<int>(open.size())), -1);
  const std::string done = "<response/>";
  XMLMessageReader untaken;
  EXPECT_EQ(untaken.parse(done.data(), static_cast<int>(done.size())), 0);
}

TEST(XMLMessageReaderTest, NeedsNoTerminatingZero) {
  const std::string text = "<response requestID=\"9\"/>garbage";
  XMLMessageReader reader;
  // 25 is the length of the response tag alone. Reading past it would meet the garbage after the
  // root and give -1.
  EXPECT_EQ(reader.parse(text.data(), 25), 0);
  EXPECT_EQ(treeText(reader.getResult().get()), "{messageType:S'response',requestID:S'9'}");
}

TEST(Base64Test, DecodesEveryAlphabetCharacter) {
  // In the order of their values, 0 to 63. Each character carries 6 bits, so 64 of them give 64 *
  // 6 / 8 = 48 bytes, and encoding those must bring the same text back.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  unsigned char bytes[48];
  ASSERT_EQ(base64Decode(alphabet.data(), alphabet.size(), bytes, sizeof bytes), 48);
  std::string again;
  base64Encode(bytes, 48, again);
  EXPECT_EQ(again, alphabet);
  unsigned char y[3];
  ASSERT_EQ(base64Decode("yyyy", 4, y, 3), 3);
  // 50 is 110010 in binary; the first byte takes those six bits and the top two of the next 50,
  // giving 11001011.
  EXPECT_EQ(y[0], 0xCB);  // "y" is 50
  EXPECT_EQ(base64Decode("QUJD", 4, y, 2), -1);  // more than the capacity
}

TEST(Base64Test, RoundTripsEveryLengthAndByte) {
  std::vector<unsigned char> bytes(300);
  // 7 is odd, so the first 256 entries take each byte value once.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  // Lengths from 0 upwards meet each remainder by 3, and with it each form of padding: none, one
  // or two characters.
  for (std::size_t n = 0; n <= bytes.size(); n += 1) {
    std::string text;
    base64Encode(bytes.data(), n, text);
    // The capacity may exceed n, so the count is checked exactly and only the first n bytes are
    // compared.
    std::vector<unsigned char> back(base64DecodedCapacity(text.size()));
    ASSERT_EQ(base64Decode(text.data(), text.size(), back.data(), back.size()), static_cast<long>(n));
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<long>(n), back.begin())) << n;
  }
}

// Every kind written by XMLVisitor reads back as the same tree.
TEST(XMLRoundTripTest, EveryElementKind) {
  // Holds one or more of each kind the writer is tested with, edge values included. The list takes
  // over the elements created with new.
  ListElem params;
  params.addChild(0, new StringElem("HostSendJob"));
  // Markup characters, both quotes and blanks at the ends must all survive writing and reading.
  params.addChild(1, new StringElem("  a < b && c > d \"quoted\" 'single' "));
  params.addChild(2, new StringElem(""));
  // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
  // have a wider type.
  params.addChild(3, new IntegerElem(-2147483647 - 1));
  params.addChild(4, new IntegerElem(2147483647));
  // This value and the next are exact in binary and need few decimals, so the text form loses
  // nothing.
  params.addChild(5, new DoubleElem(-0.125));
  params.addChild(6, new DoubleElem(123456.5));
  params.addChild(7, new BooleanElem(true));
  params.addChild(8, new BooleanElem(false));
  params.addChild(9, new NullElem);
  std::vector<unsigned char> block(1000);
  // 31 is odd, so the block runs through all 256 byte values, more than three times over.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 31);
  params.addChild(10, new BinaryElem(block.data(), static_cast<int>(block.size())));
  params.addChild(11, new BinaryElem(nullptr, 0));
  params.addChild(12, new ListElem);
  auto* map = new MapElem;
  map->addChild("source", new IntegerElem(1));
  map->addChild("name with \"quotes\" & <tags>", new StringElem("\xc3\xa9t\xc3\xa9"));
  // An empty name is a valid key and must come back as one.
  map->addChild("", new NullElem);
  auto* inner = new ListElem;
  inner->addChild(0, new MapElem);
  inner->addChild(1, new ListElem);
  map->addChild("inner", inner);
  params.addChild(13, map);

  // The list is passed as the open argument; the strings with markup characters end up in
  // "objName" and "method", as checked below.
  const std::string text = writeRequest({XMLRequest::callMethod, 4242, "job<1>", "create&go", ""}, &params);
  Read read = readMessage(text);
  // ASSERT, since the lines below follow read.tree, which may be null after a failure.
  ASSERT_EQ(read.status, 0) << text;
  EXPECT_EQ(treeText(read.tree->getChildRaw("params")), treeText(&params));
  EXPECT_EQ(read.tree->getChildRaw("objName")->stringValue(), "job<1>");
  EXPECT_EQ(read.tree->getChildRaw("method")->stringValue(), "create&go");
  EXPECT_EQ(read.tree->getChildRaw("requestID")->stringValue(), "4242");
  EXPECT_EQ(read.tree->getChildRaw("systemRule")->stringValue(), "callMethod");
}

TEST(XMLRoundTripTest, EveryKindAsTheOpenArgument) {
  const int kinds[] = {XMLRequest::setAttribute, XMLRequest::callMethod, XMLRequest::instantiate,
                       XMLRequest::event, XMLRequest::callVoidMethod};
  for (int kind : kinds) {
    MapElem value;
    // The kind itself is the value, so a tree from another round would not match.
    value.addChild("x", new IntegerElem(kind));
    const std::string text = writeRequest({kind, 77, "first", "second", "third"}, &value);
    Read read = readMessage(text);
    ASSERT_EQ(read.status, 0) << text;
    // The member holding the open argument depends on the kind: "value" for setAttribute, "data"
    // for event and "params" for the other three.
    const char* openArgument = kind == XMLRequest::setAttribute ? "value"
                               : kind == XMLRequest::event      ? "data"
                                                                : "params";
    EXPECT_EQ(treeText(read.tree->getChildRaw(openArgument)), "{x:I" + std::to_string(kind) + "}") << kind;
  }
}

}  // namespace
