// ChooseColorA: the colour dialog of the layer.
#include "platform/commdlg/ColourDialog.h"

#include "platform/commdlg/ColourGrid.h"
#include "platform/commdlg/DialogError.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace platform::commdlg {

namespace {

using platform::user::dialogItem;

// The window property under which the procedure finds the dialog's object again.
constexpr char kDialogProperty[] = "PNQT.ColourDialog";
// The record's lpCustColors must point to this many colours; they are read and written without a
// further length.
constexpr int kCustomCount = 16;
constexpr int kColumns = 8;
// The short form's width and the full form's, in dialog units.
constexpr short kShortWidth = 148;
// The left column ends at unit 144 and the right part starts at 156, so a cut at the short width
// of 148 falls between them.
constexpr short kFullWidth = 300;

// Eight hues, pale, full and in three darker shades, then eight greys
// from black to white.
std::vector<COLORREF> basicColours() {
  // The order of the result is the order of the grid's cells, eight to a row: one pale row, four
  // rows of shades and one of greys, 48 colours in all. A cell's index is used directly as the
  // index into this list.
  static constexpr std::array<std::array<int, 3>, kColumns> hues = {{{255, 0, 0},
                                                                     {255, 128, 0},
                                                                     {255, 255, 0},
                                                                     {0, 255, 0},
                                                                     {0, 255, 255},
                                                                     {0, 0, 255},
                                                                     {128, 0, 255},
                                                                     {255, 0, 255}}};
  static constexpr std::array<int, kColumns> greys = {0, 64, 96, 128, 160, 192, 224, 255};
  std::vector<COLORREF> colours;
  // Works in int and cuts the fraction: 255 gives 255, 191, 127 and 63 for four to one quarters.
  const auto shade = [](int value, int quarters) { return static_cast<BYTE>(value * quarters / 4); };
  // Halfway to white: 0 becomes 128, 128 becomes 192, and 255 stays 255, so the cast never
  // overflows.
  const auto pale = [](int value) { return static_cast<BYTE>((value + 256) / 2); };
  for (const auto& hue : hues) colours.push_back(RGB(pale(hue[0]), pale(hue[1]), pale(hue[2])));
  for (int quarters : {4, 3, 2, 1})
    for (const auto& hue : hues)
      colours.push_back(RGB(shade(hue[0], quarters), shade(hue[1], quarters), shade(hue[2], quarters)));
  for (int grey : greys)
    colours.push_back(RGB(static_cast<BYTE>(grey), static_cast<BYTE>(grey), static_cast<BYTE>(grey)));
  return colours;
}

const std::vector<COLORREF>& basic() {
  static const std::vector<COLORREF> colours = basicColours();
  return colours;
}

// Describes the full form. The short one is not a second template: initialize() hides the right
// part and narrows the window.
platform::user::DialogTemplate colourTemplate() {
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = kFullWidth;
  form.cy = 184;
  form.title = "Color";
  const char* grid = ColourGrid::className();
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
  // The order matters for the keyboard. Tab follows it, and a label's underlined letter leads to
  // the control after it, so each label stands right before its grid or field.
  form.items = {
      dialogItem("STATIC", "&Basic colors:", -1, SS_LEFT, 4, 4, 140, 9),
      dialogItem(grid, "", COLOR_BOX1, WS_TABSTOP | WS_GROUP, 4, 14, 140, 84),
      dialogItem("STATIC", "&Custom colors:", -1, SS_LEFT, 4, 102, 140, 9),
      dialogItem(grid, "", COLOR_CUSTOM1, WS_TABSTOP | WS_GROUP, 4, 112, 140, 28),
      dialogItem("BUTTON", "&Define Custom Colors >>", COLOR_MIX, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 4, 146, 140,
                 14),
      dialogItem("BUTTON", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 4, 166, 44, 14),
      dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 52, 166, 44, 14),
      dialogItem("BUTTON", "&Help", pshHelp, WS_TABSTOP | BS_PUSHBUTTON, 100, 166, 44, 14),
      dialogItem(grid, "", COLOR_CURRENT, 0, 156, 14, 64, 48),
      dialogItem("STATIC", "Color|Solid", -1, SS_CENTER, 156, 64, 64, 9),
      dialogItem("STATIC", "&Red:", -1, SS_RIGHT, 226, 16, 34, 9),
      dialogItem("EDIT", "", COLOR_RED, edit, 264, 14, 30, 12),
      dialogItem("STATIC", "&Green:", -1, SS_RIGHT, 226, 32, 34, 9),
      dialogItem("EDIT", "", COLOR_GREEN, edit, 264, 30, 30, 12),
      dialogItem("STATIC", "Bl&ue:", -1, SS_RIGHT, 226, 48, 34, 9),
      dialogItem("EDIT", "", COLOR_BLUE, edit, 264, 46, 30, 12),
      dialogItem("BUTTON", "&Add to Custom Colors", COLOR_ADD, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 156, 146, 138,
                 14),
  };
  return form;
}

