// The task base against the scan core's and the task dialogs' scripted
// doubles beside it: the scan objects it makes, the scan intent's image
// settings, the bed from the capability record, the threshold, the printer
// choice, the output type, the run's first step, sending, the advanced
// settings and the base versions of the set-up entries.
#include "center/tasks/AIOBaseTask.h"

#include "center/testing/CenterTesting.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskTest.h"
#include "platform/commdlg/commdlg.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {


// The smallest task: the base's steps, a run that does nothing and a
// settings step that answers as told.
class PlainTask : public CAIOBaseTask {
 public:
  int DoTask(CAIOReturn*) override { return AIO_TASK_SUCCESS; }
  // Counts its calls, so a test can tell whether CheckAndTranslate got as far as the settings
  // step.
  BOOL TranslateSettings() override {
    ++translations;
    return translates;
  }
  int translations = 0;
  BOOL translates = TRUE;
};

class TaskBaseTest : public center::testing::TaskTest {};

// Opens the key instead of creating it, so a check doesn't make what it looks for. 0xFFFFFFFF
// comes back when the key or the value is missing, which keeps that case apart from a stored 0.
DWORD centerNumber(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD value = 0xFFFFFFFF;
  DWORD size = sizeof value;
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return value;
  try {
    registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

std::string centerText(const char* name) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  char value[MAX_PATH] = {};
  // One byte less than the zeroed buffer, so the text stays terminated. A missing key or value
  // reads as an empty text.
  DWORD size = sizeof value - 1;
  if (!registry.Open(nullptr, "AIO", 0, KEY_READ)) return "";
  try {
    registry.Read(reinterpret_cast<BYTE*>(value), &size, nullptr, name);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  return value;
}

TEST_F(TaskBaseTest, ScanObjectsAreMadeByTheirFlagsAndOnlyOnce) {
  PlainTask task;
  ASSERT_TRUE(task.CreateScanObjects(0));
  CScanCore* core = task.ScanCore();
  EXPECT_NE(core, nullptr);
  EXPECT_EQ(task.ImageInfo(), nullptr);
  EXPECT_EQ(task.ScanInfo(), nullptr);
  EXPECT_EQ(task.SendInfo(), nullptr);
  EXPECT_EQ(task.TaskProgress(), nullptr);
  // A second request must hand back the same core object, since the first one would leak if it
  // were replaced.
  ASSERT_TRUE(task.CreateScanObjects(0));
  EXPECT_EQ(task.ScanCore(), core);
  const struct {
    DWORD flag;
    bool image, scan, send, progress;
  } cases[] = {{AIO_CREATE_IMAGE_INFO, true, false, false, false},
               {AIO_CREATE_SCAN_INFO, true, true, false, false},
               {AIO_CREATE_SEND_INFO, true, true, true, false},
               {AIO_CREATE_PROGRESS, true, true, true, true}};
  // One task runs through the rows, so each row adds to what the earlier ones made: asking for
  // flag 2 alone still shows the image record from flag 1. The columns are running totals, and the
  // order of the rows matters.
  for (const auto& c : cases) {
    ASSERT_TRUE(task.CreateScanObjects(c.flag));
    EXPECT_EQ(task.ImageInfo() != nullptr, c.image) << c.flag;
    EXPECT_EQ(task.ScanInfo() != nullptr, c.scan) << c.flag;
    EXPECT_EQ(task.SendInfo() != nullptr, c.send) << c.flag;
    EXPECT_EQ(task.TaskProgress() != nullptr, c.progress) << c.flag;
  }
  // A new send record sends to a file.
  EXPECT_EQ(task.SendInfo()->GetSendDestination(), DDS_FILE);
  CImageInfo* image = task.ImageInfo();
  CTaskProgress* progress = task.TaskProgress();
  ASSERT_TRUE(task.CreateScanObjects(15));
  EXPECT_EQ(task.ImageInfo(), image);
  EXPECT_EQ(task.TaskProgress(), progress);
}

TEST_F(TaskBaseTest, TheScanIntentChoosesTheColourClassAndTheImageSettings) {
  const AIO_SCAN_AREA whole{-1, -1, -1, -1, 0};
  const AIO_SCAN_AREA none{0, 0, 0, 0, 0};
  const AIO_SCAN_AREA chosen{0.5f, 0.5f, 4.0f, 6.0f, 0};
  const AIO_SCAN_AREA wholeWithHint{-1, -1, -1, -1, 1};
  // The expected numbers trace the switch in SetScanIntent. The threshold is 120 or 90 just for
  // intent 2 and stays at the record's 128 otherwise. Automatic cropping gets the tolerance of 128
  // for intent 1 and in the default branch, unless an area turns it off again. Intents 2 and 4
  // don't set it.
  const struct {
    int intent;
    const AIO_SCAN_AREA* area;
    int capabilityCode;
    int colorClass, colorMode, threshold, autoCrop;
  } cases[] = {
      // Black-and-white document: threshold from the capability, or 90.
      {2, nullptr, 0, 0, SC_COLOR_THRESHOLD, 120, SC_AUTOCROP_OFF},
      {2, nullptr, -1, 0, SC_COLOR_THRESHOLD, 90, SC_AUTOCROP_OFF},
      {1, nullptr, 0, 1, SC_COLOR_RGB, 128, 128},
      {4, nullptr, 0, 2, SC_COLOR_RGB, 128, SC_AUTOCROP_OFF},  // the image record untouched
      {-1, nullptr, 0, 2, SC_COLOR_RGB, 128, 128},
      {0, nullptr, 0, 2, SC_COLOR_RGB, 128, 128},
      {3, &whole, 0, 2, SC_COLOR_RGB, 128, 128},
      {3, &none, 0, 2, SC_COLOR_RGB, 128, 128},
      {5, nullptr, 0, 2, SC_COLOR_RGB, 128, 128},
      {9, nullptr, 0, 2, SC_COLOR_RGB, 128, 128},
      // A chosen area switches automatic cropping off; so does the whole
      // bed with a hint (floating comparisons are exact).
      {3, &chosen, 0, 2, SC_COLOR_RGB, 128, SC_AUTOCROP_OFF},
      {3, &wholeWithHint, 0, 2, SC_COLOR_RGB, 128, SC_AUTOCROP_OFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("intent " + std::to_string(c.intent));
    scan->reset();
    // A nonzero code makes the capability query fail, which is how the second row gets the
    // fallback of 90 instead of 120.
    scan->capabilityCode = c.capabilityCode;
    PlainTask task;
    ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_IMAGE_INFO | AIO_CREATE_SCAN_INFO));
    AIO_SCAN_AREA area = c.area ? *c.area : AIO_SCAN_AREA{};
    task.SetScanIntent(c.intent, c.area ? &area : nullptr);
    EXPECT_EQ(task.ColorClass(), c.colorClass);
    EXPECT_EQ(task.ImageInfo()->GetColorMode(), c.colorMode);
    EXPECT_EQ(task.ImageInfo()->GetThreshold(), c.threshold);
    EXPECT_EQ(task.ImageInfo()->GetAutoCrop(), c.autoCrop);
  }
}

TEST_F(TaskBaseTest, TheBedComesFromTheCapabilityEntryOfTheSourceInUse) {
  ASSERT_TRUE(center::testing::installConfigLibrary());
  const auto entry = [](LONG width, LONG length, LONG preview) {
    AIO_SCAN_SOURCE source{};
    source.lUsableWidth = width;
    source.lUsableLength = length;
    source.lPreviewResolution = preview;
    return source;
  };
  const struct {
    DWORD smbTarget;
    DWORD status;
    AIO_SCAN_SOURCE glass, feeder;
    float width, length;
    int preview;
  } cases[] = {
      // Not the small-office edition: always the first entry.
      {0, 0x80, entry(8500, 11700, 150), entry(8000, 14000, 100), 8.5f, 11.7f, 150},
      // Paper in the feeder: the feeder's entry (index 1); none: 2 - 1 - 1.
      {1, 0x80, entry(8500, 11700, 150), entry(8000, 14000, 100), 8.0f, 14.0f, 100},
      {1, 0x00, entry(8500, 11000, 150), entry(8000, 14000, 100), 8.5f, 11.0f, 150},
      // An entry with a zero size or preview resolution is the device's
      // fault: the defaults stay.
      {0, 0, entry(0, 11700, 150), entry(8000, 14000, 100), 8.5f, 11.7f, 75},
      {0, 0, entry(8500, 0, 150), entry(8000, 14000, 100), 8.5f, 11.7f, 75},
      {1, 0x80, entry(8500, 11700, 150), entry(8000, 14000, 0), 8.5f, 11.7f, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("smb " + std::to_string(c.smbTarget) + " status " + std::to_string(c.status));
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", c.smbTarget)});
    scan->reset();
    // Two sources with the feeder at index 1 let the index arithmetic reach both entries: 1 when
    // loaded, 2 - 1 - 1 = 0 when not.
    scan->capability.lNumSources = 2;
    scan->capability.lFeederIndex = 1;
    scan->capability.sources[0] = c.glass;
    scan->capability.sources[1] = c.feeder;
    // The first row reports a loaded feeder with the option off, which shows that the status is
    // ignored then.
    scan->statuses = {{c.status, 0}};
    PlainTask task;
    CAIOReturn result;
    // For the rows with a zero, the preview resolution is the telling value. The first of them
    // offers a length of 11700 and a preview of 150, but 75 is expected, so the entry is refused
    // as a whole and not field by field. In the last row a refused feeder entry doesn't fall back
    // to the glass entry, which would give 150.
    EXPECT_EQ(task.GetAIOCapability(&result), AIO_TASK_SUCCESS);
    EXPECT_FLOAT_EQ(task.BedWidth(), c.width);
    EXPECT_FLOAT_EQ(task.BedLength(), c.length);
    EXPECT_EQ(task.PreviewResolution(), c.preview);
    float width = 0, length = 0;
    result.GetImageDimensions(width, length);
    EXPECT_FLOAT_EQ(width, c.width);
    EXPECT_FLOAT_EQ(length, c.length);
    EXPECT_EQ(result.GetPreviewResolution(), c.preview);
  }
}

TEST_F(TaskBaseTest, AFailedCapabilityQueryLeavesNoRecordAndIsAskedAgain) {
  // A failed query must not leave a zeroed record behind: a non-null record counts as filled, so
  // its threshold of 0 would be returned from then on.
  scan->capabilityCode = -8;
  PlainTask task;
  EXPECT_EQ(task.GetAIOCapability(nullptr), AIO_TASK_FAILURE);
  EXPECT_EQ(task.Capability(), nullptr);
  EXPECT_EQ(task.GetBWThreshold(), 90);
  scan->capabilityCode = 0;
  EXPECT_EQ(task.GetBWThreshold(), 120);
  EXPECT_NE(task.Capability(), nullptr);
  const auto calls = scan->recorded();
  // Three queries: the direct call, the threshold lookup that failed and the one that succeeded.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetAIOCapabilities"), 3);
  EXPECT_EQ(task.GetBWThreshold(), 120);  // kept from now on
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetAIOCapabilities"), 3);
}

TEST_F(TaskBaseTest, TheExtensionChoosesTheOutputFileType) {
  PlainTask task;
  task.SetOutFileTypeFromExt("pdf");  // no send record yet: nothing to set
  ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_SEND_INFO));
  const struct {
    const char* extension;
    int type;
  } cases[] = {{"jpg", 2},  {"JPEG", 0}, {"bmp", 1},  {"Tif", 4}, {"png", 5},
               {"pdf", 11}, {"TXT", 12}, {"ppt", 15}, {"", 0},    {"jpg ", 0}};
  // One send record takes all rows, so the 0 expected for JPEG right after jpg gave 2 proves that
  // an unknown extension overwrites the former type. The trailing blank in the last row shows that
  // the text isn't trimmed.
  for (const auto& c : cases) {
    task.SetOutFileTypeFromExt(c.extension);
    EXPECT_EQ(task.SendInfo()->GetOutFileType(), c.type) << c.extension;
  }
}

