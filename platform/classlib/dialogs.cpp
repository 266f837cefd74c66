// Dialogs, their data exchange and validation, property pages and sheets.
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

// =============================================================== CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(static_cast<WORD>(templateId))), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

// Acts once, on WM_INITDIALOG, whose lParam is the object that DoModal or Create passed along;
// subclassing ties window and object together. Later messages reach the object first, and FALSE
// here leaves the rest to the dialog manager. OnInitDialog's answer goes back unchanged: TRUE lets
// the system set the focus, FALSE says it has been set.
INT_PTR AfxDlgProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (!dialog || !dialog->SubclassWindow(window)) return TRUE;
  return dialog->OnInitDialog();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::DefWindowProc(message, wParam, lParam);
}

namespace {
// With no parent given, the main window owns the dialog, so the dialog stays in front of it.
HWND ownerOf(CWnd* parent) {
  if (parent) return AfxHwndOf(parent);
  CWnd* main = AfxGetMainWnd();
  return main ? AfxHwndOf(main) : nullptr;
}
}  // namespace

namespace {

// While a modal loop of the window system runs (dialogs, message boxes,
// sheets), each of its messages passes the PreTranslateMessage of its
// window's objects first, from the window up to its top-level window, as
// in the thread's own loop. One hook per thread, for the outermost loop.
thread_local HHOOK modalFilter = nullptr;
// A dialog opened from a dialog takes this from 1 to 2; the hook stays until it is back at 0.
thread_local int modalDepth = 0;

// IsDialogMessageA runs the filter again for the message the loop already
// filtered (and a modeless dialog's PreTranslateMessage calls it): the same
// message is walked once.
thread_local const MSG* lastFiltered = nullptr;
// The address alone is not enough: a loop reuses one MSG, so the next message would pass for the
// same one.
thread_local MSG lastContent{};

// The first object that returns TRUE ends the walk and uses up the message. A key in an edit box
// goes to the edit box first, then to its dialog.
BOOL walkModalMessage(MSG* message) {
  for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
    if (CWnd* object = CWnd::FromHandlePermanent(window); object && object->PreTranslateMessage(message)) return TRUE;
    // For a top-level window GetParent answers with the owner, so without this stop a dialog's
    // messages would also pass through the window that owns it.
    if (!(::GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

LRESULT CALLBACK modalFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  const bool again = message && message == lastFiltered && message->hwnd == lastContent.hwnd &&
                     message->message == lastContent.message && message->wParam == lastContent.wParam &&
                     message->lParam == lastContent.lParam && message->time == lastContent.time;
  // A hook must pass a negative code on without acting on it.
  if (code >= 0 && message && !again) {
    // Remembered before the objects see it, since a PreTranslateMessage that calls
    // IsDialogMessageA comes back here before this call has ended.
    lastFiltered = message;
    lastContent = *message;
    // The thread's object decides (an application may drop keys of its
    // main window's controls); a thread without one walks the windows.
    CWinThread* thread = AfxGetThread();
    // Returning 1 tells the loop that the message is used up, so it is not dispatched.
    if (thread ? thread->ProcessMessageFilter(code, message) : walkModalMessage(message)) return 1;
  }
  return ::CallNextHookEx(modalFilter, code, wParam, lParam);
}

}  // namespace

BOOL CWinThread::ProcessMessageFilter(int, MSG* message) { return message ? walkModalMessage(message) : FALSE; }

// The hook and its counter belong to the current thread, so a scope must end on the thread that
// began it. Nested scopes only count.
AfxModalScope::AfxModalScope() {
  if (modalDepth++ == 0) modalFilter = ::SetWindowsHookExA(WH_MSGFILTER, &modalFilterProc, nullptr, GetCurrentThreadId());
}

AfxModalScope::~AfxModalScope() {
  // When installing the hook failed there is nothing to remove, and only the count goes down.
  if (--modalDepth == 0 && modalFilter) {
    ::UnhookWindowsHookEx(modalFilter);
    modalFilter = nullptr;
  }
}

// Blocks until EndDialog and returns the value given there. An object that already has a window,
// or has no template, gets -1 without a dialog being shown.
INT_PTR CDialog::DoModal() {
  if (m_hWnd || !m_lpszTemplateName) return -1;
  // Set before the window exists, because PreTranslateMessage reads it while the loop runs. filter
  // lives until the return and so covers the whole loop.
  m_bModal = true;
  AfxModalScope filter;
  const INT_PTR result = ::DialogBoxParamA(AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG), m_lpszTemplateName,
                                           ownerOf(m_pParentWnd), &AfxDlgProc, reinterpret_cast<LPARAM>(this));
  m_bModal = false;
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  return Create(MAKEINTRESOURCEA(static_cast<WORD>(templateId)), parent);
}

// OnInitDialog has already run when this returns, since the system sends WM_INITDIALOG during
// creation. A null parent keeps the one given before.
BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
  if (m_hWnd) return FALSE;
  m_lpszTemplateName = templateName;
  if (parent) m_pParentWnd = parent;
  m_bModal = false;
  HWND window = ::CreateDialogParamA(AfxFindResourceHandle(templateName, RT_DIALOG), templateName,
                                     ownerOf(m_pParentWnd), &AfxDlgProc, reinterpret_cast<LPARAM>(this));
  return window != nullptr;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
  // Fills the controls from the members, so what the program stored in them beforehand is what the
  // user finds.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A field that fails its check keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// TRUE means that the dialog manager has used the key, and the thread's loop must not dispatch it
// again.
BOOL CDialog::PreTranslateMessage(MSG* message) {
  // The dialog keyboard (Tab, arrows, Enter, Escape, mnemonics) for
  // modeless dialogs run by the thread's loop.
  // (In a modal loop the window system's loop does this itself.)
  if (!m_bModal && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST && m_hWnd &&
      (message->hwnd == m_hWnd || ::IsChild(m_hWnd, message->hwnd)))
    return ::IsDialogMessageA(m_hWnd, message);
  return FALSE;
}

// ====================================================== data exchange

HWND CDataExchange::PrepareCtrl(int id) {
  // Remembered so that Fail and the DDV_ checks know which field they are about. Each exchange
  // replaces it, so a check must directly follow the exchange of its own field.
  m_hWndLastControl = ::GetDlgItem(AfxHwndOf(m_pDlgWnd), id);
  m_bEditLastControl = false;
  return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Must come after PrepareCtrl, which clears the flag.
  m_bEditLastControl = true;
  return control;
}

// Does not return: the exception leaves the exchange, so fields after the bad one are not read.
// Focus and selection move only when saving, as only then is there input to correct.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

namespace {

// What the user is told when a field does not hold what it must.
void tell(CDataExchange* pDX, const CString& text) {
  ::MessageBoxA(AfxHwndOf(pDX->m_pDlgWnd), text, "", MB_OK | MB_ICONEXCLAMATION);
  // Comes after the box has closed, so that the focus goes to the field. It throws, so nothing
  // after a call to tell runs.
  pDX->Fail();
}

CString controlText(HWND control) {
  CString text;
  const int length = ::GetWindowTextLengthA(control);
  ::GetWindowTextA(control, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
  return text;
}

// Accepts one whole decimal number with blanks around it: " 42 " gives 42, while "4x" and "4 2"
// fail because strtoll stops before the end. errno is cleared first, since strtoll sets it on
// overflow but does not reset it.
bool parseLong(const CString& text, long long& value) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(trimmed, &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Parsing in long long allows the limits to be tested before narrowing: for a UINT, -1 is refused
// and not wrapped to 4294967295. On bad input tell throws, so value keeps what it had. low also
// picks the message, according to whether negative numbers are allowed.
template <typename Integer>
void exchangeInteger(CDataExchange* pDX, int id, Integer& value, long long low, long long high, const char* format) {
  HWND control = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    long long parsed = 0;
    if (!parseLong(controlText(control), parsed) || parsed < low || parsed > high)
      tell(pDX, low < 0 ? "Please enter an integer." : "Please enter a positive integer.");
    value = static_cast<Integer>(parsed);
  } else {
    CString text;
    text.Format(format, value);
    ::SetWindowTextA(control, text);
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  HWND control = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate)
    value = controlText(control);
  else
    ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  exchangeInteger(pDX, id, value, INT32_MIN, INT32_MAX, "%d");
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { exchangeInteger(pDX, id, value, 0, UINT32_MAX, "%u"); }
// Uses the same 32-bit limits as int, even where a long is wider: 3000000000 is refused.
void DDX_Text(CDataExchange* pDX, int id, long& value) {
  exchangeInteger(pDX, id, value, INT32_MIN, INT32_MAX, "%ld");
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  HWND control = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    CString text = controlText(control);
    text.Trim();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    // errno catches overflow and end catches trailing text, so "1.5" passes and "1.5 cm" does not.
    // Empty text needs its own test, because strtod reports no error for it.
    if (text.IsEmpty() || errno || !end || *end) tell(pDX, "Please enter a number.");
    value = parsed;
  } else {
    CString text;
    // With 15 significant digits 0.1 is shown as 0.1, without the stray digits of its binary form.
    text.Format("%.*g", 15, value);
    ::SetWindowTextA(control, text);
  }
}

// The value is the check state itself: 0, 1, or 2 for the third state of a three-state box.
void DDX_Check(CDataExchange* pDX, int id, int& value) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  HWND first = pDX->PrepareCtrl(id);
  // Stays -1 when no button is checked. Filling with -1 clears the group, as no index matches it.
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: from the first button up to the next control with WS_GROUP.
  int index = 0;
  for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index) {
    // The first button normally carries WS_GROUP itself, so it must not end its own group.
    if (button != first && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP)) break;
    if (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
    }
  }
}