// Copies all 16 colours. The pointer is not checked here; faultOf has refused a null one before a
// dialog exists.
std::vector<COLORREF> customColours(const CHOOSECOLORA& record) {
  return std::vector<COLORREF>(record.lpCustColors, record.lpCustColors + kCustomCount);
}

// The record's faults that keep the dialog from showing, 0 for none.
DWORD faultOf(const CHOOSECOLORA* record) {
  // The size is checked before any other field is read. Of the two template flags the handle wins,
  // as it does in run(), so a missing template name is no fault when both are set.
  if (!record || record->lStructSize != sizeof(CHOOSECOLORA)) return CDERR_STRUCTSIZE;
  if (!record->lpCustColors) return CDERR_INITIALIZATION;
  if ((record->Flags & CC_ENABLEHOOK) && !record->lpfnHook) return CDERR_NOHOOK;
  if ((record->Flags & CC_ENABLETEMPLATEHANDLE) && !record->hInstance) return CDERR_NOHINSTANCE;
  if ((record->Flags & CC_ENABLETEMPLATE) && !(record->Flags & CC_ENABLETEMPLATEHANDLE) && !record->lpTemplateName)
    return CDERR_NOTEMPLATE;
  if (record->hwndOwner && !IsWindow(record->hwndOwner)) return CDERR_DIALOGFAILURE;
  return 0;
}

}  // namespace

// Registering the same text gives the same message number everywhere, which lets a hook or another
// window recognise these messages.
ColourDialog::ColourDialog(CHOOSECOLORA& record)
    : record_(record),
      colourOk_(RegisterWindowMessageA(COLOROKSTRINGA)),
      setRgb_(RegisterWindowMessageA(SETRGBSTRINGA)) {}

// Shows the dialog from one of three templates and returns when it has ended. The result is 1 for
// OK, 0 for Cancel and -1 when no dialog could be made. Only OK without an error answers TRUE.
BOOL ColourDialog::run() {
  const auto parameter = reinterpret_cast<LPARAM>(this);
  INT_PTR result = -1;
  if (has(CC_ENABLETEMPLATEHANDLE)) {
    // With this flag hInstance holds the template itself, not a module.
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(record_.hInstance), record_.hwndOwner,
                                     &procedure, parameter);
  } else if (has(CC_ENABLETEMPLATE)) {
    // Cleared first, so that an older "name not found" is not taken for this call's failure.
    SetLastError(ERROR_SUCCESS);
    result = DialogBoxParamA(reinterpret_cast<HINSTANCE>(record_.hInstance), record_.lpTemplateName, record_.hwndOwner,
                             &procedure, parameter);
    if (result == -1 && GetLastError() == ERROR_RESOURCE_NAME_NOT_FOUND) error = CDERR_FINDRESFAILURE;
  } else {
    // The bytes have to stay alive through the call, which reads the template from them.
    const auto bytes = platform::user::encodeDialogTemplate(colourTemplate());
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), record_.hwndOwner,
                                     &procedure, parameter);
  }
  // A more exact error set above is kept.
  if (result == -1 && !error) error = CDERR_DIALOGFAILURE;
  return result > 0 && !error ? TRUE : FALSE;
}

