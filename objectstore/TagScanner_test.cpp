#include "objectstore/TagScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public TagListener {
 public:
  void element(const std::string& name, const std::string& attributes) override {
    events.push_back("E " + name + " [" + attributes + "]");
  }
  void leaf(const std::string& name, const std::string& content, const std::string& attributes) override {
    events.push_back("L " + name + "=" + content + " [" + attributes + "]");
  }
  std::vector<std::string> events;
};

std::vector<std::string> scanned(const std::string& text, bool expectedResult = true) {
  Recorder recorder;
  TagScanner scanner;
  scanner.setListener(&recorder);
  EXPECT_EQ(scanner.scan(text.data(), static_cast<int>(text.size())), expectedResult) << text;
  return recorder.events;
}

using Events = std::vector<std::string>;

TEST(TagScannerTest, ReportsElementsAndLeaves) {
  const struct {
    std::string text;
    Events events;
  } cases[] = {
      {"<Name>Portname</Name><Type>String</Type><Access>Writeable</Access>",
       {"L Name=Portname []", "L Type=String []", "L Access=Writeable []"}},
      {"<Outer><A>1</A><B>2</B></Outer><Next>3</Next>",
       {"E Outer []", "L A=1 []", "L B=2 []", "L Next=3 []"}},
      {"<A>1</A><Empty/>", {"L A=1 []", "L Empty= []"}},
      {"<Name a=\"1\" b>text</Name>", {"L Name=text [a=\"1\" b]"}},
      {"<Self x='1'/>", {"L Self= [x='1']"}},
      {"<Self />", {"L Self= []"}},
      {"<A>1</A><Open>no end<B>2</B>", {"L A=1 []"}},
      {"<A>a &lt; b &amp; c</A>", {"L A=a &lt; b &amp; c []"}},
      {"<A><A>inner</A></A>", {"E A []"}},
      {"<A> spaced \n</A>", {"L A= spaced \n []"}},
      {"<>x</><B>1</B>", {"L B=1 []"}},
      {"text without tags", {}},
      {"<A>1", {}},
      {"<A", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(scanned(c.text), c.events) << c.text;
}

TEST(TagScannerTest, AZeroByteEndsTheText) {
  const std::string text("<A>1</A>\0<B>2</B>", 17);
  EXPECT_EQ(scanned(text), (Events{"L A=1 []"}));
}

TEST(TagScannerTest, RefusesNullAndEmptyTexts) {
  TagScanner scanner;
  Recorder recorder;
  scanner.setListener(&recorder);
  EXPECT_FALSE(scanner.scan(nullptr, 5));
  EXPECT_FALSE(scanner.scan("<A>1</A>", 0));
  EXPECT_FALSE(scanner.scan("<A>1</A>", -1));
  EXPECT_TRUE(recorder.events.empty());
  TagScanner silent;
  EXPECT_TRUE(silent.scan("<A>1</A>", 8));  // no listener: nothing reported
}

TEST(TagScannerTest, StopsAtTheDepthLimit) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<d" + std::to_string(i) + ">";
  deep += "x";
  for (int i = 9999; i >= 0; --i) deep += "</d" + std::to_string(i) + ">";
  const Events events = scanned(deep + "<After>1</After>", false);
  ASSERT_EQ(events.size(), static_cast<std::size_t>(TagScanner::kMaxDepth) + 1);
  EXPECT_EQ(events.front(), "E d0 []");
  EXPECT_EQ(events.back(), "L After=1 []");
}

}  // namespace