// -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {
void exchangeComboString(CDataExchange* pDX, int id, CString& value, UINT find) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    // The edit part when there is one, else the selected item.
    const int selected = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    // The low two bits hold the kind of box. A CBS_DROPDOWNLIST has no edit part, so the text
    // comes from the list; with nothing selected the window text is read instead.
    if ((::GetWindowLongA(control, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST && selected >= 0) {
      const int length = static_cast<int>(::SendMessageA(control, CB_GETLBTEXTLEN, selected, 0));
      ::SendMessageA(control, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(value.GetBuffer(length)));
      value.ReleaseBuffer();
    } else {
      value = controlText(control);
    }
    return;
  }
  // Starting at -1 searches from the top. A value not in the list is shown as text where there is
  // an edit part; a drop-down list keeps its selection, since it can show only its own items.
  const int found = static_cast<int>(::SendMessageA(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))));
  if (found != CB_ERR) {
    ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  } else if ((::GetWindowLongA(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST) {
    ::SetWindowTextA(control, value);
  }
}
}  // namespace

// CB_FINDSTRING matches beginnings: "A4" selects "A4 landscape" if that item comes first.
// DDX_CBStringExact compares whole items. Both ignore case.
void DDX_CBString(CDataExchange* pDX, int id, CString& value) { exchangeComboString(pDX, id, value, CB_FINDSTRING); }
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) {
  exchangeComboString(pDX, id, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
  else
    ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    const int selected = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    // Emptied first, so that no selection reads as an empty string and not as the old value.
    value.Empty();
    if (selected >= 0) {
      const int length = static_cast<int>(::SendMessageA(control, LB_GETTEXTLEN, selected, 0));
      ::SendMessageA(control, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(value.GetBuffer(length)));
      value.ReleaseBuffer();
    }
  } else {
    ::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
  }
}

