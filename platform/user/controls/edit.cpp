// Edits: single and multi-line text, password, numbers only, read-only,
// limits, selection, undo, the EM_* messages and EN_* notifications.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::user {
namespace {

// Counted in chars of the stored text, so a line break kept as CR LF uses up two of them.
constexpr std::size_t kDefaultLimit = 30000;

// The text the edits of this process cut and copy (the clipboard of the
// system is not kept here).
std::mutex clipboardMutex;
// Hold clipboardMutex for as long as the returned reference is in use. The string is allocated
// once and never freed, so it remains usable while static objects are being destroyed at exit.
std::string& clipboard() {
  static auto* text = new std::string;
  return *text;
}

// One displayed row as a half-open range of indices into the text. After a hard break the next
// start lies past the break characters; after a soft wrap it equals this end.
struct Line {
  std::size_t start;
  std::size_t end;  // before the line break
};

// Per-window state, with positions held as char indices into text. Displayed lines are not cached:
// linesOf works them out from the text, style, font and width at each use, so a change to any of
// these needs no cache reset, but may need updateScroll and a repaint.
struct EditState : WindowState {
  std::string text;
  // The end of the selection that stays put while the caret end moves. Either may be the larger;
  // equal values mean nothing is selected. Code that needs them in order goes through
  // selectionStart and selectionEnd.
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::size_t limit = kDefaultLimit;
  bool modified = false;
  char password = 0;
  // Tells a password character of 0 set by EM_SETPASSWORDCHAR, which shows the text plainly, from
  // none having been set, where the ES_PASSWORD style decides.
  bool passwordSet = false;
  // The whole text as it was before the last replacement, so there is a single level of undo. Each
  // typed character is a replacement of its own: after typing "abc", undo takes back just the "c".
  std::string undoText;
  std::size_t undoCaret = 0;
  bool canUndo = false;
  HFONT font = nullptr;
  int leftMargin = 1;
  int rightMargin = 1;
  // Index of the top displayed line, counting soft-wrapped lines too.
  std::size_t firstLine = 0;
  // Pixels by which the text is shifted left; updateScroll holds it at 0 when the edit wraps.
  int xOffset = 0;
  bool focused = false;
  // True while a mouse drag that began in this edit is extending the selection.
  bool tracking = false;
  // Set once WM_GETDLGCODE arrives with a message attached, which is how a dialog's keyboard
  // handling asks about a key. From then on Enter, Escape and Tab in a multi-line edit act on the
  // dialog.
  bool dialogMode = false;
};

bool multiline(HWND window) { return (styleOf(window) & ES_MULTILINE) != 0; }

std::size_t selectionStart(const EditState& state) { return std::min(state.anchor, state.caret); }
std::size_t selectionEnd(const EditState& state) { return std::max(state.anchor, state.caret); }

char passwordOf(HWND window, const EditState& state) {
  if (state.passwordSet) return state.password;
  return (styleOf(window) & ES_PASSWORD) && !multiline(window) ? '*' : 0;
}

// What is drawn for a stretch of text (the password character repeated).
std::string shown(HWND window, const EditState& state, std::size_t start, std::size_t end) {
  const char mask = passwordOf(window, state);
  if (mask) return std::string(end - start, mask);
  return state.text.substr(start, end - start);
}

int widthOf(HWND window, const EditState& state, std::size_t start, std::size_t end) {
  if (end <= start) return 0;
  return textExtent(state.font, shown(window, state, start, end)).cx;
}

// The most characters from `start` (up to `end`) no wider than `width`,
// found with a few measurements of about that many characters, not one
// measurement a character (a long line is measured as often as a short one).
std::size_t charactersWithin(HWND window, const EditState& state, std::size_t start, std::size_t end, int width) {
  return gdi::longestFitting(end - start,
                             [&](std::size_t count) { return widthOf(window, state, start, start + count) <= width; });
}

// The area text is laid out in: the client area less the side margins. Margins wider than the
// window give an empty rectangle, not one of negative width.
RECT formatRect(HWND window, const EditState& state) {
  RECT client{};
  GetClientRect(window, &client);
  client.left += state.leftMargin;
  client.right -= state.rightMargin;
  if (client.right < client.left) client.right = client.left;
  return client;
}

// Either horizontal scrolling style turns wrapping off, since long lines are then reached by
// scrolling sideways.
bool wraps(HWND window) {
  const DWORD style = styleOf(window);
  return (style & ES_MULTILINE) && !(style & (WS_HSCROLL | ES_AUTOHSCROLL));
}

// The lines as shown: hard breaks at CR LF (or LF), soft ones where a
// wrapping edit runs out of width (between words where it can).
std::vector<Line> linesOf(HWND window, const EditState& state) {
  std::vector<Line> lines;
  const std::string& text = state.text;
  if (!multiline(window)) {
    lines.push_back({0, text.size()});
    return lines;
  }
  const bool wrap = wraps(window);
  const int width = wrap ? formatRect(window, state).right - formatRect(window, state).left : 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    std::size_t hardEnd = end == std::string::npos ? text.size() : end;
    if (hardEnd > start && text[hardEnd - 1] == '\r') --hardEnd;
    std::size_t lineStart = start;
    // With room for 8 characters, "hello world" is first tried up to index 8; the scan back finds
    // the space at 5 and cuts at 6, giving {0,6}. The remaining "world" fits, leaves the loop and
    // is pushed below as {6,11}. A zero width skips wrapping altogether.
    while (wrap && width > 0 && lineStart < hardEnd) {
      // The longest stretch that fits (at least one character), cut after a
      // space when there is one; none when the rest fits.
      const std::size_t fitting = charactersWithin(window, state, lineStart, hardEnd, width);
      if (fitting == hardEnd - lineStart) break;
      // Taking at least one character moves lineStart forward even when the edit is narrower than
      // a single character; otherwise the loop would not end.
      const std::size_t fit = lineStart + std::max<std::size_t>(fitting, 1);
      // A word longer than the line has no space to cut after, so it is broken where the room
      // ends.
      std::size_t cut = fit;
      for (std::size_t i = fit; i > lineStart; --i)
        if (text[i - 1] == ' ') {
          cut = i;
          break;
        }
      lines.push_back({lineStart, cut});
      lineStart = cut;
    }
    lines.push_back({lineStart, hardEnd});
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::size_t lineOfChar(const std::vector<Line>& lines, std::size_t index) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (index >= lines[i].start && (index <= lines[i].end || last) &&
        (last || index < lines[i + 1].start || index <= lines[i].end))
      return i;
  }
  return lines.empty() ? 0 : lines.size() - 1;
}

