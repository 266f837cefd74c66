// Property sheets and wizards: a dialog of its own over child dialogs (the
// pages), made when first shown, moved between with the tab control or
// Back and Next, with the PSN_* notifications and PSM_* messages.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"
#include "platform/user/dialogs/Dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// Runs property sheets and wizards as one dialog with a child dialog for each page. PropertySheetA
// copies the header, collects the pages into slots, builds the sheet's template in memory and
// creates the window, passing the Sheet as init parameter. sheetProc hangs that Sheet on the
// window as a property, and later messages find their state through it. Page changes go through
// activate, which creates missing pages and lets pages refuse or redirect; OK and Apply go through
// apply. Once WM_INITDIALOG has run, the window owns the Sheet and its page handles, and
// WM_NCDESTROY frees them.
struct HPROPSHEETPAGE__ {
  std::vector<BYTE> bytes;  // the page record with the caller's own extra bytes
  PROPSHEETPAGEA& page() { return *reinterpret_cast<PROPSHEETPAGEA*>(bytes.data()); }
};

namespace platform::user {
namespace {

// Ties a window to its Sheet. sheetProc sets it in WM_INITDIALOG and removes it in WM_NCDESTROY,
// so sheetOf gives null for a window that is not a living sheet.
constexpr char kSheetProperty[] = "PNQT.PropertySheet";
// Shared by sheetTemplate, which places the wizard's line under this id, and notePageArea, which
// finds the line again to learn where the pages end.
constexpr int kSeparatorId = 0x3026;
// The oldest page record: everything before the header titles.
constexpr std::size_t kOldestPageSize = offsetof(PROPSHEETPAGEA, pszHeaderTitle);
// PropertySheetA refuses a header shorter than this. One between this size and the full struct is
// accepted, and the fields it lacks stay zero.
constexpr std::size_t kOldestHeaderSize = offsetof(PROPSHEETHEADERA, hbmWatermark);
// PSN_SETACTIVE may send the sheet on; a chain that long is a loop.
constexpr int kMaxRedirects = 64;

// One page of the sheet. A slot's index is also its tab's index, so an insert or erase here must
// be matched in the tab control.
struct Slot {
  HPROPSHEETPAGE page = nullptr;
  // Null until createPage makes the dialog. Code that notifies pages skips such slots, so a page
  // that was never created gets no PSN_APPLY or PSN_RESET.
  HWND window = nullptr;
  bool changed = false;
  DialogTemplate description;
};

// State of one sheet, allocated by PropertySheetA. Handlers work on it by reference, and it lives
// as long as the window once WM_INITDIALOG has stored it.
struct Sheet {
  PROPSHEETHEADERA header{};
  std::string caption;
  std::vector<Slot> slots;
  // Index into slots, or -1 while no page is current: before the first activation, after the
  // current page is removed, and during a tab change.
  int current = -1;
  bool wizard = false;
  bool modeless = false;
  // Set by finish. A modeless sheet keeps its window after that, and this flag is what
  // PSM_GETCURRENTPAGEHWND and PSM_GETRESULT report from.
  bool closed = false;
  HWND window = nullptr;
  HWND tab = nullptr;
  RECT area{};  // where pages go, in the sheet's client coordinates
  INT_PTR result = 0;
  // Bits gathered from PSM_RESTARTWINDOWS and PSM_REBOOTSYSTEM; when nonzero they replace the
  // plain 1 as the closing result.
  int restart = 0;
  // Stays true after the first successful Apply, so that a later Cancel still reports that
  // something was changed.
  bool applied = false;
};

Sheet* sheetOf(HWND window) { return static_cast<Sheet*>(GetPropA(window, kSheetProperty)); }

bool isResourceId(LPCSTR name) { return IS_INTRESOURCE(name); }

// A page's id is its template: the resource number or name pointer, or the address of an in-memory
// template. Names are compared as pointers, so two equal strings at different addresses are
// different ids.
ULONG_PTR idOfPage(HPROPSHEETPAGE page) {
  const PROPSHEETPAGEA& record = page->page();
  if (record.dwFlags & PSP_DLGINDIRECT) return reinterpret_cast<ULONG_PTR>(record.pResource);
  return reinterpret_cast<ULONG_PTR>(record.pszTemplate);
}

bool templateOf(HPROPSHEETPAGE page, DialogTemplate& description) {
  PROPSHEETPAGEA& record = page->page();
  // An in-memory template comes without a length, so the decoder gets an upper bound of 16 MiB (1
  // << 24) instead of a real size.
  if (record.dwFlags & PSP_DLGINDIRECT) return record.pResource && decodeDialogTemplate(record.pResource, std::size_t{1} << 24, description);
  std::vector<BYTE> bytes;
  return lookUpDialogTemplate(record.hInstance, record.pszTemplate, bytes) &&
         decodeDialogTemplate(bytes.data(), bytes.size(), description);
}

// A literal title wins if PSP_USETITLE is set. A title given as a resource id is passed over, and
// the page template's own caption is used.
std::string titleOf(const Slot& slot) {
  const PROPSHEETPAGEA& record = slot.page->page();
  if ((record.dwFlags & PSP_USETITLE) && record.pszTitle && !isResourceId(record.pszTitle)) return record.pszTitle;
  return slot.description.title;
}

// Sends one PSN_* code and returns the page's answer, which a dialog procedure gives through
// DWLP_MSGRESULT. A missing page answers 0, which callers read as consent.
LRESULT notifyPage(const Sheet& sheet, HWND page, UINT code, LPARAM parameter = 0) {
  if (!page) return 0;
  PSHNOTIFY notice{};
  notice.hdr.hwndFrom = sheet.window;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lParam = parameter;
  return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

HWND currentPage(const Sheet& sheet) {
  return sheet.current >= 0 && sheet.current < static_cast<int>(sheet.slots.size()) ? sheet.slots[static_cast<std::size_t>(sheet.current)].window
                                                                                     : nullptr;
}

// Makes the page's dialog on first need and does nothing if it exists. False means that the page's
// callback refused or the dialog could not be made. The page stays hidden, since WS_VISIBLE is
// stripped; activate shows it.
bool createPage(Sheet& sheet, int index) {
  Slot& slot = sheet.slots[static_cast<std::size_t>(index)];
  if (slot.window) return true;
  PROPSHEETPAGEA& record = slot.page->page();
  if ((record.dwFlags & PSP_USECALLBACK) && record.pfnCallback && !record.pfnCallback(nullptr, PSPCB_CREATE, &record))
    return false;
  // Styles are changed on a copy, so the slot keeps the template as it was decoded.
  DialogTemplate description = slot.description;
  // Page templates are usually written disabled (so that the page cannot
  // be shown on its own); the sheet's page takes input all the same.
  description.style = (description.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_DISABLED |
                                             DS_MODALFRAME | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) |
                      WS_CHILD | DS_CONTROL;
  // Lets the dialog manager step into the page, so that Tab reaches the page's controls from the
  // sheet.
  description.exStyle |= WS_EX_CONTROLPARENT;
  description.x = 0;
  description.y = 0;
  // The page receives the address of the handle's own record as its init parameter. That address
  // holds until DestroyPropertySheetPage, so the window has to go before the handle does.
  HWND page = createDialog(record.hInstance, description, sheet.window, record.pfnDlgProc, reinterpret_cast<LPARAM>(&record), false);
  if (!page) return false;
  // The sheet may have gone while the page made itself.
  if (!sheetOf(sheet.window)) return false;
  // Looked up again rather than through the reference above: a page that adds pages while it is
  // being created can make the vector reallocate and leave that reference dangling.
  sheet.slots[static_cast<std::size_t>(index)].window = page;
  // Pages follow the tab control in the z-order, so that Tab goes from the
  // tabs through the page to the sheet's buttons.
  SetWindowPos(page, sheet.tab ? sheet.tab : HWND_TOP, sheet.area.left, sheet.area.top, sheet.area.right - sheet.area.left,
               sheet.area.bottom - sheet.area.top, SWP_NOACTIVATE);
  return true;
}

int indexOfId(const Sheet& sheet, LRESULT id) {
  for (std::size_t i = 0; i < sheet.slots.size(); ++i)
    if (idOfPage(sheet.slots[i].page) == static_cast<ULONG_PTR>(id)) return static_cast<int>(i);
  return -1;
}

void focusInPage(Sheet& sheet, HWND page) {
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  if (first) dialogSetFocus(sheet.window, first);
  else SetFocus(page);
}

// Moves to another page: the current one may refuse to lose the
// activation, the new one may refuse it (a wizard then goes on in the same
// direction) or name another page.
bool activate(Sheet& sheet, int index, int direction) {
  const int count = static_cast<int>(sheet.slots.size());
  if (index < 0 || index >= count) return false;
  // The current page gets no notifications when it is chosen again. The TCN_SELCHANGE handler has
  // to clear the current index first to get past this test.
  if (index == sheet.current) return true;
  HWND old = currentPage(sheet);
  if (old && notifyPage(sheet, old, PSN_KILLACTIVE)) return false;
  // Each round asks one candidate. In a wizard going forward from page 0, page 1 answering -1
  // moves on to page 2; a page answering with an id moves to that page. Running off either end
  // makes the move fail with the current index unchanged.
  for (int redirects = 0; redirects < kMaxRedirects; ++redirects) {
    if (index < 0 || index >= count || !createPage(sheet, index)) return false;
    const LRESULT answer = notifyPage(sheet, sheet.slots[static_cast<std::size_t>(index)].window, PSN_SETACTIVE);
    if (answer == 0) break;
    if (answer == -1) {
      // Without a direction, as with a tab click or PSM_SETCURSEL, there is no next candidate, so
      // a refusal ends the move.
      if (!sheet.wizard || direction == 0) return false;
      index += direction;
      continue;
    }
    const int target = indexOfId(sheet, answer);
    // An answer that matches no page's id counts as acceptance of the candidate.
    if (target < 0) break;
    index = target;
  }
  HWND next = sheet.slots[static_cast<std::size_t>(index)].window;
  sheet.current = index;
  // TCM_SETCURSEL raises no TCN_SELCHANGE, so keeping the tab in step does not come back into this
  // function.
  if (sheet.tab) SendMessageA(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  SetWindowPos(next, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A redirect may lead back to the page that was already showing; the comparison keeps it from
  // being hidden.
  if (old && old != next) ShowWindow(old, SW_HIDE);
  focusInPage(sheet, next);
  noteWindowChange();
  return true;
}

// Works the state out afresh from the slots' flags, so one page taking back its change leaves
// Apply enabled while another is still changed. A sheet without the button is left alone.
void setApplyEnabled(Sheet& sheet) {
  bool any = false;
  for (const auto& slot : sheet.slots) any = any || slot.changed;
  if (HWND apply = GetDlgItem(sheet.window, ID_APPLY_NOW)) EnableWindow(apply, any ? TRUE : FALSE);
}

// OK (close) or Apply: the current page may refuse to lose the activation;
// every made page applies, and one may refuse.
bool apply(Sheet& sheet, bool closing) {
  if (HWND page = currentPage(sheet); page && notifyPage(sheet, page, PSN_KILLACTIVE)) return false;
  // Goes by index and reads the size each round, as a page may add or remove pages while it
  // handles the notification.
  for (std::size_t i = 0; i < sheet.slots.size(); ++i) {
    HWND page = sheet.slots[i].window;
    if (!page) continue;
    const LRESULT answer = notifyPage(sheet, page, PSN_APPLY, closing ? 1 : 0);
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
      activate(sheet, static_cast<int>(i), 0);
      return false;
    }
    if (answer == PSNRET_INVALID) return false;
  }
  // Reached when no page has refused. After a refusal the changed flags stay set and Apply stays
  // enabled, although earlier pages in the loop have already been told to apply.
  for (auto& slot : sheet.slots) slot.changed = false;
  sheet.applied = true;
  setApplyEnabled(sheet);
  return true;
}

// Records the result, then ends a modal sheet through EndDialog. A modeless one keeps its window:
// its owner sees PSM_GETCURRENTPAGEHWND turn null, may read PSM_GETRESULT, and destroys the window
// itself.
void finish(Sheet& sheet, INT_PTR result) {
  sheet.result = result;
  sheet.closed = true;
  if (sheet.modeless) {
    noteWindowChange();
    return;
  }
  EndDialog(sheet.window, result);
}

INT_PTR closingResult(const Sheet& sheet) {
  if (sheet.restart) return sheet.restart;
  return 1;
}

// Sets the wizard's three buttons from PSWIZB_* flags. With PSWIZB_BACK | PSWIZB_FINISH and no
// PSH_WIZARDHASFINISH, Back is enabled, Next is hidden, and Finish is shown, enabled and made the
// default. PSWIZB_DISABLEDFINISH shows Finish greyed.
void setWizardButtons(Sheet& sheet, DWORD flags) {
  HWND back = GetDlgItem(sheet.window, ID_WIZBACK);
  HWND next = GetDlgItem(sheet.window, ID_WIZNEXT);
  HWND done = GetDlgItem(sheet.window, ID_WIZFINISH);
  if (back) EnableWindow(back, (flags & PSWIZB_BACK) ? TRUE : FALSE);
  const bool finishing = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  const bool alwaysFinish = (sheet.header.dwFlags & PSH_WIZARDHASFINISH) != 0;
  if (next) {
    ShowWindow(next, finishing && !alwaysFinish ? SW_HIDE : SW_SHOW);
    EnableWindow(next, (flags & PSWIZB_NEXT) ? TRUE : FALSE);
  }
  if (done) {
    // Enabled before it shows, so that whoever sees it shown may click it.
    EnableWindow(done, (flags & PSWIZB_FINISH) || (alwaysFinish && !(flags & PSWIZB_DISABLEDFINISH)) ? TRUE : FALSE);
    ShowWindow(done, finishing || alwaysFinish ? SW_SHOW : SW_HIDE);
  }
  // Enter goes to the button that moves on.
  HWND standard = finishing ? done : next;
  if (standard) SendMessageA(sheet.window, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(standard)), 0);
}

void removePage(Sheet& sheet, int index) {
  // A copy, because the erase below destroys the original while its window and handle are still
  // needed.
  Slot slot = sheet.slots[static_cast<std::size_t>(index)];
  const bool wasCurrent = index == sheet.current;
  sheet.slots.erase(sheet.slots.begin() + index);
  if (sheet.tab) SendMessageA(sheet.tab, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  // The window goes before the handle, since the page dialog was given a pointer into the handle's
  // record.
  if (slot.window) DestroyWindow(slot.window);
  DestroyPropertySheetPage(slot.page);
  // Keeps the index on the same page: with page 3 current, removing page 1 makes it 2.
  if (sheet.current > index) --sheet.current;
  else if (wasCurrent) {
    // With no current page, activate has no old window to ask or hide; that window is already
    // destroyed. The page that moved into the gap takes over, or the new last one: removing page 2
    // of 0..2 activates page 1.
    sheet.current = -1;
    if (!sheet.slots.empty()) activate(sheet, std::min(index, static_cast<int>(sheet.slots.size()) - 1), 0);
  }
  setApplyEnabled(sheet);
}

// On success the sheet takes over the handle and frees it with the page or the window. On false
// nothing was inserted and the handle is still the caller's.
bool insertPage(Sheet& sheet, int at, HPROPSHEETPAGE page) {
  Slot slot;
  slot.page = page;
  if (!templateOf(page, slot.description)) return false;
  at = std::clamp(at, 0, static_cast<int>(sheet.slots.size()));
  sheet.slots.insert(sheet.slots.begin() + at, slot);
  // The current page moves up when the new one lands at or before it: with page 1 current,
  // inserting at 1 makes it 2.
  if (sheet.current >= at) ++sheet.current;
  if (sheet.tab) {
    std::string title = titleOf(sheet.slots[static_cast<std::size_t>(at)]);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageA(sheet.tab, TCM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
  if (page->page().dwFlags & PSP_PREMATURE) createPage(sheet, at);
  return true;
}

// A page handle takes precedence over the index. The index is returned unchecked, so a caller has
// to test its range before using it on the slots.
int indexOfWindowOrPage(const Sheet& sheet, WPARAM index, LPARAM page) {
  if (page) {
    for (std::size_t i = 0; i < sheet.slots.size(); ++i)
      if (sheet.slots[i].page == reinterpret_cast<HPROPSHEETPAGE>(page)) return static_cast<int>(i);
    return -1;
  }
  return static_cast<int>(index);
}

}  // namespace

// Handles Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Up and Ctrl+Page Down by climbing from the focused
// window to the nearest sheet, no further than the given dialog. Wizards are passed over. True
// means the key is used up, even if the page refused to change.
bool sheetPageKey(HWND dialog, const MSG& message) {
  if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
  int step = 0;
  switch (message.wParam) {
    case VK_TAB:
      step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
      break;
    case VK_NEXT:
      step = 1;
      break;
    case VK_PRIOR:
      step = -1;
      break;
    default:
      return false;
  }
  for (HWND window = message.hwnd; window; window = GetParent(window)) {
    Sheet* sheet = sheetOf(window);
    if (sheet && !sheet->wizard) {
      const int count = static_cast<int>(sheet->slots.size());
      // The second addition of count keeps the remainder from going negative: from page 0 of 3
      // with step -1, (-1 % 3 + 3) % 3 gives 2, the last page.
      if (count > 1) activate(*sheet, ((sheet->current + step) % count + count) % count, 0);
      return true;
    }
    if (window == dialog) break;
  }
  return false;
}

namespace {

// A dialog procedure returns a message's value through DWLP_MSGRESULT, with TRUE to say it was
// handled. Returning the value directly would lose it.
LRESULT answer(HWND window, LRESULT value) {
  SetWindowLongPtrA(window, DWLP_MSGRESULT, value);
  return TRUE;
}

// Where the pages go: the wizard's area above its separator, or the display
// area of the tab control where it stands now. Once the sheet is made, a
// moved tab control moves the pages but leaves them their size, as a sheet
// that lays its tab row out itself expects.
void notePageArea(Sheet& sheet, bool keepSize) {
  HWND window = sheet.window;
  if (sheet.wizard) {
    RECT client{};
    GetClientRect(window, &client);
    RECT line{};
    GetWindowRect(GetDlgItem(window, kSeparatorId), &line);
    // Two points, so both corners of the rectangle go from screen to client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&line), 2);
    sheet.area = RECT{0, 0, client.right, line.top - 4};
  } else if (sheet.tab) {
    RECT tab{};
    GetWindowRect(sheet.tab, &tab);
    MapWindowPoints(nullptr, window, reinterpret_cast<LPPOINT>(&tab), 2);
    // With FALSE the control turns its window rectangle into the display area below the tabs.
    SendMessageA(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&tab));
    // The new corner is kept but the old size is restored: an area from 10 to 210 whose left edge
    // moves to 40 ends at 240.
    if (keepSize) {
      const LONG width = sheet.area.right - sheet.area.left, height = sheet.area.bottom - sheet.area.top;
      tab.right = tab.left + width;
      tab.bottom = tab.top + height;
    }
    sheet.area = tab;
  }
}

INT_PTR CALLBACK sheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The property does not exist before WM_INITDIALOG, so that message brings the Sheet in its
  // parameter. Messages that arrive earlier find none and get the default handling.
  Sheet* sheet = message == WM_INITDIALOG ? reinterpret_cast<Sheet*>(lParam) : sheetOf(window);
  if (!sheet) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      // Also the sign to PropertySheetA that the window now owns the Sheet; if creation fails
      // after this point, it must not free it again.
      sheet->window = window;
      SetPropA(window, kSheetProperty, sheet);
      sheet->tab = GetDlgItem(window, IDC_PROPSHEET_TABCONTROL);
      notePageArea(*sheet, false);
      for (std::size_t i = 0; i < sheet->slots.size(); ++i) {
        if (!sheet->tab) break;
        std::string title = titleOf(sheet->slots[i]);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        SendMessageA(sheet->tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
      }
      if ((sheet->header.dwFlags & PSH_USECALLBACK) && sheet->header.pfnCallback)
        sheet->header.pfnCallback(window, PSCB_INITIALIZED, 0);
      // The callback may have laid the sheet out anew (moved its tab control)
      // and made a page there before: such a page moves with the area.
      notePageArea(*sheet, true);
      for (const auto& slot : sheet->slots)
        if (slot.window)
          SetWindowPos(slot.window, nullptr, sheet->area.left, sheet->area.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      for (std::size_t i = 0; i < sheet->slots.size(); ++i)
        if (sheet->slots[i].page->page().dwFlags & PSP_PREMATURE) createPage(*sheet, static_cast<int>(i));
      if (sheet->wizard) setWizardButtons(*sheet, PSWIZB_BACK | PSWIZB_NEXT);
      // A page the callback turned to stays the current one.
      if (sheet->current >= 0) return FALSE;
      int start = 0;
      if (sheet->header.dwFlags & PSH_USEPSTARTPAGE) {
        // The search does not stop at a match, so among pages with equal titles the last one is
        // used. With no match the sheet starts at page 0.
        for (std::size_t i = 0; i < sheet->slots.size(); ++i)
          if (sheet->header.pStartPage && !isResourceId(sheet->header.pStartPage) && titleOf(sheet->slots[i]) == sheet->header.pStartPage)
            start = static_cast<int>(i);
      } else {
        // An index past the end becomes the last page: 9 with three pages gives 2.
        start = static_cast<int>(std::min<UINT>(sheet->header.nStartPage, static_cast<UINT>(sheet->slots.size() - 1)));
      }
      // Direction 1 lets a wizard skip forward over pages that refuse. If the wanted page cannot
      // be shown, the first is tried.
      if (!activate(*sheet, start, 1)) activate(*sheet, 0, 1);
      // FALSE keeps the dialog manager from setting the focus, which activate has already put into
      // the page.
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->hwndFrom != sheet->tab) return FALSE;
      if (header->code == TCN_SELCHANGING) {
        HWND page = currentPage(*sheet);
        // TRUE stops the tab control from changing its selection, so a page that refuses to go
        // keeps its tab.
        return answer(window, page && notifyPage(*sheet, page, PSN_KILLACTIVE) ? TRUE : FALSE);
      }
      if (header->code == TCN_SELCHANGE) {
        const int wanted = static_cast<int>(SendMessageA(sheet->tab, TCM_GETCURSEL, 0, 0));
        // The old page already agreed to go.
        const int previous = sheet->current;
        HWND old = currentPage(*sheet);
        // Makes activate run in full without asking the old page a second time. It then knows no
        // old window, so hiding that one is left to the code below.
        sheet->current = -1;
        if (!activate(*sheet, wanted, 0)) {
          // The tab control has already moved its selection, so both it and the current index are
          // put back.
          sheet->current = previous;
          SendMessageA(sheet->tab, TCM_SETCURSEL, static_cast<WPARAM>(previous), 0);
        } else if (old && old != currentPage(*sheet)) {
          ShowWindow(old, SW_HIDE);
        }
        return TRUE;
      }
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (apply(*sheet, true)) finish(*sheet, closingResult(*sheet));
          return TRUE;
        case ID_APPLY_NOW:
          apply(*sheet, false);
          return TRUE;
        case IDCANCEL: {
          HWND page = currentPage(*sheet);
          // A nonzero answer keeps the sheet open. Otherwise the created pages hear PSN_RESET
          // before the sheet closes.
          if (page && notifyPage(*sheet, page, PSN_QUERYCANCEL)) return TRUE;
          for (const auto& slot : sheet->slots)
            if (slot.window) notifyPage(*sheet, slot.window, PSN_RESET);
          // Cancel gives 0 unless an earlier Apply succeeded; then the result is the same as for
          // OK.
          finish(*sheet, sheet->applied ? closingResult(*sheet) : 0);
          return TRUE;
        }
        case IDHELP:
          notifyPage(*sheet, currentPage(*sheet), PSN_HELP);
          return TRUE;
        case ID_WIZBACK:
        case ID_WIZNEXT: {
          const bool back = LOWORD(wParam) == ID_WIZBACK;
          HWND button = GetDlgItem(window, LOWORD(wParam));
          // PSM_PRESSBUTTON posts this command whatever the button's state, so a disabled button
          // is tested for here.
          if (button && !IsWindowEnabled(button)) return TRUE;
          const LRESULT result = notifyPage(*sheet, currentPage(*sheet), back ? PSN_WIZBACK : PSN_WIZNEXT);
          if (result == -1) return TRUE;
          // Answer 0 means the neighbouring page, -1 (handled above) means stay, and another value
          // is the id of the page to go to. From page 2 an answer of 0 leads to 3 on Next and to 1
          // on Back; an unknown id gives -1 and no move.
          const int target = result ? indexOfId(*sheet, result) : sheet->current + (back ? -1 : 1);
          if (target >= 0) activate(*sheet, target, back ? -1 : 1);
          return TRUE;
        }
        case ID_WIZFINISH: {
          HWND button = GetDlgItem(window, ID_WIZFINISH);
          if (button && !IsWindowEnabled(button)) return TRUE;
          if (notifyPage(*sheet, currentPage(*sheet), PSN_WIZFINISH)) return TRUE;
          finish(*sheet, closingResult(*sheet));
          return TRUE;
        }
        default:
          return FALSE;
      }
    case PSM_SETCURSEL:
      return answer(window, activate(*sheet, indexOfWindowOrPage(*sheet, wParam, lParam), 0));
    case PSM_SETCURSELID:
      return answer(window, activate(*sheet, indexOfId(*sheet, lParam), 0));
    case PSM_REMOVEPAGE: {
      const int index = indexOfWindowOrPage(*sheet, wParam, lParam);
      if (index >= 0 && index < static_cast<int>(sheet->slots.size())) removePage(*sheet, index);
      return answer(window, 0);
    }
    case PSM_ADDPAGE:
      return answer(window, lParam && insertPage(*sheet, static_cast<int>(sheet->slots.size()), reinterpret_cast<HPROPSHEETPAGE>(lParam)));
    case PSM_INSERTPAGE: {
      int at = static_cast<int>(wParam);
      // A value too large for an index is a page handle, and the new page goes after that page. A
      // handle that is not in the sheet gives -1 + 1 = 0, the front.
      if (!IS_INTRESOURCE(reinterpret_cast<void*>(wParam))) at = indexOfWindowOrPage(*sheet, 0, static_cast<LPARAM>(wParam)) + 1;
      return answer(window, lParam && insertPage(*sheet, at, reinterpret_cast<HPROPSHEETPAGE>(lParam)));
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      for (auto& slot : sheet->slots)
        if (slot.window == reinterpret_cast<HWND>(wParam)) slot.changed = message == PSM_CHANGED;
      setApplyEnabled(*sheet);
      return answer(window, 0);
    case PSM_RESTARTWINDOWS:
      sheet->restart |= ID_PSRESTARTWINDOWS;
      return answer(window, 0);
    case PSM_REBOOTSYSTEM:
      // ID_PSREBOOTSYSTEM includes the bit of ID_PSRESTARTWINDOWS, so when both are asked for, in
      // either order, the result is the reboot.
      sheet->restart |= ID_PSREBOOTSYSTEM;
      return answer(window, 0);
    case PSM_CANCELTOCLOSE:
      SetDlgItemTextA(window, IDOK, "Close");
      EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
      return answer(window, 0);
    case PSM_QUERYSIBLINGS:
      // Asks the created pages in slot order and stops at the first nonzero answer, which becomes
      // the result.
      for (const auto& slot : sheet->slots)
        if (slot.window)
          if (const LRESULT result = SendMessageA(slot.window, PSM_QUERYSIBLINGS, wParam, lParam)) return answer(window, result);
      return answer(window, 0);
    case PSM_APPLY:
      return answer(window, apply(*sheet, false));
    case PSM_SETTITLEA: {
      std::string title = lParam && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(lParam)) ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (wParam & PSH_PROPTITLE) title += " Properties";
      SetWindowTextA(window, title.c_str());
      return answer(window, 0);
    }
    case PSM_SETWIZBUTTONS:
      setWizardButtons(*sheet, static_cast<DWORD>(lParam));
      return answer(window, 0);
    case PSM_PRESSBUTTON: {
      // The position is the PSBTN_* number, so the order must stay: 3, PSBTN_OK, gives IDOK.
      static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
      // Posted, not sent, so that a page pressing a button from its own handler returns before the
      // button acts.
      if (wParam < sizeof ids / sizeof ids[0]) PostMessageA(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ids[wParam]), BN_CLICKED), 0);
      return answer(window, 0);
    }
    case PSM_SETFINISHTEXTA:
      if (HWND done = GetDlgItem(window, ID_WIZFINISH)) {
        if (lParam) SetWindowTextA(done, reinterpret_cast<LPCSTR>(lParam));
        ShowWindow(done, SW_SHOW);
        EnableWindow(done, TRUE);
        if (HWND next = GetDlgItem(window, ID_WIZNEXT)) ShowWindow(next, SW_HIDE);
      }
      return answer(window, 0);
    case PSM_GETTABCONTROL:
      return answer(window, reinterpret_cast<LRESULT>(sheet->tab));
    case PSM_ISDIALOGMESSAGE:
      return answer(window, lParam && IsDialogMessageA(window, reinterpret_cast<LPMSG>(lParam)));
    case PSM_GETCURRENTPAGEHWND:
      // Null after closing tells the message loop of a modeless sheet that it is time to destroy
      // the window.
      return answer(window, sheet->closed ? 0 : reinterpret_cast<LRESULT>(currentPage(*sheet)));
    case PSM_HWNDTOINDEX:
      for (std::size_t i = 0; i < sheet->slots.size(); ++i)
        if (sheet->slots[i].window == reinterpret_cast<HWND>(wParam)) return answer(window, static_cast<LRESULT>(i));
      return answer(window, -1);
    case PSM_INDEXTOHWND:
      return answer(window, wParam < sheet->slots.size() ? reinterpret_cast<LRESULT>(sheet->slots[wParam].window) : 0);
    case PSM_PAGETOINDEX:
      return answer(window, indexOfWindowOrPage(*sheet, 0, lParam));
    case PSM_INDEXTOPAGE:
      return answer(window, wParam < sheet->slots.size() ? reinterpret_cast<LRESULT>(sheet->slots[wParam].page) : 0);
    case PSM_IDTOINDEX:
      return answer(window, indexOfId(*sheet, lParam));
    case PSM_INDEXTOID:
      return answer(window, wParam < sheet->slots.size() ? static_cast<LRESULT>(idOfPage(sheet->slots[wParam].page)) : 0);
    case PSM_GETRESULT:
      // -1 means that the sheet is still open, which keeps it apart from 0, the result of a
      // cancel.
      return answer(window, sheet->closed ? sheet->result : -1);
    case PSM_SETHEADERTITLEA:
    case PSM_SETHEADERSUBTITLEA:
      return answer(window, 0);
    case WM_NCDESTROY: {
      // The property goes first, so that sheetOf cannot find the Sheet once it is deleted. The
      // page windows, being children, are already destroyed by this message, so their records may
      // be freed.
      RemovePropA(window, kSheetProperty);
      for (auto& slot : sheet->slots) DestroyPropertySheetPage(slot.page);
      delete sheet;
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The layout code below counts on this size: buttons 50 wide stand 54 apart, and the sheet's
// height adds 14 for the row. Units are dialog units.
DialogItem button(const char* text, int id, DWORD style, short x, short y) {
  DialogItem item;
  item.className = "Button";
  item.text = text;
  item.id = static_cast<DWORD>(id);
  item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  item.x = x;
  item.y = y;
  item.cx = 50;
  item.cy = 14;
  return item;
}

// The sheet's own template: tab control (or wizard area), buttons.
DialogTemplate sheetTemplate(const Sheet& sheet, short pageCx, short pageCy) {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
  if (sheet.modeless) form.style |= WS_VISIBLE;
  if (sheet.header.dwFlags & PSH_HASHELP) form.style |= DS_CONTEXTHELP;
  form.exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  form.title = sheet.caption;
  if ((sheet.header.dwFlags & PSH_PROPTITLE) && !sheet.wizard) form.title += " Properties";
  const short margin = 7;
  const bool help = (sheet.header.dwFlags & PSH_HASHELP) != 0;
  if (sheet.wizard) {
    const short lineY = static_cast<short>(pageCy + 4);
    DialogItem line;
    line.className = "Static";
    line.id = kSeparatorId;
    line.style = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
    line.x = 0;
    line.y = lineY;
    // At least 230 wide, so that the button row fits: with Help the buttons start at 173 (Help),
    // 119 (Cancel), 61 (Next) and 11 (Back).
    line.cx = static_cast<short>(std::max<int>(pageCx, 230));
    line.cy = 2;
    form.items.push_back(line);
    DialogItem tab;
    tab.className = WC_TABCONTROLA;
    tab.id = IDC_PROPSHEET_TABCONTROL;
    // Without WS_VISIBLE: a wizard shows no tabs, but the control exists, so PSM_GETTABCONTROL and
    // the tab messages still have a window to go to.
    tab.style = WS_CHILD | WS_CLIPSIBLINGS;
    form.items.push_back(tab);
    const short y = static_cast<short>(lineY + 8);
    const short width = static_cast<short>(std::max<int>(pageCx, 230));
    short x = static_cast<short>(width - margin - 50);
    if (help) {
      form.items.push_back(button("Help", IDHELP, BS_PUSHBUTTON, x, y));
      x = static_cast<short>(x - 54);
    }
    form.items.push_back(button("Cancel", IDCANCEL, BS_PUSHBUTTON, x, y));
    x = static_cast<short>(x - 58);
    DialogItem done = button("Finish", ID_WIZFINISH, BS_PUSHBUTTON, x, y);
    // Finish has the same position as Next, so it starts hidden and setWizardButtons shows it when
    // a page asks for it.
    done.style &= ~WS_VISIBLE;
    form.items.push_back(button("< &Back", ID_WIZBACK, BS_PUSHBUTTON, static_cast<short>(x - 50), y));
    form.items.push_back(button("&Next >", ID_WIZNEXT, BS_DEFPUSHBUTTON, x, y));
    form.items.push_back(done);
    form.cx = width;
    form.cy = static_cast<short>(y + 14 + margin);
    return form;
  }
  DialogItem tab;
  tab.className = WC_TABCONTROLA;
  tab.id = IDC_PROPSHEET_TABCONTROL;
  tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  tab.x = 4;
  tab.y = 4;
  tab.cx = static_cast<short>(pageCx + 8);
  tab.cy = static_cast<short>(pageCy + 20);
  form.items.push_back(tab);
  const short y = static_cast<short>(tab.y + tab.cy + 6);
  std::vector<DialogItem> buttons;
  buttons.push_back(button("OK", IDOK, BS_DEFPUSHBUTTON, 0, y));
  buttons.push_back(button("Cancel", IDCANCEL, BS_PUSHBUTTON, 0, y));
  if (!(sheet.header.dwFlags & PSH_NOAPPLYNOW)) {
    DialogItem applyButton = button("&Apply", ID_APPLY_NOW, BS_PUSHBUTTON, 0, y);
    // Starts disabled; setApplyEnabled turns it on when a page reports a change.
    applyButton.style |= WS_DISABLED;
    buttons.push_back(applyButton);
  }
  if (help) buttons.push_back(button("Help", IDHELP, BS_PUSHBUTTON, 0, y));
  // The wider of tab control and button row. Pages 200 wide give 4 + 208 + 4 = 216 against 4 * 54
  // + 7 = 223 for four buttons, so 223.
  const short width = static_cast<short>(std::max<int>(tab.x + tab.cx + 4, static_cast<int>(buttons.size()) * 54 + margin));
  // Aligns the row to the right: at width 223 four buttons start at 7, and the last ends at 219, 4
  // short of the edge.
  short x = static_cast<short>(width - 4 - static_cast<short>(buttons.size()) * 54 + 4);
  for (auto& each : buttons) {
    each.x = x;
    x = static_cast<short>(x + 54);
    form.items.push_back(each);
  }
  form.cx = width;
  form.cy = static_cast<short>(y + 14 + margin);
  return form;
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

// Makes a handle with its own copy of the record. The copy is shallow: titles, template names and
// in-memory templates are still the caller's and must outlive the handle.
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page) {
  if (!page || page->dwSize < kOldestPageSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* handle = new HPROPSHEETPAGE__;
  // The caller's record may be longer than ours (its own data after it):
  // the copy keeps it all, as WM_INITDIALOG hands the copy to the page.
  handle->bytes.assign(std::max<std::size_t>(page->dwSize, sizeof(PROPSHEETPAGEA)), 0);
  // A record shorter than the current struct fills just the front; the rest stays zero, so newer
  // fields read as not given.
  std::memcpy(handle->bytes.data(), page, page->dwSize);
  PROPSHEETPAGEA& record = handle->page();
  // Counted up here and down in DestroyPropertySheetPage, so the caller's counter shows how many
  // of its pages are alive.
  if ((record.dwFlags & PSP_USEREFPARENT) && record.pcRefParent) ++*record.pcRefParent;
  return handle;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (!page) return FALSE;
  PROPSHEETPAGEA& record = page->page();
  // The release callback receives the record itself, so it has to run before the handle is
  // deleted.
  if ((record.dwFlags & PSP_USECALLBACK) && record.pfnCallback) record.pfnCallback(nullptr, PSPCB_RELEASE, &record);
  if ((record.dwFlags & PSP_USEREFPARENT) && record.pcRefParent) --*record.pcRefParent;
  delete page;
  return TRUE;
}

// Returns -1 on failure, the window handle for a modeless sheet, and for a modal one what runModal
// gives back when the sheet has closed.
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header) {
  if (!header || header->dwSize < kOldestHeaderSize || header->nPages == 0 ||
      ((header->dwFlags & PSH_PROPSHEETPAGE) ? !header->ppsp : !header->phpage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto* sheet = new Sheet;
  // Copies no more than either side holds. Later code reads the header from this copy, since a
  // modeless sheet outlives this call.
  std::memcpy(&sheet->header, header, std::min<std::size_t>(header->dwSize, sizeof(PROPSHEETHEADERA)));
  sheet->wizard = (header->dwFlags & (PSH_WIZARD | PSH_WIZARD97 | PSH_WIZARD_LITE)) != 0;
  sheet->modeless = (header->dwFlags & PSH_MODELESS) != 0;
  if (header->pszCaption && !IS_INTRESOURCE(header->pszCaption)) sheet->caption = header->pszCaption;
  // Pages of an array step by each page's own size.
  const BYTE* next = reinterpret_cast<const BYTE*>(header->ppsp);
  short pageCx = 0;
  short pageCy = 0;
  bool ok = true;
  for (UINT i = 0; i < header->nPages && ok; ++i) {
    HPROPSHEETPAGE page = nullptr;
    if (header->dwFlags & PSH_PROPSHEETPAGE) {
      const auto* record = reinterpret_cast<const PROPSHEETPAGEA*>(next);
      page = CreatePropertySheetPageA(record);
      if (page) next += record->dwSize;
    } else {
      page = header->phpage[i];
    }
    Slot slot;
    slot.page = page;
    ok = page && templateOf(page, slot.description);
    if (!ok) {
      // This page is not in the slots yet, so the clean-up below would miss it.
      if (page && (header->dwFlags & PSH_PROPSHEETPAGE)) DestroyPropertySheetPage(page);
      break;
    }
    // The sheet is sized for the widest and the tallest page, which may be two different ones.
    pageCx = std::max(pageCx, slot.description.cx);
    pageCy = std::max(pageCy, slot.description.cy);
    sheet->slots.push_back(std::move(slot));
  }
  if (!ok) {
    for (auto& slot : sheet->slots) DestroyPropertySheetPage(slot.page);
    delete sheet;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  DialogTemplate form = sheetTemplate(*sheet, pageCx, pageCy);
  if ((header->dwFlags & PSH_USECALLBACK) && header->pfnCallback) {
    // The callback may change the sheet's template (a child sheet, say).
    std::vector<BYTE> bytes = encodeDialogTemplate(form);
    // The callback edits the encoded template in place and cannot make it longer. If the result no
    // longer decodes, the sheet's own form is used.
    header->pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(bytes.data()));
    DialogTemplate changed;
    if (decodeDialogTemplate(bytes.data(), bytes.size(), changed)) form = changed;
  }
  const bool modal = !sheet->modeless;
  // The given parent may be a control or a child window; the modal loop gets the top-level window
  // above it as the owner.
  HWND owner = header->hwndParent ? GetAncestor(header->hwndParent, GA_ROOT) : nullptr;
  HWND window = createDialog(header->hInstance, form, header->hwndParent, sheetProc, reinterpret_cast<LPARAM>(sheet), modal);
  if (!window) {
    // WM_INITDIALOG never ran: the sheet is still ours to free.
    if (!sheet->window) {
      for (auto& slot : sheet->slots) DestroyPropertySheetPage(slot.page);
      delete sheet;
    }
    return -1;
  }
  if (!modal) return reinterpret_cast<INT_PTR>(window);
  return runModal(window, owner);
}
