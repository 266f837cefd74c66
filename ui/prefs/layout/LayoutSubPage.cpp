#include "ui/prefs/layout/LayoutSubPage.h"

#include "ui/prefs/core/Mnemonic.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/LayoutPropPage.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SkinColours.h"

namespace {

// How far the frame's two arms reach left, towards the layout page's radio.
constexpr int kArm = 50;

}  // namespace

BEGIN_MESSAGE_MAP(LayoutSubPage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

LayoutSubPage::LayoutSubPage(UINT templateId, std::vector<HelpTopic> topics, std::vector<UINT> silent)
    : CPropertyPage(templateId), m_topics(std::move(topics)), m_silent(std::move(silent)) {}

void LayoutSubPage::SetManager(PPDevModeManager* manager, LayoutPropPage* page) {
  m_pManager = manager;
  m_pLayout = page;
}

BOOL LayoutSubPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The frame static only gives the frame's place; the background painting
  // draws the frame. Shown, it would cover the controls inside it.
  if (CWnd* frame = GetDlgItem(IDC_SUBPAGE_FRAME)) frame->ShowWindow(SW_HIDE);
  return TRUE;
}

void LayoutSubPage::SetRadioExtent(int top, int bottom) {
  m_extentTop = top;
  m_extentBottom = bottom;
  m_bExtent = true;
}

void LayoutSubPage::SetLabel(UINT control, UINT text, bool letter) {
  CString label;
  label.LoadString(text);
  SetDlgItemText(control, label);
  if (CWnd* window = GetDlgItem(control)) window->SetFont(m_font.GetFont());
  if (letter)
    if (const char mnemonic = MnemonicOf(label)) m_mnemonics.emplace_back(mnemonic, control);
}

UINT LayoutSubPage::ControlOfLetter(UINT key) const {
  for (const auto& [letter, control] : m_mnemonics)
    if (static_cast<UINT>(static_cast<unsigned char>(letter)) == key) return control;
  return 0;
}

void LayoutSubPage::ShowPicture(UINT control, UINT bitmap) {
  for (Picture& each : m_pictures) {
    if (each.control != control) continue;
    if (each.bitmap != bitmap) {
      each.bitmap = bitmap;
      each.image->Initialize(bitmap, kSkinTransparent, CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
      InvalidateControl(control);
    }
    return;
  }
  auto image = std::make_unique<CTransStaticBmp>();
  if (!image->SubclassDlgItem(control, this)) return;
  // The background painting draws it; the control itself stays out of sight.
  image->ShowWindow(SW_HIDE);
  image->Initialize(bitmap, kSkinTransparent, CTransStaticBmp::InParent, PrefsLibrary::Instance().BitmapLibrary());
  m_pictures.push_back({control, bitmap, std::move(image)});
}

void LayoutSubPage::InvalidateControl(UINT control) {
  if (CWnd* window = GetDlgItem(control)) {
    CRect place;
    window->GetWindowRect(&place);
    ScreenToClient(&place);
    InvalidateRect(&place, TRUE);
  }
}

BOOL LayoutSubPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_palette.OnMessage(this, message, wParam, lParam, result)) return TRUE;
  return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

BOOL LayoutSubPage::OnEraseBkgnd(CDC* target) {
  if (m_pManager) SyncControls();
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  m_palette.Use(&dc);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  for (Picture& each : m_pictures) each.image->DrawBmp(&dc);
  if (m_bExtent) DrawFrame(dc);
  return TRUE;
}

// The frame round the frame static, open on the left where its two arms
// run out at the heights of the layout page's radio.
void LayoutSubPage::DrawFrame(CDC& dc) {
  CWnd* frame = GetDlgItem(IDC_SUBPAGE_FRAME);
  if (!frame) return;
  CRect box;
  frame->GetWindowRect(&box);
  ScreenToClient(&box);
  // The extent is the layout page's; the sub-page sits lower in it.
  int top = m_extentTop;
  int bottom = m_extentBottom;
  if (m_pLayout && m_pLayout->m_hWnd) {
    POINT ends[2] = {{0, top}, {0, bottom}};
    ::MapWindowPoints(m_pLayout->m_hWnd, m_hWnd, ends, 2);
    top = ends[0].y;
    bottom = ends[1].y;
  }
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen* previous = dc.SelectObject(&shadow);
  dc.MoveTo(box.left, top);
  dc.LineTo(box.left - kArm, top);
  dc.MoveTo(box.left, top);
  dc.LineTo(box.left, box.top);
  dc.LineTo(box.right, box.top);
  dc.SelectObject(&light);
  dc.LineTo(box.right, box.bottom);
  dc.LineTo(box.left, box.bottom);
  dc.SelectObject(&shadow);
  dc.LineTo(box.left, bottom);
  dc.SelectObject(&light);
  dc.LineTo(box.left - kArm, bottom);
  dc.SelectObject(previous);
}

BOOL LayoutSubPage::PreTranslateMessage(MSG* message) {
  // A letter this page does not use goes up the windows to the layout page.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 32 && HandleKey(static_cast<UINT>(message->wParam)))
    return TRUE;
  return CPropertyPage::PreTranslateMessage(message);
}

BOOL LayoutSubPage::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, m_topics, info->iCtrlId);
  return TRUE;
}

void LayoutSubPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager && !m_topics.empty())
    ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, m_topics, m_silent);
}
