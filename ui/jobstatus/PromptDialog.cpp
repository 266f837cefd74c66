#include "ui/jobstatus/PromptDialog.h"

#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/util/CMemDC.h"
#include "ui/util/PaletteWindow.h"

BEGIN_MESSAGE_MAP(PromptDialog, CDialog)
ON_WM_ERASEBKGND()
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

void PromptDialog::MoveAsideOfWarning() {
  if (!jobstatus::OptionIs("IDO_ORNA_INKLOW_WARNING_OPTION", 1) || !jobstatus::IsWarningWindowUp()) return;
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

BOOL PromptDialog::PreTranslateMessage(MSG* message) {
  // Enter acts as Space does: on the focused button.
  if (message->wParam == VK_RETURN) message->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(message);
}

void PromptDialog::MakeTopmost() { SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void PromptDialog::InitPicture(CTransStaticBmp& picture, int id, UINT bitmap, CTransStaticBmp::Position position) {
  if (!picture.m_hWnd && !picture.SubclassDlgItem(id, this)) return;
  // The background step draws it; the control itself stays out of sight.
  picture.ShowWindow(SW_HIDE);
  picture.SetSaveBmp(TRUE);
  if (bitmap) picture.Initialize(bitmap, jobstatus::kTransparent, position);
}

void PromptDialog::InitButton(CGUIButton& button, int id, UINT normal, UINT pressed) {
  if (!button.m_hWnd && !button.SubclassDlgItem(id, this)) return;
  // The faces are the bitmap library's, whatever module is current.
  button.Initialize(g_hJswBmpDll, normal, pressed, jobstatus::kTransparent, jobstatus::kWhite);
}

void PromptDialog::LeaveTopmostBand() {
  // Once in front, the prompt behaves as an ordinary window.
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
}

BOOL PromptDialog::OnEraseBkgnd(CDC* pDC) {
  if (m_leave == LeaveTopmost::BeforeDrawing) LeaveTopmostBand();
  CRect client;
  GetClientRect(&client);
  {
    CMemDC memory(pDC, client);
    ui::util::usePalette(memory, m_Palette);
    memory->FillSolidRect(&client, jobstatus::kWhite);
    DrawPictures(memory);
  }
  if (m_leave == LeaveTopmost::AfterDrawing) LeaveTopmostBand();
  return FALSE;
}

void PromptDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (CDC* dc = CDC::FromHandle(item->hDC)) ui::util::usePalette(dc, m_Palette);
  if (auto* button = dynamic_cast<CGUIButton*>(CWnd::FromHandlePermanent(item->hwndItem))) button->DrawItem(item);
  (void)id;
}

void PromptDialog::OnSysColorChange() { ui::util::realizeInWindow(this, m_Palette); }

void PromptDialog::OnPaletteChanged(CWnd* focus) {
  if (focus != this) ui::util::realizeInWindow(this, m_Palette);
}

BOOL PromptDialog::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_Palette);
  return TRUE;
}
