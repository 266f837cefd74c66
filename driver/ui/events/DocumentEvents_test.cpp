// The document events against a recording device context: which escapes
// each event sends with which bytes, the devmode made for a context and its
// spool mode, and the lifetime page count.
#include "driver/ui/events/DocumentEvents.h"

#include "driver/ui/events/EventsServices.h"
#include "driver/ui/events/testing/EventsFixture.h"
#include "platform/base/base.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;

// A device context that answers as the rendering library would and keeps
// every escape it gets but the questions.
class RecordingContext : public EventDeviceContext {
 public:
  // The bytes are copied because the events send from local buffers that are gone when the event
  // returns.
  struct Sent {
    DWORD code;
    std::vector<BYTE> input;
  };
  explicit RecordingContext(bool journal) : journal(journal) {
    // The two sets steer ENDDOC. A journal context knows both bitmap escapes and takes the picture
    // branch, while a direct one lacks them and can reach the page count. ISQEMFESC is in both, so
    // the journal flag gives the answer, not the lack of support.
    supported = journal ? std::set<DWORD>{ISQEMFESC, SENDFONTNAMEESC, WANTBITMAPESC, SENDBITMAPESC, WRITEQEMFTOFILE}
                        : std::set<DWORD>{WRITEQEMFTOFILE, NOPAGECOUNTESC, PAGECOUNTESC,
                                          ENGINENOTIFYESC, ISQEMFESC,      SENDFONTNAMEESC};
  }

  int escape(DWORD code, int inputSize, const void* input, int outputSize, void* output) override {
    // Questions are answered before anything is recorded, so the list holds the commands and the
    // tests can compare it exactly.
    if (code == QUERYESCSUPPORT) {
      DWORD asked = 0;
      std::memcpy(&asked, input, sizeof asked);
      return supported.count(asked) ? 1 : 0;
    }
    if (code == ISQEMFESC) return journal ? 1 : 0;
    if (code == WANTBITMAPESC) return wantBitmap;
    // Returns the count as the result too, so 0 pages looks to countLifePages like no answer and
    // leaves the stored total alone.
    if (code == PAGECOUNTESC) {
      if (outputSize < 4) return 0;
      std::memcpy(output, &pages, sizeof pages);
      return static_cast<int>(pages);
    }
    const auto* bytes = static_cast<const BYTE*>(input);
    // An escape without input, such as WRITEQEMFTOFILE, is kept with an empty vector. The size is
    // ignored when the pointer is null.
    sent.push_back(Sent{code, std::vector<BYTE>(bytes, bytes + (bytes ? inputSize : 0))});
    return 1;
  }
  std::vector<FontFamily> fontFamilies() override { return fonts; }

  std::vector<DWORD> codes() const {
    std::vector<DWORD> list;
    for (const Sent& one : sent) list.push_back(one.code);
    return list;
  }
  // Gives the first match, as a pointer into sent. It becomes invalid when another escape is
  // recorded or the list is cleared.
  const Sent* find(DWORD code) const {
    for (const Sent& one : sent)
      if (one.code == code) return &one;
    return nullptr;
  }

  bool journal;
  std::set<DWORD> supported;
  int wantBitmap = 0;
  DWORD pages = 0;
  std::vector<FontFamily> fonts;
  std::vector<Sent> sent;
};

// Copies the bytes instead of casting the pointer, so alignment does not matter. A tail shorter
// than four bytes is dropped.
std::vector<DWORD> dwords(const std::vector<BYTE>& bytes) {
  std::vector<DWORD> values(bytes.size() / 4);
  std::memcpy(values.data(), bytes.data(), values.size() * 4);
  return values;
}

class DocumentEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetUpEvents(lock_));
    ASSERT_TRUE(AddTestPrinter("Doc"));
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Doc"), &printer_, &defaults));
    platform::setRootSetting("messagebox", "ok");
  }
  void TearDown() override {
    // The handle is still null if SetUp stopped at an earlier assertion. It is closed before the
    // test environment is taken down.
    if (printer_) ClosePrinter(printer_);
    TearDownEvents();
  }

  // A context's devmode as CREATEDCPRE makes it (freed by CREATEDCPOST).
  DriverDevmode* createDc(RecordingContext& dc, DEVMODEW* input = nullptr) {
    DOCEVENT_CREATEDCPRE create{nullptr, nullptr, input, FALSE};
    DEVMODEW* made = nullptr;
    if (DocumentEvent(printer_, dc, DOCUMENTEVENT_CREATEDCPRE, sizeof create, &create, sizeof made, &made) !=
        DOCUMENTEVENT_SUCCESS)
      return nullptr;
    // The event hands out the address of pub, and this cast back relies on pub standing at the
    // start of DriverDevmode.
    return reinterpret_cast<DriverDevmode*>(made);
  }
  // Passes the address of a local pointer, as the POST events expect. A null record still gives a
  // valid place that holds null, which differs from passing no input at all.
  int postDc(RecordingContext& dc, DriverDevmode* made, int event = DOCUMENTEVENT_CREATEDCPOST) {
    DEVMODEW* pointer = made ? &made->pub : nullptr;
    return DocumentEvent(printer_, dc, event, sizeof pointer, &pointer, 0, nullptr);
  }
  int startDoc(RecordingContext& dc, const char16_t* output) {
    DOCINFOW document{sizeof(DOCINFOW), u"Document", output, nullptr, 0};
    DOCINFOW* pointer = &document;
    return DocumentEvent(printer_, dc, DOCUMENTEVENT_STARTDOC, sizeof pointer, &pointer, 0, nullptr);
  }
  std::string settingsKey() const { return std::string(kRegistryRoot) + "\\IjPrtSettings\\OFN1"; }

  CRITICAL_SECTION lock_{};
  HANDLE printer_ = nullptr;
};

TEST_F(DocumentEventsTest, StartDocMarksFileOutputAndSendsTheAlignmentOnlyInDirectMode) {
  // Cartridge 112 selects the first alignment set, so slot 0 is read from AlignG and slot 2 from
  // AlignS.
  WriteMachineDword(settingsKey(), "CartID2", 112);
  WriteMachineDword(settingsKey(), "AlignG", 7);
  WriteMachineDword(settingsKey(), "AlignS", 9);
  WriteMachineDword(settingsKey(), "AlignC", 99);  // the first set reads AlignS in slot 3
  struct Case {
    const char16_t* output;
    bool journal;
    BYTE noPageCount;
    bool writeToFile;
    bool alignment;
  };
  // The rows probe the edges of the port rules. "USB0012" is one character too long for a port,
  // "file:" checks the folding of case, and "DV Network Port_3" is recognised by the driver's port
  // mark. The two journal rows show that the file mark does not depend on the mode but the
  // alignment does.
  const Case cases[] = {
      {nullptr, false, 0, false, true},
      {u"", false, 0, false, true},
      {u"FILE:", false, 1, true, true},
      {u"C:\\out\\page.prn", false, 1, true, true},
      {u"USB001", false, 0, false, true},
      {u"LPT1:", false, 0, false, true},
      {u"file:", false, 1, true, true},
      {u"USB0012", false, 1, true, true},
      {u"DV Network Port_3", false, 0, false, true},
      {u"FILE:", true, 1, true, false},
      {u"LPT1:", true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output ? std::string(c.output, c.output + std::char_traits<char16_t>::length(c.output)) : "none");
    RecordingContext dc(c.journal);
    EXPECT_EQ(startDoc(dc, c.output), DOCUMENTEVENT_SUCCESS);
    const RecordingContext::Sent* mark = dc.find(NOPAGECOUNTESC);
    // The page count mark must be there in each row, also where its value is 0.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->input, std::vector<BYTE>{c.noPageCount});
    EXPECT_EQ(dc.find(WRITEQEMFTOFILE) != nullptr, c.writeToFile);
    const RecordingContext::Sent* alignment = dc.find(SETALIGNMENTESC);
    ASSERT_EQ(alignment != nullptr, c.alignment);
    if (alignment) {
      const std::vector<DWORD> slots = dwords(alignment->input);
      ASSERT_EQ(slots.size(), 13u);
      EXPECT_EQ(slots[0], 7u);
      EXPECT_EQ(slots[2], 9u);
      // AlignH was not written to the registry, so slot 1 shows the zero it started with.
      EXPECT_EQ(slots[1], 0u) << "a value that cannot be read is 0";
    }
  }
}

TEST_F(DocumentEventsTest, NoSettingsKeyMeansNoAlignmentEscape) {
  RecordingContext dc(false);
  EXPECT_EQ(startDoc(dc, u"LPT1:"), DOCUMENTEVENT_SUCCESS);
  // The context is direct and would get the alignment if the settings key existed. Comparing the
  // whole list also rules out WRITEQEMFTOFILE for a port.
  EXPECT_EQ(dc.codes(), std::vector<DWORD>{NOPAGECOUNTESC});
}