// The slider pulls a position outside its range to the nearest end, so the range must be set
// before the controls are filled.
void DDX_Slider(CDataExchange* pDX, int id, int& value) {
  HWND control = pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageA(control, TBM_GETPOS, 0, 0));
  else
    ::SendMessageA(control, TBM_SETPOS, TRUE, value);
}

// The exchange runs again and again, but the window is subclassed only the first time; later runs
// find m_hWnd set. A missing control throws, also while filling.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (control.m_hWnd) return;
  HWND window = pDX->PrepareCtrl(id);
  if (!window || !control.SubclassWindow(window)) pDX->Fail();
}

namespace {
// Both ends are allowed, and filling is not checked. The limits are made into strings first,
// because %1 and %2 take strings: 11 against 1 to 10 asks for a value between 1 and 10.
template <typename Number>
void checkRange(CDataExchange* pDX, Number value, Number minimum, Number maximum, const char* format) {
  if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  CString text, low, high;
  low.Format(format, minimum);
  high.Format(format, maximum);
  text.FormatMessage("Please enter a value between %1 and %2.", static_cast<LPCSTR>(low), static_cast<LPCSTR>(high));
  tell(pDX, text);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
  checkRange(pDX, value, minimum, maximum, "%d");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum) {
  checkRange(pDX, value, minimum, maximum, "%u");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum) {
  checkRange(pDX, value, minimum, maximum, "%ld");
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minimum, DWORD maximum) {
  checkRange(pDX, value, minimum, maximum, "%u");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
  checkRange(pDX, value, minimum, maximum, "%g");
}

// Works both ways: filling limits what can be typed, and saving counts again, because EM_LIMITTEXT
// does not bind text set by the program. It must follow the field's DDX_Text, whose control it
// uses.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > count) {
      CString text;
      text.Format("Please enter no more than %d characters.", count);
      tell(pDX, text);
    }
  } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
    ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
  }
}

