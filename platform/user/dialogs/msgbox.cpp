// Message boxes: a dialog of their own, laid out from the text, answered
// by a person (or the test driver), or at once by the root's setting for
// unattended runs. Every one is recorded in the root.
#include "platform/user/dialogs/Dialog.h"

#include "platform/user/MessageQueue.h"
#include "platform/user/RootRecords.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform::user {
namespace {

// Builds a message box in memory, runs it as a modal dialog and returns the id of the button that
// ended it. MessageBoxExA first asks for an unattended answer; failing that, layout measures the
// text and places the icon, label and buttons, and messageBoxProc fills in the text and turns
// commands into an answer. buttonsOf is the shared source for the layout, the default button and
// the accepted commands, so the three agree. An answer from either path is recorded in the root
// before it is returned.
constexpr char kMessageBoxProperty[] = "PNQT.MessageBox";
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

// The buttons are in display order, left to right. hasCancel tells messageBoxProc whether IDCANCEL
// is an answer of its own or needs the special handling there.
struct ButtonSet {
  std::vector<std::pair<int, const char*>> buttons;
  bool hasCancel;
};

ButtonSet buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, true};
    case MB_ABORTRETRYIGNORE: return {{{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}, false};
    case MB_YESNOCANCEL: return {{{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}, true};
    case MB_YESNO: return {{{IDYES, "&Yes"}, {IDNO, "&No"}}, false};
    case MB_RETRYCANCEL: return {{{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}, true};
    case MB_OK:
    default: return {{{IDOK, "OK"}}, false};
  }
}

// The MB_DEFBUTTON bits are an index shifted left by eight: MB_YESNO with MB_DEFBUTTON2 gives 1
// and so IDNO. An index past the last button, such as MB_DEFBUTTON3 on the same box, falls back to
// the first, IDYES.
int defaultButton(UINT type) {
  const ButtonSet set = buttonsOf(type);
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return set.buttons[index < set.buttons.size() ? index : 0].first;
}

// The answer of the root's setting, or 0 when a person answers.
int unattendedAnswer(UINT type) {
  const std::string setting = toLowerAscii(rootSetting("messagebox"));
  if (setting.empty()) return 0;
  struct Name {
    const char* name;
    int id;
  };
  static const Name names[] = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
                               {"ignore", IDIGNORE}, {"yes", IDYES},       {"no", IDNO}};
  for (const auto& each : names)
    if (setting == each.name) return each.id;
  // Names are tried first; after them a positive number is taken as the id itself. Other text,
  // such as "default", makes atoi return 0 and picks the box's default button.
  const int number = std::atoi(setting.c_str());
  if (number > 0) return number;
  return defaultButton(type);
}

// Keeps a record on one line, with real tabs only between its fields. The backslash is doubled
// too, so that a typed \n and a real line break stay different in the log.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

void record(const std::string& caption, const std::string& text, UINT type, int answer) {
  char typeText[16];
  std::snprintf(typeText, sizeof typeText, "0x%08X", type);
  appendRootRecord("messageboxes.log",
                   escaped(caption) + '\t' + escaped(text) + '\t' + typeText + '\t' + std::to_string(answer));
}

struct BoxState {
  UINT type;
  HWND owner;
  std::string text;
};

