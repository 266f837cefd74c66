// The vocabulary of the Bpd scan exchange: the scan tree built from a
// client's parameters, the requests as the device reads them back, the
// readers of replies, events and stream tags, and the job parameter store.
#include "service/bpd/BpdScanMessages.h"

#include <gtest/gtest.h>

#include "objectstore/Elements.h"
#include "objectstore/XMLMessageReader.h"
#include "objectstore/testing/TreeText.h"
#include "service/bpd/BpdScanJobParameters.h"
#include "service/testing/BpdTesting.h"

namespace {

using objectstore_testing::treeText;

// The root stays owned here until treeText has turned it into text, so callers compare plain
// strings and hold no elements.
std::string tree(const std::string& parameters) {
  std::unique_ptr<MapElem> root = BpdScan::buildScanTree(parameters);
  return treeText(root.get());
}

// Two parts of the tree do not depend on the input: the lower-case orientation:I0 and an empty
// usbParameters. A client's own orientation goes under Scan.Param.Orientation, beside the fixed
// entry and not over it. documentParameters and scanWindow appear only when a parameter fills
// them. Track, TimeoutX and unknown names leave no trace in the tree.
TEST(BpdScanMessagesTest, ScanTreeHoldsTheParametersThatHaveATextUnderTheDevicesNames) {
  struct Case {
    const char* parameters;
    const char* tree;
  } cases[] = {
      {"<resolution>300</resolution>", "{scanParameters:{Scan.Param.Resolution:I300,orientation:I0},usbParameters:{}}"},
      {"", "{scanParameters:{orientation:I0},usbParameters:{}}"},
      // Both corners of the window come from x and y.
      {"<x>10</x><y>20</y>",
       "{scanParameters:{orientation:I0,scanWindow:{bottomRight:{Scan.Doc.Window.BottomRight.X:I10,"
       "Scan.Doc.Window.BottomRight.Y:I20},topLeft:{Scan.Doc.Window.TopLeft.X:I10,Scan.Doc.Window.TopLeft.Y:I20}}},"
       "usbParameters:{}}"},
      {"<x>5</x>",
       "{scanParameters:{orientation:I0,scanWindow:{bottomRight:{Scan.Doc.Window.BottomRight.X:I5},"
       "topLeft:{Scan.Doc.Window.TopLeft.X:I5}}},usbParameters:{}}"},
      // The first of two values counts; no digits read as 0; empty is absent.
      {"<darkness>3</darkness><darkness>9</darkness>",
       "{scanParameters:{Scan.Param.Darkness:I3,orientation:I0},usbParameters:{}}"},
      {"<resolution>abc</resolution>", "{scanParameters:{Scan.Param.Resolution:I0,orientation:I0},usbParameters:{}}"},
      {"<resolution></resolution>", "{scanParameters:{orientation:I0},usbParameters:{}}"},
      {"<contrast> -12x</contrast>", "{scanParameters:{Scan.Param.Contrast:I-12,orientation:I0},usbParameters:{}}"},
      {"<compression>2</compression><fileFormat>1</fileFormat>",
       "{documentParameters:{Scan.Doc.Compression:I2,Scan.Doc.FileFormat:I1},scanParameters:{orientation:I0},"
       "usbParameters:{}}"},
      {"<orientation>1</orientation><contentType>2</contentType><originalMediaSize>4</originalMediaSize>"
       "<bitdepth>8</bitdepth><source>1</source><Track>1</Track><TimeoutX>3</TimeoutX><other>5</other>",
       "{scanParameters:{Scan.Param.BitDepth:I8,Scan.Param.Content:I2,Scan.Param.MediaSize:I4,"
       "Scan.Param.Orientation:I1,Scan.Param.Source:I1,orientation:I0},usbParameters:{}}"},
      // Read up to the XML error (the text before it counts).
      {"<resolution>600</resolution><darkness>1</contrast><contrast>5</contrast>",
       "{scanParameters:{Scan.Param.Darkness:I1,Scan.Param.Resolution:I600,orientation:I0},usbParameters:{}}"},
  };
  // The parameter text is added to the failure message, since the rows share this one line and
  // could not be told apart otherwise.
  for (const Case& c : cases) EXPECT_EQ(tree(c.parameters), c.tree) << c.parameters;
}

// EXPECT is used because the ASSERT macros need a function that returns void. A parse result of 0
// means the text was read. The reader is local, so the returned holder is used after the reader is
// gone.
ElementHolder readBack(const std::string& text) {
  XMLMessageReader reader;
  EXPECT_EQ(reader.parse(text.data(), static_cast<int>(text.size())), 0) << text;
  return reader.getResult();
}

// Requests are parsed back and compared as trees, so the order of elements in the XML text does
// not matter. The request id crosses as a string (S), although the builders hand it out as an int.
TEST(BpdScanMessagesTest, RequestsReadBackAsTheDeviceSeesThem) {
  int id = 0;
  const std::string create = BpdScan::buildCreateJobRequest("<resolution>300</resolution>", id);
  ElementHolder message = readBack(create);
  EXPECT_EQ(treeText(message.get()),
            "{messageType:S'method',method:S'create',objName:S'jobFactory',params:[S'HostSendJob',"
            "{scanParameters:{Scan.Param.Resolution:I300,orientation:I0},usbParameters:{}}],requestID:S'" +
                std::to_string(id) + "',systemRule:S'callMethod'}");

  // An empty parameter text still gives one entry in params, the tree with its two fixed parts.
  // The exit request below has an empty list instead.
  const std::string enter = BpdScan::buildEnterHostModeRequest("", id);
  EXPECT_EQ(treeText(readBack(enter).get()),
            "{messageType:S'method',method:S'enterHostUSBSendMode',objName:S'system',params:[{scanParameters:"
            "{orientation:I0},usbParameters:{}}],requestID:S'" +
                std::to_string(id) + "',systemRule:S'callMethod'}");

  // The builders share one counter, so the next request gets exactly the following id. This holds
  // only while no other request is built between these two lines.
  const int before = id;
  const std::string exit = BpdScan::buildExitHostModeRequest(id);
  EXPECT_EQ(id, before + 1);
  EXPECT_EQ(treeText(readBack(exit).get()),
            "{messageType:S'method',method:S'exitHostUSBSendMode',objName:S'system',params:[],requestID:S'" +
                std::to_string(id) + "',systemRule:S'callMethod'}");

  // A null params pointer is the case of an empty parameter list. The expected line joins object
  // and method with a dot.
  const std::string done = BpdScan::buildCallMethod("job1.scanJob", "done", nullptr, id);
  EXPECT_EQ(bpd_testing::readRequest(done).line(), "job1.scanJob.done");

  // Observer requests differ from method calls in systemRule, and carry observer and event in
  // place of method and params.
  const std::string add = BpdScan::buildAddObserver("12_Observer", "job1", "stateChanged", id);
  EXPECT_EQ(treeText(readBack(add).get()),
            "{event:S'stateChanged',messageType:S'method',objName:S'job1',observer:S'12_Observer',requestID:S'" +
                std::to_string(id) + "',systemRule:S'addObserver'}");
  // For observer requests the line reads rule, object, event, observer, which is not the argument
  // order of the builder.
  const std::string remove = BpdScan::buildRemoveObserver("Observer_System", "system", "systemUpdate", id);
  EXPECT_EQ(bpd_testing::readRequest(remove).line(), "removeObserver system systemUpdate Observer_System");

  EXPECT_EQ(BpdScan::observerName(12), "12_Observer");
}

// Copies by range, so the length comes from the container and a zero byte would not cut the text
// short.
std::string textOf(const bpd_testing::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Covers the device's own number and the three results that stand for its absence. A reply without
// an element gives kNoResult, while a well-formed event gives kUnreadable because it is no reply.
TEST(BpdScanMessagesTest, ResponseResults) {
  using bpd_testing::response;
  struct Case {
    std::string reply;
    // A string result counts by its leading digits: "17 pages" gives 17.
    int result;
  } cases[] = {
      {response("5", "<IntegerElem>0</IntegerElem>"), 0},
      {response("5", "<IntegerElem>-1</IntegerElem>"), -1},
      {response("5", "<StringElem>17 pages</StringElem>"), 17},
      {bpd_testing::exceptionReply("5"), BpdScan::kExceptionResult},
      {response("5", ""), BpdScan::kNoResult},
      {"not a message", BpdScan::kUnreadable},
      {"", BpdScan::kUnreadable},
      {textOf(bpd_testing::systemEvent("Enter HostSend OK")), BpdScan::kUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(BpdScan::readResponseResult(c.reply), c.result) << c.reply;
}

// The same value field carries different things by event: a state such as Warming for
// stateChanged, a paper source such as ADF for pageScanned. A system event has no job type, so
// that text stays empty.
TEST(BpdScanMessagesTest, EventsGiveTheValueTheServiceActsOn) {
  using namespace bpd_testing;
  struct Case {
    Bytes message;
    std::string observer, objName, event, value, jobType;
  } cases[] = {
      {systemEvent("Enter HostSend OK"), "Observer_System", "system", "systemUpdate", "Enter HostSend OK", ""},
      {jobEvent("7_Observer", "job1", "stateChanged", "Warming"), "7_Observer", "job1", "stateChanged", "Warming",
       "ScanJob"},
      {jobEvent("7_Observer", "job1", "pageScanned", "ADF", "HostSendJob"), "7_Observer", "job1", "pageScanned", "ADF",
       "HostSendJob"},
  };
  for (const Case& c : cases) {
    // A new record for each row, so that no row can pass on a text left by the one before.
    BpdScan::EventRecord event;
    EXPECT_TRUE(BpdScan::readEvent(c.message.data(), static_cast<int>(c.message.size()), event));
    EXPECT_EQ(event.observer, c.observer);
    EXPECT_EQ(event.objName, c.objName);
    EXPECT_EQ(event.event, c.event);
    EXPECT_EQ(event.value, c.value);
    EXPECT_EQ(event.jobType, c.jobType);
  }
  // The fields are filled in the order of declaration: observer, objName, event, value, jobType.
  // Each starts non-empty, so that emptying one can be told from leaving it alone.
  BpdScan::EventRecord kept{"o", "n", "e", "v", "ScanJob"};
  // Begins like a real message but breaks off inside the method tag, so the parse fails after a
  // valid start.
  const Bytes garbage = bytesOf("<?xml version=\"1.0\"?><method");
  EXPECT_FALSE(BpdScan::readEvent(garbage.data(), static_cast<int>(garbage.size()), kept));
  // The joined text is empty only if all four fields are.
  EXPECT_EQ(kept.observer + kept.objName + kept.event + kept.value, "");
  EXPECT_EQ(kept.jobType, "ScanJob");
}

// Both brackets must lie in the window. With 25 blanks before the 9 characters of <Job.End>, the
// opening bracket is at index 25 but the closing one at index 33, past the last index 31, so
// nothing is found. Names are matched with their case: job.end is found as a tag but gets type 0,
// not 0x2002.
TEST(BpdScanMessagesTest, StreamTagsWithinTheFirst32Bytes) {
  struct Case {
    std::string block;
    bool found;
    std::string tag;
    int type;
    // Counted from the start of the block, not of the tag: in "ab<job.end>" the two leading bytes
    // and the 9 of the tag give 11.
    int consumed;
  } cases[] = {
      {"<Scan.Data>" + std::string(100, 'x'), true, "Scan.Data", 0x1064, 11},
      {"<Job.Start>", true, "Job.Start", 0x2001, 11},
      {"<Job.End>", true, "Job.End", 0x2002, 9},
      {"<Page.Start>", true, "Page.Start", 0x2003, 12},
      {"<Page.End>", true, "Page.End", 0x2004, 10},
      {"<?xml version=\"1.0\"?>", true, "?xml version=\"1.0\"?", 200, 21},
      {"<Scanner.CommError>", true, "Scanner.CommError", 0, 19},
      {"ab<job.end>", true, "job.end", 0, 11},
      {std::string(32, ' ') + "<Job.End>", false, "", 0, 0},
      {std::string(25, ' ') + "<Job.End>", false, "", 0, 0},
      {"Job.End>x<", false, "", 0, 0},
      {"<Job.End", false, "", 0, 0},
      {"", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    // Start values that no row expects, so an output the reader did not set shows up.
    std::string tag = "unset";
    int type = -7;
    int consumed = -7;
    const bool found = BpdScan::readStreamTag(reinterpret_cast<const unsigned char*>(c.block.data()),
                                              static_cast<int>(c.block.size()), tag, type, consumed);
    EXPECT_EQ(found, c.found) << c.block;
    // The type and consumed of a row without a tag are only fillers and are not compared.
    if (!found) {
      EXPECT_EQ(tag, "unset");
      continue;
    }
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(type, c.type) << c.block;
    EXPECT_EQ(consumed, c.consumed) << c.block;
  }
}

// A number without a name is put into the text itself, so 9 can still be recognised in a log.
TEST(BpdScanMessagesTest, MessageTypeNames) {
  EXPECT_EQ(BpdScan::messageTypeName(1), "Response");
  EXPECT_EQ(BpdScan::messageTypeName(2), "Method");
  EXPECT_EQ(BpdScan::messageTypeName(3), "Exception");
  EXPECT_EQ(BpdScan::messageTypeName(4), "Scan Data");
  EXPECT_EQ(BpdScan::messageTypeName(9), "unknown message type 9");
}

// The store is shared by the whole process and keyed by client id, so the test erases its client
// first and last, to neither meet nor leave entries.
TEST(BpdScanMessagesTest, JobParametersPerClient) {
  using namespace BpdScanJobParameters;
  constexpr DWORD kClient = 4711;
  eraseJobParameters(kClient);
  EXPECT_EQ(getJobParameterText(kClient), "");
  // The default is for a name that is not stored.
  EXPECT_EQ(getJobParameterNumber(kClient, "TimeoutX", 9), 9u);
  setJobParameter(kClient, "resolution", "300");
  setJobParameter(kClient, "TimeoutX", "3");
  setJobParameter(kClient, "resolution", "600");
  setJobParameter(kClient, "Track", "on");
  // Names in byte order; the second value of a name replaces the first.
  EXPECT_EQ(getJobParameterText(kClient), "<TimeoutX>3</TimeoutX><Track>on</Track><resolution>600</resolution>");
  EXPECT_EQ(getJobParameterNumber(kClient, "TimeoutX", 9), 3u);
  // Track is stored but "on" has no digits, so the answer is 0 and not the default 9.
  EXPECT_EQ(getJobParameterNumber(kClient, "Track", 9), 0u);
  std::string value;
  EXPECT_FALSE(getJobParameter(kClient, "darkness", value));
  // The neighbouring id has no entries, which shows that clients do not see each other's
  // parameters.
  EXPECT_EQ(getJobParameterText(kClient + 1), "");
  // A value with tag characters stays one value.
  setJobParameter(kClient, "darkness", "<x>1</x>");
  // Stops the test here on failure, as the value compared next would mean nothing.
  ASSERT_TRUE(getJobParameter(kClient, "darkness", value));
  EXPECT_EQ(value, "<x>1</x>");
  // The x inside the darkness value must not become a window corner: no scanWindow appears, and
  // darkness itself reads as 0 because its text starts with no digit.
  EXPECT_EQ(tree(getJobParameterText(kClient)),
            "{scanParameters:{Scan.Param.Darkness:I0,Scan.Param.Resolution:I600,orientation:I0},usbParameters:{}}");
  eraseJobParameters(kClient);
  EXPECT_EQ(getJobParameterText(kClient), "");
}

}  // namespace