TEST_F(TaskBaseTest, TheRunStartsWithTheSettingsCheck) {
  PlainTask task;
  EXPECT_EQ(task.CheckAndTranslate(nullptr), AIO_TASK_NO_RESULT_RECORD);
  // The null result is turned away before the settings step, so the count stays 0; the two later
  // calls bring it to 2.
  EXPECT_EQ(task.translations, 0);
  CAIOReturn result;
  EXPECT_EQ(task.CheckAndTranslate(&result), AIO_TASK_SUCCESS);
  task.translates = FALSE;
  // 8 is AIO_TASK_SETTINGS_FAILED written as a number, so a change of the constant's value shows
  // up here.
  EXPECT_EQ(task.CheckAndTranslate(&result), 8);
  EXPECT_EQ(task.translations, 2);
}

TEST_F(TaskBaseTest, SendingTellsTheSendFailureInItsOwnDialog) {
  // -48 is the send error, the one code that brings up dialog 24. -16 fails as well but shows no
  // dialog, so a caller learns of it from the return value and the stored code.
  const struct {
    int code;
    int result;
    std::vector<unsigned> dialogs;
  } cases[] = {{0, AIO_TASK_SUCCESS, {}}, {-48, AIO_TASK_FAILURE, {24}}, {-16, AIO_TASK_FAILURE, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    scan->reset();
    dialogs->clear();
    scan->sendCodes = {c.code};
    PlainTask task;
    ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_SEND_INFO));
    CAIOReturn result;
    EXPECT_EQ(task.SendScannedImage(&result, "Caller", 12), c.result);
    EXPECT_EQ(result.GetHResult(), c.code);
    EXPECT_EQ(dialogs->kinds(), c.dialogs);
  }
}