INT_PTR CALLBACK messageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* state = reinterpret_cast<const BoxState*>(lParam);
      // The high bit keeps the property value nonzero even for a plain MB_OK box, whose type is 0,
      // so the property can be told from a missing one.
      SetPropA(dialog, kMessageBoxProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(state->type | 0x80000000u)));
      // The type is copied into the dialog because WM_COMMAND comes later and carries no BoxState
      // pointer.
      SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(state->type));
      // The text is set here rather than in the template, where "#12" would
      // name a picture.
      SetDlgItemTextA(dialog, kTextId, state->text.c_str());
      HWND button = GetDlgItem(dialog, defaultButton(state->type));
      if (button) dialogSetFocus(dialog, button);
      // By the WM_INITDIALOG convention, FALSE says that the focus has been set here; TRUE would
      // ask for the default focus instead.
      return FALSE;
    }
    case WM_COMMAND: {
      const auto type = static_cast<UINT>(GetWindowLongPtrA(dialog, DWLP_USER));
      const int id = LOWORD(wParam);
      const ButtonSet set = buttonsOf(type);
      if (id == IDCANCEL && !set.hasCancel) {
        // Escape and the close box answer a box with OK alone; boxes that
        // ask a question must be answered.
        if ((type & MB_TYPEMASK) == MB_OK) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Help is not part of buttonsOf, so it is handled before the search below; it notifies the
      // owner and leaves the box open.
      if (id == IDHELP) {
        HWND owner = GetWindow(dialog, GW_OWNER);
        HELPINFO help{};
        help.cbSize = sizeof help;
        help.iContextType = HELPINFO_WINDOW;
        help.hItemHandle = dialog;
        if (owner) SendMessageA(owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        return TRUE;
      }
      for (const auto& button : set.buttons)
        if (button.first == id) {
          EndDialog(dialog, id);
          return TRUE;
        }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The text's size in dialog units of the box's font.
SIZE measure(const std::string& text, const DialogTemplate& description, SIZE& units) {
  LOGFONTA font{};
  font.lfHeight = -11;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, description.faceName.c_str());
  HFONT handle = CreateFontIndirectA(&font);
  units = baseUnitsOf(handle);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, handle);
  // The wrap width is five eighths of the screen, 1200 pixels on a screen 1920 wide; DT_CALCRECT
  // then replaces right and bottom with the size the text needs.
  RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
  DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(handle);
  // Pixels become dialog units, a quarter of the base width and an eighth of the base height,
  // rounded up. With base units of 6 by 13, a text of 100 by 26 pixels gives 68 by 16, one unit of
  // the width being spare.
  const LONG width = (rect.right * 4 + units.cx - 1) / units.cx + 1;
  const LONG height = (rect.bottom * 8 + units.cy - 1) / units.cy;
  return SIZE{width, std::max<LONG>(height, 8)};
}

DialogTemplate layout(const std::string& text, const std::string& caption, UINT type) {
  DialogTemplate box;
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE | DS_NOIDLEMSG;
  if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) box.exStyle |= WS_EX_TOPMOST;
  box.title = caption;
  box.faceName = "MS Shell Dlg";
  box.pointSize = 8;
  SIZE units{};
  const SIZE textSize = measure(text, box, units);
  const UINT icon = type & MB_ICONMASK;
  const short margin = 7;
  short left = margin;
  short top = margin;
  if (icon) {
    LPCSTR name = IDI_INFORMATION;
    if (icon == MB_ICONHAND) name = IDI_HAND;
    else if (icon == MB_ICONQUESTION) name = IDI_QUESTION;
    else if (icon == MB_ICONEXCLAMATION) name = IDI_EXCLAMATION;
    DialogItem picture;
    picture.className = "Static";
    picture.text = "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    picture.id = kIconId;
    picture.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    picture.x = margin;
    picture.y = margin;
    picture.cx = 21;
    picture.cy = 20;
    box.items.push_back(picture);
    left = margin + 21 + 7;
  }
  DialogItem label;
  label.className = "Static";
  label.id = kTextId;
  label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP;
  label.x = left;
  label.y = top;
  label.cx = static_cast<short>(textSize.cx);
  label.cy = static_cast<short>(textSize.cy);
  box.items.push_back(label);

  const ButtonSet set = buttonsOf(type);
  std::vector<std::pair<int, const char*>> buttons = set.buttons;
  if (type & MB_HELP) buttons.emplace_back(IDHELP, "Help");
  const short buttonWidth = 50;
  const short buttonHeight = 14;
  const short gap = 4;
  const auto count = static_cast<short>(buttons.size());
  const short buttonsWidth = static_cast<short>(count * buttonWidth + (count - 1) * gap);
  // The icon's lower edge counts when it lies below the text's. With a text of 68 by 16 units, no
  // icon and two buttons, the content ends at 23, the buttons need 104 units, the box is 118 wide,
  // and the first button lands at 7,33.
  const short contentBottom = static_cast<short>(std::max<LONG>(top + textSize.cy, icon ? margin + 20 : 0));
  const short width = static_cast<short>(std::max<LONG>(left + textSize.cx + margin, buttonsWidth + 2 * margin));
  const short buttonTop = static_cast<short>(contentBottom + 10);
  short x = static_cast<short>((width - buttonsWidth) / 2);
  const int standard = defaultButton(type);
  bool first = true;
  for (const auto& [id, name] : buttons) {
    DialogItem button;
    button.className = "Button";
    button.text = name;
    button.id = static_cast<DWORD>(id);
    // WS_GROUP on the first button starts a new group, so the arrow keys stay among the buttons.
    button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == standard ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                   (first ? WS_GROUP : 0);
    button.x = x;
    button.y = buttonTop;
    button.cx = buttonWidth;
    button.cy = buttonHeight;
    box.items.push_back(button);
    x = static_cast<short>(x + buttonWidth + gap);
    first = false;
  }
  box.cx = width;
  box.cy = static_cast<short>(buttonTop + buttonHeight + margin);
  return box;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  const std::string body = text ? text : "";
  const std::string title = caption ? caption : "Error";
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (const int answer = unattendedAnswer(type)) {
    record(title, body, type, answer);
    return answer;
  }
  // A task-modal box without an owner disables the thread's windows.
  std::vector<HWND> disabled;
  if (!owner && (type & MB_TASKMODAL)) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) {
          if (IsWindowEnabled(window) && IsWindowVisible(window)) {
            reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    // Only windows that were enabled and visible were collected, so the loop after the box does
    // not enable one that was disabled before. This runs before createDialog, which keeps the box
    // itself out of the list.
    for (HWND window : disabled) EnableWindow(window, FALSE);
  }
  const DialogTemplate box = layout(body, title, type);
  BoxState state{type, owner, body};
  HWND dialog = createDialog(nullptr, box, owner, messageBoxProc, reinterpret_cast<LPARAM>(&state), true);
  int answer = 0;
  // If the dialog could not be created the answer stays 0; the windows are still enabled again and
  // the call is still recorded.
  if (dialog) answer = static_cast<int>(runModal(dialog, owner ? GetAncestor(owner, GA_ROOT) : nullptr));
  for (HWND window : disabled)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  record(title, body, type, answer);
  return answer;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxExA(owner, text, caption, type, 0);
}

BOOL MessageBeep(UINT) { return TRUE; }
