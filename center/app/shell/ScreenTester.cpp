/*
 * Opens one window of the center, picked by a screen number, so that it can be looked at without
 * the steps that normally lead to it. ParseCommandLine reads the number, and an optional second
 * one, from the "/TJ=" switch into the object's members. ShowScreen then offers the number to one
 * group of screens after another until one knows it. The plain dialogs sit in a switch, while most
 * of the rest come from constant tables that map a number to string ids, start pages, script
 * values or sheet pages. The main dialog is made once per call and handed to the groups that show
 * it.
 */
#include "center/app/shell/ScreenTester.h"

#include "center/app/pages/AlbumActionDlg.h"
#include "center/app/panels/OpenWithOptionsDlg.h"
#include "center/app/settings/AddAppDlg.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/app/settings/AdvScanSettings.h"
#include "center/app/settings/AppEntryPanel.h"
#include "center/app/settings/AppSearchDlg.h"
#include "center/app/settings/AppTypeDlg2009.h"
#include "center/app/settings/AppTypeDlg2111.h"
#include "center/app/settings/AppTypeDlg2112.h"
#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/AIOMainDlg.h"
#include "center/app/shell/AboutDlg.h"
#include "center/app/shell/AppListNoticeDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/app/shell/FaxSetupDlg.h"
#include "center/app/shell/HelpMaintenanceDlg.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "center/app/shell/TextOptionsDlg.h"
#include "center/app/shell/TextPageNoticeDlg.h"
#include "center/controls/AIOEnterText.h"
#include "center/controls/AlbumDeleteWarningDlg.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "center/dialogs/NoticeDialogs.h"
#include "center/dialogs/SaveScanFileDlg.h"
#include "center/util/AppInfo.h"
#include "center/util/ConfigDLLInterface.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CQZFolderDialog.h"
#include "ui/util/UtilityExports.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// String id of the caption that a message box gets when its row or caller names no other.
constexpr UINT kCaption = 65;

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The button pressed is dropped, so the Yes/No screens, such as 218, show the question and act on
// no answer.
void message(UINT text, UINT caption = kCaption, UINT style = MB_OK) {
  QzvMessageBox(nullptr, loaded(text), loaded(caption), style);
}

// The record the entry dialogs of screens 415 and 416 open on.
tagVIEWAPPINFO sampleApplication() {
  // The braces zero the whole record first, so the fields not filled below read as empty.
  tagVIEWAPPINFO record{};
  std::strcpy(record.szDisplayName, "Corvexa QCTR");
  std::strcpy(record.szAppPath, "C:\\");
  std::strcpy(record.szFileTypes, "JPG");
  return record;
}

// Pairs of a shown name and its pattern, parted by bars as CFileDialog expects. A name added
// without its pattern would shift the pairs after it.
constexpr const char* kPictureFilter =
    "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|TIFF (*.tif)|*.tif|CMP (*.cmp)|*.cmp|PCX (*.pcx)|*.pcx|PSD (*.psd)|*.psd|"
    "PNG (*.png)|*.png|RAS (*.ras)|*.ras|PCT (*.pct)|*.pct|PDF (*.pdf)|*.pdf|";
constexpr const char* kPictureAndTextFilter =
    "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|TIFF (*.tif)|*.tif|CMP (*.cmp)|*.cmp|PCX (*.pcx)|*.pcx|PSD (*.psd)|*.psd|"
    "PNG (*.png)|*.png|RAS (*.ras)|*.ras|PCT (*.pct)|*.pct|PDF (*.pdf)|*.pdf|RTF (*.rtf)|*.rtf|TXT (*.txt)|*.txt||";

// Shows a Save As dialog and drops the path chosen, so no file is written. `folder` is declared
// before the dialog because lpstrInitialDir only points into it and must stay valid until DoModal
// returns.
void runSaveAs(const char* filter, DWORD flags) {
  CString folder;
  CUtilFunc::GetDefaultDirectory(folder);
  CFileDialog save(FALSE, "jpg", nullptr, flags, filter);
  save.m_ofn.lpstrInitialDir = folder;
  save.DoModal();
}

