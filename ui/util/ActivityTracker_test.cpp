#include "ui/util/ActivityTracker.h"

#include "platform/files/testing/FileHelpers.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CDataRetriever.h"

#include <gtest/gtest.h>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

std::vector<ui::testing::Option> usageOptions(DWORD supported, const char* portal = "pnqtfgpt.dll") {
  return {number("IDO_DATA_REC_SUPPORTED", supported), text("IDO_FARROWGATE_DLL", portal),
          text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"), text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")};
}

std::string usageLog() { return platform::testing::readText("C:\\usage.log"); }

TEST(ActivityTrackerTest, EventsGoThroughThePortalAndRecorderWithTheirDateStamps) {
  OptionLibrary options("pnqtjswr.dll", usageOptions(1));
  ActivityTracker tracker;
  char serial[] = "SN42";
  EXPECT_TRUE(tracker.WriteData(0x6031, serial));
  EXPECT_TRUE(tracker.WriteData(0x6032, 2, 9, serial));
  char words[] = "clicked";
  EXPECT_TRUE(tracker.WriteData(0x1005, words, 3, serial));
  EXPECT_EQ(usageLog(),
            "portal\nattach C:\\Program Files\\PNQT\\pnqtfgrc.dll\ncreate 6 3 8195\nserial SN42\nnumber 24625 1 1\n"
            "date 24673 0 0\ncommit\nrecorder release\nportal release\n"
            "portal\nattach C:\\Program Files\\PNQT\\pnqtfgrc.dll\ncreate 6 3 8195\nserial SN42\nnumber 24626 2 9\n"
            "commit\nrecorder release\nportal release\n"
            "portal\nattach C:\\Program Files\\PNQT\\pnqtfgrc.dll\ncreate 6 3 8195\nserial SN42\ntext 4101 clicked 3\n"
            "date 4102 0 0\ncommit\nrecorder release\nportal release\n");
}

TEST(ActivityTrackerTest, NothingIsLoadedWhenTheEditionHasNoRecorderAndFailuresGiveFalse) {
  char serial[] = "SN";
  {
    OptionLibrary options("pnqtjswr.dll", usageOptions(0));
    ActivityTracker tracker;
    EXPECT_FALSE(tracker.WriteData(0x6031, serial));
    EXPECT_EQ(usageLog(), "<error 2>");
  }
  {
    // A portal named with a folder is never loaded.
    OptionLibrary options("pnqtjswr.dll", usageOptions(1, "..\\pnqtfgpt.dll"));
    ActivityTracker tracker;
    EXPECT_FALSE(tracker.WriteData(0x6031, serial));
    EXPECT_EQ(usageLog(), "<error 2>");
  }
  OptionLibrary options("pnqtjswr.dll", usageOptions(1));
  for (const char* step : {"portal", "attach", "create", "write", "commit"}) {
    platform::setRootSetting("usagefail", step);
    ActivityTracker tracker;
    EXPECT_FALSE(tracker.WriteData(0x6020, serial)) << step;
  }
  // Whatever failed, every object obtained was released again.
  const std::string log = usageLog();
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t at = 0; (at = log.find(what, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("portal release"), 4);
  EXPECT_EQ(count("recorder release"), 2);
}

TEST(ActivityTrackerTest, TheParticipationLevelIsAskedAndSetThroughTheRetriever) {
  OptionLibrary options("pnqtjswr.dll", usageOptions(1));
  struct {
    const char* answer;
    int level;
  } const cases[] = {{"2", 2}, {"3", 3}, {"5", 9}, {"0", 9}};
  for (const auto& c : cases) {
    platform::setRootSetting("participation", c.answer);
    CDataRetriever retriever;
    EXPECT_EQ(retriever.GetParticipationLevel(), c.level) << c.answer;
  }
  CDataRetriever retriever;
  EXPECT_TRUE(retriever.SetParticipationLevel(1));
  EXPECT_TRUE(retriever.SetParticipationLevel(0));
  platform::setRootSetting("participationset", "0");
  EXPECT_FALSE(retriever.SetParticipationLevel(7));
  EXPECT_EQ(usageLog(), "participation 2\nparticipation 3\nparticipation 3\n");
}

}  // namespace
