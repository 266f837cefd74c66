// The print settings of a job: the layout words into the send record and
// into the driver's private record behind the devmode, the colour class,
// the position, the resolution scaled by the percentage; a devmode without
// our private record is never written past its end.
#include "center/tasks/BasePrintTask.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "driver/common/DriverDevmode.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A print task of the tests: the base's settings on a send and image record.
class SettingsTask : public BasePrintTask {
 public:
  // None of these tests runs the task, so a fixed success is enough to make the class complete.
  int DoTask(CAIOReturn*) override { return AIO_TASK_SUCCESS; }
  // Only the image and send records are made, because the settings under test end up there or in
  // the devmode. A scan record is not needed, not even for the resolution test, which creates no
  // records at all.
  BOOL TranslateSettings() override { return CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SEND_INFO); }
  void SetColorClass(int colorClass) { m_nColorClass = colorClass; }
};

// Our driver's devmode: the public part, the private record, the signature.
driver::NarrowDriverDevmode ourDevmode() {
  // The braces zero both parts, so a field not named below starts at 0. Tests that must tell
  // "written as 0" from "never touched" first put another value there.
  driver::NarrowDriverDevmode devmode{};
  devmode.pub.dmSize = sizeof(DEVMODEA);
  // The extra size and the signature together mark the private record as ours. If either one is
  // wrong, GetPrivateSettings gives null, as the last devmode test shows.
  devmode.pub.dmDriverExtra = driver::kPrivateSize;
  devmode.pub.dmPaperSize = 1;
  devmode.pub.dmPrintQuality = -3;
  devmode.pub.dmOrientation = 2;
  devmode.pub.dmCollate = 1;
  devmode.pub.dmMediaType = 7;
  devmode.pub.dmCopies = 1;
  devmode.dmPrivateSignature = driver::kPrivateSignature;
  return devmode;
}

// The task sees only a pointer to the public type. It has to work out from the extra size and the
// signature whether the larger record lies behind it.
DEVMODEA* asGiven(void* devmode) { return static_cast<DEVMODEA*>(devmode); }

class PrintSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(center::testing::scanCoreScript(), nullptr);
    center::testing::scanCoreScript()->reset();
  }
  // The script is shared by the tests, so it is reset at the end as well and leaves nothing behind
  // for the next one.
  void TearDown() override { center::testing::scanCoreScript()->reset(); }
};

// Each kind gets the same full layout and must use only its own fields. Kind 1 takes the
// percentage, 3 and 4 the output size, 5 the poster size and 6 the pages per sheet. Kinds 0 and 7
// lie outside the known range and print at 100 percent, although the layout says 150.
TEST_F(PrintSettingsTest, TheLayoutKindChoosesTheSizeModeAndThePrivateJobOption) {
  const struct {
    int kind;
    int mode;
    int percentage;
    float width, height;  // the send record's custom size
    // Expected value of dmJFOption: 4 for a poster, 1 for several pages per sheet, 0 for the rest.
    LONG jobOption;
  } cases[] = {
      {1, SC_PRINT_PERCENTAGE, 150, 8.5f, 11, 0},
      {2, SC_PRINT_DEFAULT, 100, 8.5f, 11, 0},  // the scan core's mode stays
      {3, SC_PRINT_CUSTOMSIZE, 100, 4, 6, 0},
      {4, SC_PRINT_CUSTOMSIZE_CLIP, 100, 4, 6, 0},
      {5, SC_PRINT_DEFAULT, 100, 8.5f, 11, 4},
      {6, SC_PRINT_DEFAULT, 100, 8.5f, 11, 1},
      {0, SC_PRINT_PERCENTAGE, 100, 8.5f, 11, 0},
      {7, SC_PRINT_PERCENTAGE, 100, 8.5f, 11, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    driver::NarrowDriverDevmode devmode = ourDevmode();
    // 9 is not an expected option in the table, so even a 0 proves that the task wrote the field.
    devmode.tz.dmJFOption = 9;
    SettingsTask task;
    AIO_PRINT_LAYOUT layout;
    layout.layoutKind = c.kind;
    layout.percentage = 150;
    layout.outputWidth = 4;
    layout.outputHeight = 6;
    // A size of 2 is a valid poster. An invalid one would turn kind 5 into a plain 100 percent
    // print and give option 0 instead of 4.
    layout.posterSize = 2;
    layout.pagesPerSheet = 4;
    task.SetLayout(layout);
    task.SetDevmode(asGiven(&devmode));
    // The records exist only after this call, and ApplyPrintSettings and the checks below use the
    // send record. It is an assertion so that a failure stops the test before that record is read.
    ASSERT_TRUE(task.TranslateSettings());
    task.ApplyPrintSettings();
    EXPECT_EQ(task.SendInfo()->GetPrintSizeMode(), c.mode);
    EXPECT_EQ(task.SendInfo()->GetPrintSizePercentage(), c.percentage);
    // Kinds other than 3 and 4 keep 8.5 by 11, even though the layout asks for 4 by 6.
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomWidth(), c.width);
    EXPECT_FLOAT_EQ(task.SendInfo()->GetCustomHeight(), c.height);
    EXPECT_EQ(devmode.tz.dmJFOption, c.jobOption);
    // The private settings point into the caller's own devmode and are not a copy, so the caller
    // must keep that devmode alive while the task uses it.
    EXPECT_EQ(task.GetPrivateSettings(), &devmode.tz);
    // The public settings reach the private record.
    EXPECT_EQ(devmode.tz.dmPaperSize, 1);
    EXPECT_EQ(devmode.tz.dmPrintQuality, -3);
    EXPECT_EQ(devmode.tz.dmOrientation, 2);
    EXPECT_EQ(devmode.tz.dmCollate, 1);
    EXPECT_EQ(devmode.tz.dmMediaType, 7);
    // The page order does not come from ourDevmode, which leaves it at 0. The task sets it to 2
    // for every kind in the table.
    EXPECT_EQ(devmode.tz.dmPageOrder, 2);
    if (c.kind == 6) {
      EXPECT_EQ(devmode.tz.dmNupPages, 4);
      EXPECT_EQ(devmode.tz.dmNupPageBorders, 0);
    }
  }
}