// Text and caption are string ids, loaded only when the box is shown. Screen 360, for example,
// shows string 24143 under the caption 24142, and screen 437 uses 2181, the text of screen 403, as
// its caption.
struct MessageRow {
  int screen;
  UINT text;
  UINT caption;
  UINT style;
};

// clang-format off
constexpr MessageRow kMessages[] = {
  {212, 2153, kCaption, MB_OK},
  {218, 105, kCaption, MB_YESNO | MB_ICONINFORMATION},
  {254, 3802, kCaption, MB_OK},
  {299, 1198, kCaption, MB_YESNO | MB_ICONINFORMATION},
  {360, 24143, 24142, MB_YESNO | MB_ICONQUESTION},
  {363, 3932, 3933, MB_OKCANCEL},
  {400, 2118, kCaption, MB_OK},
  {401, 2120, kCaption, MB_OK},
  {402, 2224, kCaption, MB_OK},
  {403, 2181, kCaption, MB_OK},
  {404, 2159, kCaption, MB_OK},
  {405, 2158, kCaption, MB_OK},
  {422, 2233, kCaption, MB_OK},
  {423, 2228, kCaption, MB_OK},
  {437, 3891, 2181, MB_OK},
  {438, 3922, 3890, MB_OK},
  {443, 2203, kCaption, MB_OK},
  {444, 2201, kCaption, MB_OK},
};
// clang-format on

constexpr int kNone = -1;
// Must differ from kNone and from the values the rows really use, since runMainDialog compares for
// it before it takes albumValue as a number.
constexpr int kFromArg = -2;

// A main dialog screen: the start page and the script values it sets (kNone
// leaves a value as the dialog has it).
struct MainRow {
  // The rows fill these fields by position: {305, 7, 136, 0} is start page 7, button 136 and
  // selection count 0, and the last 1 of screen 334's row lands in resizeValue. A field put in the
  // middle would silently shift the values of the rows, so add new ones at the end. Zero is a real
  // value here, which is why "not set" is -1.
  int screen;
  int startPage;
  int buttonSelector = kNone;
  int selectionCount = kNone;
  int albumValue = kNone;  // kFromArg: the second number
  int menuSelector = kNone;
  int resizeValue = kNone;
  bool startAction = false;
  bool folderPane = false;
  int dropDownSelector = kNone;
};

// clang-format off
constexpr MainRow kMainScreens[] = {
  {302, 9, 130}, {303, 10, 130}, {304, 6}, {305, 7, 136, 0}, {306, 11, 135}, {307, 12, 135},
  {308, 13, 132}, {309, 14, 132}, {310, 15}, {311, 16, 137, 0}, {312, 17}, {313, 18}, {314, 19},
  {315, 20, 138}, {316, 21, 139}, {317, 22, 139}, {318, 23, 133}, {319, 24, 140}, {321, 26}, {322, 27},
  {323, 28}, {324, 29, 141}, {325, 30}, {326, 31, 141}, {327, 32}, {328, 33}, {329, 34}, {331, 36}, {333, 41},
  {334, 9, 130, kNone, kNone, kNone, 1}, {335, 9, 130, kNone, kNone, kNone, 5},
  {336, 9, 130, kNone, kNone, kNone, 7}, {337, 9, 130, kNone, kNone, kNone, 257},
  {338, 9, 130, kNone, kNone, kNone, 258}, {339, 9, 130, kNone, kNone, kNone, 9},
  {340, 9, 130, kNone, kNone, kNone, 13}, {341, 9, 130, kNone, kNone, kNone, 11},
  {342, 9, 130, kNone, kNone, kNone, 6}, {343, 9, 130, kNone, kNone, kNone, 266},
  {344, 9, 130, kNone, kNone, kNone, 300}, {345, 9, 130, kNone, kNone, kNone, 294},
  {346, 9, 130, kNone, kNone, kNone, 295},
  {347, 45, 134, kNone, kFromArg, kNone, kNone, true},
  {352, 11, 135, kNone, kFromArg, kNone, kNone, true},
  {353, 7, 136, 1}, {354, 16, 137, 1}, {355, 46}, {356, 48}, {357, 35},
  {436, 24, kNone, kNone, kNone, kNone, kNone, false, true},
  {440, 44, 134}, {483, 119},
  {489, 45, 134, kNone, 0, 1, kNone, true},
  {491, 45, 134, kNone, 0, 2, kNone, true},
  {495, 24, kNone, kNone, kNone, 3}, {496, 24, kNone, kNone, kNone, 4},
};

