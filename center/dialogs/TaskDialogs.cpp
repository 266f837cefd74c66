/*
 * Finds the dialogs' resource library beside this module and serves texts and pictures from it,
 * and gives the dialogs their shared base and the modeless windows their message step.
 * LoadTaskResourceDll sets g_hResourceDll, which LoadTaskText and SetItemBitmap read, so it has to
 * run before a dialog fills its controls. With a null handle they yield an empty text or no
 * bitmap, and the setters then leave the control as it was.
 */
#include "center/dialogs/TaskDialogs.h"

#include "center/util/OwnModule.h"
#include "platform/modules/modules.h"

namespace center::dialogs {

namespace {

// The fixed prefix of the library's companions and help files (not taken
// from the module's own name).
constexpr const char* kPrefix = "pnqt";

HMODULE thisModule() {
  HMODULE found = nullptr;
  // An address inside this module names it, so the answer is this library and not the program that
  // loaded it. The reference count is unchanged, so nobody has to free the handle.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&thisModule), &found);
  return found;
}

}  // namespace

const CString kTaskHelpFile = CString(kPrefix) + "xku.hlp";
const CString kCenterHelpFile = CString(kPrefix) + "sccp.hlp";

HMODULE g_hResourceDll = nullptr;

// Only by full path beside this library: a bare name would let the search
// order pick up a stranger's file. Loaded as data, so none of its code runs.
HMODULE LoadTaskResourceDll() {
  const CString folder = center::util::folderOf(thisModule());
  HMODULE resources = nullptr;
  if (!folder.IsEmpty())
    resources = ::LoadLibraryExA(folder + kPrefix + "atgr.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // A failed load stores null too, so no text is looked up through an earlier handle.
  g_hResourceDll = resources;
  return resources;
}

CString LoadTaskText(UINT id) {
  CString text;
  if (g_hResourceDll) {
    char buffer[1024] = {};
    const int length = ::LoadStringA(g_hResourceDll, id, buffer, sizeof buffer);
    if (length > 0) text = CString(buffer, length);
  }
  return text;
}

bool ReplaceOnePlaceholder(CString& text, const CString& value) {
  const int first = text.Find("%s");
  if (first < 0 || text.Find("%s", first + 2) >= 0) return false;
  // In "about %s large" the first hit is 6, so Left(6) and Mid(8) keep "about " and " large". The
  // value goes in unsearched, and a "%s" inside it stays.
  text = text.Left(first) + value + text.Mid(first + 2);
  return true;
}

void PumpOneMessage(CWnd* window) {
  if (!window || !::IsWindow(window->GetSafeHwnd())) return;
  MSG message{};
  if (::PeekMessageA(&message, window->GetSafeHwnd(), 0, 0, PM_REMOVE)) {
    if (!::IsDialogMessageA(window->GetSafeHwnd(), &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    return;
  }
  CWnd* main = AfxGetMainWnd();
  if (!main || !::IsWindow(main->GetSafeHwnd())) return;
  // The message leaves the queue here, so returning without dispatching it is what drops a click.
  if (!::PeekMessageA(&message, main->GetSafeHwnd(), 0, 0, PM_REMOVE)) return;
  // A click in the caller's window while its task runs would start
  // something else under it.
  if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONDBLCLK) return;
  if (!::IsDialogMessageA(main->GetSafeHwnd(), &message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

CWnd* TaskDialogOwner() { return AfxGetMainWnd(); }

BEGIN_MESSAGE_MAP(CTaskDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

void CTaskDialog::BringToFront() {
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetTimer(kBringToFrontTimer, 500, nullptr);
}

void CTaskDialog::SetCommonCaption() {
  const CString caption = LoadTaskText(kCaptionText);
  if (!caption.IsEmpty()) SetWindowText(caption);
}

void CTaskDialog::SetItemText(int id, UINT stringId) {
  const CString text = LoadTaskText(stringId);
  if (!text.IsEmpty() && GetDlgItem(id)) GetDlgItem(id)->SetWindowText(text);
}

CTaskDialog::~CTaskDialog() {
  for (HBITMAP bitmap : m_bitmaps) ::DeleteObject(bitmap);
}

void CTaskDialog::SetItemBitmap(int id, UINT bitmapId) {
  HWND item = ::GetDlgItem(m_hWnd, id);
  HBITMAP bitmap = g_hResourceDll ? ::LoadBitmapA(g_hResourceDll, MAKEINTRESOURCEA(bitmapId)) : nullptr;
  if (!item || !bitmap) {
    if (bitmap) ::DeleteObject(bitmap);
    return;
  }
  // The control does not take ownership of the bitmap, so it is noted here for the destructor to
  // delete.
  m_bitmaps.push_back(bitmap);
  ::SendMessageA(item, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

void CTaskDialog::HideItem(int id) {
  if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
}

void CTaskDialog::OnTimer(UINT_PTR id) {
  if (id != kBringToFrontTimer) return;
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  KillTimer(kBringToFrontTimer);
}

}  // namespace center::dialogs
