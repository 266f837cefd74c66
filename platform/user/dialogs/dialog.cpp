// Dialogs: making them from templates, the modal loop, EndDialog, the
// default dialog procedure and dialog units.
#include "platform/user/dialogs/Dialog.h"

#include "platform/user/Classes.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::user {
namespace {

// Null until setDialogTemplateLookup installs a function. It is atomic so that one thread can
// install it while another is making a dialog.
std::atomic<DialogTemplateLookup> templateLookup{nullptr};

// A bound for templates handed over by pointer: they are trusted to be
// well-formed, as the system trusts them.
constexpr std::size_t kTrustedTemplateSize = std::size_t{1} << 24;

// Multiplies in 64 bits, then rounds to the nearest integer with halves going away from zero; the
// denominator must be positive. For 7 * 6 / 4 the steps are 42 + 2 = 44 and 44 / 4 = 11, and -7
// gives -11.
int mulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

HFONT makeTemplateFont(const DialogTemplate& description) {
  LOGFONTA font{};
  // 0x7FFF asks for the font of message boxes.
  const int points = description.pointSize == 0x7FFF ? 8 : description.pointSize;
  // A negative height asks for the character height without internal leading. At 96 dots per inch
  // 8 points give (768 + 36) / 72 = 11, so the height is -11.
  font.lfHeight = -mulDiv(points, 96, 72);
  font.lfWeight = static_cast<LONG>(description.weight);
  font.lfItalic = description.italic;
  font.lfCharSet = description.charset;
  std::string face = description.faceName.empty() ? "MS Shell Dlg" : description.faceName;
  // A shell-font template asks for the shell's newer dialog face.
  if ((description.style & DS_SHELLFONT) == DS_SHELLFONT && equalsIgnoreCase(face, "MS Shell Dlg"))
    face = "MS Shell Dlg 2";
  // The structure starts zeroed and the last byte is left out of the copy, so a longer face name
  // is cut but still terminated.
  std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
  return CreateFontIndirectA(&font);
}

bool isDefaultPushButton(HWND control) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  if (!equalsIgnoreCase(name, "Button")) return false;
  // The button types are values within a mask, not separate flags, so the type bits are isolated
  // before comparing.
  return (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// A template's x of CW_USEDEFAULT in its 16 bits: the system picks the place.
constexpr short kDefaultDialogPosition = static_cast<short>(0x8000);

// Moves a rectangle without resizing it. Left and top are corrected last, so one larger than the
// area keeps its top left corner inside. With an area from 0 to 1000, 900..1100 moves to
// 800..1000, while 0..1200 goes to -200 first and then back to 0.
RECT clampIntoWorkArea(RECT rect) {
  const RECT area = workArea();
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  if (rect.right > area.right) rect.left = area.right - width;
  if (rect.bottom > area.bottom) rect.top = area.bottom - height;
  if (rect.left < area.left) rect.left = area.left;
  if (rect.top < area.top) rect.top = area.top;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  return rect;
}

// Results of these messages are the dialog procedure's own answer, not
// DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
  switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    // createDialog reads this answer to decide whether it places the first focus itself.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

// Changes the default id and moves the default look with it. While a focused push button wears the
// look, only the id changes; dialogSetFocus gives the look to the new default button once the
// focus goes to something other than a push button.
void setDefaultId(HWND dialog, DialogInfo& info, WORD id) {
  // The old default button loses its look, the new one gets it.
  HWND focus = GetFocus();
  const bool focusIsPushButton =
      focus && IsChild(dialog, focus) && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
  if (info.defaultId && !focusIsPushButton) {
    HWND old = GetDlgItem(dialog, info.defaultId);
    // The dialog code is asked first because BM_SETSTYLE replaces a button's type: sent to a check
    // box, it would turn that into a push button.
    if (old && (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  info.defaultId = id;
  HWND button = GetDlgItem(dialog, id);
  if (button && !focusIsPushButton && (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Handles what the dialog procedure declined, or everything while no procedure is set. The state
// is made here on first use, so messages that arrive during window creation already have one. It
// is still null when the window is not found, hence the checks on `info`.
LRESULT defaultProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = dialogInfo(dialog, true);
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The question goes through the window's own procedure, so that the dialog procedure can
      // choose the brush. DefWindowProcA is asked only when that yields none.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
      RECT client{};
      GetClientRect(dialog, &client);
      FillRect(dc, &client, brush);
      return 1;
    }
    case WM_NCDESTROY:
      // Only a font made from the template is deleted with the window. One that came by WM_SETFONT
      // stays with its sender.
      if (info && info->ownsFont && info->font) {
        DeleteObject(info->font);
        info->font = nullptr;
      }
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_SHOWWINDOW:
      // Remembers the focused control as the window is being hidden, so that a later activation
      // can return to it.
      if (!wParam) saveDialogFocus(dialog);
      return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) restoreDialogFocus(dialog);
      else saveDialogFocus(dialog);
      return 0;
    case WM_SETFOCUS:
      // Passes the focus on from the dialog to a control. With no control to take it,
      // restoreDialogFocus leaves the focus alone if the dialog already has it, so this does not
      // call itself again.
      restoreDialogFocus(dialog);
      return 0;
    case DM_SETDEFID:
      if (info) setDefaultId(dialog, *info, static_cast<WORD>(wParam));
      return TRUE;
    case DM_GETDEFID: {
      // The id is in the low word and DC_HASDEFID in the high one, so a caller can tell an answer
      // from the plain 0 that means no default.
      if (info && info->defaultId) return MAKELONG(info->defaultId, DC_HASDEFID);
      // Only direct children are searched, in z-order, and the find is not stored: the next
      // request searches again.
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (isDefaultPushButton(child)) return MAKELONG(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
      return 0;
    }
    case DM_REPOSITION: {
      // A child dialog's place belongs to its parent, so the work area of the screen does not
      // apply to it.
      if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) return 0;
      RECT rect{};
      GetWindowRect(dialog, &rect);
      const RECT moved = clampIntoWorkArea(rect);
      SetWindowPos(dialog, nullptr, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target = nullptr;
      // A nonzero low word of lParam makes wParam the handle of the control. Otherwise wParam is a
      // direction: zero for the next tab stop, nonzero for the previous one.
      if (LOWORD(lParam)) target = reinterpret_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) dialogSetFocus(dialog, target);
      return 0;
    }
    case WM_CLOSE: {
      // The close box and Alt+F4 act as Cancel, unless Cancel is disabled.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return 0;
      // Posted rather than sent, so WM_CLOSE is finished before the procedure ends the dialog.
      // Without a Cancel control the command is still posted, with a null handle.
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_SETFONT:
      if (info) {
        // The old font goes only if the dialog owns it and the same handle is not being set again,
        // which would leave the dialog with a deleted font.
        if (info->ownsFont && info->font && info->font != reinterpret_cast<HFONT>(wParam)) DeleteObject(info->font);
        info->font = reinterpret_cast<HFONT>(wParam);
        // The new font belongs to the sender. createDialog sends its template font through here
        // too and claims the ownership again afterwards.
        info->ownsFont = false;
        if (info->font) info->baseUnits = baseUnitsOf(info->font);
      }
      return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_NOTIFY:
      return 0;
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

// Disables the owner of a modal dialog and remembers to enable it again.
void disableOwner(HWND owner, DialogInfo& info) {
  // An owner that is already disabled is not remembered. Otherwise closing this dialog would
  // enable a window that something else had disabled.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    info.ownerDisabled = owner;
  }
}

}  // namespace

// The tree lock covers only the lookup, while the pointer is used after its release and dies with
// the window. Code that sends messages or creates windows has to fetch it again afterwards, as
// createDialog does.
DialogInfo* dialogInfo(HWND dialog, bool create) {
  auto lock = lockTree();
  Window* found = findWindowLocked(dialog);
  if (!found) return nullptr;
  if (!found->dialog) {
    if (!create) return nullptr;
    found->dialog = std::make_unique<DialogInfo>();
  }
  return static_cast<DialogInfo*>(found->dialog.get());
}

SIZE systemBaseUnits() { return SIZE{8, 16}; }

SIZE baseUnitsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return systemBaseUnits();
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  SIZE extent{};
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE units = systemBaseUnits();
  // Letters 338 pixels wide in total give 338 / 26 = 13 and (13 + 1) / 2 = 7, the rounded average
  // of 6.5. If either measurement fails, the system units set above stay.
  if (GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, letters, 52, &extent)) {
    // The system's rounding: half the width of two letters, rounded.
    units.cx = (extent.cx / 26 + 1) / 2;
    units.cy = metrics.tmHeight;
  }
  // The font must be out of the device context before that is deleted, so that its owner can
  // delete the font later.
  SelectObject(dc, previous);
  DeleteDC(dc);
  return units;
}

void saveDialogFocus(HWND dialog) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) return;
  HWND focus = GetFocus();
  // A focus outside the dialog leaves the control saved earlier in place.
  if (focus && IsChild(dialog, focus)) info->savedFocus = focus;
}

void restoreDialogFocus(HWND dialog) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) return;
  // The saved control may have been destroyed, hidden or disabled since, so its fitness is tested
  // again before it gets the focus.
  HWND target = info->savedFocus;
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
      !IsWindowVisible(target))
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) dialogSetFocus(dialog, target);
  else if (GetFocus() != dialog) SetFocus(dialog);
}