// At least 1 because callers divide by it.
int lineHeight(const EditState& state) { return std::max(1, fontHeight(state.font)); }

// A partly visible row is not counted, but the result is at least 1, so scrolling by a page moves
// even in a very low window.
std::size_t visibleLines(HWND window, const EditState& state) {
  const RECT rect = formatRect(window, state);
  return std::max<std::size_t>(1, static_cast<std::size_t>((rect.bottom - rect.top) / lineHeight(state)));
}

// Keeps a position between the CR and LF of a break out.
std::size_t clampIndex(const EditState& state, std::size_t index) {
  index = std::min(index, state.text.size());
  if (index > 0 && index < state.text.size() && state.text[index - 1] == '\r' && state.text[index] == '\n') --index;
  return index;
}

// Hands the text to the default procedure directly. Sending WM_SETTEXT to the window would come
// back into editProc, which resets the selection, the scroll position and undo.
void syncWindowText(HWND window, const EditState& state) {
  DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
}

void updateScroll(HWND window, EditState& state) {
  const auto lines = linesOf(window, state);
  const std::size_t caretLine = lineOfChar(lines, state.caret);
  if (multiline(window)) {
    const std::size_t visible = visibleLines(window, state);
    if (caretLine < state.firstLine) state.firstLine = caretLine;
    else if (caretLine >= state.firstLine + visible) state.firstLine = caretLine - visible + 1;
    if (styleOf(window) & WS_VSCROLL) {
      // The range of a scroll bar includes its maximum, hence the line count less one; the page
      // size then keeps the thumb from travelling past the last full page.
      SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, static_cast<int>(lines.size()) - 1,
                      static_cast<UINT>(visible), static_cast<int>(state.firstLine), 0};
      SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
  }
  if (!wraps(window)) {
    const RECT rect = formatRect(window, state);
    const int width = rect.right - rect.left;
    const Line& line = lines[caretLine];
    const int x = widthOf(window, state, line.start, state.caret);
    // Jumps a third of the width beyond the caret so that typing does not scroll at each
    // character. With a width of 90 and no offset, a caret at 200 gives 200 - 90 + 30 = 140 and
    // shows at 60; moving back to 100 gives 70 and shows at 30.
    if (x < state.xOffset) state.xOffset = std::max(0, x - width / 3);
    else if (x > state.xOffset + width) state.xOffset = x - width + width / 3;
  } else {
    state.xOffset = 0;
  }
}