// Zero means that the hook left the message to the dialog, and is also the answer when there is no
// hook.
UINT_PTR ColourDialog::callHook(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!has(CC_ENABLEHOOK) || !record_.lpfnHook) return 0;
  return record_.lpfnHook(dialog_, message, wParam, lParam);
}

// The grids get their colours first, since setCurrent() then selects a cell in one of them. A
// caller's own template may lack controls, such as the Help button looked for below.
INT_PTR ColourDialog::initialize(WPARAM wParam) {
  ColourGrid::setColours(GetDlgItem(dialog_, COLOR_BOX1), basic(), kColumns);
  ColourGrid::setColours(GetDlgItem(dialog_, COLOR_CUSTOM1), customColours(record_), kColumns);
  for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE}) SendDlgItemMessageA(dialog_, id, EM_LIMITTEXT, 3, 0);
  if (HWND help = GetDlgItem(dialog_, pshHelp); help && !has(CC_SHOWHELP)) ShowWindow(help, SW_HIDE);
  if (has(CC_PREVENTFULLOPEN)) EnableWindow(GetDlgItem(dialog_, COLOR_MIX), FALSE);

  // Drops the high byte, which is no part of the colour and would keep it from matching a basic
  // one. Without CC_RGBINIT the dialog starts at black.
  const COLORREF first = has(CC_RGBINIT) ? record_.rgbResult & 0x00FFFFFF : RGB(0, 0, 0);
  setCurrent(first, true);
  // The custom colours are searched only when no basic cell matched, so at the start a colour
  // found in both is marked in the basic grid.
  if (ColourGrid::selection(GetDlgItem(dialog_, COLOR_BOX1)) < 0) {
    const auto custom = customColours(record_);
    const auto found = std::find(custom.begin(), custom.end(), first);
    if (found != custom.end())
      ColourGrid::select(GetDlgItem(dialog_, COLOR_CUSTOM1), static_cast<int>(found - custom.begin()));
  }

  // The short form hides what lies right of its width.
  RECT client{};
  GetClientRect(dialog_, &client);
  // The width is given in dialog units and becomes pixels by the dialog's font, so it cannot be a
  // fixed number of pixels.
  RECT shortForm{0, 0, kShortWidth, 0};
  MapDialogRect(dialog_, &shortForm);
  // What openFully() later adds back. A client area of 600 pixels with a short form of 296 gives
  // 304; a template narrower than the short form gives 0 and is left as it is.
  fullOnlyWidth_ = std::max<int>(0, client.right - shortForm.right);
  // Already open, so the button has nothing to do. Its disabled state also makes openFully()
  // return at once.
  if (has(CC_FULLOPEN)) {
    EnableWindow(GetDlgItem(dialog_, COLOR_MIX), FALSE);
  } else if (fullOnlyWidth_ > 0) {
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT rect{};
      GetWindowRect(child, &rect);
      // Window rectangles are in screen coordinates, while the limit counts from the dialog's
      // client edge.
      MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
      if (rect.left >= shortForm.right) ShowWindow(child, SW_HIDE);
    }
    RECT window{};
    GetWindowRect(dialog_, &window);
    // The outer width shrinks by the client's surplus, so the frame keeps its size.
    SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left - fullOnlyWidth_, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // TRUE lets the system set the first focus. A hook decides that itself, and it is called last so
  // that it sees the finished dialog.
  if (!has(CC_ENABLEHOOK)) return TRUE;
  return static_cast<INT_PTR>(callHook(WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(&record_)));
}