// ======================================================= property pages

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CPropertyPage(MAKEINTRESOURCEA(static_cast<WORD>(templateId)), captionId) {}

// lParam leads from the page record back to this object, and AfxPropertyPageProc reads it when the
// window is made, so the page must not move in memory. With captionId 0 the caption stays empty,
// PSP_USETITLE is not set, and the title comes from the template.
CPropertyPage::CPropertyPage(LPCSTR templateName, UINT captionId) {
  m_lpszTemplateName = templateName;
  if (captionId) m_strCaption.LoadString(captionId);
  m_psp.dwSize = sizeof m_psp;
  m_psp.dwFlags = PSP_DEFAULT;
  m_psp.pszTemplate = templateName;
  m_psp.pfnDlgProc = &AfxPropertyPageProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
}

// Without this the sheet's list would point at a dead page. The sheet's destructor clears m_pSheet
// in turn, so either may go first.
CPropertyPage::~CPropertyPage() {
  if (m_pSheet) m_pSheet->RemovePage(this);
}

// Like AfxDlgProc, but lParam is the page's record, and the object is one step further, in the
// record's own lParam.
INT_PTR AfxPropertyPageProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* record = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
  auto* page = record ? reinterpret_cast<CPropertyPage*>(record->lParam) : nullptr;
  if (!page || !page->SubclassWindow(window)) return TRUE;
  // Set before the first PSN_SETACTIVE arrives, so that OnSetActive does not fill the controls a
  // second time.
  page->m_bFirstSetActive = TRUE;
  return page->OnInitDialog();
}

// OnInitDialog filled the controls for the first activation; each later
// one (a wizard page revisited with Back, a tab chosen again) fills them
// again from the members.
BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) {
    m_bFirstSetActive = FALSE;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}
// Leaving a page validates it; FALSE becomes TRUE in OnNotify, which keeps the page in front.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }

// Marking the page turns on the sheet's Apply button; unmarking turns it off once no other page is
// marked. A page without a window does nothing.
void CPropertyPage::SetModified(BOOL changed) {
  HWND sheet = ::GetParent(m_hWnd);
  if (sheet) ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Puts the handlers' answers into the form each notification expects. For PSN_KILLACTIVE,
// PSN_QUERYCANCEL and PSN_WIZFINISH TRUE forbids the step, while PSN_SETACTIVE takes 0 for yes and
// -1 for no. OnWizardBack and OnWizardNext pass through as they are: 0 moves on, -1 stays.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  LRESULT answer = 0;
  switch (header->code) {
    case PSN_SETACTIVE: answer = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: answer = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: answer = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: answer = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_WIZBACK: answer = OnWizardBack(); break;
    case PSN_WIZNEXT: answer = OnWizardNext(); break;
    case PSN_WIZFINISH: answer = OnWizardFinish() ? FALSE : TRUE; break;
    default: return CDialog::OnNotify(wParam, lParam, result);
  }
  *result = answer;
  ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, answer);
  // Says only that the message was handled; the sheet reads the answer itself from DWLP_MSGRESULT.
  return TRUE;
}