// The drop-down selector stands before the button selector, unlike in MainRow where the button
// comes third. {463, 9, 100, 130} is start page 9, drop-down 100 and button 130.
struct DropDownRow {
  int screen;
  int startPage;
  int dropDownSelector;
  int buttonSelector;
};

constexpr DropDownRow kDropDownScreens[] = {
  {463, 9, 100, 130}, {464, 6, 101, kNone}, {465, 11, 102, kNone}, {466, 11, 103, kNone},
  {467, 13, 104, kNone}, {468, 17, 105, kNone}, {469, 19, 106, kNone}, {470, 21, 107, kNone},
  {471, 24, 108, kNone}, {472, 28, 109, kNone}, {473, 28, 110, kNone}, {474, 28, 111, kNone},
  {475, 33, 112, kNone}, {476, 33, 113, kNone}, {477, 29, 114, kNone}, {478, 29, 115, kNone},
  {479, 29, 116, kNone}, {480, 31, 117, kNone}, {482, 9, 118, 130}, {484, 29, 120, kNone},
  {487, 29, 121, kNone}, {490, 44, 122, 134}, {493, 11, 124, 135}, {494, 11, 123, 135},
};
// clang-format on

void runMainDialog(const MainRow& row, int arg, AIOMainDlg* dlg) {
  // A reference into the dialog itself, so what is set here is in place when DoModal runs. Values
  // the row leaves at kNone are not touched.
  AIOMainDlg::Script& script = dlg->m_script;
  // A button, drop-down or menu selector goes together with its own request, set to 1. The plain
  // values further down have no request beside them.
  if (row.buttonSelector != kNone) {
    script.buttonRequest = 1;
    script.buttonSelector = row.buttonSelector;
  }
  if (row.dropDownSelector != kNone) {
    script.dropDownRequest = 1;
    script.dropDownSelector = row.dropDownSelector;
  }
  if (row.menuSelector != kNone) {
    script.menuRequest = 1;
    script.menuSelector = row.menuSelector;
  }
  if (row.selectionCount != kNone) script.selectionCount = row.selectionCount;
  // Screens 347 and 352 take the caller's second number: with an `arg` of 4, albumValue becomes 4.
  // Screens 489 and 491 have a fixed 0 in their rows and ignore `arg`.
  if (row.albumValue != kNone) script.albumValue = row.albumValue == kFromArg ? arg : row.albumValue;
  if (row.resizeValue != kNone) script.resizeValue = row.resizeValue;
  if (row.startAction) script.startActionRequest = 1;
  if (row.folderPane) script.folderPaneRequest = 1;
  // This has to come before DoModal, because the device info is read from the shared holder and
  // not from the script.
  if (row.screen == 356) {
    // The network main page reads the device as a network one.
    AIO_SCAN_DEVICE_INFO device{};
    device.bNetwork = 1;
    GetDevModeHolder().SetScanDeviceInfo(device);
  }
  dlg->SetStartPage(row.startPage, CString());
  dlg->DoModal();
}

// The array is taken by reference so that its length is known here. The pointer returned leads
// into the constant table and stays valid; it is null when no row has the number.
template <std::size_t N>
const MainRow* findRow(const MainRow (&rows)[N], int screen) {
  const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const MainRow& r) { return r.screen == screen; });
  return row == std::end(rows) ? nullptr : row;
}

// `kind` 0 opens the sheet with scan settings alone, and any other kind with scan and print
// settings. `page` is not yet the sheet's index: RunSheet translates it for the second sort.
struct SheetRow {
  int screen;
  int kind;
  int page;
};