// Keeps the default look on one push button at a time: it is taken from the old holder first, then
// given to the new one, and the focus moves last.
void dialogSetFocus(HWND dialog, HWND control) {
  // Read once before any style changes, because BM_SETSTYLE below would change what the control
  // answers.
  const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
  // The default look follows the focused push button, else the default id.
  DialogInfo* info = dialogInfo(dialog);
  HWND previous = GetFocus();
  if (previous && previous != control && IsChild(dialog, previous) &&
      (SendMessageA(previous, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessageA(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    // With a default id, that button is the other place where the look may sit. Without one the
    // holder is unknown, so the direct children are searched.
    if (info && info->defaultId) {
      HWND standard = GetDlgItem(dialog, info->defaultId);
      if (standard && standard != control && (SendMessageA(standard, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageA(standard, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    } else {
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != control && (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
          SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (code & DLGC_UNDEFPUSHBUTTON) SendMessageA(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  } else if (info && info->defaultId) {
    // The focus goes to something that is not a push button, so the default button gets the look
    // back. Moving from a Help button to an edit, for example, marks OK again.
    HWND standard = GetDlgItem(dialog, info->defaultId);
    if (standard && (SendMessageA(standard, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
      SendMessageA(standard, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  SetFocus(control);
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

// Makes the window hidden, then its controls, then sends WM_INITDIALOG, and shows it last, so that
// nothing appears half built. Null means a failure, or that the dialog was destroyed while it was
// being made.
HWND createDialog(HINSTANCE instance, const DialogTemplate& description, HWND parent, DLGPROC procedure,
                  LPARAM parameter, bool modal) {
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  DWORD style = description.style;
  DWORD exStyle = description.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    // A control dialog lives inside another window, so it has no caption of its own.
    // WS_EX_CONTROLPARENT lets the outer dialog's Tab order reach its controls.
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  if (style & DS_CONTEXTHELP) exStyle |= WS_EX_CONTEXTHELP;
  // Kept from the template before the next line clears the bit: a modal dialog is made as a
  // top-level window even when its template says WS_CHILD.
  const bool child = (style & WS_CHILD) != 0;
  if (modal) style &= ~WS_CHILD;

  HFONT font = nullptr;
  SIZE units = systemBaseUnits();
  // The font has to be made and measured before any conversion, since the template's coordinates
  // are in units of this font.
  if (description.style & DS_SETFONT) {
    font = makeTemplateFont(description);
    if (font) units = baseUnitsOf(font);
  }
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height. With base units of 6 x 13, a size of 50 x 14 becomes 75 x 23 pixels.
  auto toPixelsX = [&](int value) { return mulDiv(value, units.cx, 4); };
  auto toPixelsY = [&](int value) { return mulDiv(value, units.cy, 8); };

  // The template gives the client size, and the frame, caption and menu are added round it. That
  // leaves rect.left and rect.top at zero or below; adding them to x and y later puts the client
  // area, not the frame, at the template's place.
  RECT rect{0, 0, toPixelsX(description.cx), toPixelsY(description.cy)};
  AdjustWindowRectEx(&rect, style, !description.menu.empty(), exStyle);
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  LONG x = toPixelsX(description.x);
  LONG y = toPixelsY(description.y);
  HWND windowParent = parent;
  if (!child || modal) {
    // A top-level window is owned by a top-level window, so a control passed as parent is replaced
    // by its root. The placement below still measures from `parent` itself.
    windowParent = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    // A template that leaves the place to the system (DS_CENTER, the
    // default position CW_USEDEFAULT stands for, or 0,0) is centred: on
    // the visible owner, else on the work area, as the system's dialogs
    // come up through the application class library. Other places, and
    // any with DS_ABSALIGN, are the template's.
    const bool defaultPlace = description.x == kDefaultDialogPosition ||
                              (description.x == 0 && description.y == 0 && !(style & DS_ABSALIGN));
    if ((style & DS_CENTER) || defaultPlace) {
      RECT area = workArea();
      // DS_CENTER keeps to the work area. The owner is used only for a default place, and only
      // while it is visible and not minimized, since its rectangle is of no use otherwise.
      if (!(style & DS_CENTER) && windowParent && IsWindowVisible(windowParent) && !IsIconic(windowParent))
        GetWindowRect(windowParent, &area);
      x = area.left + (area.right - area.left - width) / 2;
      y = area.top + (area.bottom - area.top - height) / 2;
    } else {
      // Relative to the parent's client area unless DS_ABSALIGN.
      if (parent && !(style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        x += origin.x;
        y += origin.y;
      }
      x += rect.left;
      y += rect.top;
    }
    // Applies to centred dialogs too: one centred on an owner near the edge of the screen is moved
    // back into the work area.
    const RECT placed = clampIntoWorkArea(RECT{x, y, x + width, y + height});
    x = placed.left;
    y = placed.top;
  } else {
    // A child dialog stays in its parent's client coordinates and is not clamped.
    x += rect.left;
    y += rect.top;
  }

  const std::string className = description.className.empty() ? WC_DIALOG : description.className;
  // Points into `className`, which therefore has to live until the window is made.
  LPCSTR classArgument = className.c_str();
  ATOM atom = 0;
  // Numbers past 5 digits are names, never an exception.
  if (className.size() > 1 && className.size() <= 6 && className[0] == '#' &&
      className.find_first_not_of("0123456789", 1) == std::string::npos) {
    atom = static_cast<ATOM>(std::stoul(className.substr(1)));
    if (atom != 32770) classArgument = MAKEINTATOM(atom);
    else classArgument = WC_DIALOG;
  }
  // WS_VISIBLE is held back here; the end of this function looks at the template's style again to
  // decide whether to show the window.
  HWND dialog = CreateWindowExA(exStyle, classArgument, description.title.c_str(), style & ~WS_VISIBLE, x, y, width,
                                height, windowParent, nullptr, instance, reinterpret_cast<LPVOID>(parameter));
  if (!dialog) {
    // No dialog state owns the font yet, so it is deleted by hand.
    if (font) DeleteObject(font);
    // An error that window creation reported is kept; this one only fills the gap when there is
    // none.
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  DialogInfo* info = dialogInfo(dialog, true);
  info->baseUnits = units;
  // Set only after creation, so during CreateWindowExA DefDlgProcA finds no procedure and goes
  // straight to the default processing.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  if (font) {
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // The message may have run the dialog procedure, so the state is looked up again. The default
    // WM_SETFONT handling clears the ownership, which is why font, ownership and units are written
    // after it.
    info = dialogInfo(dialog);
    if (!info) return nullptr;
    info->font = font;
    info->ownsFont = true;
    info->baseUnits = units;
  }

  for (const auto& item : description.items) {
    // The corners are converted rather than the size, so that neighbours still touch after
    // rounding. At a base width of 7, an item at x 1 with cx 1 spans pixels 2 to 4, and one at x 2
    // begins at 4.
    RECT area{item.x, item.y, item.x + item.cx, item.y + item.cy};
    area = RECT{toPixelsX(area.left), toPixelsY(area.top), toPixelsX(area.right), toPixelsY(area.bottom)};
    // A picture named by number travels as the system's ordinal text.
    std::string text = item.text;
    if (text.size() > 1 && text.size() <= 6 && text[0] == '#' &&
        text.find_first_not_of("0123456789", 1) == std::string::npos) {
      // The text is the byte 0xFF, then the low and the high byte of the number: "#300" becomes FF
      // 2C 01.
      const auto id = static_cast<WORD>(std::stoul(text.substr(1)));
      text = std::string("\xFF") + static_cast<char>(id & 0xFF) + static_cast<char>(id >> 8);
    }
    std::vector<BYTE> data;
    LPVOID creation = nullptr;
    if (!item.creationData.empty()) {
      // The control gets the data with its size word in front.
      const auto size = static_cast<WORD>(item.creationData.size() + 2);
      data.resize(size);
      std::memcpy(data.data(), &size, 2);
      std::memcpy(data.data() + 2, item.creationData.data(), item.creationData.size());
      creation = data.data();
    }
    LPCSTR itemClass = item.className.c_str();
    if (item.className.size() > 1 && item.className.size() <= 6 && item.className[0] == '#' &&
        item.className.find_first_not_of("0123456789", 1) == std::string::npos)
      itemClass = MAKEINTATOM(static_cast<ATOM>(std::stoul(item.className.substr(1))));
    // WS_EX_NOPARENTNOTIFY spares the dialog a WM_PARENTNOTIFY for the control. For a child window
    // the menu argument carries the control's id.
    HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass, text.c_str(),
                                   item.style | WS_CHILD, area.left, area.top, area.right - area.left,
                                   area.bottom - area.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance, creation);
    if (!control) {
      // With DS_NOFAILCREATE a control that cannot be made is left out. Otherwise the whole dialog
      // is given up, and the error is set after DestroyWindow, whose handlers might change it.
      if (description.style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Creating the control and setting its font can run other code that destroys the dialog, so
    // the state is looked up again for each item.
    info = dialogInfo(dialog);
    if (!info) return nullptr;
    // The first default push button in template order sets the default id, and later ones do not
    // replace it.
    if (!info->defaultId && isDefaultPushButton(control)) info->defaultId = static_cast<WORD>(item.id);
  }

  if (modal) {
    info = dialogInfo(dialog);
    // Done before WM_INITDIALOG, so that an EndDialog called from there already finds the owner it
    // has to enable.
    if (info) disableOwner(windowParent, *info);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has placed
  // it itself. The window may also be gone by now.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter) && IsWindow(dialog)) {
    // The procedure may have changed the controls: look again.
    first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (first) dialogSetFocus(dialog, first);
  }
  if (!IsWindow(dialog)) return nullptr;
  // The live style is tested because the procedure may have shown the window already. A template
  // without WS_VISIBLE stays hidden here; runModal shows it when the dialog is modal.
  if ((description.style & WS_VISIBLE) && !(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

// Runs a message loop until EndDialog, a quit message, an error or the loss of the window. Then it
// enables the owner if that is still due, and destroys the dialog.
INT_PTR runModal(HWND dialog, HWND owner) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) return -1;
  // `info` is not used after this line, because any message handled in the loop may destroy the
  // window and its state.
  std::shared_ptr<ModalState> state = info->modal;
  // If EndDialog was called during WM_INITDIALOG, `ended` is already set: the window is not shown
  // here and the loop does not run.
  if (!state->ended && !(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  const bool idleMessages = !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG);
  MSG message{};
  while (!state->ended && IsWindow(dialog)) {
    // The owner hears of idleness only when the queue is empty. PM_NOREMOVE leaves a waiting
    // message for GetMessageA below.
    if (idleMessages && owner && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
      SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
    // No window filter, so the thread's other windows go on getting their messages while the
    // dialog is up.
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // A quit ends the loop; the outer loop gets it again.
      PostQuitMessage(static_cast<int>(message.wParam));
      // A result that EndDialog has already stored wins over the quit.
      if (!state->ended) {
        state->ended = true;
        state->result = 0;
      }
      break;
    }
    if (got < 0) break;
    if (CallMsgFilterA(&message, MSGF_DIALOGBOX)) continue;
    // The filter above may have destroyed the dialog, so it is tested again. IsDialogMessageA
    // dispatches the messages it takes; only the others are dispatched here.
    if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // EndDialog only hides the window, so it is destroyed here. An owner is still recorded only when
  // the loop stopped without EndDialog, and it is enabled before the dialog goes so that it can
  // take the activation.
  if (IsWindow(dialog)) {
    DialogInfo* current = dialogInfo(dialog);
    if (current && current->ownerDisabled && IsWindow(current->ownerDisabled)) {
      EnableWindow(current->ownerDisabled, TRUE);
      current->ownerDisabled = nullptr;
    }
    DestroyWindow(dialog);
  }
  return state->result;
}

}  // namespace platform::user

using namespace platform::user;

namespace platform::user {

void setDialogTemplateLookup(DialogTemplateLookup lookup) { templateLookup.store(lookup); }

bool lookUpDialogTemplate(HINSTANCE instance, LPCSTR name, std::vector<BYTE>& bytes) {
  // Loaded once, so the test and the call use the same function even if another thread installs a
  // new one in between.
  DialogTemplateLookup lookup = templateLookup.load();
  return lookup && lookup(instance, name, bytes);
}

LRESULT dialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(dialog, message, wParam, lParam);
}

}  // namespace platform::user

static bool findTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate& description) {
  std::vector<BYTE> bytes;
  // A template that is not found and one that cannot be decoded give the caller the same error.
  if (!lookUpDialogTemplate(instance, name, bytes) || !decodeDialogTemplate(bytes.data(), bytes.size(), description)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  return true;
}

static bool readTemplate(LPCDLGTEMPLATEA dialogTemplate, DialogTemplate& description) {
  // A bare pointer comes without a size, so the reader gets a bound of 16 MB. In practice it stops
  // where the template's own counts and terminators end.
  if (!dialogTemplate || !decodeDialogTemplate(dialogTemplate, kTrustedTemplateSize, description)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

static INT_PTR dialogBox(HINSTANCE instance, const DialogTemplate& description, HWND parent, DLGPROC procedure,
                         LPARAM parameter) {
  // Found the same way as in createDialog, so that WM_ENTERIDLE goes to the very window that was
  // disabled.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  HWND dialog = createDialog(instance, description, parent, procedure, parameter, true);
  if (!dialog) return -1;
  return runModal(dialog, owner);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
  // A bad parent answers 0, while a missing template or a failed creation answers -1. The test
  // comes first, so this error wins when both are wrong.
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  DialogTemplate description;
  if (!findTemplate(instance, templateName, description)) return -1;
  return dialogBox(instance, description, parent, procedure, parameter);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter) {
  if (parent && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  DialogTemplate description;
  if (!readTemplate(dialogTemplate, description)) return -1;
  return dialogBox(instance, description, parent, procedure, parameter);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
  DialogTemplate description;
  if (!findTemplate(instance, templateName, description)) return nullptr;
  // Modeless: the call returns at once and the caller's own loop serves the dialog. A bad parent
  // is found in createDialog, after the template has been read.
  return createDialog(instance, description, parent, procedure, parameter, false);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC procedure, LPARAM parameter) {
  DialogTemplate description;
  if (!readTemplate(dialogTemplate, description)) return nullptr;
  return createDialog(instance, description, parent, procedure, parameter, false);
}

// Records the result and hides the window but does not destroy it; runModal does that once its
// loop sees `ended`. It may be called as early as WM_INITDIALOG. For a modeless dialog nothing
// here destroys the window.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogInfo* info = dialogInfo(dialog);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->modal->ended = true;
  info->modal->result = result;
  HWND owner = info->ownerDisabled;
  // Cleared so that runModal does not enable the owner a second time.
  info->ownerDisabled = nullptr;
  // The owner is enabled before the dialog hides, so that it takes the activation.
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Wakes the modal loop.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

// Asks the dialog procedure first; a nonzero answer means it handled the message. The value
// returned is then DWLP_MSGRESULT, except for the messages in answersDirectly. Zero leads to the
// default processing.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  INT_PTR result = 0;
  if (procedure) {
    // Cleared so that a value left by an earlier message is not returned for this one. A message
    // the procedure sends to its own dialog clears it too, so a procedure should set it just
    // before returning.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    result = procedure(dialog, message, wParam, lParam);
    // With the window gone, DWLP_MSGRESULT can no longer be read and the default processing has
    // nothing to work on.
    if (!IsWindow(dialog)) return answersDirectly(message) ? result : 0;
  }
  if (result) return answersDirectly(message) ? result : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
  return defaultProcessing(dialog, message, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DialogInfo* info = dialogInfo(dialog);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // These follow the dialog's current font: 8 x 16 turns the point (4, 8) into (8, 16), and a
  // later WM_SETFONT can change the outcome.
  const SIZE units = info->baseUnits;
  rect->left = mulDiv(rect->left, units.cx, 4);
  rect->right = mulDiv(rect->right, units.cx, 4);
  rect->top = mulDiv(rect->top, units.cy, 8);
  rect->bottom = mulDiv(rect->bottom, units.cy, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  const SIZE units = systemBaseUnits();
  // The width is in the low word and the height in the high one: 8 and 16 make 0x00100008.
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}