TEST_F(TaskBaseTest, AdvancedSettingsReachTheImageRecordByTheirSwitches) {
  PlainTask task;
  ASSERT_TRUE(task.CreateScanObjects(AIO_CREATE_IMAGE_INFO));
  // Each row exercises two independent mappings side by side: descreen source 1, 2 and others to
  // 2, 0 and 3, and dither 1, 2, 3 and others to 1, 4, 2 and 3. Sources 0 and 5 both take the
  // fallback.
  const struct {
    int descreenSource, dither;
    int descreen, ditherIndex;
  } cases[] = {{1, 1, 2, 1}, {2, 2, 0, 4}, {0, 3, 3, 2}, {5, 0, 3, 3}};
  for (const auto& c : cases) {
    AdvancedScanSettings settings{};
    settings.nSize = sizeof settings;
    settings.nColorIntent = 2;
    settings.nBrightness = 30;
    settings.bGamma = 1;
    settings.fGamma = 2.2f;
    settings.bSharpness = 0;
    settings.nSharpness = 700;  // its switch is off
    // Must arrive as 1, because the switch is reduced to 0 or 1 before it is passed on.
    settings.bDeskew = 5;
    settings.bDescreen = 1;
    settings.nDescreenSource = c.descreenSource;
    settings.bTextEdge = 1;
    settings.nTextEdge = 95;
    settings.bDither = 1;
    settings.nDither = c.dither;
    settings.bWhitePoint = 1;
    settings.nWhitePoint = 230;
    // The task keeps just the pointer, so each turn hands in its own record before applying it;
    // the record of the turn before is gone.
    task.SetAdvancedSettingsRecord(&settings);
    task.ApplyAdvancedSettings();
    CImageInfo* image = task.ImageInfo();
    EXPECT_EQ(task.ColorClass(), 2);
    EXPECT_EQ(image->GetBrightness(), 30);
    EXPECT_FLOAT_EQ(image->GetGamma(), 2.2f);
    EXPECT_EQ(image->GetSharpness(), 0);
    EXPECT_EQ(image->GetDeskew(), 1);
    EXPECT_EQ(image->GetDescreen(), c.descreen) << c.descreenSource;
    EXPECT_EQ(image->GetTextEdge(), 95);
    EXPECT_EQ(image->GetDitherIndex(), c.ditherIndex) << c.dither;
    EXPECT_EQ(image->GetWhitePoint(), 230);
  }
}