// clang-format off
constexpr SheetRow kSheets[] = {
  {217, 0, 0}, {225, 0, 1}, {226, 0, 2}, {228, 1, 3}, {230, 1, 0}, {231, 1, 1}, {232, 1, 2},
};
// The drop-down list of each (172, 173, 175, 177-182) is not handed to the
// sheet: these show the plain sheet.
constexpr SheetRow kSheetLists[] = {
  {450, 1, 3}, {451, 1, 3}, {452, 1, 0}, {453, 1, 0}, {455, 1, 1}, {456, 1, 1}, {457, 0, 0},
  {458, 0, 0}, {459, 0, 0}, {461, 0, 1}, {462, 0, 1}, {485, 1, 3}, {488, 1, 3},
};
// clang-format on

template <std::size_t N>
const SheetRow* findSheet(const SheetRow (&rows)[N], int screen) {
  const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const SheetRow& r) { return r.screen == screen; });
  return row == std::end(rows) ? nullptr : row;
}

// Names the record that ShowTaskDialogScreen builds for a row. The record travels as a void
// pointer, so the compiler cannot check that it fits the dialog's type: in the table the save file
// record goes with type 3, the image size record with 15 and the device names with 17.
enum class TaskRecord { kNone, kSaveFile, kImageSizeOne, kImageSizeZero, kDeviceNames };

// `type` and `a` are passed on unchanged as the first two arguments of DisplayTaskDlg.
struct TaskRow {
  int screen;
  int type;
  int a;
  TaskRecord record;
};

// clang-format off
constexpr TaskRow kTaskDialogs[] = {
  {201, 13, 1, TaskRecord::kNone}, {204, 18, 0, TaskRecord::kNone}, {205, 1, 0, TaskRecord::kNone},
  {206, 14, 0, TaskRecord::kNone}, {239, 19, 0, TaskRecord::kNone}, {257, 2, 0, TaskRecord::kNone},
  {258, 4, 0, TaskRecord::kNone}, {259, 3, 0, TaskRecord::kSaveFile}, {260, 3, 1, TaskRecord::kSaveFile},
  {358, 15, 1, TaskRecord::kImageSizeOne}, {359, 15, 1, TaskRecord::kImageSizeZero},
  {364, 17, 1, TaskRecord::kDeviceNames}, {411, 11, 0, TaskRecord::kNone}, {413, 12, 0, TaskRecord::kNone},
  {414, 12, 1, TaskRecord::kNone}, {419, 10, 0, TaskRecord::kNone}, {421, 25, 0, TaskRecord::kNone},
};
// clang-format on

}  // namespace

// Returns FALSE, with the members untouched, when there is no "/TJ=" switch; a null command line
// counts as empty. TRUE means only that the switch was found: text that is no number gives screen
// 0, which no group knows, and ShowScreen then reports it.
BOOL CScreenTester::ParseCommandLine(const char* commandLine) {
  CString line = commandLine ? commandLine : "";
  // Makes the switches match in either case. The texts kept in the members are upper case as a
  // result.
  line.MakeUpper();
  const int at = line.Find("/TJ=");
  if (at < 0) return FALSE;
  const int start = at + 4;
  const int file = line.Find("/F=");
  // In "/TJ=302 /F=OUT" the switch is at 0 and "/F=" at 8, so the length is 3 and the text "302".
  // This branch looks for no colon and leaves the second number as it was.
  if (file >= 0) {
    // Everything between the two switches but the one character before
    // "/F=" (its blank); a "/F=" before the switch leaves no text.
    const int length = file - at - 5;
    m_strScreen = length > 0 ? line.Mid(start, length) : CString();
    m_nScreen = std::atoi(m_strScreen);
    return TRUE;
  }
  // "/TJ=352:4" gives screen 352 and second number 4. Without a colon the rest of the line is the
  // screen's text, and atoi stops at the first character that is no digit.
  const int colon = line.Find(':', start);
  if (colon < 0) {
    m_strScreen = line.Mid(start);
  } else {
    m_strScreen = line.Mid(start, colon - start);
    m_strScreenArg = line.Mid(colon + 1);
  }
  m_nScreen = std::atoi(m_strScreen);
  m_nScreenArg = std::atoi(m_strScreenArg);
  return TRUE;
}

