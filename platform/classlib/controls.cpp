// The controls' wrappers that do more than send one message, menus and
// image lists.
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns calls on the control classes into window messages, filling the structures those messages
// need and unpacking the replies. Parts that a control makes for itself, such as a list's header
// or the boxes inside an extended combo box, are subclassed into member objects on request and let
// go before those objects die. Owner drawing runs the other way: the parent hands the message
// back, and OnChildNotify calls the control's own drawing method. The image list and menu classes
// hold a handle and clear it once it is given up or destroyed.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
// Asks for the length first and sizes the buffer from it. A bad index makes the length message
// answer -1, which gives an empty string and not a negative buffer size. ReleaseBuffer then takes
// the string's length from the terminator the control wrote.
CString itemText(const CWnd* control, UINT lengthMessage, UINT textMessage, int index) {
  CString text;
  const int length = static_cast<int>(control->SendMessage(lengthMessage, static_cast<WPARAM>(index)));
  if (length < 0) return text;
  control->SendMessage(textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer();
  return text;
}
}  // namespace

void CEdit::GetSel(int& start, int& end) const {
  // The message writes through two DWORD pointers, so locals of that type receive the positions
  // before they become int. Equal values mean a caret with nothing selected.
  DWORD first = 0, last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}

void CListBox::GetText(int index, CString& text) const { text = itemText(this, LB_GETTEXTLEN, LB_GETTEXT, index); }

void CComboBox::GetLBText(int index, CString& text) const {
  text = itemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

LONG CTabCtrl::InsertItem(int index, LPCSTR text) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(text);
  return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// A header still subclassed here would go on sending its messages to m_header after that member is
// gone.
CListCtrl::~CListCtrl() {
  // The header goes with the list's window, not with this object.
  if (m_header.m_hWnd) m_header.UnsubclassWindow();
}

// Looks in three places: the member if it already holds this window, then a CHeaderCtrl the
// program attached itself, and last the member takes the window over. Null means that the list has
// no header or that subclassing failed.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
  HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  if (m_header.m_hWnd == header) return &m_header;
  if (auto* other = dynamic_cast<CHeaderCtrl*>(FromHandlePermanent(header))) return other;
  // An object wraps one window at a time, so an earlier header is let go first.
  if (m_header.m_hWnd) m_header.UnsubclassWindow();
  return m_header.SubclassWindow(header) ? &m_header : nullptr;
}

// A negative width or subItem means not given: its field stays out of the mask and the control
// uses its default. Width 120 with subItem -1 gives the mask LVCF_TEXT | LVCF_FMT | LVCF_WIDTH.
int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int subItem) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.fmt = format;
  column.pszText = const_cast<LPSTR>(heading);
  if (width >= 0) column.mask |= LVCF_WIDTH, column.cx = width;
  if (subItem >= 0) column.mask |= LVCF_SUBITEM, column.iSubItem = subItem;
  return static_cast<int>(
      SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

// Returns where the item landed, or -1. A sorted list may place it elsewhere than index, so later
// calls should use the returned number.
int CListCtrl::InsertItem(int index, LPCSTR text, int image) {
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPSTR>(text);
  if (image >= 0) item.mask |= LVIF_IMAGE, item.iImage = image;
  return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text) {
  LVITEMA item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// Reads at most 1023 characters, since the 1024-byte buffer also holds the terminator; longer text
// comes back cut.
CString CListCtrl::GetItemText(int index, int subItem) const {
  std::vector<char> buffer(1024);
  LVITEMA item{};
  item.iSubItem = subItem;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  const int length =
      static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
  return CString(buffer.data(), length);
}

// Only the bits in mask change: state 0 with mask LVIS_SELECTED clears the selection and leaves
// the focus alone. An index of -1 changes every item.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMA item{};
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// The record starts zeroed, so an index the list refuses yields 0, the same as a stored 0.
DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return static_cast<DWORD_PTR>(item.lParam);
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
  SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
              reinterpret_cast<LPARAM>((list ? list->m_hImageList : nullptr)));
  // The previous list has no object of the caller's here.
  return nullptr;
}

// Returns -1 when no item lies under the point, which is in client coordinates; flags may be null.
int CListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (flags) *flags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text);
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const {
  std::vector<char> buffer(1024);
  TVITEMA item{};
  item.mask = TVIF_TEXT;
  item.hItem = handle;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return CString();
  return CString(buffer.data());
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CRect(), parent, 0, nullptr);
}