TEST_F(TaskBaseTest, TheBaseSetUpEntriesSayWhichEntryAWrongTaskReached) {
  PlainTask task;
  AIO_SCAN_AREA area{};
  CString text;
  // Argument types alone choose the overload, so the literals and their order are part of the
  // test. The qualified TranslateSettings call is needed because PlainTask overrides it; its TRUE
  // is mapped to IDOK so that one loop can check every row.
  const struct {
    std::function<int()> call;
    const char* message;
  } cases[] = {
      {[&] { return task.SetTaskParams(2, 6, area, "Scanner", 1); }, "Scan to file!"},
      {[&] { return task.SetTaskParams(static_cast<DEVMON_REQUEST_DATA*>(nullptr)); },
       "Scan to application from OP panel!"},
      {[&] { return task.SetTaskParams(1, 6, area, 3, "Scanner"); }, "Scan to Email Task or Scan to Fax Task!"},
      {[&] { return task.SetTaskParams(area, 1, "Scanner"); }, "You Should never get to this function!"},
      {[&] { return task.SetTaskParams(6); }, "Query Scanner Status!"},
      {[&] { return task.SetTaskParams(text); }, "Op panel scan to file or Network scan to file!"},
      {[&] { return task.SetTaskParams(3, 2, 0, 100, 8.5f, 11, 8.5f, 11, 0, 0, 0, 0, 1, 0, 0, area, 0, nullptr, "P"); },
       "Copy job!"},
      {[&] { return task.SetTaskParams(2, 2, 0, 100, 8.5f, 11, 8.5f, 11, 0, 0, 0, 0, 1, 0, 0, text, 0, nullptr, "P"); },
       "Print file!"},
      {[&] {
         // The number in the sixteenth place selects Print DIB; an area and a text in that place
         // select the two rows above.
         return task.SetTaskParams(2, 2, 0, 100, 8.5f, 11, 8.5f, 11, 0, 0, 0, 0, 1, 0, 0, 0, nullptr, nullptr, "P");
       },
       "Print DIB!"},
      {[&] {
         return task.SetTaskParams(nullptr, nullptr, 2, 0, area, area, 2, 0, 100, 8.5f, 11, 8.5f, 11, 0, 0, 0, 0, 1, 0,
                                   0, nullptr, 0, 0, nullptr, nullptr, 1, "P", 8.5f, 11.7f, 75);
       },
       "Print Preview Task!"},
      {[&] { return task.SetTaskParams(1, nullptr, text, nullptr, 4, 6, RECT{}, RECT{}, "P"); },
       "You Should never get to this function!"},
      {[&] { return task.CAIOBaseTask::TranslateSettings() == TRUE ? IDOK : 0; }, "TranslateSettings!"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), IDOK) << c.message;
  const std::vector<std::string> boxes = center::testing::messageBoxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  // Each box is recorded as caption, text, style and answer, separated by tabs: style 0 is MB_OK
  // and answer 1 is IDOK.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(boxes[i], std::string("ERROR\t") + cases[i].message + "\t0x00000000\t1");
}