TEST_F(DocumentEventsTest, AnOfflinePrinterIsShownAtTheStartOfADocument) {
  // The attribute 0x400 is the offline bit that the notice looks for, and a port other than LPT1:
  // shows that the caption is taken from this printer.
  ASSERT_TRUE(AddTestPrinter("Away", "LPT2:", 0x400));
  HANDLE away = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Away"), &away, nullptr));
  RecordingContext dc(false);
  DOCINFOW document{sizeof(DOCINFOW), u"Document", nullptr, nullptr, 0};
  DOCINFOW* pointer = &document;
  EXPECT_EQ(DocumentEvent(away, dc, DOCUMENTEVENT_STARTDOC, sizeof pointer, &pointer, 0, nullptr),
            DOCUMENTEVENT_SUCCESS);
  ClosePrinter(away);
  // The logged line joins caption and text with a tab. The caption is the printer name, a colon
  // with two spaces, and the port name.
  EXPECT_NE(MessageBoxLog().find("Away:  LPT2:\tThe printer works offline"), std::string::npos) << MessageBoxLog();
}

TEST_F(DocumentEventsTest, EachContextGetsADriverDevmodeWithItsSpoolModeFreedAtThePostEvent) {
  RecordingContext dc(false);
  DEVMODEW input{};
  input.dmOrientation = DMORIENT_LANDSCAPE;
  input.dmDuplex = 2;
  input.dmPaperSize = DMPAPER_A4;
  // Any source but 556 would do. That one would force SPOOL_RAW before the print processor is
  // looked at.
  input.dmDefaultSource = 7;
  DriverDevmode* made = createDc(dc, &input);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(IsValidDriverDevmode(*made));
  EXPECT_EQ(made->dmSpoolMode, SPOOL_SYSTEM) << "the printer prints through another processor";
  // No layout option is set, so landscape is the orientation that swaps the direction and 2
  // becomes 3.
  EXPECT_EQ(made->pub.dmDuplex, 3) << "two-sided in landscape without N-up turns on the other edge";
  EXPECT_NE(made->dmAvailPhys, 0u);
  EXPECT_GT(made->geometry.cxPaper, made->geometry.cyPaper) << "the landscape page";
  // The record is freed by this call, so the checks on made have to stand above it.
  EXPECT_EQ(postDc(dc, made), DOCUMENTEVENT_SUCCESS);
  // The context supports the journal question but answers 0, and that alone keeps the names from
  // being sent.
  EXPECT_TRUE(dc.sent.empty()) << "a direct context gets no font names";

  // Here the place exists but holds null, which fails for RESETDCPOST. The next check passes no
  // place at all, which fails for CREATEDCPOST too.
  EXPECT_EQ(postDc(dc, nullptr, DOCUMENTEVENT_RESETDCPOST), DOCUMENTEVENT_FAILURE);
  EXPECT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_CREATEDCPOST, 0, nullptr, 0, nullptr), DOCUMENTEVENT_FAILURE);
  EXPECT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr), DOCUMENTEVENT_UNSUPPORTED);
  EXPECT_EQ(DocumentEvent(printer_, dc, 99, 0, nullptr, 0, nullptr), DOCUMENTEVENT_UNSUPPORTED);
}

// The context's page is measured at the resolution its quality prints at,
// the one the rendering library draws with, whatever the sign of the
// model's quality ids. A6 is 4960 x 6992 in 1/1200 inch, its printable part
// 4640 x 6312.
TEST_F(DocumentEventsTest, AContextsPageIsMeasuredAtTheResolutionOfItsQuality) {
  struct Case {
    WORD qualityId;
    WORD resolution;
    LONG width, height, printableWidth, printableHeight;
  };
  // The 1/1200 inch lengths scale with the resolution: 4960 x 300 / 1200 = 1240 and 4640 x 600 /
  // 1200 = 2320. Ids -1 and 1 share a resolution and must therefore give the same page.
  const Case cases[] = {
      {static_cast<WORD>(-1), 300, 1240, 1748, 1160, 1578},  // a DMRES id: draft
      {1, 300, 1240, 1748, 1160, 1578},
      {2, 600, 2480, 3496, 2320, 3156},
      {4, 1200, 4960, 6992, 4640, 6312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "quality " << static_cast<SHORT>(c.qualityId) << ", " << c.resolution
                                      << " dpi");
    // Both knobs have to be set before createDc, because the devmode is read and the page measured
    // inside that event.
    Knobs().qualityId = c.qualityId;
    Knobs().resolution = c.resolution;
    RecordingContext dc(false);
    DEVMODEW input{};
    input.dmOrientation = DMORIENT_PORTRAIT;
    input.dmPaperSize = 266;
    input.dmDefaultSource = 7;
    DriverDevmode* made = createDc(dc, &input);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->geometry.cxPaper, c.width);
    EXPECT_EQ(made->geometry.cyPaper, c.height);
    EXPECT_EQ(made->geometry.cxPrintable, c.printableWidth);
    EXPECT_EQ(made->geometry.cyPrintable, c.printableHeight);
    EXPECT_EQ(postDc(dc, made), DOCUMENTEVENT_SUCCESS);
  }
}