// ====================================================== property sheets

namespace {
// The sheet's callback receives no pointer of the caller's, so the object reaches it through here.
// DoModal and Create set it around PropertySheetA and put the old value back, which allows a sheet
// to open another.
thread_local CPropertySheet* sheetBeingMade = nullptr;
}  // namespace

namespace {

// The styles Create was given go into the sheet's template before it is
// made, so that a child sheet is born a child: it takes its place after
// the controls its parent already has (the tab order), as a window made
// with its parent does.
void applyCreateStyles(DWORD style, DWORD exStyle, LPARAM templateBytes) {
  auto* bytes = reinterpret_cast<BYTE*>(templateBytes);
  // A style of -1 leaves the template as it is.
  if (!bytes || style == static_cast<DWORD>(-1)) return;
  WORD signature = 0;
  std::memcpy(&signature, bytes + 2, sizeof signature);
  // The extended layout: version, signature, help id, extended style,
  // style; the plain one: style, extended style.
  const bool extended = signature == 0xFFFF;
  // In the extended layout two words and the help id, 8 bytes, come before the extended style, and
  // 4 more before the style. In the plain one they lie at 4 and 0.
  BYTE* styleAt = bytes + (extended ? 12 : 0);
  BYTE* exStyleAt = bytes + (extended ? 8 : 4);
  // The old values are read because some bits must survive: DS_SETFONT says that a font
  // description follows, and without it the system would misread the data after the header.
  DWORD oldStyle = 0;
  DWORD oldExStyle = 0;
  std::memcpy(&oldStyle, styleAt, sizeof oldStyle);
  std::memcpy(&oldExStyle, exStyleAt, sizeof oldExStyle);
  // The font stays described; a child has no frame of its own, while a
  // top-level sheet keeps the caption and close box it was given.
  const DWORD newStyle = style | (oldStyle & DS_SETFONT) | ((style & WS_CHILD) ? DS_CONTROL : 0);
  DWORD newExStyle = oldExStyle | exStyle;
  if (style & WS_CHILD) newExStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
  std::memcpy(styleAt, &newStyle, sizeof newStyle);
  std::memcpy(exStyleAt, &newExStyle, sizeof newExStyle);
}

}  // namespace

int AfxPropertySheetCallback(HWND window, UINT message, LPARAM lParam) {
  // Create's styles are for the sheet Create makes. A modal sheet keeps the
  // template's popup frame: with none it would be an overlapped window,
  // whose caption the system adds after the size was reckoned without it.
  if (message == PSCB_PRECREATE && sheetBeingMade && (sheetBeingMade->m_psh.dwFlags & PSH_MODELESS)) {
    applyCreateStyles(sheetBeingMade->m_createStyle, sheetBeingMade->m_createExStyle, lParam);
    return 0;
  }
  // Arrives while PropertySheetA is still running, so the object has its window before DoModal's
  // loop or Create goes on.
  if (message == PSCB_INITIALIZED && sheetBeingMade && window) {
    CPropertySheet* sheet = sheetBeingMade;
    // Cleared before the sheet's own code runs, so that nothing opened from OnInitDialog takes
    // this sheet for one still being made.
    sheetBeingMade = nullptr;
    sheet->SubclassWindow(window);
    sheet->OnInitDialog();
  }
  return 0;
}

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_pParentWnd(parent) {
  m_strCaption.LoadString(captionId);
  m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
  // Pages are not owned and may live on; they must not call RemovePage on a sheet that is gone.
  for (CPropertyPage* page : m_pages) page->m_pSheet = nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Without a window the page is only listed, and buildHeader makes its handle later; a running
// sheet gets it at once. The sheet keeps the pointer but does not own the page, and a null page is
// ignored.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  m_pages.push_back(page);
  page->m_pSheet = this;
  if (m_hWnd) {
    page->m_psp.hInstance = AfxGetResourceHandle();
    if (!page->m_strCaption.IsEmpty()) {
      page->m_psp.dwFlags |= PSP_USETITLE;
      page->m_psp.pszTitle = page->m_strCaption;
    }
    HPROPSHEETPAGE handle = CreatePropertySheetPageA(&page->m_psp);
    SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
  const int index = GetPageIndex(page);
  if (index >= 0) RemovePage(index);
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
  // The running sheet is told first, while index still means the same page in both lists.
  if (m_hWnd) SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
  page->m_pSheet = nullptr;
  m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  for (std::size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return static_cast<int>(i);
  return -1;
}

// Before the window exists the start page counts as active. Afterwards the current page is found
// by its window; pages not yet visited have none and cannot match.
int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return static_cast<int>(m_psh.nStartPage);
  HWND page = reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND));
  for (std::size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i]->m_hWnd && m_pages[i]->m_hWnd == page) return static_cast<int>(i);
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

