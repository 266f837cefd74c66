/*
 * Exercises the printer list reader and writer as a pair, then the search for a free port name.
 * Records are formatted, read back through a string stream and compared whole, while a table of
 * bad files checks the error code, the reported line and that no record is left over. The name
 * search is driven by small lambdas in place of the monitor's check, some of which also note how
 * often or with what they were asked. Everything runs on strings in memory.
 */
#include "monitorui/core/PrintServerList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

namespace {

using pmui::ServerRecord;

// The elements stand in alphabetical order, which formatRecord must reproduce byte for byte; the
// MAC is twelve hex digits without separators.
const std::string kOffice =
    "<Address>10.0.0.21</Address><MacAddress>0004001A2B3C</MacAddress><PortType>Lpt1</PortType>"
    "<Portname>Office</Portname><TrueEndOfJob>1</TrueEndOfJob>";

TEST(PrintServerListTest, ARecordIsWrittenInNameOrderAndReadBackWhole) {
  ServerRecord office{"10.0.0.21", {0x00, 0x04, 0x00, 0x1A, 0x2B, 0x3C}, "Lpt1", "Office", 1};
  EXPECT_EQ(pmui::formatRecord(office), kOffice);
  ServerRecord bare{"printer.example", {}, "Com1", "", 0};
  // One line ends in "\n", the next in "\r\n", and an empty line follows. Exactly two records must
  // come out, with the "\r" kept out of the last element.
  std::istringstream in(pmui::formatRecord(office) + "\n" + pmui::formatRecord(bare) + "\r\n\n");
  std::vector<ServerRecord> records;
  pmui::ListError error;
  ASSERT_EQ(pmui::readServerList(in, records, error), ERROR_SUCCESS) << error.line << ": " << error.why;
  EXPECT_EQ(records, (std::vector<ServerRecord>{office, bare}));
}

TEST(PrintServerListTest, ElementsAreFoundByNameAndMissingOptionalOnesReadAsZero) {
  ServerRecord record;
  std::string why;
  // PortType stands before Address here and three elements are absent; those must come back as a
  // zero MAC, an empty port name and 0.
  ASSERT_TRUE(pmui::parseRecord("<PortType>Lpt2</PortType><Address>host-1</Address>", record, why)) << why;
  EXPECT_EQ(record, (ServerRecord{"host-1", {}, "Lpt2", "", 0}));
}

TEST(PrintServerListTest, AHostileFileIsRefusedAtItsFirstBadLineAndNothingIsTaken) {
  const std::string good = kOffice + "\n";
  struct Case {
    const char* what;
    std::string text;
    // The 1-based line expected in ListError. Each leading `good` pushes the bad line down by one,
    // so two of them give 3.
    std::size_t line;
  } cases[] = {
      {"no Address", "<PortType>Lpt1</PortType>\n", 1},
      {"no PortType", good + "<Address>10.0.0.1</Address>\n", 2},
      {"address with a path", "<Address>10.0.0.1/x</Address><PortType>Lpt1</PortType>\n", 1},
      {"address too long", "<Address>" + std::string(80, 'a') + "</Address><PortType>Lpt1</PortType>\n", 1},
      {"bad IPv4", "<Address>10.0.0.256</Address><PortType>Lpt1</PortType>\n", 1},
      {"port type too long", "<Address>h</Address><PortType>Lpt123456X</PortType>\n", 1},
      {"port type with a sign", "<Address>h</Address><PortType>Lp-1</PortType>\n", 1},
      {"MAC too short", "<Address>h</Address><PortType>L</PortType><MacAddress>0011</MacAddress>\n", 1},
      {"MAC not hex", "<Address>h</Address><PortType>L</PortType><MacAddress>00112233445G</MacAddress>\n", 1},
      {"TEOJ 2", "<Address>h</Address><PortType>L</PortType><TrueEndOfJob>2</TrueEndOfJob>\n", 1},
      {"TEOJ huge", "<Address>h</Address><PortType>L</PortType><TrueEndOfJob>4294967297</TrueEndOfJob>\n", 1},
      {"port name with a slash", "<Address>h</Address><PortType>L</PortType><Portname>a/b</Portname>\n", 1},
      {"port name too long",
       "<Address>h</Address><PortType>L</PortType><Portname>" + std::string(80, 'p') + "</Portname>\n", 1},
      {"twice", "<Address>h</Address><Address>g</Address><PortType>L</PortType>\n", 1},
      {"unknown element", "<Address>h</Address><PortType>L</PortType><Extra>1</Extra>\n", 1},
      {"unclosed", good + good + "<Address>h</Address><PortType>L\n", 3},
      {"text between elements", "<Address>h</Address> <PortType>L</PortType>\n", 1},
      {"line too long", good + std::string(5000, '<') + "\n" + good, 2},
      {"no line end at all", std::string(100000, 'x'), 1},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    // Starts with one record, so that the empty check below proves the reader cleared the vector
    // and did not merely add nothing.
    std::vector<ServerRecord> records{ServerRecord{}};
    pmui::ListError error;
    EXPECT_EQ(pmui::readServerList(in, records, error), ERROR_INVALID_DATA) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_FALSE(error.why.empty()) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
}

TEST(PrintServerListTest, ATakenPortNameGetsTheFirstFreeNumberAndTheSearchIsBounded) {
  std::map<std::string, DWORD> answers{{"Office", 52}, {"Office_1", 52}};
  // Holds `answers` by reference, so the entry changed near the end of the test is seen by this
  // same lambda. A name that is not in the map counts as free.
  auto validate = [&answers](const std::string& name) {
    auto it = answers.find(name);
    return it == answers.end() ? DWORD{0} : it->second;
  };
  EXPECT_EQ(pmui::makeUniquePortName("Free", validate), "Free");
  // Office and Office_1 both answer 52, so the first free candidate is number 2.
  EXPECT_EQ(pmui::makeUniquePortName("Office", validate), "Office_2");

  unsigned asked = 0;
  auto alwaysTaken = [&asked](const std::string&) {
    ++asked;
    return DWORD{52};
  };
  EXPECT_EQ(pmui::makeUniquePortName("Office", alwaysTaken, 50), std::nullopt);
  // One question for the plain name and one for each number from 1 to 50 make 51.
  EXPECT_EQ(asked, 51u);

  // A check that fails for another reason ends the search at once.
  answers["Office_2"] = ERROR_ACCESS_DENIED;
  EXPECT_EQ(pmui::makeUniquePortName("Office", validate), std::nullopt);
}

// The printer keeps at most kMaxPortName characters of its port name, so a
// numbered name that would not fit is never offered: cut, it would be a
// name nobody checked, for a long name the taken one itself.
TEST(PrintServerListTest, ANumberedPortNameIsOfferedOnlyWhenItFitsWhole) {
  // A suffix _1 adds two characters and _10 adds three: 77 + 2 = 79 just fits, while 78 + 2 = 80
  // and 77 + 3 = 80 do not.
  const std::string name77(77, 'p');
  const std::string name78(78, 'p');
  const std::string name79(pmui::kMaxPortName, 'p');
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::string> taken;
    std::optional<std::string> expected;
  } cases[] = {
      {"room for _1", name77, {name77}, name77 + "_1"},
      {"no room for _1", name78, {name78}, std::nullopt},
      {"full length", name79, {name79}, std::nullopt},
      {"no room for _10", name77,
       {name77, name77 + "_1", name77 + "_2", name77 + "_3", name77 + "_4", name77 + "_5", name77 + "_6",
        name77 + "_7", name77 + "_8", name77 + "_9"},
       std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    auto validate = [&](const std::string& candidate) {
      asked.push_back(candidate);
      // ERROR_DUP_NAME has the value 52, the answer that sends the search on to the next number;
      // another error code would end it.
      return std::find(c.taken.begin(), c.taken.end(), candidate) != c.taken.end() ? DWORD{ERROR_DUP_NAME}
                                                                                   : DWORD{ERROR_SUCCESS};
    };
    const auto offered = pmui::makeUniquePortName(c.name, validate);
    EXPECT_EQ(offered, c.expected) << c.what;
    // Looks at the questions as well as the result: a candidate past the limit must not even reach
    // the check.
    for (const std::string& candidate : asked) EXPECT_LE(candidate.size(), pmui::kMaxPortName) << c.what;
  }
}

}  // namespace