// Shows the screen and returns when its window is closed. The application's main window is
// replaced for that time and put back at the end.
void CScreenTester::ShowScreen(int screen, int arg) {
  CWinApp* app = AfxGetApp();
  CWnd* kept = app ? app->m_pMainWnd : nullptr;
  auto dlg = std::make_unique<AIOMainDlg>();
  if (app) app->m_pMainWnd = dlg.get();
  // A group answers TRUE when it knows the number, whatever came of its dialog, and the chain
  // stops there. No number belongs to two groups, so the order decides nothing today; a number
  // added twice would show only in the earlier group.
  const BOOL shown = ShowDialogScreen(screen) || ShowMessageScreen(screen) ||
                     ShowMainDialogScreen(screen, arg, dlg.get()) || ShowDropDownScreen(screen, dlg.get()) ||
                     ShowSheetScreen(screen) || ShowSheetListScreen(screen) || ShowTaskDialogScreen(screen);
  // Shows the text typed after the switch and not `screen`, so an entry that is no number can be
  // recognised.
  if (!shown) QzvMessageBox(nullptr, CString("The screen number does not exist: ") + m_strScreen, loaded(kCaption), MB_OK);
  // Comes before the dialog is destroyed, so the application is not left pointing at a deleted
  // object. It also undoes the null that RunSheet puts there.
  if (app) app->m_pMainWnd = kept;
  dlg.reset();
}