// Works once: the enabled button stands for "not yet open". After CC_PREVENTFULLOPEN it is
// disabled from the start, so the form stays short.
void ColourDialog::openFully() {
  HWND mix = GetDlgItem(dialog_, COLOR_MIX);
  if (!mix || !IsWindowEnabled(mix)) return;
  RECT window{};
  GetWindowRect(dialog_, &window);
  SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left + fullOnlyWidth_, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Shows each child again, except a Help button that the caller did not ask for and that was
  // hidden at the start.
  for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (child != GetDlgItem(dialog_, pshHelp) || has(CC_SHOWHELP)) ShowWindow(child, SW_SHOW);
  // The button has done its work; the focus moves on to the values.
  if (HWND red = GetDlgItem(dialog_, COLOR_RED)) SetFocus(red);
  // Disabled after the focus has moved, as a disabled control holding the focus would leave the
  // keyboard without a target.
  EnableWindow(mix, FALSE);
}

// The one way to change the current colour, so that the preview and the mark in the basic grid
// follow it. A colour that is not basic clears the mark with -1. showValues is false when the
// colour comes from the fields, which must not be rewritten under the user's typing.
void ColourDialog::setCurrent(COLORREF colour, bool showValues) {
  current_ = colour;
  ColourGrid::setColours(GetDlgItem(dialog_, COLOR_CURRENT), {colour}, 1);
  const auto& colours = basic();
  const auto found = std::find(colours.begin(), colours.end(), colour);
  ColourGrid::select(GetDlgItem(dialog_, COLOR_BOX1),
                     found == colours.end() ? -1 : static_cast<int>(found - colours.begin()));
  if (!showValues) return;
  // Setting a field's text sends EN_CHANGE at once. Without this flag, going from black to 10, 20,
  // 30 would read the fields after the first one and make 10, 0, 0 the current colour.
  showingValues_ = true;
  SetDlgItemInt(dialog_, COLOR_RED, GetRValue(colour), FALSE);
  SetDlgItemInt(dialog_, COLOR_GREEN, GetGValue(colour), FALSE);
  SetDlgItemInt(dialog_, COLOR_BLUE, GetBValue(colour), FALSE);
  showingValues_ = false;
}

// Reads all three fields whichever one changed. An empty field counts as 0, and 300 is cut to 255
// and written back, so that field and colour agree.
void ColourDialog::takeTypedValues() {
  std::array<BYTE, 3> values{};
  const std::array<int, 3> ids = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    BOOL translated = FALSE;
    UINT value = GetDlgItemInt(dialog_, ids[i], &translated, FALSE);
    if (translated && value > 255) {
      value = 255;
      // The corrected text sends EN_CHANGE too, which would start this method again from within.
      showingValues_ = true;
      SetDlgItemInt(dialog_, ids[i], value, FALSE);
      showingValues_ = false;
    }
    values[i] = translated ? static_cast<BYTE>(value) : 0;
  }
  setCurrent(RGB(values[0], values[1], values[2]), false);
}

// Writes to the custom cell chosen last, or else to the next in turn. After cell 15 the turn goes
// back to 0. The caller's array is changed at once, so an added colour stays even when the dialog
// is cancelled.
void ColourDialog::addToCustomColours() {
  const int cell = customTarget_ >= 0 ? customTarget_ : nextCustom_;
  record_.lpCustColors[cell] = current_;
  HWND custom = GetDlgItem(dialog_, COLOR_CUSTOM1);
  ColourGrid::setColours(custom, customColours(record_), kColumns);
  ColourGrid::select(custom, cell);
  // A chosen cell is used for one addition; the next goes to the cell after it unless another is
  // chosen.
  customTarget_ = -1;
  nextCustom_ = (cell + 1) % kCustomCount;
}

// The colour is put in the record before the question is sent, so a hook can judge it there. An
// answer other than zero keeps the dialog open.
void ColourDialog::ok() {
  record_.rgbResult = current_;
  if (SendMessageA(dialog_, colourOk_, 0, reinterpret_cast<LPARAM>(&record_))) return;
  EndDialog(dialog_, TRUE);
}

