/*
 * Checks the rules for typed input, web addresses and open names against accepted and refused
 * examples. Each web address case runs through both the validity check and the URL builder, so the
 * two cannot drift apart. The open name test compares strings and opens nothing.
 */
#include "monitorui/core/UtilPmUi.h"

#include <gtest/gtest.h>

#include "monitorui/core/PortMonitorUi.h"

namespace {

using pmui::UtilPmUi::IsValidInput;
using pmui::UtilPmUi::IsValidWebAddress;
using pmui::UtilPmUi::webPageUrl;

// The byte 0xE9 is a letter in Latin-1 but not in ASCII, so it must be refused like the other
// foreign signs.
TEST(UtilPmUiTest, InputMayBeginOnlyWithALetterOrDigitAndHoldOnlyItsFewSigns) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"Printer-1", true}, {"10.0.0.5", true}, {"a b", true},  {"a_", true},    {"", false},
      {" a", false},       {"_a", false},      {".a", false},  {"-a", false},   {"a/b", false},
      {"a\xe9", false},    {"a:b", false},     {"a\tb", false}, {"9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidInput(c.text), c.valid) << '"' << c.text << '"';
}

TEST(UtilPmUiTest, TheWebPageOpensOnlyOnAnIpv4AddressOrAHostName) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"10.0.0.5", true},
      {"printer-1.example", true},
      {"host", true},
      {"255.255.255.255", true},
      {"256.1.1.1", false},
      {"1.2.3", false},
      {"1.2.3.4.5", false},
      {"01234.1.1.1", false},
      {"", false},
      {"-host", false},
      {"host-", false},
      {"a..b", false},
      {"a b", false},
      {"host/evil", false},
      {"host@other", false},
      {"host:80", false},
      {"javascript:alert(1)", false},
      {std::string(64, 'a'), false},
      {std::string(63, 'a'), true},
      {std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." + std::string(62, 'd'),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidWebAddress(c.text), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(webPageUrl(c.text), c.valid ? "http://" + c.text : std::string()) << c.text;
  }
}

TEST(UtilPmUiTest, OpenNamesCarryTheServerOnlyWhenGivenAndRefuseTooLongANames) {
  EXPECT_EQ(pmui::buildXcvName("", "Test Port", "XcvMonitor"), ",XcvMonitor Test Port");
  EXPECT_EQ(pmui::buildXcvName("\\\\host", "NET1", "XcvPort"), "\\\\host\\,XcvPort NET1");
  // The prefix ",XcvPort " takes nine characters, so `fits` fills the name to exactly
  // kMaxOpenName. One character more must give an empty string, not a cut name.
  const std::string fits(pmui::kMaxOpenName - std::string(",XcvPort ").size(), 'p');
  EXPECT_EQ(pmui::buildXcvName("", fits, "XcvPort").size(), pmui::kMaxOpenName);
  EXPECT_EQ(pmui::buildXcvName("", fits + "p", "XcvPort"), "");
}

}  // namespace