BOOL CScreenTester::ShowDialogScreen(int screen) {
  switch (screen) {
    case 219:
      CEditAppDlg().DoModal();
      return TRUE;
    case 221:
      // No record: its OK writes nothing.
      CAddAppDlg().DoModal();
      return TRUE;
    case 222:
      CAppEntryPanel().DoModal();
      return TRUE;
    case 223: {
      // An empty record, in contrast to the sample one of screens 415 and 416. It is a local that
      // outlives the modal dialog it is lent to.
      tagVIEWAPPINFO record{};
      CAppTypeDlg2009 dialog;
      dialog.SetAppInfo(&record);
      dialog.DoModal();
      return TRUE;
    }
    case 224:
      CAppSearchDlg().DoModal();
      return TRUE;
    case 250:
      CTextOptionsDlg().DoModal();
      return TRUE;
    case 253:
      CAboutDlg().DoModal();
      return TRUE;
    case 320: {
      auto dialog = std::make_unique<CHelpMaintenanceDlg>();
      dialog->DoModal();
      return TRUE;
    }
    case 349:
      runSaveAs(kPictureFilter, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
      return TRUE;
    case 361:
      CAlbumDeleteWarningDlg().DoModal();
      return TRUE;
    case 362:
      COpenWithOptionsDlg().DoModal();
      return TRUE;
    case 407: {
      // Two pairs are built from loaded names: string 2213 with *.exe and string 2222 with *.*.
      // The file picked is not used.
      const CString filter = loaded(2213) + " (*.exe)|*.exe|" + loaded(2222) + " (*.*)|*.*||";
      CFileDialog(TRUE, "exe", nullptr, 0, filter).DoModal();
      return TRUE;
    }
    case 409:
      // Differs from screen 349 by the RTF and TXT entries and by not asking for an existing path.
      runSaveAs(kPictureAndTextFilter, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
      return TRUE;
    case 410: {
      const CString title = loaded(1219);
      CQZFolderDialog(title, "c:\\", nullptr, BIF_RETURNONLYFSDIRS).DoModal();
      return TRUE;
    }
    case 412: {
      CAppListNoticeDlg notice;
      notice.m_bNoTimer = 1;
      notice.DoModal();
      return TRUE;
    }
    case 415:
    case 416: {
      tagVIEWAPPINFO record = sampleApplication();
      if (screen == 415) {
        CAppTypeDlg2112 dialog;
        dialog.SetAppInfo(&record);
        dialog.DoModal();
      } else {
        CAppTypeDlg2111 dialog;
        dialog.SetAppInfo(&record);
        dialog.DoModal();
      }
      return TRUE;
    }
    case 418: {
      CEditAppDlg editor;
      // The only difference from screen 219, which opens the same dialog without setting a mode.
      editor.SetMode(1);
      editor.DoModal();
      return TRUE;
    }
    case 420:
      CFaxSetupDlg().DoModal();
      return TRUE;
    case 434:
    case 435: {
      CTextPageNoticeDlg notice;
      notice.m_nItemCount = 1;
      notice.m_bFolders = screen == 434 ? 1 : 0;
      notice.DoModal();
      return TRUE;
    }
    case 441:
      CAlbumActionDlg().DoModal();
      return TRUE;
    case 442:
      CAIOEnterText("", "", nullptr, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), nullptr).DoModal();
      return TRUE;
    default:
      return FALSE;
  }
}

// Screens that must compute something come first in the switch; the others fall through to
// kMessages.
BOOL CScreenTester::ShowMessageScreen(int screen) {
  switch (screen) {
    case 207: {
      // String 8003 holds the language name of the loaded resources. The comparison is exact, and
      // any name not listed keeps text 2123.
      const CString language = loaded(8003);
      UINT text = 2123;
      if (language == "chi_trad" || language == "chi_simp")
        text = 2122;
      else if (language == "japanese")
        text = 2124;
      message(text);
      return TRUE;
    }
    case 210:
      // The text follows the product's configuration, so the same number can show different
      // messages on two products.
      message(m_product.CompareSetting("IDO_PRINTTOFAX", DWORD{1}) ? 2125 : 3831);
      return TRUE;
    case 348:
    case 350:
    case 351: {
      CGUIAlbumCtrl album;
      album.DisplayDlg(screen == 348 ? 200 : screen == 350 ? 201 : 202);
      return TRUE;
    }
    case 406: {
      CString product;
      // The product name serves as the caption. When it cannot be read no box appears, but the
      // number still counts as known and ShowScreen reports nothing.
      if (CConfigDLLInterface().GetProductName(product)) QzvMessageBox(nullptr, loaded(33), product, MB_OK);
      return TRUE;
    }
    default:
      break;
  }
  for (const MessageRow& row : kMessages) {
    if (row.screen != screen) continue;
    message(row.text, row.caption, row.style);
    return TRUE;
  }
  return FALSE;
}

BOOL CScreenTester::ShowMainDialogScreen(int screen, int arg, AIOMainDlg* dlg) {
  // Screen 300 is the main dialog as it opens by itself, with no script values and no start page.
  if (screen == 300) {
    dlg->DoModal();
    return TRUE;
  }
  const MainRow* row = findRow(kMainScreens, screen);
  if (!row) return FALSE;
  runMainDialog(*row, arg, dlg);
  return TRUE;
}

BOOL CScreenTester::ShowDropDownScreen(int screen, AIOMainDlg* dlg) {
  // Screen 486 is an application type dialog and not the main one, so `dlg` stays unused here.
  if (screen == 486) {
    // No record: its OK writes nothing.
    CAppTypeDlg2111 dialog;
    dialog.SetScreenTest(183);
    dialog.DoModal();
    return TRUE;
  }
  const auto row = std::find_if(std::begin(kDropDownScreens), std::end(kDropDownScreens),
                                [&](const DropDownRow& r) { return r.screen == screen; });
  if (row == std::end(kDropDownScreens)) return FALSE;
  // Turns the row into a MainRow, so both kinds of screen run through runMainDialog. Fields not
  // named keep kNone, and the 0 passed as `arg` is never read because no row here asks for it.
  MainRow main{row->screen, row->startPage, row->buttonSelector};
  main.dropDownSelector = row->dropDownSelector;
  runMainDialog(main, 0, dlg);
  return TRUE;
}

BOOL CScreenTester::ShowSheetScreen(int screen) {
  if (screen == 255) {
    RunPrintSheet();
    return TRUE;
  }
  const SheetRow* row = findSheet(kSheets, screen);
  if (!row) return FALSE;
  RunSheet(row->kind, row->page);
  return TRUE;
}

// Opens the same sheets as ShowSheetScreen under other numbers: 450 looks like 228, and 461 like
// 225.
BOOL CScreenTester::ShowSheetListScreen(int screen) {
  const SheetRow* row = findSheet(kSheetLists, screen);
  if (!row) return FALSE;
  RunSheet(row->kind, row->page);
  return TRUE;
}

void CScreenTester::RunSheet(int kind, int page) {
  // The main dialog put there by ShowScreen has no window at this point, so the sheet runs with no
  // main window at all.
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = nullptr;
  // Both settings are declared before the sheet, which receives their addresses; they have to
  // outlive it.
  AIO_ADV_SCAN_SETTINGS scan = center::settings::makeScreenTesterScanSettings();
  AIO_ADV_PRINT_SETTINGS print{};
  int index = page;
  std::unique_ptr<CAdvPropSheet> sheet;
  if (kind == 0) {
    sheet = std::make_unique<CAdvPropSheet>(&scan, nullptr);
  } else {
    sheet = std::make_unique<CAdvPropSheet>(&scan, &print);
    // With print settings present, pages 0 to 2 open at index 1 to 3 and page 3 at index 0. Screen
    // 230 (page 0) therefore starts at index 1 and screen 228 (page 3) at index 0. The range check
    // keeps a wrong page from reading past the array.
    constexpr int kCombinedIndex[] = {1, 2, 3, 0};
    index = page >= 0 && page < 4 ? kCombinedIndex[page] : 0;
  }
  sheet->m_bStartPage = 1;
  sheet->m_nStartPage = index;
  sheet->DoModal();
}

void CScreenTester::RunPrintSheet() {
  CDevModeHolder& holder = GetDevModeHolder();
  AIO_ADV_PRINT_SETTINGS print{};
  print.nPaperPageMode = 0;
  // Without a device mode the sheet still opens, on zeroed print settings.
  if (DEVMODEA* copy = holder.RenewWorkingDevMode()) {
    // The smaller of the two sizes is copied, so the copy cannot run past print.devMode.
    std::memcpy(&print.devMode, copy, std::min<std::size_t>(156, sizeof print.devMode));
    // Must follow the copy, as `copy` may not be used once the memory is unlocked. It is reached
    // only when a pointer was returned.
    GlobalUnlock(holder.GetDevModeHandle(FALSE));
  }
  CAdvPropSheet(nullptr, &print).DoModal();
}

BOOL CScreenTester::ShowTaskDialogScreen(int screen) {
  const auto row =
      std::find_if(std::begin(kTaskDialogs), std::end(kTaskDialogs), [&](const TaskRow& r) { return r.screen == screen; });
  if (row == std::end(kTaskDialogs)) return FALSE;
  // All possible records are made up front at function level, since `record` points to one of them
  // and it must live until DisplayTaskDlg returns.
  center::dialogs::CSaveFileRecord saveFile{};
  center::dialogs::CImageSizeRecord imageSize{};
  CStringList devices;
  void* record = nullptr;
  switch (row->record) {
    case TaskRecord::kNone:
      break;
    case TaskRecord::kSaveFile:
      record = &saveFile;
      break;
    case TaskRecord::kImageSizeOne:
      imageSize.kind = 1;
      record = &imageSize;
      break;
    case TaskRecord::kImageSizeZero:
      // Screen 359 passes the record as initialised, while 358 sets its kind to 1; their rows are
      // otherwise alike.
      record = &imageSize;
      break;
    case TaskRecord::kDeviceNames:
      devices.AddTail("Corvexa AIO Device 1");
      devices.AddTail("Corvexa AIO Device 2");
      record = &devices;
      break;
  }
  // Screens without a record pass null. The dialog's result is dropped, and TRUE only says that
  // the number was found.
  CTaskGuiInterface().DisplayTaskDlg(row->type, row->a, nullptr, record);
  return TRUE;
}
