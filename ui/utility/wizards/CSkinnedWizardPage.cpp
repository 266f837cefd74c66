/*
 * Gives wizard pages their shared painting, key handling and closing. A page registers its
 * pictures and buttons by pointer; OnEraseBkgnd and OnDrawItem then walk those lists, so the
 * registered objects must outlive their use there. Keys pass through FilterWizardKey before the
 * normal dialog handling. CloseWizard ends the sheet found by GetSheet and reports to the utility
 * window, theCXKUTabDlg, when there is one.
 */
#include "ui/utility/wizards/CSkinnedWizardPage.h"

#include "platform/user/user.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

namespace {

// 13 and 32 are both the virtual-key codes and the character codes of Enter and Space, so one
// replacement fits key-down, character and key-up messages alike.
constexpr WPARAM kEnter = 13;
constexpr WPARAM kSpace = 32;

}  // namespace

bool FilterWizardKey(MSG& msg, unsigned filters, const WizardKeyState& keys) {
  // The filters are bits: kCtrlFilter with kAltF4Filter gives 3 and turns on both tests, while 0
  // turns on neither.
  if ((filters & kCtrlFilter) && msg.message == WM_KEYDOWN &&
      (msg.wParam == VK_TAB || msg.wParam == VK_PRIOR || msg.wParam == VK_NEXT) && keys.ctrl)
    return true;
  // Both orders are caught: F4 arriving while Alt is down, and Alt arriving while F4 is down.
  if ((filters & kAltF4Filter) && msg.message == WM_SYSKEYDOWN &&
      ((msg.wParam == VK_F4 && keys.alt) || (msg.wParam == VK_MENU && keys.f4)))
    return true;
  // Whatever the message, so that the key's down, character and up agree.
  if (msg.wParam == kEnter) msg.wParam = kSpace;
  // A rewritten Enter also answers false, so the message goes on as Space.
  return false;
}

int SkinTextSize(UINT id) {
  CString text;
  text.LoadString(id);
  // A string "12" gives 120. atoi answers 0 for text that does not start with a number, so such a
  // string gives size 0.
  return std::atoi(text) * 10;
}

IMPLEMENT_DYNAMIC(CSkinnedWizardPage, CPropertyPage)

LRESULT CSkinnedWizardPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The macro's object puts the previous module state back when this method returns, so the switch
  // covers exactly one message.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CSkinnedWizardPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CSkinnedWizardPage::CSkinnedWizardPage(UINT templateId, Painting painting, unsigned keyFilters)
    : CPropertyPage(templateId), m_painting(painting), m_keyFilters(keyFilters) {}

CSkinnedWizardPage::~CSkinnedWizardPage() = default;

BOOL CSkinnedWizardPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The painting and palette handlers use this palette, so a derived page that overrides
  // OnInitDialog has to call this one.
  m_Palette.CreatePalette256(kSkinPalette);
  return TRUE;
}

void CSkinnedWizardPage::InitSkinButton(CGUIButton& button, UINT normal, UINT pressed, UINT textId) {
  button.Initialize(normal, pressed, kSkinTransparent, 0);
  // A button without a caption stops here and does not get the overlap setting either.
  if (textId == 0) return;
  button.SetOverlap(1);
  CString text;
  text.LoadString(textId);
  button.SetWindowText(text);
}

void CSkinnedWizardPage::InitSkinText(transbkstatic& text, UINT textId, UINT sizeId, COLORREF colour) {
  InitPlainText(text, textId);
  text.SetBold();
  text.SetTextColor(colour);
  if (sizeId != 0) text.SetSize(SkinTextSize(sizeId));
}

void CSkinnedWizardPage::InitPlainText(CWnd& text, UINT textId) {
  CString value;
  value.LoadString(textId);
  text.SetWindowText(value);
}

BOOL CSkinnedWizardPage::PreTranslateMessage(MSG* pMsg) {
  WizardKeyState keys;
  // The 0x8000 bit means the key is down. GetAsyncKeyState reads the key as it is now, GetKeyState
  // as of the messages this thread has taken from its queue.
  keys.ctrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  keys.alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
  keys.f4 = (::GetKeyState(VK_F4) & 0x8000) != 0;
  if (FilterWizardKey(*pMsg, m_keyFilters, keys)) return TRUE;
  return CPropertyPage::PreTranslateMessage(pMsg);
}

void CSkinnedWizardPage::SelectOwnPalette(CDC* dc) {
  // Only a display with a 256-entry palette needs the page's own colours; elsewhere nothing is
  // selected.
  if (dc->GetDeviceCaps(SIZEPALETTE) != 256) return;
  dc->SelectPalette(m_Palette.GetPalette(), FALSE);
  dc->RealizePalette();
}

void CSkinnedWizardPage::DrawSkin(CDC* dc) {
  // The order is the stacking: buttons cover pictures, and what DrawOwnSkin paints covers both.
  for (CTransStaticBmp* picture : m_pictures) picture->DrawBmp(dc);
  for (CGUIButton* button : m_buttons) button->DrawButton(dc);
  DrawOwnSkin(dc);
}

BOOL CSkinnedWizardPage::OnEraseBkgnd(CDC* pDC) {
  if (m_painting == Painting::Buffered) {
    // Buffered pages draw the skin into the memory context PaintSkin supplies; direct pages fill
    // the client area white and draw on the screen context below.
    PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) { DrawSkin(memory); });
    return FALSE;
  }
  SelectOwnPalette(pDC);
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  DrawSkin(pDC);
  return FALSE;
}

void CSkinnedWizardPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  SelectOwnPalette(CDC::FromHandle(lpDrawItemStruct->hDC));
  for (CGUIButton* button : m_buttons)
    if (button->GetDlgCtrlID() == nIDCtl) button->DrawItem(lpDrawItemStruct);
  for (COwnButton* button : m_ownButtons)
    if (button->GetDlgCtrlID() == nIDCtl) button->DrawItem(lpDrawItemStruct);
}

// A stock brush belongs to the system, so returning it for every control leaves nothing to delete.
HBRUSH CSkinnedWizardPage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

BOOL CSkinnedWizardPage::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CSkinnedWizardPage::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

void CSkinnedWizardPage::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

CWizardSheet* CSkinnedWizardPage::GetSheet() {
  if (!m_hWnd) return nullptr;
  CWnd* parent = CWnd::FromHandle(::GetParent(m_hWnd));
  // FromHandle can return a plain temporary CWnd for a window it has no object for, so the class
  // is checked before the cast. Any other parent gives null.
  if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CWizardSheet))) return nullptr;
  return static_cast<CWizardSheet*>(parent);
}

void CSkinnedWizardPage::CloseWizard(int result, int windowKind, bool closeSession) {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (closeSession && window) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  CWizardSheet* sheet = GetSheet();
  // The sheet's own end of its modal run, so that DoModal answers `result`.
  if (sheet && sheet->m_nModal) {
    sheet->ExitWizard(result);
  } else if (sheet) {
    sheet->DestroyWindow();
  }
  // Uses only a local pointer and an argument, so it needs nothing from the page once the sheet is
  // destroyed. It also runs when no sheet was found.
  if (window) window->ExitXKU(windowKind);
}