TEST_F(TaskBaseTest, APrinterNameIsCutToItsFieldAndANullOneEmptiesIt) {
  PlainTask task;
  // MAX_PATH is 260, so 259 characters and the closing null fill the field.
  task.SetPrinterName(std::string(400, 'p').c_str());
  EXPECT_EQ(std::string(task.PrinterName()), std::string(259, 'p'));
  task.SetPrinterName(nullptr);
  EXPECT_STREQ(task.PrinterName(), "");
}

class PrinterChoiceTest : public TaskBaseTest {
 protected:
  void SetUp() override {
    TaskBaseTest::SetUp();
    platform::setRootSetting("messagebox", "");
    ASSERT_TRUE(center::testing::installConfigLibrary());
    // Two printers for the product make the lookup answer more than 1, so ChoosePrinter goes past
    // its first return and on to the prompt value.
    ASSERT_TRUE(center::testing::addPrinter("Office A", center::testing::kProductName));
    ASSERT_TRUE(center::testing::addPrinter("Office B", center::testing::kProductName));
  }
};

TEST_F(PrinterChoiceTest, TwoPrintersWithoutTheSettingAskOnceThenTheStoredPrinterStands) {
  PlainTask first;
  // The print dialog holds ChoosePrinter until it is closed, so the second function operates it in
  // the meantime.
  const BOOL chosen = platform::user::testing::shownWhileDriven<BOOL>(
      [&] { return first.ChoosePrinter(TRUE); },
      [](platform::user::testing::UiDriver& ui) {
        HWND dialog = ui.waitFor(platform::user::testing::Query::ofText("Print"));
        ASSERT_NE(dialog, nullptr);
        ui.selectText(ui.child(dialog, cmb4), "Office A");
        ui.click(ui.child(dialog, IDOK));
      });
  ASSERT_TRUE(chosen);
  EXPECT_STREQ(first.PrinterName(), "Office A");
  EXPECT_EQ(centerNumber("PromptForPrinter"), 0u);
  EXPECT_EQ(centerText("TestPrinterToUse"), "Office A");
  // The stored printer now answers without a dialog.
  PlainTask second;
  // PromptForPrinter is 0 by now, so TRUE can only come from the lookup, which must answer at most
  // 1 and supply the stored name.
  EXPECT_TRUE(second.ChoosePrinter(TRUE));
  EXPECT_STREQ(second.PrinterName(), "Office A");
}