TEST_F(DocumentEventsTest, ResetDcReplacesTheDevmodeFromTheNewInput) {
  RecordingContext dc(false);
  DEVMODEW input{};
  input.dmOrientation = DMORIENT_PORTRAIT;
  input.dmPaperSize = DMPAPER_A4;
  input.dmDefaultSource = 7;
  // RESETDCPRE takes the place of the application's devmode pointer, not a DOCEVENT_CREATEDCPRE,
  // so one more level of address is passed.
  DEVMODEW* application = &input;
  DEVMODEW* made = nullptr;
  ASSERT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_RESETDCPRE, sizeof application, &application, sizeof made, &made),
            DOCUMENTEVENT_SUCCESS);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(postDc(dc, reinterpret_cast<DriverDevmode*>(made), DOCUMENTEVENT_RESETDCPOST), DOCUMENTEVENT_SUCCESS);
}

TEST_F(DocumentEventsTest, ADevmodeThatCannotBeMadeFailsTheContext) {
  RecordingContext dc(false);
  Knobs().fail = true;
  // Cleared first, so that the code checked below must have been set by this event.
  SetLastError(0);
  EXPECT_EQ(createDc(dc), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  // Reading works again from here, so the failure that follows comes from the missing output
  // place.
  Knobs().fail = false;
  DOCEVENT_CREATEDCPRE create{nullptr, nullptr, nullptr, FALSE};
  EXPECT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_CREATEDCPRE, sizeof create, &create, 0, nullptr),
            DOCUMENTEVENT_FAILURE)
      << "no place for the devmode";
}

TEST_F(DocumentEventsTest, AJournalContextGetsTheNamesOfItsTrueTypeAndOtherNonDeviceFamilies) {
  RecordingContext dc(true);
  // Six families go in and the two that are device fonts without the TrueType bit drop out, which
  // leaves four slots of 64 bytes. The family with both bits shows that being a device font is not
  // enough to be skipped.
  dc.fonts = {{u"Arial", TRUETYPE_FONTTYPE},
              {u"Courier Device", DEVICE_FONTTYPE},
              {u"Times New Roman", TRUETYPE_FONTTYPE},
              {u"Line Printer", DEVICE_FONTTYPE},
              {u"Device TrueType", DEVICE_FONTTYPE | TRUETYPE_FONTTYPE},
              {u"A face name much longer than thirty-two characters", TRUETYPE_FONTTYPE}};
  DriverDevmode* made = createDc(dc);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(postDc(dc, made), DOCUMENTEVENT_SUCCESS);
  const RecordingContext::Sent* names = dc.find(SENDFONTNAMEESC);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->input.size(), 4u * 64u);
  // Reads up to the first zero character, so it depends on each slot having its own terminator.
  auto name = [&](int n) { return std::u16string(reinterpret_cast<const char16_t*>(names->input.data() + 64 * n)); };
  EXPECT_EQ(name(0), u"Arial");
  EXPECT_EQ(name(1), u"Times New Roman");
  EXPECT_EQ(name(2), u"Device TrueType");
  EXPECT_EQ(name(3).size(), 31u) << "a name keeps its terminator within 64 bytes";
}