INT_PTR ColourDialog::command(int id, int code) {
  switch (id) {
    case IDOK:
      ok();
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog_, FALSE);
      return TRUE;
    case pshHelp: {
      // Registered once, on first use. Without an owner there is nobody to tell.
      static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
      if (record_.hwndOwner)
        SendMessageA(record_.hwndOwner, help, reinterpret_cast<WPARAM>(dialog_), reinterpret_cast<LPARAM>(&record_));
      return TRUE;
    }
    case COLOR_MIX:
      openFully();
      return TRUE;
    case COLOR_ADD:
      addToCustomColours();
      return TRUE;
    case COLOR_BOX1:
      // Other notifications of the grid change nothing, but still count as handled.
      if (code == ColourGrid::kCellChosen) {
        const int cell = ColourGrid::selection(GetDlgItem(dialog_, COLOR_BOX1));
        if (cell >= 0) setCurrent(basic()[static_cast<std::size_t>(cell)], true);
      }
      return TRUE;
    case COLOR_CUSTOM1:
      if (code == ColourGrid::kCellChosen) {
        const int cell = ColourGrid::selection(GetDlgItem(dialog_, COLOR_CUSTOM1));
        if (cell >= 0) {
          // Remembered so that "Add to Custom Colors" overwrites this cell.
          customTarget_ = cell;
          setCurrent(record_.lpCustColors[cell], true);
        }
      }
      return TRUE;
    case COLOR_RED:
    case COLOR_GREEN:
    case COLOR_BLUE:
      // Changes made by the dialog itself are passed over; only typing sets the colour from the
      // fields.
      if (code == EN_CHANGE && !showingValues_) takeTypedValues();
      return TRUE;
    default:
      return FALSE;
  }
}

// Each message goes to the hook first and to the dialog's own handling only when the hook answers
// zero. WM_INITDIALOG is the exception: the object is set up first, and initialize() calls the
// hook.
INT_PTR CALLBACK ColourDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<ColourDialog*>(lParam);
    self->dialog_ = dialog;
    // Stored before initialize(), since filling the fields there sends messages that come back
    // through this procedure and need the object.
    SetPropA(dialog, kDialogProperty, self);
    return self->initialize(wParam);
  }
  auto* self = static_cast<ColourDialog*>(GetPropA(dialog, kDialogProperty));
  // Messages that come before WM_INITDIALOG, such as the one setting the font, find no object yet.
  if (!self) return FALSE;
  // The window's last message: the property is taken off, and the hook is not called for it.
  if (message == WM_NCDESTROY) {
    RemovePropA(dialog, kDialogProperty);
    return FALSE;
  }
  if (const UINT_PTR handled = self->callHook(message, wParam, lParam)) {
    // The registered messages' answer is the hook's.
    if (message == self->colourOk_ || message == self->setRgb_) {
      // A dialog procedure's return value says only whether the message was handled. The sender's
      // answer goes through DWLP_MSGRESULT, which is how ok() learns of a hook's refusal.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(handled));
      return TRUE;
    }
    return static_cast<INT_PTR>(handled);
  }
  if (message == self->setRgb_) {
    // Only the three colour bytes of the sent value are kept, as for the starting colour.
    self->setCurrent(static_cast<COLORREF>(lParam) & 0x00FFFFFF, true);
    return TRUE;
  }
  if (message == WM_COMMAND) return self->command(LOWORD(wParam), HIWORD(wParam));
  return FALSE;
}

}  // namespace platform::commdlg

// The error is written on each call, so an older one does not linger. A cancelled dialog answers
// FALSE with error 0, which tells it apart from a failure. The record is checked before it is
// dereferenced for the dialog.
BOOL ChooseColorA(LPCHOOSECOLORA record) {
  DWORD& error = platform::commdlg::lastDialogError();
  error = platform::commdlg::faultOf(record);
  if (error) return FALSE;
  platform::commdlg::ColourDialog dialog(*record);
  const BOOL chosen = dialog.run();
  error = dialog.error;
  return chosen;
}