TEST_F(PrinterChoiceTest, ACancelledDialogChoosesNothingAndLaterChoicesStopBeforeIt) {
  PlainTask first;
  const BOOL chosen = platform::user::testing::shownWhileDriven<BOOL>(
      [&] { return first.ChoosePrinter(TRUE); },
      [](platform::user::testing::UiDriver& ui) {
        HWND dialog = ui.waitFor(platform::user::testing::Query::ofText("Print"));
        ASSERT_NE(dialog, nullptr);
        // Cancelling makes PrintDlgA answer FALSE, so SaveTestPrinter isn't reached; the prompt
        // value was already cleared before the dialog opened.
        ui.click(ui.child(dialog, IDCANCEL));
      });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(centerText("TestPrinterToUse"), "");
  // "PromptForPrinter" is 0 now: no dialog (none would be answered here).
  PlainTask second;
  EXPECT_FALSE(second.ChoosePrinter(TRUE));
}

TEST_F(PrinterChoiceTest, WithoutTheDialogTheDefaultPrinterIsTaken) {
  // The default is set to the second printer added, so taking the first one can't pass by chance.
  // No driver is needed below, because PD_RETURNDEFAULT opens no window.
  ASSERT_TRUE(SetDefaultPrinterA("Office B"));
  PlainTask task;
  EXPECT_TRUE(task.ChoosePrinter(FALSE));
  EXPECT_STREQ(task.PrinterName(), "Office B");
  EXPECT_EQ(centerText("TestPrinterToUse"), "Office B");
}

}  // namespace
