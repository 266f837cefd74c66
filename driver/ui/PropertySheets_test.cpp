// The interface library's property sheets as a person uses them, driven
// through the window system's test driver: the document sheet that shows
// only the printing preferences and writes the devmode back, the summary
// page when the library's page is not the sheet's first, and the device
// sheet.
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/PreferencesDouble.h"
#include "driver/ui/Summary.h"
#include "driver/ui/testing/InterfaceLibrary.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace driver::ui {
namespace {

using namespace driver::ui::testing;
using driver::testing::kCopiesField;
using driver::testing::kLandscapeBox;
using driver::testing::kPaperField;
using driver::testing::kPreferencesTitle;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The document sheet and the device sheet are both found by this caption, so a test that opens
// several sheets has to see one gone before it looks for the next.
constexpr const char* kSheetTitle = "Interface Printer Properties";

// Reads the whole log afresh at each call. A log that does not exist yet gives an empty text, so a
// check made too early fails on a missing entry and not on the file.
std::string helpLog() {
  std::ifstream in(platform::rootPath() + "/user/help.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits each sheet test between two threads: the call that shows the sheet blocks on a thread of
// its own, while the test's thread plays the user through `ui`. The ASSERT macros return from the
// function they stand in, so the helpers that use them return void.
class PropertySheetsTest : public InterfaceLibraryTest {
 protected:
  // Replaces a field's text as a person does: to its end, erase, type.
  void retype(HWND field, const std::string& text) {
    ASSERT_TRUE(ui.focusOn(field));
    // The length is read once, before the first key. "10" takes two rounds, an empty field none.
    // End is pressed in every round, so the place of the caret does not matter.
    for (std::size_t i = ui.text(field).size(); i > 0; --i) {
      ASSERT_TRUE(ui.pressKey(field, VK_END));
      ASSERT_TRUE(ui.pressKey(field, VK_BACK));
    }
    ASSERT_TRUE(ui.type(field, text));
    // Reading the text back shows a refused keystroke here, not later as a wrong value in the
    // devmode.
    ASSERT_EQ(ui.text(field), text);
  }

  // Fills the preferences double's dialog and ends it with `button`.
  void answerPreferences(const std::string& copies, bool landscape, const std::string& paper, int button) {
    // The dialog is opened by the other thread, so it has to be waited for and cannot simply be
    // looked up.
    HWND dialog = ui.waitFor(Query::ofText(kPreferencesTitle));
    ASSERT_NE(dialog, nullptr);
    retype(ui.child(dialog, kCopiesField), copies);
    // False leaves the box as it stands; it does not clear it.
    if (landscape) {
      ASSERT_TRUE(ui.click(ui.child(dialog, kLandscapeBox)));
    }
    retype(ui.child(dialog, kPaperField), paper);
    ASSERT_TRUE(ui.click(ui.child(dialog, button)));
    ASSERT_TRUE(ui.waitUntilGone(dialog));
  }

  // The document sheet through the spooler, as an application asks it.
  LONG documentSheet(DriverDevmode& output, const std::function<void()>& user) {
    // Written by the owner thread and read only after the inner block has joined it, so it needs
    // no lock.
    LONG result = 0;
    {
      // The application's window thread, joined however the test ends.
      std::jthread owner([&] {
        result = DocumentPropertiesW(nullptr, printer, nullptr, &output, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
      });
      // Runs on the test's thread while the call above is still blocked. It has to bring the sheet
      // to its end, since the join at the end of the block waits for that call.
      user();
    }
    return result;
  }

  // The size counts the terminating null, as REG_SZ data should: "Office" is stored as 7 bytes and
  // an empty value as 1.
  void setPrinterText(const char* name, const std::string& value) {
    ASSERT_EQ(SetPrinterDataA(printer, const_cast<LPSTR>(name), REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())),
                              static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
  }

  // PPStart calls so far (the double stays loaded from test to test).
  static int starts() { return preferences() ? preferences()->starts : 0; }

  UiDriver ui;
};

// Follows one accepted change all the way: the defaults reach the preferences, the typed values
// come back through the hidden sheet, and they arrive in the public, the private and the geometry
// part of the caller's record.
TEST_F(PropertySheetsTest, TheDocumentSheetShowsOnlyThePreferencesAndWritesTheDevmodeBack) {
  DriverDevmode output{};
  const int startsBefore = starts();
  const LONG result = documentSheet(output, [&] {
    HWND dialog = ui.waitFor(Query::ofText(kPreferencesTitle));
    ASSERT_NE(dialog, nullptr);
    // The system sheet behind it is out of sight.
    HWND sheet = ui.find(Query::ofText(kSheetTitle).includingHidden());
    ASSERT_NE(sheet, nullptr);
    RECT frame{};
    GetWindowRect(sheet, &frame);
    // Either state counts as out of sight: a window that is not visible, or one at most 10 pixels
    // wide.
    EXPECT_TRUE(!ui.isVisible(sheet) || frame.right - frame.left <= 10);
    EXPECT_EQ(ui.text(ui.child(dialog, kCopiesField)), "1");
    answerPreferences("3", true, "1", IDOK);
    // Nobody clicks on the sheet itself; it has to close because the preferences ended.
    EXPECT_TRUE(ui.waitUntilGone(sheet));
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(output.pub.dmCopies, 3);
  EXPECT_EQ(output.pub.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(output.pub.dmPaperSize, DMPAPER_LETTER);
  // The private part keeps an orientation of its own, which must agree with the public one set by
  // the same click.
  EXPECT_EQ(output.tz.dmOrientation, 2u);
  // Letter is 8.5 by 11 inches, or 10200 by 13200 dots at 1200 dpi. Halved for 600 dpi and turned,
  // that is 6600 across and 5100 down.
  EXPECT_EQ(output.geometry.cxPaper, 13200 / 2);  // letter turned, at 600 dpi
  EXPECT_EQ(output.geometry.cyPaper, 10200 / 2);
  const auto* record = preferences();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->starts, startsBefore + 1);
  // The count the preferences were given at their start, before the 3 was typed.
  EXPECT_EQ(record->copiesSeen, 1u);
  EXPECT_STREQ(record->friendlyName, kPrinter);
  // The sheet's end ended the preferences' use.
  EXPECT_EQ(record->users, 0);
}

// The typed copies, orientation and paper all differ from the defaults (7 against 1, landscape
// against portrait, Letter against A4), so a single value that slipped through Cancel would show.
TEST_F(PropertySheetsTest, CancelledPreferencesLeaveTheDevmodeAsItWas) {
  DriverDevmode output{};
  const LONG result = documentSheet(output, [&] { answerPreferences("7", true, "1", IDCANCEL); });
  // The hidden sheet still closes with OK: the record comes back unchanged.
  EXPECT_EQ(result, IDOK);
  ASSERT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(output.pub.dmCopies, 1);
  EXPECT_EQ(output.pub.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(output.pub.dmPaperSize, DMPAPER_A4);
}

// Each case writes registry values, opens the document sheet once and compares what the
// preferences double recorded at its start with the expected values in the row.
TEST_F(PropertySheetsTest, ThePrintersSettingsReachThePreferences) {
  struct Case {
    const char* name;
    const char* friendlyName;  // none: the printer has no such value
    // Gets the printer's settings key and its "GUI\XKU" subkey, both open for writing. The fields
    // after this one are what the preferences should then see.
    std::function<void(HKEY key, HKEY gui)> write;
    DWORD bidi;
    int portType;
    std::string serial;
    int cartridge1;
    int cartridge2;
  };
  // The first row gives the values used when the registry holds nothing: bidi 1, port type 10, no
  // serial number, cartridges 80 and 48. The later rows show which of them a setting replaces.
  const std::vector<Case> cases = {
      {"no settings", nullptr, [](HKEY, HKEY) {}, 1, 10, "", 80, 48},
      {"all settings", "Office",
       [](HKEY key, HKEY gui) {
         const DWORD port = 5, cart1 = 11, cart2 = 22, bidi = 0;
         RegSetValueExA(key, "PortType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&port), 4);
         // The 5 bytes are the four characters and the terminating null. The numbers beside it are
         // DWORDs of 4 bytes.
         RegSetValueExA(key, "SerialNumber", 0, REG_SZ, reinterpret_cast<const BYTE*>("SN42"), 5);
         RegSetValueExA(key, "CartID1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&cart1), 4);
         RegSetValueExA(key, "CartID2", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&cart2), 4);
         RegSetValueExA(gui, "Bidi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bidi), 4);
       },
       0, 5, "SN42", 11, 22},
      {"the second cartridge only after the first", "Office2",
       [](HKEY key, HKEY) {
         // CartID1 is left out on purpose. The 22 must then be ignored too, and both cartridges
         // stay at 80 and 48.
         const DWORD cart2 = 22;
         RegSetValueExA(key, "CartID2", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&cart2), 4);
       },
       1, 10, "", 80, 48},
      {"a serial number without a friendly name", nullptr,
       [](HKEY key, HKEY) {
         // Port type 6 is written but 10 is expected: without a friendly name the serial number is
         // still taken from the "OFN1" key, while the port type is not.
         const DWORD port = 6;
         RegSetValueExA(key, "SerialNumber", 0, REG_SZ, reinterpret_cast<const BYTE*>("SN7"), 4);
         RegSetValueExA(key, "PortType", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&port), 4);
       },
       1, 10, "SN7", 80, 48},
  };
  const std::string root = "Software\\DravikInkjet\\IjPrtSettings\\";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty friendly name counts as none; each case has keys of its own
    // ("no settings" reads the "OFN1" key before a later case writes it).
    setPrinterText("OriginalFriendlyName", c.friendlyName ? c.friendlyName : "");
    HKEY key = nullptr;
    HKEY gui = nullptr;
    const std::string name = c.friendlyName ? c.friendlyName : "OFN1";
    // Opens the key if it exists and creates it otherwise, so a key left by an earlier run does
    // not make the test fail, though its old values would still be there.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (root + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExA(key, "GUI\\XKU", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gui, nullptr), ERROR_SUCCESS);
    c.write(key, gui);
    RegCloseKey(gui);
    RegCloseKey(key);

    DriverDevmode output{};
    // The answers repeat the defaults, one copy, upright, paper 9 for A4, because this test looks
    // only at what went into the preferences.
    EXPECT_EQ(documentSheet(output, [&] { answerPreferences("1", false, "9", IDOK); }), IDOK);
    const auto* record = preferences();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->bidi, c.bidi);
    EXPECT_EQ(record->portType, c.portType);
    // The same in every case: no setting written above changes it.
    EXPECT_EQ(record->bidiLevel, 2);
    EXPECT_EQ(std::string(record->serial), c.serial);
    EXPECT_EQ(record->cartridge1, c.cartridge1);
    EXPECT_EQ(record->cartridge2, c.cartridge2);
  }
}

// A sheet routine of the test: its own page first, then the library's
// document page (which then shows the summary).
struct SecondPageSheet {
  // The sheet routine is a plain function pointer and can capture nothing, so the test hands it
  // the library's entry and the page template through these statics. Both must be set before the
  // sheet is shown.
  static inline DrvDocumentPropertySheetsFunction library = nullptr;
  // PSP_DLGINDIRECT passes a pointer to the template in memory, so the bytes have to outlive the
  // call that adds the page.
  static inline std::vector<BYTE> firstPage;

  // True for WM_INITDIALOG lets the system set the first focus; false for everything else leaves
  // the message to the default handling.
  static INT_PTR firstPageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

  static LONG routine(PROPSHEETUI_INFO* info, LPARAM parameter) {
    // The page is added only at INIT and before the library is called, which makes it the first
    // tab. Every reason, INIT included, is then passed on, so the library sees the full life of
    // the sheet.
    if (info->Reason == PROPSHEETUI_REASON_INIT) {
      PROPSHEETPAGEW page{};
      page.dwSize = sizeof page;
      page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
      page.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(firstPage.data());
      page.pszTitle = u"First";
      page.pfnDlgProc = firstPageProc;
      info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
    }
    return library(info, parameter);
  }
};

// Walks through the summary in one session: its texts and pictures before anything is changed, the
// preferences run from its button, the help requests, and at last OK, which must hand the changed
// devmode to the caller.
TEST_F(PropertySheetsTest, ASecondPageShowsTheSummaryAndItsButtonRunsThePreferences) {
  platform::user::DialogTemplate first;
  first.style = WS_CHILD | DS_SETFONT;
  first.cx = 200;
  first.cy = 100;
  first.title = "First";
  platform::user::DialogItem text;
  text.className = "STATIC";
  text.text = "The application's own page";
  text.id = 100;
  text.style = WS_CHILD | WS_VISIBLE;
  text.x = 7;
  text.y = 7;
  text.cx = 150;
  text.cy = 8;
  first.items.push_back(text);
  // Set before the owner thread starts, because the routine reads both statics on that thread.
  SecondPageSheet::firstPage = platform::user::encodeDialogTemplate(first);
  SecondPageSheet::library = documentSheets;

  HMODULE compstui = LoadLibraryA("compstui.dll");
  ASSERT_NE(compstui, nullptr);
  auto show = ExportOf<CommonPropertySheetUIWFunction>(compstui, "CommonPropertySheetUIW");
  ASSERT_NE(show, nullptr);

  DriverDevmode output{};
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = 28;
  header.hPrinter = printer;
  header.pszPrinterName = const_cast<LPWSTR>(kPrinterWide);
  header.pdmOut = &output;
  header.cbOut = 1700;
  // The same two bits that documentSheet passes under the names DM_IN_PROMPT and DM_OUT_BUFFER:
  // show the sheet, then write the record to pdmOut.
  header.fMode = DM_PROMPT | DM_COPY;
  // Neither start value equals CPSUI_OK, so a call that never wrote its results cannot pass the
  // checks at the end.
  LONG shown = -1;
  DWORD result = 0;
  const int startsBefore = starts();
  {
    std::jthread owner(
        [&] { shown = show(nullptr, SecondPageSheet::routine, reinterpret_cast<LPARAM>(&header), &result); });
    HWND sheet = ui.waitFor(Query::ofText(kSheetTitle));
    ASSERT_NE(sheet, nullptr);
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ui.items(tabs), (std::vector<std::string>{"First", "Printing Preferences"}));
    // Tabs count from zero, so 1 is the library's page behind "First".
    ASSERT_TRUE(ui.select(tabs, 1));
    HWND page = nullptr;
    // The page's controls may not exist yet when the tab is selected, so its button is looked for
    // until it turns up.
    ASSERT_TRUE(ui.waitUntil([&] {
      page = ui.find(Query().in(sheet).withId(kPreferencesButton));
      return page != nullptr;
    }));
    // Up to here the variable held the button; its parent is the page dialog, in which the lookups
    // below search.
    page = GetParent(page);
    // The job's quality is none the summary names ("Other") and its layout
    // the normal one: neither has a summary picture.
    const std::vector<platform::user::testing::MeantFlat> flat = {
        {kQualityPicture, "a quality the summary does not name has no picture"},
        {kLayoutPicture, "the normal layout, one-sided without border, banner or mirror, has no picture"}};
    // An empty list is the pass. The two entries of `flat` tell the comparison which pictures are
    // meant to be blank.
    EXPECT_EQ(platform::user::testing::galleryPicture(sheet, "driver-printer-properties", flat),
              std::vector<std::string>{});
    // Nothing ran by itself: the summary shows the job's settings.
    EXPECT_EQ(starts(), startsBefore);
    const std::vector<std::pair<int, std::string>> texts = {
        {kPreferencesButton, "Preferences..."},
        {kHelpButton, "Help"},
        {1143, "Quality"},
        {1144, "Print quality"},
        {kQualityValue, "Other"},
        {kCollateValue, "Off"},
        {kMediaValue, "Plain Paper"},
        {kPaperValue, "A4"},
        {kOrientationValue, "Portrait"},
        {kLayoutValue, "Normal"},
    };
    for (const auto& [control, expected] : texts) EXPECT_EQ(ui.text(ui.child(page, control)), expected) << control;
    // A model without two-sided printing hides its line.
    EXPECT_FALSE(ui.isVisible(ui.child(page, kDuplexLabel)));
    EXPECT_FALSE(ui.isVisible(ui.child(page, kDuplexValue)));
    // STM_GETIMAGE returns the bitmap's handle, or 0 when the control has none: logo and paper
    // have one, quality and layout do not, in line with `flat` above.
    EXPECT_NE(SendMessageA(ui.child(page, kLogoPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_NE(SendMessageA(ui.child(page, kPaperPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(SendMessageA(ui.child(page, kQualityPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(SendMessageA(ui.child(page, kLayoutPicture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

    ASSERT_TRUE(ui.click(ui.child(page, kPreferencesButton)));
    answerPreferences("2", true, "9", IDOK);
    // The page renews its texts some time after the dialog has gone, hence the wait and not a
    // single look.
    EXPECT_TRUE(ui.waitUntil([&] { return ui.text(ui.child(page, kOrientationValue)) == "Landscape"; }));
    EXPECT_EQ(starts(), startsBefore + 1);

    ASSERT_TRUE(ui.click(ui.child(page, kHelpButton)));
    // A log entry holds the help file, the command and the topic, separated by tabs. The page's
    // own button asks for topic 67, the sheet's Help below for 68.
    EXPECT_NE(helpLog().find("PNQTDRV.HLP\t1\t67"), std::string::npos) << helpLog();
    // The sheet's own Help button tells the page (PSN_HELP), which opens
    // the sheet's topic and lets the sheet go on.
    NMHDR notice{};
    notice.hwndFrom = sheet;
    notice.code = PSN_HELP;
    SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_NE(helpLog().find("PNQTDRV.HLP\t1\t68"), std::string::npos) << helpLog();
    // A dialog procedure leaves its answer to a notification in DWLP_MSGRESULT, so the answer is
    // read from there and not from what SendMessageA returns.
    EXPECT_EQ(GetWindowLongPtrA(page, DWLP_MSGRESULT), PSNRET_NOERROR);
    EXPECT_TRUE(IsWindow(sheet));
    // Context help: the button's and the pictures' pop-up topics; none for
    // other controls.
    for (const auto& [control, line] : std::vector<std::pair<int, std::string>>{
             {kPreferencesButton, "PNQTDRV.HLP\t8\t72"}, {kSummaryArea, "PNQTDRV.HLP\t8\t74"}}) {
      // Only the control's id differs between the two requests, and it decides the topic. Both are
      // logged with command 8, where the Help buttons used 1.
      HELPINFO help{};
      help.cbSize = sizeof help;
      help.iContextType = HELPINFO_WINDOW;
      help.iCtrlId = control;
      SendMessageA(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
      EXPECT_NE(helpLog().find(line), std::string::npos) << helpLog();
    }
    // This is the length of the log in characters. The same length after the request means that
    // nothing was added.
    const std::size_t lines = helpLog().size();
    HELPINFO other{};
    other.cbSize = sizeof other;
    other.iCtrlId = kPaperValue;
    SendMessageA(page, WM_HELP, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(helpLog().size(), lines);

    ASSERT_TRUE(ui.click(ui.child(sheet, IDOK)));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
  }
  // The block above has joined the owner thread, so both results and the record are final here.
  EXPECT_EQ(shown, CPSUI_OK);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
  ASSERT_TRUE(IsValidDriverDevmode(output));
  EXPECT_EQ(output.pub.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(output.pub.dmCopies, 2);
  // Comes after the join, since the owner thread was running code of this library.
  FreeLibrary(compstui);
}

// Opens the device sheet twice, closing it once with OK and once with Cancel, and expects the
// button to decide what PrinterProperties returns.
TEST_F(PropertySheetsTest, TheDeviceSheetShowsThePrinterAndAnswersItsButton) {
  struct Case {
    int button;
    BOOL answer;
  };
  for (const Case& c : {Case{IDOK, TRUE}, Case{IDCANCEL, FALSE}}) {
    // Neither TRUE nor FALSE, so an answer that was never written fails in both rounds.
    BOOL answer = -1;
    {
      std::jthread owner([&] { answer = PrinterProperties(nullptr, printer); });
      HWND sheet = ui.waitFor(Query::ofText(kSheetTitle));
      ASSERT_NE(sheet, nullptr);
      // The first control is waited for, since the page may come up after the sheet's frame. Once
      // it is there, the others are looked up directly.
      HWND name = ui.waitFor(Query().in(sheet).withId(1001));
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(ui.text(name), kPrinter);
      EXPECT_EQ(ui.text(ui.find(Query().in(sheet).withId(1002))), driver::testing::kDriverName);
      EXPECT_EQ(ui.text(ui.find(Query().in(sheet).withId(1004))), "99");
      // The picture is the same for both buttons, so it is compared in one round only.
      if (c.button == IDOK) {
        EXPECT_EQ(platform::user::testing::galleryPicture(sheet, "driver-device-properties"),
                  std::vector<std::string>{});
      }
      // No Apply button on the device sheet.
      EXPECT_EQ(ui.find(Query().in(sheet).withId(ID_APPLY_NOW)), nullptr);
      ASSERT_TRUE(ui.click(ui.child(sheet, c.button)));
      EXPECT_TRUE(ui.waitUntilGone(sheet));
    }
    EXPECT_EQ(answer, c.answer) << c.button;
  }
  // The probe of the right to change the printer was written.
  DWORD probe = 0;
  DWORD type = 0;
  DWORD needed = 0;
  ASSERT_EQ(GetPrinterDataA(printer, const_cast<LPSTR>("PropertiesProbe"), &type, reinterpret_cast<LPBYTE>(&probe),
                            sizeof probe, &needed),
            ERROR_SUCCESS);
  // The variable started at 0, so the 1 can only come from the stored value.
  EXPECT_EQ(probe, 1u);
}

// Calls the sheet entries directly with a UserData that no INIT call made. They must notice this
// and answer -1, and not treat the memory as a context of their own.
TEST_F(PropertySheetsTest, SheetCallsWithAForeignContextFail) {
  auto deviceSheets = ExportOf<DrvDocumentPropertySheetsFunction>(library, "DrvDevicePropertySheets");
  ASSERT_NE(deviceSheets, nullptr);
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = 28;
  header.hPrinter = printer;
  DriverDevmode stranger{};
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.lParamInit = reinterpret_cast<LPARAM>(&header);
  info.UserData = reinterpret_cast<ULONG_PTR>(&stranger);
  // These reasons follow an INIT in a normal sheet and rely on the context it left; here no INIT
  // came before them.
  for (WORD reason : {PROPSHEETUI_REASON_SET_RESULT, PROPSHEETUI_REASON_DESTROY}) {
    info.Reason = reason;
    EXPECT_EQ(documentSheets(&info, 0), -1) << reason;
    EXPECT_EQ(deviceSheets(&info, 0), -1) << reason;
  }
  EXPECT_EQ(deviceSheets(nullptr, 0), -1);
  // With the parameter gone as well there is no header to read, and the answer must still be -1.
  info.lParamInit = 0;
  EXPECT_EQ(deviceSheets(&info, 0), -1);
}

}  // namespace
}  // namespace driver::ui
