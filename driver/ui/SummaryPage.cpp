// The document page: it runs the printing preferences when it is the
// sheet's first page (and then closes the hidden sheet), else shows a
// summary of the settings; and the device page.
#include "driver/common/DriverHelp.h"
#include "driver/ui/Library.h"
#include "driver/ui/Preferences.h"
#include "driver/ui/Sheets.h"
#include "driver/ui/Summary.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"
#include "platform/user/user.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace driver::ui {
namespace {

// A COLORREF is 0x00BBGGRR, so this is a dark blue.
constexpr COLORREF kHeadingColour = 0x7F0000;
constexpr COLORREF kBlack = 0;
constexpr int kPageHelpTopic = 67;
constexpr int kSheetHelpTopic = 68;
constexpr int kPreferencesHelpTopic = 72;
constexpr int kPictureHelpTopic = 74;
constexpr int kLogoBitmap = 5393;

struct TextControl {
  int control;
  int string;
};
// Control ids paired with string ids of the preferences library. These are set whenever the page
// starts, while the tables below are used only when the summary is shown.
constexpr TextControl kButtonTexts[] = {{kPreferencesButton, 35}, {kHelpButton, 143}, {1133, 38}, {1135, 36}};
// The headings, labels and values tables each drive three things: the text, the font and, through
// textColour, the colour. A control added to one of them gets all three.
constexpr TextControl kHeadings[] = {{1143, 3}, {1148, 27}, {1156, 28}, {1134, 34}};
constexpr TextControl kLabels[] = {{1144, 4}, {1145, 26}, {1149, 6}, {1150, 7}, {1153, 19}, {1157, 8}, {kDuplexLabel, 9}};
// No strings stand here because SummaryValueString picks them from the record; a control without a
// case there would show string 196.
constexpr int kValues[] = {kQualityValue, kCollateValue, kMediaValue, kPaperValue, kOrientationValue, kLayoutValue,
                           kDuplexValue};

// The summary's fonts; one page shows at a time in a process.
struct SummaryFonts {
  HFONT heading = nullptr;
  HFONT label = nullptr;
  HFONT value = nullptr;
  // Indexed by the slot given to setPicture: 0 logo, 1 quality, 2 paper, 3 layout.
  HBITMAP pictures[4] = {};
};
SummaryFonts fonts;

// Deletes what the summary made and nulls each handle, so that a second call does nothing and the
// next page makes its fonts afresh.
void releaseFonts() {
  for (HFONT* font : {&fonts.heading, &fonts.label, &fonts.value}) {
    if (*font) DeleteObject(*font);
    *font = nullptr;
  }
  for (HBITMAP& picture : fonts.pictures) {
    if (picture) DeleteObject(picture);
    picture = nullptr;
  }
}

// The caller owns the font; releaseFonts deletes those kept in the shared state.
HFONT makeFont(HWND window, int weight, bool underline) {
  const LibraryState& library = Library();
  HDC dc = GetDC(window);
  // A negative height asks for the character height rather than the cell height. 8 points at 96
  // dots per inch is 8 * 96 / 72, rounded to 11, so the height is -11.
  const int height = -MulDiv(library.fontPointSize ? library.fontPointSize : 8, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(window, dc);
  return CreateFontA(height, 0, 0, 0, weight, FALSE, underline ? TRUE : FALSE, FALSE,
                     static_cast<DWORD>(library.fontCharset), 0, 0, 0, 0, library.fontFace.c_str());
}

// The pointer is stored at WM_INITDIALOG and checked again on each use, since messages can arrive
// before it is set or when the context is no longer valid. Callers must handle null.
SheetContext* contextOfPage(HWND window) {
  auto* context = reinterpret_cast<SheetContext*>(GetWindowLongPtrA(window, DWLP_USER));
  return IsValidContext(context) ? context : nullptr;
}

void setPreferencesText(HWND window, int control, int string) {
  if (auto text = PreferencesString(string)) SetDlgItemTextA(window, control, text->c_str());
}

// The control is not redrawn here; showSummary invalidates the whole page once at the end.
void setFont(HWND window, int control, HFONT font) {
  if (HWND item = GetDlgItem(window, control)) SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Puts a picture into a control and keeps its handle in the slot. An id of 0, a missing bitmap
// library or a failed load clears the control's picture instead.
void setPicture(HWND window, int control, int slot, int bitmap, COLORREF background) {
  HWND item = GetDlgItem(window, control);
  if (!item) return;
  HBITMAP loaded = bitmap && Preferences().bitmaps
                       ? LoadBitmapA(Preferences().bitmaps, MAKEINTRESOURCEA(static_cast<WORD>(bitmap)))
                       : nullptr;
  // The control gets a recoloured copy, so the loaded bitmap can be deleted at once.
  HBITMAP picture = loaded ? WithBackground(loaded, background) : nullptr;
  if (loaded) DeleteObject(loaded);
  HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
      SendMessageA(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
  // The control hands back the image it held, which is normally the one in the slot. The
  // comparison keeps that handle from being deleted twice, and a different handle in the slot is
  // still released.
  if (fonts.pictures[slot] && fonts.pictures[slot] != old) DeleteObject(fonts.pictures[slot]);
  if (old) DeleteObject(old);
  fonts.pictures[slot] = picture;
}

// The summary of the working devmode: headings, labels and values as the
// controls' texts in their fonts, and the pictures.
void showSummary(HWND window) {
  // This is the working copy and not the context's devmode, so LoadWorkingRecords or
  // StoreWorkingRecords must have brought it up to date first.
  const DriverDevmode& record = Preferences().devmode;
  const bool duplex = record.dmDuplexCap != 0;
  // The three fonts are made and released together, so the heading font stands for all of them. A
  // repeated summary reuses them.
  if (!fonts.heading) {
    fonts.heading = makeFont(window, 700, false);
    fonts.label = makeFont(window, 400, true);
    fonts.value = makeFont(window, 400, false);
  }
  for (const TextControl& heading : kHeadings) {
    setPreferencesText(window, heading.control, heading.string);
    setFont(window, heading.control, fonts.heading);
  }
  for (const TextControl& label : kLabels) {
    setPreferencesText(window, label.control, label.string);
    setFont(window, label.control, fonts.label);
  }
  for (int control : kValues) {
    setPreferencesText(window, control, SummaryValueString(control, record));
    setFont(window, control, fonts.value);
  }
  // Without a duplex capability the label and its value are hidden, although their texts have been
  // set.
  ShowWindow(GetDlgItem(window, kDuplexLabel), duplex ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(window, kDuplexValue), duplex ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(window, 1136), SW_HIDE);
  ShowWindow(GetDlgItem(window, 1137), SW_HIDE);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  setPicture(window, kLogoPicture, 0, kLogoBitmap, RGB(255, 255, 255));
  setPicture(window, kQualityPicture, 1, QualityPicture(record), face);
  setPicture(window, kPaperPicture, 2, PaperPicture(record), face);
  setPicture(window, kLayoutPicture, 3, LayoutPicture(record), face);
  InvalidateRect(window, nullptr, TRUE);
}

// The colour of a summary text.
bool textColour(int control, COLORREF& colour) {
  for (const TextControl& heading : kHeadings) {
    if (heading.control != control) continue;
    colour = control == 1134 ? kBlack : kHeadingColour;
    return true;
  }
  for (const TextControl& label : kLabels) {
    if (label.control != control) continue;
    colour = GetSysColor(COLOR_BTNSHADOW);
    return true;
  }
  for (int value : kValues) {
    if (value != control) continue;
    colour = kBlack;
    return true;
  }
  return false;
}

std::string helpName() { return Library().prefix + "DRV.HLP"; }

std::string helpFile() { return DriverFolder() + helpName(); }

// The help topic in the help program, or WinHelp when it cannot start.
void showHelpTopic(HWND window, int topic) { ShowHelpInUserSession(window, helpName(), static_cast<DWORD>(topic)); }

// Runs the preferences dialog on the working records; the context keeps
// its devmode when the dialog is cancelled.
void runPreferences() {
  PreferencesState& state = Preferences();
  if (!state.start) return;
  // The dialog edits the working records in place, so they must have been loaded and the printer's
  // settings read before this call.
  state.start(&state.tz, &state.host, &state.port, &state.ink);
  // After a cancel only the tz record may hold edits. The working devmode and the context stay as
  // they were, and a summary drawn next still shows the old settings.
  if (state.tz.dmReturnState != kReturnCancelled) StoreWorkingRecords();
}

// The printer's settings handed to the preferences (defaults when the
// printer, its friendly name or its key is missing).
void readPrinterSettings(const SheetContext& context) {
  PreferencesState& state = Preferences();
  // The defaults come first because each step below may fail and return or be skipped, and the
  // preferences still need complete records.
  state.host = {1, 1, 1};
  state.port = {};
  state.port.iPortType = 10;
  state.port.iBidiLevel = 2;
  state.ink = {};
  state.ink.iLogCartID1 = kDefaultCartridge1;
  state.ink.iLogCartID2 = kDefaultCartridge2;

  // OpenPrinterW takes a pointer to writable text, so it gets a copy and the context stays const.
  std::u16string name = context.printerName;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return;
  char friendly[301] = {};
  DWORD type = 0;
  DWORD needed = 0;
  // At most 300 of the 301 zeroed bytes are filled, so the name stays terminated. An empty name
  // counts as no name.
  const bool named = GetPrinterDataA(printer, const_cast<LPSTR>("OriginalFriendlyName"), &type,
                                     reinterpret_cast<LPBYTE>(friendly), 300, &needed) == ERROR_SUCCESS &&
                     friendly[0];
  ClosePrinter(printer);

  // The extra zero byte ends the text even when the devmode's field is filled to its last byte.
  char root[sizeof context.devmode.dmRegistryRoot + 1] = {};
  std::memcpy(root, context.devmode.dmRegistryRoot, sizeof context.devmode.dmRegistryRoot);
  const std::string base = std::string(root) + "\\IjPrtSettings\\";
  // The output changes only when the value exists and is a REG_DWORD, so a failed read leaves the
  // default in place.
  auto readDword = [](HKEY key, const char* value, DWORD& out) {
    DWORD data = 0;
    DWORD size = sizeof data;
    DWORD kind = 0;
    if (RegQueryValueExA(key, value, nullptr, &kind, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS ||
        kind != REG_DWORD)
      return false;
    out = data;
    return true;
  };

  // The serial number is read even without a friendly name, under "OFN1".
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (base + (named ? friendly : "OFN1")).c_str(), 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    // The size passed is one less than the buffer, because registry text may be stored without its
    // terminator.
    char serial[32] = {};
    DWORD size = sizeof serial - 1;
    DWORD kind = 0;
    if (RegQueryValueExA(key, "SerialNumber", nullptr, &kind, reinterpret_cast<LPBYTE>(serial), &size) ==
            ERROR_SUCCESS &&
        kind == REG_SZ)
      std::memcpy(state.port.SerialNumber, serial, sizeof state.port.SerialNumber - 1);
    // The port type and cartridges are read only from the printer's own key; the shared "OFN1" key
    // supplies nothing but the serial number.
    if (named) {
      DWORD value = 0;
      if (readDword(key, "PortType", value)) state.port.iPortType = static_cast<INT>(value);
      // The second cartridge is read only when the first was found. If "CartID1" is missing both
      // defaults stay, even when "CartID2" exists.
      if (readDword(key, "CartID1", value)) {
        state.ink.iLogCartID1 = static_cast<INT>(value);
        if (readDword(key, "CartID2", value)) state.ink.iLogCartID2 = static_cast<INT>(value);
      }
    }
    RegCloseKey(key);
  }
  if (named && RegOpenKeyExA(HKEY_LOCAL_MACHINE, (base + friendly + "\\GUI\\XKU").c_str(), 0, KEY_READ, &key) ==
                   ERROR_SUCCESS) {
    readDword(key, "Bidi", state.host.dwBidi);
    RegCloseKey(key);
  }
}

// Handles the document page's messages. SummaryPageProc wraps it and closes the sheet afterwards
// when the page was the first one.
INT_PTR summaryMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PreferencesState& state = Preferences();
  switch (message) {
    case WM_INITDIALOG: {
      // Must come before the preferences are run and before any text or picture is set, since all
      // of them are taken from that library.
      LoadPreferencesLibrary();
      // For a property page lParam points to the page's description, whose own lParam carries the
      // context.
      const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
      auto* context = page ? reinterpret_cast<SheetContext*>(page->lParam) : nullptr;
      if (!IsValidContext(context)) return TRUE;
      // LoadWorkingRecords reads the context from this shared state, so it has to be set before
      // that call.
      state.context = context;
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
      LoadWorkingRecords();
      readPrinterSettings(*context);
      HWND sheet = GetParent(window);
      // No page at index 0 yet: this page is being made as the first.
      state.bAutoClose = SendMessageA(sheet, PSM_INDEXTOHWND, 0, 0) == 0;
      // As the first page, the preferences run inside WM_INITDIALOG, before the sheet is of any
      // use to the user; the page itself then needs no summary.
      if (state.bAutoClose) runPreferences();
      for (const TextControl& text : kButtonTexts) setPreferencesText(window, text.control, text.string);
      if (state.bAutoClose) {
        SetWindowPos(sheet, HWND_BOTTOM, -10, -10, 10, 10, SWP_HIDEWINDOW);
        // Cleared only after the preferences have returned, so SummaryPageProc posts the close as
        // soon as this message has been answered.
        state.bClosePosted = false;
      } else {
        showSummary(window);
      }
      return TRUE;
    }
    case WM_COMMAND:
      // A button click has notification code 0; other notifications are left to the default
      // handling.
      if (HIWORD(wParam) != 0) return FALSE;
      if (LOWORD(wParam) == kPreferencesButton) {
        if (!contextOfPage(window)) return TRUE;
        // Starts again from the context's devmode, which drops edits left in the working records
        // by a cancelled dialog.
        LoadWorkingRecords();
        runPreferences();
        showSummary(window);
        return TRUE;
      }
      if (LOWORD(wParam) == kHelpButton) {
        showHelpTopic(window, kPageHelpTopic);
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      SheetContext* context = contextOfPage(window);
      if (!notice || !context) return TRUE;
      if (notice->code == PSN_APPLY) {
        // The devmode is already in the context, stored when the preferences were accepted;
        // applying only marks the change and reports CPSUI_OK to the common sheet.
        context->bChanged = true;
        if (context->pfnComPropSheet)
          context->pfnComPropSheet(context->hComPropSheet, CPSFUNC_SET_RESULT,
                                   reinterpret_cast<LPARAM>(context->hComPropSheet), CPSUI_OK);
      } else if (notice->code == PSN_HELP) {
        showHelpTopic(window, kSheetHelpTopic);
      }
      // A dialog procedure returns a notification's result through DWLP_MSGRESULT; returning TRUE
      // alone would not pass it on. PSNRET_NOERROR lets the sheet go on applying.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    }
    case WM_HELP: {
      const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
      if (!help) return TRUE;
      if (help->iCtrlId == kSummaryArea || help->iCtrlId == 1136 || help->iCtrlId == 1137)
        WinHelpA(window, helpFile().c_str(), HELP_CONTEXTPOPUP, kPictureHelpTopic);
      else if (help->iCtrlId == kPreferencesButton)
        WinHelpA(window, helpFile().c_str(), HELP_CONTEXTPOPUP, kPreferencesHelpTopic);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      COLORREF colour = 0;
      const int control = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      // The summary area is in no colour table, so it is let through here and keeps the black set
      // above.
      if (control != kSummaryArea && !textColour(control, colour)) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, colour);
      SetBkMode(dc, TRANSPARENT);
      // WM_CTLCOLORSTATIC is answered with the brush itself. It is a stock object, so nobody has
      // to delete it.
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    case WM_SETCURSOR:
      return TRUE;
    case WM_DESTROY:
      // The fonts and pictures are shared by the process and not held by the window, so they have
      // to be released with the page.
      releaseFonts();
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Copies the picture into a 32-bit section and replaces each pure green pixel with the background.
// The caller owns the result and still owns the original; null means that the picture could not be
// read or the section could not be made.
HBITMAP WithBackground(HBITMAP picture, COLORREF background) {
  BITMAP size{};
  if (!GetObjectA(picture, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.bmWidth;
  // A negative height makes the rows run from top to bottom. At 32 bits a pixel the rows have no
  // padding, so the loop below can treat the bits as one array.
  info.bmiHeader.biHeight = -size.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!copy) return nullptr;
  HDC source = CreateCompatibleDC(nullptr);
  HDC target = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSource = SelectObject(source, picture);
  HGDIOBJ oldTarget = SelectObject(target, copy);
  BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  // A bitmap must not stay selected in a device context that is being deleted, so the old objects
  // go back first.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  // Pixels are 0x00RRGGBB in the section; the colour is a COLORREF.
  const std::uint32_t fill = (static_cast<std::uint32_t>(background & 0xFF) << 16) | (background & 0xFF00) |
                             ((background >> 16) & 0xFF);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const std::size_t count = static_cast<std::size_t>(size.bmWidth) * static_cast<std::size_t>(size.bmHeight);
  for (std::size_t i = 0; i < count; ++i)
    if ((pixels[i] & 0xFFFFFF) == 0x00FF00) pixels[i] = fill;
  return copy;
}

// Copies the context's devmode to the working devmode and derives the tz record from it. Without a
// valid context the working records stay unchanged.
void LoadWorkingRecords() {
  PreferencesState& state = Preferences();
  if (!IsValidContext(state.context)) return;
  state.devmode = state.context->devmode;
  ToTzDevmode(state.devmode, state.context->printerName.c_str(), state.tz);
}

// The way back from LoadWorkingRecords: the tz record goes into the working devmode, and that goes
// into the context.
void StoreWorkingRecords() {
  PreferencesState& state = Preferences();
  if (!IsValidContext(state.context)) return;
  // Has to come first, because the geometry is computed from the paper size and orientation that
  // it brings in.
  FromTzDevmode(state.devmode, state.tz);
  // The page geometry follows the paper and orientation the user chose.
  ComputePageGeometry(state.devmode.geometry, PaperRowOf(state.devmode.pub.dmPaperSize), state.devmode,
                      state.devmode.pub.dmOrientation, 0);
  state.context->devmode = state.devmode;
}

INT_PTR SummaryPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const INT_PTR answer = summaryMessage(window, message, wParam, lParam);
  PreferencesState& state = Preferences();
  // The message is handled first, so at WM_INITDIALOG the preferences have already ended. The flag
  // limits the close to one post, however many messages follow.
  if (state.bAutoClose && !state.bClosePosted) {
    // Acts as the sheet's OK button, which brings PSN_APPLY back to this page. It is posted
    // because the sheet is still being made at this point.
    PostMessageA(GetParent(window), WM_COMMAND, IDOK, 0);
    state.bClosePosted = true;
  }
  return answer;
}

// Shows a few facts of the context as plain texts; nothing on this page is read back into the
// devmode.
INT_PTR DevicePageProc(HWND window, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
      auto* context = page ? reinterpret_cast<SheetContext*>(page->lParam) : nullptr;
      if (!IsValidContext(context)) return TRUE;
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
      const std::string printer = platform::resources::toAnsi(context->printerName);
      SetDlgItemTextA(window, kDevicePagePrinter, printer.c_str());
      SetDlgItemTextA(window, kDevicePageModel, context->driverName.c_str());
      // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
      // terminator.
      char copies[16];
      std::snprintf(copies, sizeof copies, "%d", context->devmode.dmMaxCopies);
      SetDlgItemTextA(window, kDevicePageCopies, copies);
      char paper[16];
      std::snprintf(paper, sizeof paper, "%d", context->devmode.pub.dmPaperSize);
      SetDlgItemTextA(window, kDevicePageDevmode, paper);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      SheetContext* context = contextOfPage(window);
      // Reports CPSUI_OK as the document page does, but leaves bChanged alone.
      if (notice && context && notice->code == PSN_APPLY && context->pfnComPropSheet)
        context->pfnComPropSheet(context->hComPropSheet, CPSFUNC_SET_RESULT,
                                 reinterpret_cast<LPARAM>(context->hComPropSheet), CPSUI_OK);
      SetWindowLongPtrA(window, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace driver::ui