// The private fields lie where the driver reads them.
TEST_F(PrintSettingsTest, ThePrivateFieldsLieAtTheDriversOffsets) {
  // Offsets count from the start of the private record, not of the whole devmode. Inserting or
  // resizing a member shifts all those after it. The poster tables show the spacing: 16 entries of
  // 4 bytes from 388 end at 452, where the second table starts, and that one ends at 516, four
  // bytes before dmNupPages.
  EXPECT_EQ(offsetof(TZDEVMODE, dmOrientation), 260u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPageOrder), 264u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPaperSize), 268u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPrintQuality), 292u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmColor), 296u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmCollate), 304u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmMediaType), 312u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmMirror), 328u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmJFOption), 332u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmExtraPaperValue2), 356u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPosterRows), 376u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPosterPages), 388u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmPosterPagesDisplay), 452u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmNupPages), 520u);
  EXPECT_EQ(offsetof(TZDEVMODE, dmNupPageBorders), 524u);
}

// A poster of size n uses n times n tiles, so 2, 3 and 4 give 4, 9 and 16. The tables hold 16
// entries and size 5 would need 25, so it is refused like 1, 0 and negative sizes.
TEST_F(PrintSettingsTest, APosterSetsItsTilesAndLeavesTheOthers) {
  const struct {
    int size;
    int tiles;  // entries set; -1: no poster, printed at 100 percent
  } cases[] = {{2, 4}, {3, 9}, {4, 16}, {5, -1}, {1, -1}, {0, -1}, {-3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    driver::NarrowDriverDevmode devmode = ourDevmode();
    // 7 marks the entries the task leaves alone, as a used tile is set to 1.
    for (int i = 0; i < 16; ++i) devmode.tz.dmPosterPages[i] = devmode.tz.dmPosterPagesDisplay[i] = 7;
    // What follows the tables must survive any size.
    devmode.tz.dmPosterOverlap = 55;
    devmode.tz.dmNupPages = 66;
    SettingsTask task;
    AIO_PRINT_LAYOUT layout;
    layout.layoutKind = AIO_LAYOUT_POSTER;
    layout.posterSize = c.size;
    layout.posterCropMarks = 1;
    task.SetLayout(layout);
    task.SetDevmode(asGiven(&devmode));
    ASSERT_TRUE(task.TranslateSettings());
    task.ApplyPrintSettings();
    for (int i = 0; i < 16; ++i) {
      // With size 3, entries 0 to 8 become 1 and 9 to 15 stay 7. For a refused size c.tiles is -1,
      // so no index is below it and the whole table must stay 7.
      const LONG expected = i < c.tiles ? 1 : 7;
      EXPECT_EQ(devmode.tz.dmPosterPages[i], expected) << i;
      EXPECT_EQ(devmode.tz.dmPosterPagesDisplay[i], expected) << i;
    }
    EXPECT_EQ(devmode.tz.dmPosterOverlap, 55);
    EXPECT_EQ(devmode.tz.dmNupPages, 66);
    if (c.tiles > 0) {
      EXPECT_EQ(devmode.tz.dmJFOption, 4);
      // The poster is square: the one size is both the row and the column count.
      EXPECT_EQ(devmode.tz.dmPosterRows, c.size);
      EXPECT_EQ(devmode.tz.dmPosterColumns, c.size);
      EXPECT_EQ(devmode.tz.dmPosterCropMarks, 1);
    } else {
      EXPECT_EQ(devmode.tz.dmJFOption, 0);
      EXPECT_EQ(task.SendInfo()->GetPrintSizeMode(), SC_PRINT_PERCENTAGE);
      EXPECT_EQ(task.SendInfo()->GetPrintSizePercentage(), 100);
    }
  }
}

// Classes 0 and 1 both print in monochrome (1) and 2 and 3 in colour (2). Only class 0 also sets
// the flag in dmExtraPaperValue2, which is all that separates it from class 1.
TEST_F(PrintSettingsTest, TheColourClassSetsColourAndTheBlackOnlyFlag) {
  const struct {
    int colorClass;
    LONG privateColor, blackOnly;
    SHORT publicColor;
  } cases[] = {{0, 1, 1, 1}, {1, 1, 0, 1}, {2, 2, 0, 2}, {3, 2, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorClass);
    driver::NarrowDriverDevmode devmode = ourDevmode();
    // The field starts at 9 so that classes 1 to 3 must actively clear it to 0, not just leave it.
    devmode.tz.dmExtraPaperValue2 = 9;
    SettingsTask task;
    task.SetColorClass(c.colorClass);
    task.SetDevmode(asGiven(&devmode));
    ASSERT_TRUE(task.TranslateSettings());
    task.ApplyPrintSettings();
    EXPECT_EQ(devmode.tz.dmColor, c.privateColor);
    EXPECT_EQ(devmode.tz.dmExtraPaperValue2, c.blackOnly);
    // The public part must carry the same colour choice as the private record, so the two never
    // disagree.
    EXPECT_EQ(devmode.pub.dmColor, c.publicColor);
  }
}

// Position 2 is the only one in the table that centres; 0, 1 and 5 all print from the top left. A
// rotation of -90 counts as none, while 90 and 270 are passed on as they are.
TEST_F(PrintSettingsTest, PositionTwoCentresAndAPositiveRotationTurns) {
  const struct {
    int position, printPosition, rotation, angle;
  } cases[] = {{2, SC_PRINT_CENTER_CENTER, 90, 90},
               {1, SC_PRINT_TOP_LEFT, 0, 0},
               {0, SC_PRINT_TOP_LEFT, -90, 0},
               {5, SC_PRINT_TOP_LEFT, 270, 270}};
  for (const auto& c : cases) {
    driver::NarrowDriverDevmode devmode = ourDevmode();
    SettingsTask task;
    AIO_PRINT_LAYOUT layout;
    layout.layoutKind = AIO_LAYOUT_FIT_TO_PAGE;
    layout.position = c.position;
    layout.rotation = c.rotation;
    task.SetLayout(layout);
    task.SetDevmode(asGiven(&devmode));
    ASSERT_TRUE(task.TranslateSettings());
    task.ApplyPrintSettings();
    // The position goes to the send record and the angle to the image record, which is why
    // TranslateSettings creates both.
    EXPECT_EQ(task.SendInfo()->GetPrintPosition(), c.printPosition) << c.position;
    EXPECT_EQ(task.ImageInfo()->GetRotateAngle(), c.angle) << c.rotation;
  }
}

// For kind 1 the resolution is multiplied by the percentage and capped at 300: 150 at 150 percent
// gives 225, and 200 at 400 percent would be 800 but gives 300. A resolution of 300 or more is
// returned unchanged, so 600 at 50 percent stays 600. Kinds 2 and 3 do not scale.
TEST_F(PrintSettingsTest, ThePercentageScalesTheScanResolutionUpTo300) {
  const struct {
    int kind, percentage, resolution, scaled;
  } cases[] = {{1, 150, 200, 300}, {1, 50, 200, 100}, {1, 150, 150, 225}, {1, 400, 200, 300},
               {1, 50, 300, 300},  {1, 50, 600, 600}, {2, 50, 200, 200},  {3, 150, 200, 200}};
  for (const auto& c : cases) {
    SettingsTask task;
    AIO_PRINT_LAYOUT layout;
    layout.layoutKind = c.kind;
    layout.percentage = c.percentage;
    task.SetLayout(layout);
    // The layout alone decides the result, so neither records nor a devmode have to exist before
    // this call.
    EXPECT_EQ(task.ScaleResolution(c.resolution), c.scaled) << c.kind << " " << c.percentage << " " << c.resolution;
  }
}

// A devmode without our record (the public part alone, as the center's
// advanced settings keep one, or another driver's) is not written behind
// its end; the job goes on with the send record's settings.
TEST_F(PrintSettingsTest, ADevmodeWithoutOurPrivateRecordIsNeverWrittenBehindItsEnd) {
  struct Given {
    const char* what;
    WORD driverExtra;
    DWORD signature;
  };
  // Each case breaks one condition. The first still has the right signature in memory, so the
  // extra size must be respected too and not the signature alone.
  const Given cases[] = {{"public part alone", 0, driver::kPrivateSignature},
                         {"another driver's", driver::kPrivateSize, 0x12345678},
                         {"too short a private part", 40, driver::kPrivateSignature}};
  for (const Given& c : cases) {
    SCOPED_TRACE(c.what);
    driver::NarrowDriverDevmode devmode = ourDevmode();
    devmode.pub.dmDriverExtra = c.driverExtra;
    devmode.dmPrivateSignature = c.signature;
    // The pattern fills the whole private area, so a stray write of an ordinary setting shows up
    // in the comparison below.
    std::memset(&devmode.tz, 0xAB, sizeof devmode.tz);
    // The copy is taken after the pattern and the header changes, so from here on any difference
    // was made by the task.
    const driver::NarrowDriverDevmode before = devmode;
    SettingsTask task;
    AIO_PRINT_LAYOUT layout;
    layout.layoutKind = AIO_LAYOUT_POSTER;
    // Size 4 is the largest valid poster and would fill all 16 tiles of both tables, the widest
    // write a layout can cause there.
    layout.posterSize = 4;
    task.SetLayout(layout);
    task.SetDevmode(asGiven(&devmode));
    ASSERT_TRUE(task.TranslateSettings());
    task.ApplyPrintSettings();
    EXPECT_EQ(task.GetPrivateSettings(), nullptr);
    EXPECT_EQ(std::memcmp(&devmode.tz, &before.tz, sizeof devmode.tz), 0);
    EXPECT_EQ(task.SendInfo()->GetPrintPosition(), SC_PRINT_TOP_LEFT);
  }
  // Without any devmode the send record still gets its settings.
  SettingsTask task;
  AIO_PRINT_LAYOUT layout;
  layout.layoutKind = AIO_LAYOUT_PERCENTAGE;
  layout.percentage = 50;
  task.SetLayout(layout);
  ASSERT_TRUE(task.TranslateSettings());
  task.ApplyPrintSettings();
  EXPECT_EQ(task.SendInfo()->GetPrintSizePercentage(), 50);
}

// The print quality a job goes out with is recorded as a usage event:
// draft, normal and best each their own, other qualities none.
TEST_F(PrintSettingsTest, ThePrintQualityIsRecordedAsItsUsageEvent) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_DATA_REC_SUPPORTED", 1),
                                                      ui::testing::text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
                                                      ui::testing::text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"),
                                                      ui::testing::text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")});
  const struct {
    SHORT quality;
    const char* event;  // "" for none
  } cases[] = {
      {-1, "number 5152 1 1\n"}, {-2, "number 5153 1 1\n"}, {-3, "number 5154 1 1\n"}, {-4, ""}, {300, ""}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality);
    // The log is removed before each case, otherwise an event of the previous quality would be
    // counted again.
    DeleteFileA("C:\\usage.log");
    driver::NarrowDriverDevmode devmode = ourDevmode();
    devmode.pub.dmPrintQuality = c.quality;
    SettingsTask task;
    task.SetDevmode(asGiven(&devmode));
    // Logging reads the quality from the devmode, so no records are created first.
    task.LogPrintQuality();
    const std::string log = platform::testing::readText("C:\\usage.log");
    if (*c.event) {
      EXPECT_NE(log.find(c.event), std::string::npos) << log;
      // The second search starts one character after the match, because the event text itself
      // begins with "number" and would otherwise be found again.
      EXPECT_EQ(log.find("number", log.find(c.event) + 1), std::string::npos) << log;  // one event only
    } else {
      EXPECT_EQ(log.find("number"), std::string::npos) << log;
    }
  }
  // Without a devmode there is nothing to record.
  DeleteFileA("C:\\usage.log");
  SettingsTask task;
  task.LogPrintQuality();
  EXPECT_EQ(platform::testing::readText("C:\\usage.log").find("number"), std::string::npos);
}

}  // namespace