namespace {
// The tooltip knows a tool by the pair hwnd and uId, so adding, updating and deleting must build
// the same pair and share this function. TTF_IDISHWND says that uId is the tool's window, whose
// whole area counts. TTF_SUBCLASS lets the tooltip watch the mouse itself, so nobody has to relay
// messages to it.
TOOLINFOA toolOf(CWnd* owner, CWnd* tool) {
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner ? AfxHwndOf(owner) : nullptr;
  info.uId = reinterpret_cast<UINT_PTR>(AfxHwndOf(tool));
  return info;
}
}  // namespace

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCSTR text, LPCRECT rect, UINT_PTR toolId) {
  TOOLINFOA info = toolOf(tool->GetParent(), tool);
  // A rectangle or an id names an area inside the window instead. The window then becomes the
  // owner and uId is the caller's number, so TTF_IDISHWND has to go.
  if (rect || toolId) {
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = AfxHwndOf(tool);
    info.uId = toolId;
    if (rect) info.rect = *rect;
  }
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, UINT textId, LPCRECT rect, UINT_PTR toolId) {
  CString text;
  text.LoadString(textId);
  return AddTool(tool, text, rect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* tool) {
  TOOLINFOA info = toolOf(tool->GetParent(), tool);
  SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* tool) {
  TOOLINFOA info = toolOf(tool->GetParent(), tool);
  info.lpszText = const_cast<LPSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Destroying the held list first keeps its handle from being lost, and leaves the object empty
  // if creation fails.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  CBitmap strip;
  // Loading comes before the old list is dropped, so a missing bitmap leaves the present images as
  // they were.
  if (!strip.LoadBitmap(bitmapId)) return FALSE;
  BITMAP size{};
  strip.GetBitmap(&size);
  // Each image is cx wide and as high as the strip: a 64 by 16 strip with cx 16 starts a list of
  // 4. The test of cx must stay first, as it guards the division.
  if (cx <= 0 || !Create(cx, size.bmHeight, ILC_COLOR32 | ILC_MASK, size.bmWidth / cx, grow)) return FALSE;
  return Add(&strip, mask) >= 0;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

BOOL CMenu::Attach(HMENU menu) {
  // A menu already held is not replaced, as its handle would be lost. Refusing null also makes
  // LoadMenu return FALSE when the resource is missing.
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

// The caller takes over the menu and must destroy it or give it to a window.
HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::LoadMenu(UINT id) {
  return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  const BOOL done = ::DestroyMenu(m_hMenu);
  // Forgotten even when the call fails, so a second DestroyMenu returns FALSE without using the
  // handle again.
  m_hMenu = nullptr;
  return done;
}

// Owner-drawn controls draw (and measure) themselves when their parent
// passes the message on.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // TRUE ends the handling here, with *result as the answer; other messages go on to CWnd with
  // *result untouched.
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

namespace {
// A template, so that DrawItem and MeasureItem are called on the list's own class. handled says
// whether the message was taken; *result is written only then, and the caller passes the rest to
// CWnd.
template <typename List>
BOOL listChildNotify(List* list, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, bool& handled) {
  handled = true;
  if (message == WM_DRAWITEM) {
    list->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    list->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    handled = false;
    return FALSE;
  }
  *result = TRUE;
  (void)wParam;
  return TRUE;
}
}  // namespace

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  bool handled = false;
  const BOOL answer = listChildNotify(this, message, wParam, lParam, result, handled);
  return handled ? answer : CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  bool handled = false;
  const BOOL answer = listChildNotify(this, message, wParam, lParam, result, handled);
  return handled ? answer : CWnd::OnChildNotify(message, wParam, lParam, result);
}

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

CComboBoxEx::~CComboBoxEx() {
  // The inner windows go with the extended box's window, not with this object.
  if (m_combo.m_hWnd) m_combo.UnsubclassWindow();
  if (m_edit.m_hWnd) m_edit.UnsubclassWindow();
}

// The box gets only the handle, while the pointer is kept so that the next call can return it. The
// list object stays with the caller.
CImageList* CComboBoxEx::SetImageList(CImageList* list) {
  SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
  CImageList* previous = m_imageList;
  m_imageList = list;
  return previous;
}

// Same search as CListCtrl::GetHeaderCtrl, for the combo box inside.
CComboBox* CComboBoxEx::GetComboBoxCtrl() {
  HWND combo = reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL));
  if (!combo) return nullptr;
  if (m_combo.m_hWnd == combo) return &m_combo;
  if (auto* known = dynamic_cast<CComboBox*>(FromHandlePermanent(combo))) return known;
  if (m_combo.m_hWnd) m_combo.UnsubclassWindow();
  return m_combo.SubclassWindow(combo) ? &m_combo : nullptr;
}

// A box without an edit part, such as a plain drop-down list, gives null.
CEdit* CComboBoxEx::GetEditCtrl() {
  HWND edit = reinterpret_cast<HWND>(SendMessage(CBEM_GETEDITCONTROL));
  if (!edit) return nullptr;
  if (m_edit.m_hWnd == edit) return &m_edit;
  if (auto* known = dynamic_cast<CEdit*>(FromHandlePermanent(edit))) return known;
  if (m_edit.m_hWnd) m_edit.UnsubclassWindow();
  return m_edit.SubclassWindow(edit) ? &m_edit : nullptr;
}