TEST_F(DocumentEventsTest, TheSpoolModeFollowsTheProcessorDatatypeAndAttributes) {
  const std::string own = std::string(kModelTitle) + " Print Processor";
  struct Case {
    const char* processor;
    const char* datatype;
    DWORD attributes;
    SHORT paperSize;
    SHORT source;
    BYTE before;
    BYTE expected;
  };
  // The rows follow the order of the decisions. The attributes override "QEMF", but the 0x8000
  // paper bit and source 556 are settled earlier and give SPOOL_RAW even on a direct printer.
  // SPOOL_REPLAY is left as it is although the paper bit is set.
  const Case cases[] = {
      {"WinPrint", "RAW", 0, DMPAPER_A4, 7, 0, SPOOL_SYSTEM},
      {own.c_str(), "QEMF", 0, DMPAPER_A4, 7, 0, SPOOL_JOURNAL},
      {"dv sablequist r7430 print processor", "qemf", 0, DMPAPER_A4, 7, 0, SPOOL_JOURNAL},
      {own.c_str(), "NT EMF 1.008", 0, DMPAPER_A4, 7, 0, SPOOL_EMF},
      {own.c_str(), "RAW [FF auto]", 0, DMPAPER_A4, 7, 0, SPOOL_RAW},
      {own.c_str(), "TEXT", 0, DMPAPER_A4, 7, 0, SPOOL_RAW},
      {own.c_str(), "QEMF", PRINTER_ATTRIBUTE_DIRECT, DMPAPER_A4, 7, 0, SPOOL_SYSTEM},
      {own.c_str(), "QEMF", 0x1000, DMPAPER_A4, 7, 0, SPOOL_SYSTEM},
      {own.c_str(), "QEMF", PRINTER_ATTRIBUTE_DIRECT, static_cast<SHORT>(DMPAPER_A4 | 0x8000), 7, 0, SPOOL_RAW},
      {"WinPrint", "RAW", 0, DMPAPER_A4, 556, 0, SPOOL_RAW},
      {own.c_str(), "QEMF", 0, static_cast<SHORT>(DMPAPER_A4 | 0x8000), 7, SPOOL_REPLAY, SPOOL_REPLAY},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each row adds a printer of its own, since its processor, datatype and attributes are fixed
    // when it is added.
    const std::string name = "Mode" + std::to_string(n++);
    SCOPED_TRACE(name);
    ASSERT_TRUE(AddTestPrinter(name, "LPT1:", c.attributes, c.processor, c.datatype));
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(name.c_str()), &printer, nullptr));
    DriverDevmode record{};
    record.pub.dmPaperSize = c.paperSize;
    record.pub.dmDefaultSource = c.source;
    record.dmSpoolMode = c.before;
    DecideSpoolMode(printer, record);
    EXPECT_EQ(record.dmSpoolMode, c.expected);
    ClosePrinter(printer);
  }
  DriverDevmode record{};
  // The zeroed record has neither the paper bit nor source 556, so the decision gets as far as
  // reading the printer and fails there.
  DecideSpoolMode(nullptr, record);
  EXPECT_EQ(record.dmSpoolMode, SPOOL_SYSTEM) << "a printer that cannot be read";
}

TEST_F(DocumentEventsTest, TwoSidedDirectionFollowsOrientationAndLayout) {
  struct Case {
    SHORT duplex;
    SHORT orientation;
    DWORD jfOption;
    DWORD nup;
    SHORT expected;
  };
  // Starting from portrait and 2, option 1 with 2 pages gives 3, while with 4 pages it stays 2.
  // Option 2 gives 3 in both orientations. The last row shows that an invalid value becomes 1
  // before option 2 is considered.
  const Case cases[] = {
      {2, DMORIENT_PORTRAIT, 0, 0, 2},  {2, DMORIENT_LANDSCAPE, 0, 0, 3}, {3, DMORIENT_LANDSCAPE, 0, 0, 2},
      {2, DMORIENT_PORTRAIT, 2, 0, 3},  {2, DMORIENT_LANDSCAPE, 2, 0, 3}, {2, DMORIENT_PORTRAIT, 1, 2, 3},
      {2, DMORIENT_LANDSCAPE, 1, 2, 2}, {2, DMORIENT_PORTRAIT, 1, 4, 2},  {2, DMORIENT_LANDSCAPE, 1, 4, 3},
      {0, DMORIENT_PORTRAIT, 0, 0, 1},  {7, DMORIENT_LANDSCAPE, 2, 0, 1},
  };
  for (const Case& c : cases) {
    DriverDevmode record{};
    record.pub.dmDuplex = c.duplex;
    record.pub.dmOrientation = c.orientation;
    record.tz.dmJFOption = c.jfOption;
    record.tz.dmNupPages = c.nup;
    FixDuplexDirection(record);
    EXPECT_EQ(record.pub.dmDuplex, c.expected) << c.duplex << " " << c.orientation << " " << c.jfOption << " " << c.nup;
  }
}

