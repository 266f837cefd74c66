/*
 * Runs the cancel panel as a modeless child window. Open creates it, loads its texts and pictures
 * and works out the letter keys; PreTranslateMessage then turns those keys into the same calls the
 * buttons make. Painting goes through a memory context in OnEraseBkgnd, and the palette handlers
 * realize the panel's colours again when the system's change.
 */
#include "ui/jobstatus/JSWCancelDlg.h"

#include "ui/jobstatus/JswResourceDll.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"

#include <cctype>

using jobstatus::kTransparent;

BEGIN_MESSAGE_MAP(JSWCancelDlg, CDialog)
ON_BN_CLICKED(IDOK, OnAccept)
ON_BN_CLICKED(IDCANCEL, OnDismiss)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

void JSWCancelDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, 2011, m_Message);
  DDX_Control(exchange, IDOK, m_AcceptButton);
  DDX_Control(exchange, IDCANCEL, m_DismissButton);
  DDX_Control(exchange, 2081, m_Picture);
}

BOOL JSWCancelDlg::Open(UINT templateId, CWnd* parent, JSWCALLBACK callback) {
  // The template, texts and pictures all come from the resource library.
  JswUseResourceDll(jobstatus::ResourceLibraryPath());
  // Create runs the data exchange, so the controls are bound by the time it returns. The release
  // on failure balances the use above.
  if (!Create(LOWORD(templateId), parent)) {
    JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
    return FALSE;
  }
  m_pfnCallback = callback;
  m_Palette.CreatePalette256(2006);
  m_Message.SetWindowText(jobstatus::LoadText(6));
  CString caption;
  m_DismissButton.GetWindowText(caption);
  // The caption's first character is passed as the fallback, and 0 for an empty caption. A key of
  // 0 matches nothing in PreTranslateMessage.
  m_chDismissKey = jobstatus::HotkeyOf(caption, caption.IsEmpty() ? 0 : caption[0]);
  m_AcceptButton.GetWindowText(caption);
  m_chAcceptKey = jobstatus::HotkeyOf(caption, caption.IsEmpty() ? 0 : caption[0]);
  m_AcceptButton.Initialize(g_hJswBmpDll, 2006, 2007, kTransparent, RGB(255, 255, 255));
  m_DismissButton.Initialize(g_hJswBmpDll, 2006, 2007, kTransparent, RGB(255, 255, 255));
  // The background step draws the picture; the control stays out of sight.
  m_Picture.ShowWindow(SW_HIDE);
  m_Picture.SetSaveBmp(TRUE);
  m_Picture.Initialize(2080, kTransparent, CTransStaticBmp::InParent);
  JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
  return TRUE;
}

BOOL JSWCancelDlg::PreTranslateMessage(MSG* message) {
  // Codes up to 32 (Tab, Enter, Escape, Space) are left to the dialog. Letter key codes equal the
  // capital letters, hence toupper: a stored 'y' becomes 89, the code of the Y key.
  if ((message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) && message->wParam > 32) {
    const int key = static_cast<int>(message->wParam & 0xFF);
    if (m_chAcceptKey && key == std::toupper(static_cast<unsigned char>(m_chAcceptKey))) {
      OnAccept();
      return TRUE;
    }
    if (m_chDismissKey && key == std::toupper(static_cast<unsigned char>(m_chDismissKey))) {
      OnDismiss();
      return TRUE;
    }
  }
  // Enter presses the focused button, not the default one.
  if (message->wParam == 13) message->wParam = 32;
  return CDialog::PreTranslateMessage(message);
}

void JSWCancelDlg::OnAccept() {
  // The parent has to be fetched and hidden while the panel still exists; the host is told only
  // after the panel is destroyed.
  CWnd* parent = GetParent();
  if (parent) parent->ShowWindow(SW_HIDE);
  DestroyWindow();
  if (m_pfnCallback) {
    m_pfnCallback(2);
    m_pfnCallback(9);
  }
}

void JSWCancelDlg::OnDismiss() { DestroyWindow(); }

BOOL JSWCancelDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(pDC, client);
  ui::util::usePalette(memory, m_Palette);
  CRect own;
  GetWindowRect(&own);
  // The window rectangle in client coordinates also covers a border: with one of 3 pixels it
  // starts at (-3, -3).
  ScreenToClient(&own);
  memory->FillSolidRect(&own, jobstatus::kWhite);
  m_Picture.DrawBmp(memory);
  m_AcceptButton.DrawButton(memory);
  m_DismissButton.DrawButton(memory);
  return FALSE;
}

void JSWCancelDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (CDC* dc = CDC::FromHandle(item->hDC)) ui::util::usePalette(dc, m_Palette);
  if (id == IDCANCEL) m_DismissButton.DrawItem(item);
  if (id == IDOK) m_AcceptButton.DrawItem(item);
}

void JSWCancelDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_Palette); }

void JSWCancelDlg::OnPaletteChanged(CWnd* focus) {
  // Realizing a palette can itself send this message, so the panel ignores the ones it caused;
  // otherwise it could answer itself endlessly.
  if (focus != this) ui::util::realizeInWindow(this, m_Palette);
}

BOOL JSWCancelDlg::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_Palette);
  return TRUE;
}