// Before the sheet is made the choice is kept as the start page, where GetActiveIndex finds it
// too.
BOOL CPropertySheet::SetActivePage(int index) {
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

void CPropertySheet::SetTitle(LPCSTR title, UINT style) {
  m_strCaption = title;
  if (m_hWnd) SendMessage(PSM_SETTITLEA, style, reinterpret_cast<LPARAM>(title));
}

// A plain temporary wrapper is no tab control object: the sheet's own one
// takes the row over (and lets go when the row is destroyed), unless a
// tab control object already has it.
CTabCtrl* CPropertySheet::GetTabControl() const {
  HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
  if (!tab) return nullptr;
  if (m_tabControl.m_hWnd == tab) return &m_tabControl;
  // The program may have attached its own object, and the window must not get a second one.
  if (auto* known = dynamic_cast<CTabCtrl*>(FromHandlePermanent(tab))) return known;
  if (m_tabControl.m_hWnd) m_tabControl.UnsubclassWindow();
  return m_tabControl.SubclassWindow(tab) ? &m_tabControl : nullptr;
}

// m_psh keeps bare pointers into handles and m_strCaption, so both must stay unchanged until
// PropertySheetA has read them. DoModal uses a local list that outlives the call; Create uses the
// member m_handles.
void CPropertySheet::buildHeader(std::vector<HPROPSHEETPAGE>& handles) {
  handles.clear();
  for (CPropertyPage* page : m_pages) {
    page->m_psp.hInstance = AfxGetResourceHandle();
    if (!page->m_strCaption.IsEmpty()) {
      page->m_psp.dwFlags |= PSP_USETITLE;
      page->m_psp.pszTitle = page->m_strCaption;
    }
    handles.push_back(CreatePropertySheetPageA(&page->m_psp));
  }
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags |= PSH_USECALLBACK;
  m_psh.pfnCallback = &AfxPropertySheetCallback;
  m_psh.hInstance = AfxGetResourceHandle();
  m_psh.pszCaption = m_strCaption;
  m_psh.nPages = static_cast<UINT>(handles.size());
  m_psh.phpage = handles.empty() ? nullptr : handles.data();
}

namespace {
// The button that closed the sheet, seen on its way to the sheet.
thread_local int closingButton = 0;
}  // namespace

INT_PTR CPropertySheet::DoModal() {
  if (m_hWnd) return -1;
  std::vector<HPROPSHEETPAGE> handles;
  buildHeader(handles);
  // An earlier Create on this object leaves the flag set, and buildHeader does not reset it.
  m_psh.dwFlags &= ~PSH_MODELESS;
  m_psh.hwndParent = ownerOf(m_pParentWnd);
  CPropertySheet* outer = sheetBeingMade;
  sheetBeingMade = this;
  // Saved and put back, so that a sheet opened from another does not overwrite the outer one's
  // button.
  const int outerButton = closingButton;
  closingButton = 0;
  AfxModalScope filter;
  const INT_PTR result = PropertySheetA(&m_psh);
  sheetBeingMade = outer;
  const int button = closingButton;
  closingButton = outerButton;
  if (result < 0) return -1;
  // A button seen by OnCommand decides. With none seen, 0 counts as cancelled, and a positive
  // result as IDOK, or as ID_WIZFINISH for a wizard.
  if (button == IDCANCEL || (result == 0 && !button)) return IDCANCEL;
  if (button) return button;
  return (m_psh.dwFlags & PSH_WIZARD) ? ID_WIZFINISH : IDOK;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  if (m_hWnd) return FALSE;
  if (parent) m_pParentWnd = parent;
  // Stored before PropertySheetA, since the callback reads both while the window is being made.
  m_createStyle = style;
  m_createExStyle = exStyle;
  buildHeader(m_handles);
  m_psh.dwFlags |= PSH_MODELESS;
  // Does not fall back to the main window as DoModal does: without a parent the sheet has no
  // owner.
  m_psh.hwndParent = m_pParentWnd ? AfxHwndOf(m_pParentWnd) : nullptr;
  CPropertySheet* outer = sheetBeingMade;
  sheetBeingMade = this;
  HWND window = reinterpret_cast<HWND>(PropertySheetA(&m_psh));
  sheetBeingMade = outer;
  // A modeless sheet's result is a window handle, and failure may show as null or as -1.
  if (!window || reinterpret_cast<INT_PTR>(window) == -1) return FALSE;
  if (!m_hWnd) SubclassWindow(window);
  if ((GetStyle() & WS_CHILD) && !(m_psh.dwFlags & PSH_WIZARD)) hideButtons();
  return TRUE;
}

// A sheet inside another window is applied and closed by that window: its
// own buttons go, and with them their row.
void CPropertySheet::hideButtons() {
  std::optional<LONG> rowTop;
  for (const int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
    HWND button = ::GetDlgItem(m_hWnd, id);
    if (!button) continue;
    CRect place;
    ::GetWindowRect(button, &place);
    // Window rectangles are in screen coordinates and must be converted to compare with the client
    // area below.
    ScreenToClient(&place);
    // Keeps the highest top edge, so the cut takes in the whole row.
    rowTop = std::min(rowTop.value_or(place.top), place.top);
    ::ShowWindow(button, SW_HIDE);
    ::EnableWindow(button, FALSE);
  }
  if (!rowTop) return;
  CRect client;
  GetClientRect(&client);
  CRect frame;
  GetWindowRect(&frame);
  // With the client area ending at 300 and the row starting at 270, the frame loses 30. A cut of
  // nothing, or of the whole frame, is not made.
  const LONG trimmed = client.bottom - *rowTop;
  if (trimmed > 0 && trimmed < frame.Height())
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height() - trimmed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* message) {
  if (!m_hWnd || message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return FALSE;
  if (message->hwnd != m_hWnd && !::IsChild(m_hWnd, message->hwnd)) return FALSE;
  const WPARAM key = message->wParam;
  // Ctrl+Tab, Ctrl+Page Up and Ctrl+Page Down go to the sheet whatever its kind, modal and child
  // sheets included.
  const bool turnsPages = message->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
                          (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT);
  // Other keys are handled here only for a modeless sheet that stands alone. A modal one has the
  // system's loop, and a child leaves them to the window around it.
  const bool modelessTopLevel = (m_psh.dwFlags & PSH_MODELESS) && !(GetStyle() & WS_CHILD);
  if (!turnsPages && !modelessTopLevel) return FALSE;
  return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(message)));
}

// Which button closes the sheet is kept for DoModal's answer; the sheet's
// own procedure then does the work.
BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Other commands, such as Apply, do not close the sheet and leave the kept button alone.
  if (id == IDOK || id == IDCANCEL || id == static_cast<UINT>(ID_WIZFINISH)) closingButton = static_cast<int>(id);
  return CWnd::OnCommand(wParam, lParam);
}