// The bar's control object only holds the handle: the window is the bar's.
CToolBar::~CToolBar() { m_control.m_hWnd = nullptr; }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect, UINT id) {
  // The CBRS_ bits lie in the low word of style and would be read as toolbar styles, so they are
  // kept here, out of the window's style. Style 0x50002010 with controlStyle 0 stores 0x2010 and
  // makes a window of 0x50000000 | TBSTYLE_TOOLTIPS.
  m_barStyle = style & (CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  const DWORD windowStyle = (style & 0xFFFF0000u) | (controlStyle & 0xFFFF) | TBSTYLE_TOOLTIPS;
  if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 100, 26), parent, id)) return FALSE;
  m_control.m_hWnd = m_hWnd;
  // Must come before buttons are added, since the toolbar tells the version of TBBUTTON by its
  // size.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  SendMessage(TB_AUTOSIZE);
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
  TBADDBITMAP source{AfxGetResourceHandle(), id};
  // The answer is the index of the first new image, so 0 is a success and -1 a failure.
  return SendMessage(TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&source)) >= 0;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  // A null or empty list leaves the bar without buttons and counts as success.
  if (!ids || count <= 0) return TRUE;
  std::vector<TBBUTTON> buttons(static_cast<std::size_t>(count));
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON& button = buttons[static_cast<std::size_t>(i)];
    button.idCommand = static_cast<int>(ids[i]);
    if (ids[i] == ID_SEPARATOR) {
      button.fsStyle = static_cast<BYTE>(TBSTYLE_SEP);
    } else {
      button.fsState = TBSTATE_ENABLED;
      // Separators use no picture, so numbers run over the real buttons only: ids 10,
      // ID_SEPARATOR, 11 give 10 image 0 and 11 image 1.
      button.iBitmap = image++;
    }
  }
  return static_cast<BOOL>(SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons.data())));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
  // Comes last, because the bar's own size follows from the sizes set above.
  SendMessage(TB_AUTOSIZE);
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON button{};
  return SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) ? static_cast<UINT>(button.idCommand) : 0;
}

// Packs the style into the low byte and the state into the next, with the enabled bit turned over
// so that a plain enabled button has state 0. Enabled and checked, 0x05, becomes 0x0100; disabled,
// 0x00, becomes 0x0400.
UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON button{};
  if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) return 0;
  return button.fsStyle | (static_cast<UINT>(button.fsState ^ TBSTATE_ENABLED) << 8);
}

// Undoes the packing of GetButtonStyle: 0x0100 gives 0x01 ^ 0x04 = 0x05, enabled and checked.
// Without TBIF_BYINDEX the message would take index for a command id.
void CToolBar::SetButtonStyle(int index, UINT style) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
  info.fsStyle = static_cast<BYTE>(style & 0xFF);
  info.fsState = static_cast<BYTE>(((style >> 8) & 0xFF) ^ TBSTATE_ENABLED);
  SendMessage(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
}

// A refused index leaves the record zeroed, so id, style and image all come back as 0.
void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON button{};
  SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
  id = static_cast<UINT>(button.idCommand);
  style = GetButtonStyle(index);
  image = button.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(style & 0xFF);
  info.fsState = static_cast<BYTE>(((style >> 8) & 0xFF) ^ TBSTATE_ENABLED);
  info.iImage = image;
  SendMessage(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
}

// The right edge of the last button is the width of the row; stretching can widen it to the
// parent's client area but not narrow it. Buttons 22 high give a height of 26.
CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL) {
  const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
  CRect last(0, 0, 0, 0);
  if (count > 0) GetItemRect(count - 1, &last);
  const LRESULT button = SendMessage(TB_GETBUTTONSIZE);
  int width = last.right;
  if (stretch && GetParent()) {
    CRect room;
    GetParent()->GetClientRect(&room);
    width = std::max(width, static_cast<int>(room.Width()));
  }
  return CSize(width, HIWORD(button) + 4);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The handle is only borrowed, so it is cleared when the window goes and cannot be used
  // afterwards.
  if (message == WM_NCDESTROY) m_control.m_hWnd = nullptr;
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
    // The owner may answer; else the tip is the command's string after
    // its fly-by text.
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    const LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
    // LPSTR_TEXTCALLBACKA is a marker and not an address, so it is ruled out before the first
    // character is read.
    if ((info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKA && *info->lpszText) || info->szText[0]) return answer;
    CString text;
    if ((m_barStyle & CBRS_TOOLTIPS) && text.LoadString(static_cast<UINT>(info->hdr.idFrom))) {
      const char* whole = text;
      // The string "Saves the document\nSave" gives the tip "Save"; one without a line break is
      // shown whole.
      const char* tip = std::strchr(whole, '\n');
      tip = tip ? tip + 1 : whole;
      // strncpy adds no terminator to text that fills the space, so the last byte is set by hand
      // and longer tips are cut.
      std::strncpy(info->szText, tip, sizeof info->szText - 1);
      info->szText[sizeof info->szText - 1] = '\0';
      info->lpszText = info->szText;
    }
    return answer;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