void invalidate(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// Both ends are clamped here, so callers may pass positions beyond the text. A caret below the
// anchor is valid and is kept that way round.
void setSelection(HWND window, EditState& state, std::size_t anchor, std::size_t caret) {
  state.anchor = clampIndex(state, anchor);
  state.caret = clampIndex(state, caret);
  updateScroll(window, state);
  invalidate(window);
}

// Replaces the selection with text typed, pasted or given: the filters of
// the style, the limit (EN_MAXTEXT when it cuts), undo, the notifications.
bool replaceSelection(HWND window, EditState& state, std::string insert, bool notify, bool byUser) {
  const DWORD style = styleOf(window);
  // A single-line edit keeps what comes before the first break and drops the rest.
  if (!multiline(window)) {
    const std::size_t stop = insert.find_first_of("\r\n");
    if (stop != std::string::npos) insert.resize(stop);
  }
  if (style & ES_UPPERCASE)
    for (char& c : insert) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (style & ES_LOWERCASE)
    for (char& c : insert) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // One wrong character refuses the whole insert: pasting "12a" adds nothing and leaves the
  // selection in place. An empty insert passes, so deleting still works.
  if (byUser && (style & ES_NUMBER) && insert.find_first_not_of("0123456789") != std::string::npos) {
    MessageBeep(0);
    return false;
  }
  const std::size_t start = selectionStart(state);
  const std::size_t end = selectionEnd(state);
  // The selected text makes room for its replacement. With a limit of 10, 8 characters and 2 of
  // them selected, 6 are kept and there is room for 4, so 5 typed characters are cut to 4.
  const std::size_t kept = state.text.size() - (end - start);
  // WM_SETTEXT does not apply the limit, so the text may already be longer than it; the test keeps
  // the unsigned subtraction from wrapping round.
  const std::size_t room = state.limit > kept ? state.limit - kept : 0;
  bool cut = false;
  if (insert.size() > room) {
    insert.resize(room);
    cut = true;
  }
  // Nothing to insert and nothing to delete, so this leaves before undo and the modified flag are
  // touched. With a selection it carries on, and the selection is removed even if no new text
  // fits.
  if (cut && insert.empty() && start == end) {
    if (notify) notifyParent(window, EN_MAXTEXT);
    return false;
  }
  // Saved before the text changes; WM_UNDO swaps these back.
  state.undoText = state.text;
  state.undoCaret = state.caret;
  state.canUndo = true;
  state.text.replace(start, end - start, insert);
  state.anchor = state.caret = start + insert.size();
  state.modified = true;
  syncWindowText(window, state);
  updateScroll(window, state);
  invalidate(window);
  // The parent hears of the change after the text, caret and window text agree, so a handler that
  // reads the edit back sees the new contents.
  if (notify) {
    notifyParent(window, EN_UPDATE);
    notifyParent(window, EN_CHANGE);
    if (cut) notifyParent(window, EN_MAXTEXT);
  }
  return true;
}

// Steps over CR LF as one unit, so Backspace removes a break whole and the Left key does not stop
// inside it. nextCharacter does the same going forward.
std::size_t previousCharacter(const EditState& state, std::size_t index) {
  if (index == 0) return 0;
  if (index >= 2 && state.text[index - 1] == '\n' && state.text[index - 2] == '\r') return index - 2;
  return index - 1;
}

std::size_t nextCharacter(const EditState& state, std::size_t index) {
  if (index >= state.text.size()) return state.text.size();
  if (state.text[index] == '\r' && index + 1 < state.text.size() && state.text[index + 1] == '\n') return index + 2;
  return index + 1;
}

// Words are split at blanks and breaks alone, so "a,b" is one word.
bool isWordCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

// Skips blanks first and then the word before them: in "one two", index 7 goes to 4, and 4 goes to
// 0.
std::size_t wordStart(const EditState& state, std::size_t index) {
  while (index > 0 && !isWordCharacter(state.text[index - 1])) --index;
  while (index > 0 && isWordCharacter(state.text[index - 1])) --index;
  return index;
}

// Goes past the word and the blanks after it, to the start of the next word: in "one two", index 0
// goes to 4.
std::size_t wordEnd(const EditState& state, std::size_t index) {
  while (index < state.text.size() && isWordCharacter(state.text[index])) ++index;
  while (index < state.text.size() && !isWordCharacter(state.text[index])) ++index;
  return index;
}

// The character nearest a point of the client area.
std::size_t charFromPoint(HWND window, const EditState& state, POINT point) {
  const auto lines = linesOf(window, state);
  const RECT rect = formatRect(window, state);
  std::size_t index = state.firstLine;
  if (multiline(window) && point.y >= rect.top)
    index += static_cast<std::size_t>((point.y - rect.top) / lineHeight(state));
  index = std::min(index, lines.size() - 1);
  const Line& line = lines[index];
  const int x = point.x - rect.left + state.xOffset;
  // The last character boundary not right of x, or the next one when x is
  // nearer to it.
  std::size_t best = line.start + charactersWithin(window, state, line.start, line.end, x);
  if (best < line.end) {
    const int before = widthOf(window, state, line.start, best);
    const int after = widthOf(window, state, line.start, best + 1);
    // For a character reaching from 20 to 30, x = 26 is 6 from its left edge and 4 from its right,
    // so the position after it is chosen.
    if (x - before > after - x) ++best;
  }
  return best;
}

// In client coordinates. The row is worked out signed, because a line above the first visible one
// gives a negative y.
POINT pointOfChar(HWND window, const EditState& state, std::size_t index) {
  const auto lines = linesOf(window, state);
  const std::size_t line = lineOfChar(lines, index);
  const RECT rect = formatRect(window, state);
  const int row = static_cast<int>(line) - static_cast<int>(state.firstLine);
  return POINT{rect.left + widthOf(window, state, lines[line].start, std::min(index, lines[line].end)) - state.xOffset,
               rect.top + row * lineHeight(state)};
}

void moveCaret(HWND window, EditState& state, std::size_t to, bool extend) {
  if (extend) setSelection(window, state, state.anchor, to);
  else setSelection(window, state, to, to);
}

// The window that gets the dialog's messages, or null when there is no parent.
HWND dialogOf(HWND window) {
  HWND parent = GetParent(window);
  if (!parent) return nullptr;
  char name[16] = {};
  GetClassNameA(parent, name, sizeof name);
  // A combo box's edit is not the dialog's own control.
  if (equalsIgnoreCase(name, "ComboBox")) parent = GetParent(parent);
  return parent;
}

// The edit of a combo box hands the keys of the list to the combo box.
bool forwardToCombo(HWND window, WPARAM key) {
  HWND parent = GetParent(window);
  if (!parent) return false;
  char name[16] = {};
  GetClassNameA(parent, name, sizeof name);
  if (!equalsIgnoreCase(name, "ComboBox")) return false;
  const bool dropped = SendMessageA(parent, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  // Enter and Escape go to the combo box while its list is open; with the list closed they get the
  // edit's usual handling. True means the key is used up.
  if (key == VK_UP || key == VK_DOWN || key == VK_F4 || key == VK_PRIOR || key == VK_NEXT ||
      (dropped && (key == VK_RETURN || key == VK_ESCAPE))) {
    SendMessageA(parent, WM_KEYDOWN, key, 0);
    return true;
  }
  return false;
}

// False for a key the edit does not use, which goes on to the default
// handling (F1 asks for help there).
bool keyDown(HWND window, EditState& state, WPARAM key) {
  if (forwardToCombo(window, key)) return true;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const auto lines = linesOf(window, state);
  const std::size_t line = lineOfChar(lines, state.caret);
  // Unless Shift is held, Left and Right with a selection do not step but collapse it to the
  // matching end. With Shift, moveCaret leaves the anchor and extends instead.
  switch (key) {
    case VK_LEFT:
      if (!shift && state.anchor != state.caret) moveCaret(window, state, selectionStart(state), false);
      else moveCaret(window, state, control ? wordStart(state, state.caret) : previousCharacter(state, state.caret), shift);
      break;
    case VK_RIGHT:
      if (!shift && state.anchor != state.caret) moveCaret(window, state, selectionEnd(state), false);
      else moveCaret(window, state, control ? wordEnd(state, state.caret) : nextCharacter(state, state.caret), shift);
      break;
    case VK_HOME:
      moveCaret(window, state, control ? 0 : lines[line].start, shift);
      break;
    case VK_END:
      moveCaret(window, state, control ? state.text.size() : lines[line].end, shift);
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!multiline(window)) {
        // In a single line, Up and Down act as Left and Right, and Shift and Control keep their
        // meaning because the nested call reads them again.
        keyDown(window, state, key == VK_UP ? VK_LEFT : VK_RIGHT);
        break;
      }
      if ((key == VK_UP && line == 0) || (key == VK_DOWN && line + 1 >= lines.size())) break;
      const std::size_t target = key == VK_UP ? line - 1 : line + 1;
      // The column is carried over in pixels, not characters, so the caret stays roughly below or
      // above its place in a proportional font. A shorter target line stops it at its end.
      const int x = widthOf(window, state, lines[line].start, state.caret);
      const std::size_t index =
          lines[target].start + charactersWithin(window, state, lines[target].start, lines[target].end, x);
      moveCaret(window, state, index, shift);
      break;
    }
    case VK_DELETE:
      if (styleOf(window) & ES_READONLY) break;
      if (shift) {
        SendMessageA(window, WM_CUT, 0, 0);
        break;
      }
      // With no selection, the next character is selected first so that replaceSelection has
      // something to delete. A CR LF pair counts as one character here.
      if (state.anchor == state.caret) state.caret = nextCharacter(state, state.caret);
      replaceSelection(window, state, "", true, true);
      break;
    case VK_RETURN:
      // character() tests the same conditions to drop the character that follows this key. Change
      // both together, or Enter would press the button and also insert a break.
      if (multiline(window) && state.dialogMode && !(styleOf(window) & ES_WANTRETURN) && !control) {
        // In a dialog, Enter belongs to the default button.
        HWND dialog = dialogOf(window);
        if (!dialog) break;
        const auto answer = static_cast<DWORD>(SendMessageA(dialog, DM_GETDEFID, 0, 0));
        // A dialog that names no default button gets IDOK.
        const WORD id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : static_cast<WORD>(IDOK);
        // The button's handler may close the dialog and this edit with it, so nothing after this
        // call should use the state.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
      }
      break;
    case VK_ESCAPE:
      if (multiline(window) && state.dialogMode)
        if (HWND dialog = dialogOf(window)) PostMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    case VK_TAB:
      if (multiline(window) && state.dialogMode)
        if (HWND dialog = dialogOf(window)) SendMessageA(dialog, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
      break;
    default:
      return false;
  }
  return true;
}

void character(HWND window, EditState& state, char c) {
  const DWORD style = styleOf(window);
  const bool readOnly = (style & ES_READONLY) != 0;
  switch (c) {
    // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, X is 24 (0x18).
    // These are passed on as messages, so the menu commands of a program and the keys share one
    // path.
    case 0x03:
      SendMessageA(window, WM_COPY, 0, 0);
      return;
    case 0x18:
      SendMessageA(window, WM_CUT, 0, 0);
      return;
    case 0x16:
      SendMessageA(window, WM_PASTE, 0, 0);
      return;
    case 0x1A:
      SendMessageA(window, WM_UNDO, 0, 0);
      return;
    case '\b':
      if (readOnly) return;
      // Moves the anchor, not the caret, so the caret saved for undo is the one from before the
      // key.
      if (state.anchor == state.caret) state.anchor = previousCharacter(state, state.caret);
      replaceSelection(window, state, "", true, true);
      return;
    case '\r':
    case '\n':
      if (readOnly || !multiline(window)) return;
      if (state.dialogMode && !(style & ES_WANTRETURN) && GetKeyState(VK_CONTROL) >= 0) return;
      // Passed as not typed by the user because the digits check would refuse a line break under
      // ES_NUMBER. Ctrl+Enter arrives as '\n' and is stored as CR LF as well.
      replaceSelection(window, state, "\r\n", true, false);
      return;
    case '\t':
      if (readOnly || !multiline(window) || state.dialogMode) return;
      replaceSelection(window, state, "\t", true, true);
      return;
    default:
      // The cast matters where char is signed: characters from 0x80 up would otherwise be negative
      // and be dropped as control characters.
      if (readOnly || static_cast<unsigned char>(c) < 0x20) return;
      replaceSelection(window, state, std::string(1, c), true, true);
      return;
  }
}

// Draws each visible line whole, then the selected part again on top in the highlight colours, and
// the caret last.
void paint(HWND window, HDC dc) {
  EditState* state = stateOf<EditState>(window);
  if (!state) return;
  const DWORD style = styleOf(window);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  const UINT colorMessage = (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = controlBrush(window, dc, colorMessage);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  HGDIOBJ oldFont = SelectObject(dc, controlFont(state->font));
  // Read after controlBrush has been given the dc, so that a text colour set on it by then is
  // used. A disabled edit takes the system's gray instead.
  const COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(dc, TRANSPARENT);
  const RECT rect = formatRect(window, *state);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  const auto lines = linesOf(window, *state);
  const int height = lineHeight(*state);
  // Without focus the selection is hidden but kept, unless ES_NOHIDESEL asks for it to stay
  // visible.
  const bool showSelection = state->focused || (style & ES_NOHIDESEL);
  const std::size_t selStart = selectionStart(*state);
  const std::size_t selEnd = selectionEnd(*state);
  int y = rect.top;
  for (std::size_t i = state->firstLine; i < lines.size() && y < rect.bottom; ++i, y += height) {
    const Line& line = lines[i];
    int x = rect.left - state->xOffset;
    const UINT align = style & (ES_CENTER | ES_RIGHT);
    const int width = widthOf(window, *state, line.start, line.end);
    // Centred and right-aligned lines are placed by their own width and do not use the scroll
    // offset. With both styles set, neither test matches and the line is drawn from the left.
    if (align == ES_CENTER) x = rect.left + (rect.right - rect.left - width) / 2;
    else if (align == ES_RIGHT) x = rect.right - width;
    const std::string visible = shown(window, *state, line.start, line.end);
    SetTextColor(dc, textColor);
    TextOutA(dc, x, y, visible.c_str(), static_cast<int>(visible.size()));
    if (showSelection && selStart < selEnd && selStart <= line.end && selEnd >= line.start) {
      const std::size_t from = std::max(selStart, line.start);
      const std::size_t to = std::min(selEnd, line.end);
      const int left = x + widthOf(window, *state, line.start, from);
      const int right = x + widthOf(window, *state, line.start, to);
      // Where the selection runs on past the line, the band is at least 3 pixels wide, so an empty
      // line inside a selection can still be seen as selected.
      RECT band{left, y, std::max(right, left + (selEnd > line.end ? 3 : 0)), y + height};
      FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      const std::string selected = shown(window, *state, from, to);
      TextOutA(dc, left, y, selected.c_str(), static_cast<int>(selected.size()));
    }
  }
  // The caret is simply a bar painted with the text, so moving it or changing focus must
  // invalidate the window to show it.
  if (state->focused && selStart == selEnd) {
    const POINT at = pointOfChar(window, *state, state->caret);
    RECT caret{at.x, at.y, at.x + 1, at.y + height};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectObject(dc, oldFont);
}

}  // namespace

// Window procedure of the edit. Messages that change the text update the state first, then the
// window text, the scrolling and the picture, and notify the parent last. Without a state,
// everything goes to the default procedure.
LRESULT editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* state = stateOf<EditState>(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The name may be a resource number instead of a pointer, and must not be read as a string
      // then.
      if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) state->text = create->lpszName;
      if (!multiline(window)) {
        const std::size_t stop = state->text.find_first_of("\r\n");
        if (stop != std::string::npos) state->text.resize(stop);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_SETTEXT: {
      // Replaces everything without the limit, the case conversion or the digits check; just the
      // cut at the first break applies to a single line. Undo is dropped because its saved text
      // belongs to the old contents.
      state->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (!multiline(window)) {
        const std::size_t stop = state->text.find_first_of("\r\n");
        if (stop != std::string::npos) state->text.resize(stop);
      }
      state->anchor = state->caret = 0;
      state->firstLine = 0;
      state->xOffset = 0;
      state->canUndo = false;
      state->modified = false;
      syncWindowText(window, *state);
      invalidate(window);
      // A multi-line edit does not report a text set from outside.
      if (!multiline(window)) {
        notifyParent(window, EN_UPDATE);
        notifyParent(window, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT:
      if (!lParam || wParam == 0) return 0;
      return copyText(state->text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(state->text.size());
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      updateScroll(window, *state);
      if (lParam) invalidate(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // Asking for all keys keeps the dialog from taking Enter, Escape and Tab, which is why
      // keyDown passes them on to the dialog itself.
      if (multiline(window)) code |= DLGC_WANTALLKEYS;
      if (lParam) state->dialogMode = true;
      return code;
    }
    case WM_SETFOCUS:
      state->focused = true;
      invalidate(window);
      notifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      state->tracking = false;
      invalidate(window);
      notifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (!keyDown(window, *state, wParam)) return DefWindowProcA(window, message, wParam, lParam);
      return 0;
    case WM_CHAR:
      character(window, *state, static_cast<char>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const std::size_t at = charFromPoint(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      moveCaret(window, *state, at, (wParam & MK_SHIFT) != 0);
      state->tracking = true;
      // Capture keeps the mouse messages coming when the drag leaves the window. Losing it,
      // through WM_CAPTURECHANGED, ends the drag.
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state->tracking && GetCapture() == window)
        moveCaret(window, *state, charFromPoint(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                  true);
      return 0;
    case WM_LBUTTONUP:
      if (state->tracking) {
        state->tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const std::size_t at = charFromPoint(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Selects the word alone, where wordEnd would add the blank after it: in "one two three", a
      // double click at 5 selects 4 to 7, not 4 to 8.
      std::size_t start = at;
      while (start > 0 && isWordCharacter(state->text[start - 1])) --start;
      std::size_t end = at;
      while (end < state->text.size() && isWordCharacter(state->text[end])) ++end;
      setSelection(window, *state, start, end);
      return 0;
    }
    case WM_CAPTURECHANGED:
      state->tracking = false;
      return 0;
    case WM_SIZE:
      updateScroll(window, *state);
      invalidate(window);
      return 0;
    case WM_ENABLE:
      invalidate(window);
      return 0;
    case WM_VSCROLL: {
      const auto lines = linesOf(window, *state);
      const std::size_t visible = visibleLines(window, *state);
      std::size_t first = state->firstLine;
      // The top line at which the last page is just filled: 10 lines with 4 visible give 6, so a
      // page down from 4 stops at 6 and not at 8. Scrolling here leaves the caret where it is,
      // even out of view.
      const std::size_t last = lines.size() > visible ? lines.size() - visible : 0;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: first = first > 0 ? first - 1 : 0; break;
        case SB_LINEDOWN: first = std::min(first + 1, last); break;
        case SB_PAGEUP: first = first > visible ? first - visible : 0; break;
        case SB_PAGEDOWN: first = std::min(first + visible, last); break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: first = last; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: first = std::min<std::size_t>(HIWORD(wParam), last); break;
        default: break;
      }
      if (first != state->firstLine) {
        state->firstLine = first;
        SetScrollPos(window, SB_VERT, static_cast<int>(first), TRUE);
        invalidate(window);
        notifyParent(window, EN_VSCROLL);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased, since paint fills the whole client area itself.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return paintControl(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) { paint(window, dc); });

    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(selectionStart(*state));
      const auto end = static_cast<DWORD>(selectionEnd(*state));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The positions do not fit in the two 16-bit halves of the result; the full values have been
      // stored through the pointers by now.
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_SETSEL: {
      // Narrowed to int first, so that a -1 passed as 32 bits is recognised in a 64-bit parameter
      // too.
      const auto start = static_cast<long long>(static_cast<int>(wParam));
      const auto end = static_cast<long long>(static_cast<int>(lParam));
      if (start == -1) {
        setSelection(window, *state, state->caret, state->caret);
        return 0;
      }
      // A negative end means the end of the text, so 0 and -1 select everything, with the anchor
      // at 0 and the caret at the end.
      const std::size_t to = end < 0 ? state->text.size() : static_cast<std::size_t>(end);
      setSelection(window, *state, static_cast<std::size_t>(start), to);
      return 0;
    }
    case EM_REPLACESEL: {
      if (wParam == FALSE) state->canUndo = false;
      const std::string insert = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      const bool keepUndo = wParam != FALSE;
      replaceSelection(window, *state, insert, true, false);
      // Cleared again because a successful replacement turns undo on.
      if (!keepUndo) state->canUndo = false;
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit the kind of edit allows.
      state->limit = wParam ? static_cast<std::size_t>(wParam) : (multiline(window) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state->limit);
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != FALSE;
      return 0;
    case EM_SETREADONLY: {
      auto lock = lockTree();
      if (Window* found = findWindowLocked(window))
        found->style = wParam ? (found->style | ES_READONLY) : (found->style & ~ES_READONLY);
      lock.unlock();
      invalidate(window);
      noteWindowChange();
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      state->password = static_cast<char>(wParam);
      state->passwordSet = true;
      auto lock = lockTree();
      if (Window* found = findWindowLocked(window))
        found->style = wParam ? (found->style | ES_PASSWORD) : (found->style & ~ES_PASSWORD);
      lock.unlock();
      invalidate(window);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      // Going through BYTE keeps a character from 0x80 up from being returned as a negative
      // number.
      return static_cast<BYTE>(passwordOf(window, *state));
    case EM_CANUNDO:
      return state->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO: {
      if (!state->canUndo) return FALSE;
      // Swapping keeps the undone text, so a second undo redoes the change: "xa" goes to "x" and
      // back to "xa". The carets are exchanged in the same way, and canUndo stays set.
      std::swap(state->text, state->undoText);
      const std::size_t caret = state->undoCaret;
      state->undoCaret = state->caret;
      state->anchor = state->caret = clampIndex(*state, caret);
      state->modified = true;
      syncWindowText(window, *state);
      updateScroll(window, *state);
      invalidate(window);
      notifyParent(window, EN_UPDATE);
      notifyParent(window, EN_CHANGE);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      state->canUndo = false;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(linesOf(window, *state).size());
    case EM_LINEINDEX: {
      const auto lines = linesOf(window, *state);
      const auto line = static_cast<int>(wParam);
      // A negative number asks for the line the caret is on. Soft-wrapped lines count as lines
      // here and in the other line messages.
      const std::size_t index = line < 0 ? lineOfChar(lines, state->caret) : static_cast<std::size_t>(line);
      if (index >= lines.size()) return -1;
      return static_cast<LRESULT>(lines[index].start);
    }
    case EM_LINELENGTH: {
      const auto lines = linesOf(window, *state);
      const auto index = static_cast<int>(wParam);
      // The parameter is a character position, not a line number; a negative one stands for the
      // start of the selection.
      const std::size_t at = index < 0 ? selectionStart(*state) : static_cast<std::size_t>(index);
      if (at > state->text.size()) return 0;
      const Line& line = lines[lineOfChar(lines, at)];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_LINEFROMCHAR: {
      const auto lines = linesOf(window, *state);
      const auto index = static_cast<int>(wParam);
      const std::size_t at = index < 0 ? selectionStart(*state) : std::min(static_cast<std::size_t>(index), state->text.size());
      return static_cast<LRESULT>(lineOfChar(lines, at));
    }
    case EM_GETLINE: {
      const auto lines = linesOf(window, *state);
      if (!lParam || wParam >= lines.size()) return 0;
      WORD room = 0;
      // The caller puts the buffer's size in its first two bytes. It has to be read before the
      // copy below overwrites it. No terminating zero is added, so the caller must go by the
      // returned count.
      std::memcpy(&room, reinterpret_cast<void*>(lParam), sizeof room);
      const Line& line = lines[wParam];
      const std::size_t count = std::min<std::size_t>(room, line.end - line.start);
      std::memcpy(reinterpret_cast<char*>(lParam), state->text.data() + line.start, count);
      return static_cast<LRESULT>(count);
    }
    case EM_GETFIRSTVISIBLELINE:
      return multiline(window) ? static_cast<LRESULT>(state->firstLine) : 0;
    case EM_LINESCROLL: {
      const auto lines = linesOf(window, *state);
      const long long first = static_cast<long long>(state->firstLine) + static_cast<int>(lParam);
      state->firstLine = static_cast<std::size_t>(std::clamp<long long>(first, 0, static_cast<long long>(lines.size()) - 1));
      // The sideways amount is in characters, turned into pixels by the width of an "x" in the
      // current font.
      state->xOffset = std::max(0, state->xOffset + static_cast<int>(wParam) * textExtent(state->font, "x").cx);
      invalidate(window);
      return TRUE;
    }
    case EM_SCROLL:
      SendMessageA(window, WM_VSCROLL, LOWORD(wParam), 0);
      return MAKELONG(1, TRUE);
    case EM_SCROLLCARET:
      updateScroll(window, *state);
      invalidate(window);
      return TRUE;
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) state->leftMargin = LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) state->rightMargin = HIWORD(lParam);
      invalidate(window);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(static_cast<WORD>(state->leftMargin), static_cast<WORD>(state->rightMargin));
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = formatRect(window, *state);
      return 0;
    case EM_SETRECT:
      return 0;
    case EM_POSFROMCHAR: {
      // The position just past the last character is allowed, since the caret can stand there.
      if (wParam > state->text.size()) return -1;
      const POINT at = pointOfChar(window, *state, wParam);
      return MAKELONG(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    }
    case EM_CHARFROMPOS: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const std::size_t at = charFromPoint(window, *state, point);
      const auto lines = linesOf(window, *state);
      return MAKELONG(static_cast<WORD>(at), static_cast<WORD>(lineOfChar(lines, at)));
    }
    case WM_COPY:
    case WM_CUT: {
      // Masked text is kept off the clipboard; a cut also returns here and so deletes nothing.
      if (passwordOf(window, *state)) return 0;
      const std::size_t start = selectionStart(*state);
      const std::size_t end = selectionEnd(*state);
      if (start == end) return 0;
      {
        // The lock ends before replaceSelection, which notifies the parent: a handler that copied
        // or pasted in turn would otherwise wait on a mutex its own thread holds.
        std::lock_guard guard(clipboardMutex);
        clipboard() = state->text.substr(start, end - start);
      }
      // Cutting from a read-only edit still copies, but leaves the text in place.
      if (message == WM_CUT && !(styleOf(window) & ES_READONLY)) replaceSelection(window, *state, "", true, false);
      return 0;
    }
    case WM_PASTE: {
      if (styleOf(window) & ES_READONLY) return 0;
      std::string text;
      {
        std::lock_guard guard(clipboardMutex);
        text = clipboard();
      }
      // Counts as typed by the user, so ES_NUMBER applies to it.
      replaceSelection(window, *state, text, true, true);
      return 0;
    }
    case WM_CLEAR:
      if (!(styleOf(window) & ES_READONLY)) replaceSelection(window, *state, "", true, false);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::user