TEST_F(DocumentEventsTest, StartPageSendsTheTrayMediaAndEdgeSettingsTheModelHas) {
  WriteMachineDword(settingsKey(), "TraySelect", 2);
  WriteMachineDword(settingsKey(), "AutoMediaType", 3);
  WriteMachineDword(std::string(kRegistryRoot) + "\\" + kModelTitle, "Edge Detect", 5);
  // The capabilities are copied when the devmode is made, so the knobs must be set before
  // createDc. STARTPAGE reads the copy.
  Knobs().trayList = true;
  Knobs().autoMediaList = true;
  Knobs().edgeDetectCap = 1;
  RecordingContext direct(false);
  DriverDevmode* made = createDc(direct);
  ASSERT_NE(made, nullptr);
  postDc(direct, made);
  EXPECT_EQ(DocumentEvent(printer_, direct, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  // The exact list fixes the order tray, media, edge. It also shows that the POST event above
  // recorded nothing.
  EXPECT_EQ(direct.codes(), (std::vector<DWORD>{SETTRAYSELECTESC, SETAUTOMEDIAESC, SETEDGEDETECTESC}));
  EXPECT_EQ(dwords(direct.find(SETTRAYSELECTESC)->input), std::vector<DWORD>{2});
  // AutoMediaType2 was not written, so the second value is 0 and the block still has two DWORDs.
  EXPECT_EQ(dwords(direct.find(SETAUTOMEDIAESC)->input), (std::vector<DWORD>{3, 0}));
  EXPECT_EQ(dwords(direct.find(SETEDGEDETECTESC)->input), std::vector<DWORD>{5});

  RecordingContext journal(true);
  // No devmode is made for this context, yet the capabilities kept from the direct one still apply
  // in the process. Nothing is sent because the context is a journal.
  EXPECT_EQ(DocumentEvent(printer_, journal, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr), DOCUMENTEVENT_SUCCESS);
  EXPECT_TRUE(journal.sent.empty());
}

TEST_F(DocumentEventsTest, TheLifetimePageCountGrowsAndTellsTheEngineOnceAtTheLimit) {
  Knobs().pageCountEscapes = 1;
  Knobs().lifePagesLimit = 1000;
  WriteMachineDword(settingsKey(), "LifePages", 990);
  RecordingContext dc(false);
  DriverDevmode* made = createDc(dc);
  ASSERT_NE(made, nullptr);
  postDc(dc, made);
  struct Job {
    DWORD pages;
    DWORD after;
    bool notice;
  };
  // The jobs build on each other: 990 + 15 = 1005 crosses 1000 and notifies, and 1005 + 3 = 1008
  // starts above the limit and does not. With 0 pages the total stays 1008.
  for (const Job& job : {Job{15, 1005, true}, Job{3, 1008, false}, Job{0, 1008, false}}) {
    // Without this, find would still return the notice of the first job.
    dc.sent.clear();
    dc.pages = job.pages;
    EXPECT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr), DOCUMENTEVENT_SUCCESS);
    DWORD life = 0;
    ASSERT_TRUE(ReadMachineDword(settingsKey(), "LifePages", life));
    EXPECT_EQ(life, job.after);
    EXPECT_EQ(dc.find(ENGINENOTIFYESC) != nullptr, job.notice);
  }
}

TEST_F(DocumentEventsTest, AManualTwoSidedJournalJobGetsItsInstructionSheetPicture) {
  struct Case {
    int want;
    UINT resource;
  };
  // A want of 3 stands for the nonzero answers other than 2, which share bitmap 1182. Resource 0
  // marks the row where no picture may be sent.
  for (const Case c : {Case{2, 1181}, Case{3, 1182}, Case{0, 0}}) {
    RecordingContext dc(true);
    dc.wantBitmap = c.want;
    EXPECT_EQ(DocumentEvent(printer_, dc, DOCUMENTEVENT_ENDDOC, 0, nullptr, 0, nullptr), DOCUMENTEVENT_SUCCESS);
    const RecordingContext::Sent* picture = dc.find(SENDBITMAPESC);
    ASSERT_EQ(picture != nullptr, c.resource != 0);
    if (!picture) continue;
    HRSRC found = FindResourceA(Services().stringLibrary, MAKEINTRESOURCEA(c.resource), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(Services().stringLibrary, found)));
    // The picture must be the bytes of the resource unchanged, at their full size.
    EXPECT_EQ(picture->input, std::vector<BYTE>(bytes, bytes + SizeofResource(Services().stringLibrary, found)));
  }
}

}  // namespace
}  // namespace driver::ui
