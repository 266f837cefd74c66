/*
 * Fills, paints and runs the utility's home page: status and media lines, cartridge pictures, ink
 * gauges, a web link and a footer of buttons. DoDataExchange attaches the controls, OnInitDialog
 * loads them from resources and the window's ink data, and DrawPage later paints them and sets
 * their visibility again from the product options. The utility window g_pXKUTabDlg may be null, so
 * its users test it first. The order-buttons option changes both the labels and the actions of the
 * footer, so OnInitDialog, FooterFor and OnCommand must agree on it.
 */
#include "ui/utility/window/CXKUHomePage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kCentred = DT_CENTER;  // the labels are centred under their gauges and pictures

// Reads a number kept as a string resource; a missing or non-numeric text gives 0, which the
// caller takes as no size given.
int NumberInString(UINT id) {
  CString text;
  text.LoadString(id);
  return std::atoi(static_cast<LPCSTR>(text));
}

void SetText(transbkstatic& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

}  // namespace

IMPLEMENT_DYNCREATE(CXKUHomePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CXKUHomePage, CPropertyPage)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_HELPINFO()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

FooterLayout FooterFor(bool orderButtonsOption, bool settingsChanged) {
  // Close and the Apply/Discard pair exclude each other. With the order option off and no changes
  // the result is {true, false}; a changed setting or the order option turns it to {false, true}.
  if (orderButtonsOption || settingsChanged) return {false, true};
  return {true, false};
}

CXKUHomePage::CXKUHomePage() : CPropertyPage(kTemplate) {}

CXKUHomePage::~CXKUHomePage() = default;

bool CXKUHomePage::OrderButtons() const {
  return g_XkuProduct.CompareSetting("IDO_ORDER_INKCART_BUTTONS_OPTION", 1) != FALSE;
}

LRESULT CXKUHomePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Makes the library's own module state current for the length of the message, so that class
  // library calls made while handling it use this module's state and not the host's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

void CXKUHomePage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // A head format of 2 swaps the places of the two cartridges: m_Cart1Picture attaches to 6128
  // instead of 6152 and m_Cart1Name to 6166 instead of 6165. Picture and name must swap together;
  // the rest of the page can then use cartridge 1 and 2 without knowing their place on screen.
  const bool swapped = g_XkuProduct.CompareSetting("IDO_PRINTHEADFORMAT", 2) != FALSE;
  DDX_Control(pDX, 6011, m_StatusLine);
  DDX_Control(pDX, 6012, m_MediaLine1);
  DDX_Control(pDX, 6217, m_MediaLine2);
  DDX_Control(pDX, swapped ? 6128 : 6152, m_Cart1Picture);
  DDX_Control(pDX, swapped ? 6152 : 6128, m_Cart2Picture);
  DDX_Control(pDX, 6186, m_Head1Picture);
  DDX_Control(pDX, 6187, m_Head2Picture);
  DDX_Control(pDX, swapped ? 6166 : 6165, m_Cart1Name);
  DDX_Control(pDX, swapped ? 6165 : 6166, m_Cart2Name);
  DDX_Control(pDX, 6014, m_DetailLine);
  DDX_Control(pDX, 2028, m_FourthGauge);
  DDX_Control(pDX, 2025, m_SecondGauge);
  DDX_Control(pDX, 2026, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  DDX_Control(pDX, 2023, m_OverrideSecondGauge);
  DDX_Control(pDX, 2024, m_OverrideFirstGauge);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
  DDX_Control(pDX, 6015, m_CartridgesPicture);
  DDX_Control(pDX, 6043, m_btnClose);
  DDX_Control(pDX, 6039, m_btnHelp);
  DDX_Control(pDX, 6041, m_btnApply);
  DDX_Control(pDX, 6042, m_btnDiscard);
  DDX_Control(pDX, 6007, m_Title);
  DDX_Control(pDX, 6010, m_Subtitle);
  DDX_Control(pDX, 6008, m_StatusLabel);
  DDX_Control(pDX, 6009, m_MediaLabel);
  DDX_Control(pDX, 6019, m_CartridgesLabel);
  DDX_Control(pDX, 6040, m_LinkLabel);
  DDX_Control(pDX, 6016, m_HomeLink);
}

// Several ids share one name, for example 48, 49 and 63 all give 6290. An id without a case gives
// 0, which PrepareCartridge takes as unknown.
UINT CXKUHomePage::CartridgeNameId(DWORD id) {
  switch (id) {
    case 32:
      return 6328;
    case 48:
    case 49:
    case 63:
      return 6290;
    case 50:
      return 6407;
    case 80:
    case 81:
    case 95:
      return 6291;
    case 82:
      return 6408;
    case 112:
    case 113:
    case 114:
    case 127:
      return 6292;
    case 128:
    case 143:
      return 6413;
    default:
      return 0;
  }
}

void CXKUHomePage::ReportInvalidCartridge(CWnd* owner, const char* prefix, int position, DWORD id) {
  char digits[16];
  // The id is written in hexadecimal, so 33 is reported as 21.
  std::snprintf(digits, sizeof digits, "%lx", static_cast<unsigned long>(id));
  const CString text = CString(prefix) + "The Cartridge ID handed to the XKU is invalid for LogCartID" +
                       (position == 1 ? "1" : "2") + ":  " + digits;
  // The message box needs the debug option, while the spy output below is written in either case.
  if (g_XkuProduct.CompareSetting("IDO_DEBUGMSG", 1)) ::MessageBoxA(AfxHwndOf(owner), text, "ERROR", MB_OK);
  const CString bar('!', 55);
  g_XkuSpy.OutputData(bar);
  g_XkuSpy.OutputData(text);
  g_XkuSpy.OutputData(bar);
}

void CXKUHomePage::PrepareCartridge(int position, DWORD id, CTransStaticBmp& picture, transbkstatic& name) {
  UINT nameId = CartridgeNameId(id);
  UINT bitmap = CartIdToBitmapId(static_cast<int>(id));
  // Id 32 has a name but takes its picture from the position: 6375 for the first place, 6378 for
  // the second.
  if (id == 32) bitmap = position == 1 ? 6375 : 6378;
  // An unknown id falls back to name 6347 and picture 6377. Id 16 takes this path silently,
  // because OnInitDialog sets it on purpose for a cartridge in the wrong place; an id such as 33
  // is reported as well.
  if (nameId == 0) {
    nameId = 6347;
    bitmap = 6377;
    if (id != 16) ReportInvalidCartridge(this, position == 1 ? "(OnInitDialog 1) " : "(OnInitDialog 2) ", position, id);
  }
  picture.Initialize(bitmap, kSkinTransparent, CTransStaticBmp::Position(2));
  SetText(name, nameId);
  name.SetBold();
}

BOOL CXKUHomePage::OnInitDialog() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  CPropertyPage::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  SetText(m_Title, 6007);
  if (const int size = NumberInString(8008); size > 0) m_Title.SetSize(size * 10);
  m_Title.SetBold();
  m_Title.SetTextColor(RGB(231, 24, 24));
  m_Title.SetTextAlignmentFlags(kCentred);
  SetText(m_Subtitle, 6008);
  m_Subtitle.SetTextAlignmentFlags(kCentred);
  SetText(m_StatusLabel, 6010);
  m_StatusLabel.SetTextAlignmentFlags(kCentred);
  // Both lines start with the same text, string 6012.
  for (transbkstatic* line : {&m_DetailLine, &m_StatusLine}) {
    SetText(*line, 6012);
    line->SetBold();
    line->SetTextAlignmentFlags(kCentred);
  }
  // Media labels.
  if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1)) {
    // Three layouts follow from two options: with both set, both media lines are shown; with
    // automatic quality alone, just the second; with neither, the label and both lines are hidden.
    if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSEDUALTRAY", 1)) {
      SetText(m_MediaLabel, 8065);
      SetText(m_MediaLine1, 6536);
      SetText(m_MediaLine2, 6537);
      for (transbkstatic* line : {&m_MediaLine1, &m_MediaLine2}) {
        line->SetBold();
        line->SetTextAlignmentFlags(kCentred);
      }
    } else {
      SetText(m_MediaLabel, 6013);
      SetText(m_MediaLine2, 6014);
      m_MediaLine2.SetBold();
      m_MediaLine2.SetTextAlignmentFlags(kCentred);
      m_MediaLine1.ShowWindow(SW_HIDE);
      m_MediaLine1.Invalidate();
    }
    m_MediaLabel.SetTextAlignmentFlags(kCentred);
  } else {
    m_MediaLabel.ShowWindow(SW_HIDE);
    m_MediaLine1.ShowWindow(SW_HIDE);
    m_MediaLine2.ShowWindow(SW_HIDE);
  }
  SetText(m_CartridgesLabel, 6015);
  m_CartridgesLabel.SetTextAlignmentFlags(kCentred);
  m_CartridgesPicture.Initialize(6031, kSkinTransparent, CTransStaticBmp::Position(2));
  m_LogoPicture.Initialize(6338, kSkinTransparent, CTransStaticBmp::Position(2));
  SetText(m_LinkLabel, 6312);
  m_HomeLink.Initialize(6069, 6069, 6069, kSkinTransparent, RGB(255, 255, 255));
  {
    CString text;
    text.LoadString(6313);
    m_HomeLink.SetWindowText(text);
  }
  if (g_XkuProduct.CompareSetting("IDO_HOMEPAGE_URL_OVERRIDE", CString("1"))) {
    m_HomeLink.ShowWindow(SW_HIDE);
    m_LinkLabel.ShowWindow(SW_HIDE);
  }
  if (window) {
    // The shown ids follow a changed cartridge; one in the other
    // position's place shows as unknown.
    INKINFO& ink = window->m_InkInfo;
    CGUIInkDisplay display;
    display.SetInkInfo(&ink, nullptr);
    // `ink` refers to the window's own record, so the ids written here stay changed for whoever
    // reads it after this page. A changed cartridge's physical id replaces the logical one first,
    // and the position check then may turn that into 16.
    if (ink.InkStyle == 2) {
      if (ink.iChangedCartCount1 != 0) {
        ink.iLogCartID1 = ink.iPhysCartID1;
        if (display.IsItWrongPosition(CGUIInkDisplay::Logical, CGUIInkDisplay::FirstCart)) ink.iLogCartID1 = 16;
      }
      if (ink.iChangedCartCount2 != 0) {
        ink.iLogCartID2 = ink.iPhysCartID2;
        if (display.IsItWrongPosition(CGUIInkDisplay::Logical, CGUIInkDisplay::SecondCart)) ink.iLogCartID2 = 16;
      }
    } else if (ink.InkStyle == 3 && ink.iChangedCartCount1 != 0) {
      // Style 3 has no second cartridge on this page, so the new id is taken over without a
      // position check.
      ink.iLogCartID1 = ink.iPhysCartID1;
    }
    PrepareCartridge(1, ink.iLogCartID1, m_Cart1Picture, m_Cart1Name);
    m_Cart1Name.SetTextAlignmentFlags(kCentred);
    m_Head1Picture.Initialize(6376, kSkinTransparent, CTransStaticBmp::Position(2));
    if (ink.InkStyle == 3) {
      // DrawPage reads this flag, and at 0 it leaves out the second cartridge's picture, name and
      // head.
      m_bSecondCartShown = 0;
    } else {
      PrepareCartridge(2, ink.iLogCartID2, m_Cart2Picture, m_Cart2Name);
      if (!g_XkuProduct.CompareSetting("IDO_HEADTYPE", 1)) m_Cart2Name.SetTextAlignmentFlags(kCentred);
      m_bSecondCartShown = 1;
    }
    m_Head2Picture.Initialize(6372, kSkinTransparent, CTransStaticBmp::Position(2));
  }
  // Footer buttons.
  for (CGUIButton* button : {&m_btnClose, &m_btnHelp, &m_btnApply, &m_btnDiscard})
    button->Initialize(6331, 6332, kSkinTransparent, 0);
  // With the order option the same controls get other roles: 6041 closes, 6042 shows help and 6039
  // starts reordering. The labels set here must match those branches in OnCommand.
  if (OrderButtons()) {
    const std::pair<CGUIButton*, UINT> texts[] = {{&m_btnApply, 6054}, {&m_btnDiscard, 6094}, {&m_btnHelp, 7015}};
    for (const auto& [button, id] : texts) {
      CString text;
      text.LoadString(id);
      button->SetWindowText(text);
      button->SetOverlap(TRUE);
    }
  } else {
    m_btnHelp.SetOverlap(TRUE);
    m_btnClose.SetOverlap(TRUE);
  }
  // This first call sets visibility alone; with `draw` false the null device context is never
  // used.
  ArrangeFooter(false, nullptr);
  if (window) {
    m_InkDisplay.SetInkInfo(window->m_InfoStruct.lpInk, nullptr);
    const auto standard = CGUIInkTank::Standard;
    // The override swaps the controls of the first two gauges; the third and fourth are the same
    // in both cases.
    if (g_XkuProduct.CompareSetting("IDO_CARTRIDGE_BITMAP_OVERRIDE", CString("1")))
      m_InkDisplay.InitializeInkTanks(&m_OverrideFirstGauge, standard, &m_OverrideSecondGauge, standard, &m_ThirdGauge,
                                      standard, &m_FourthGauge, standard);
    else
      m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                      &m_FourthGauge, standard);
  }
  return TRUE;
}

// Run at start-up and again on each DrawPage, so the footer follows m_bSettingsChanged without a
// separate notice. If the user changes a setting, the next paint hides Close and shows Apply and
// Discard.
void CXKUHomePage::ArrangeFooter(bool draw, CDC* pDC) {
  const bool changed = g_pXKUTabDlg && g_pXKUTabDlg->m_bSettingsChanged;
  const FooterLayout layout = FooterFor(OrderButtons(), changed);
  m_btnClose.ShowWindow(layout.closeShown ? SW_SHOW : SW_HIDE);
  m_btnApply.ShowWindow(layout.applyShown ? SW_SHOW : SW_HIDE);
  m_btnDiscard.ShowWindow(layout.applyShown ? SW_SHOW : SW_HIDE);
  m_btnHelp.ShowWindow(SW_SHOW);
  if (!draw) return;
  if (layout.closeShown) m_btnClose.DrawButton(pDC);
  if (layout.applyShown) {
    m_btnApply.DrawButton(pDC);
    m_btnDiscard.DrawButton(pDC);
  }
  m_btnHelp.DrawButton(pDC);
}

BOOL CXKUHomePage::PreTranslateMessage(MSG* pMsg) {
  // Ctrl+Tab, Ctrl+Page Up and Ctrl+Page Down would make the property sheet switch pages;
  // returning TRUE swallows them. The high bit of GetKeyState means the key is down.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT) &&
      (::GetKeyState(VK_CONTROL) & 0x8000))
    return TRUE;
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CXKUHomePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  const bool order = OrderButtons();
  switch (LOWORD(wParam)) {
    case 6016:
      if (window) {
        CString page;
        g_XkuProduct.GetSetting("IDO_HOMEPAGE_SUBURL", page);
        m_HomeLink.FollowLink(page, window->m_PortInfo.SerialNumber, TRUE);
      }
      return TRUE;
    case 6043:
      // The order layout hides Close, so its command does nothing there; closing is then the job
      // of 6041.
      if (window && !order) window->CloseUtility();
      return TRUE;
    case 6039:
      if (order) m_InkDisplay.LaunchReorderInkApp();
      else if (window) window->ShowPageHelp();
      return TRUE;
    case 6041:
      if (!window) return TRUE;
      // Without the order option this button applies the changes before closing, while 6042 closes
      // through KeepAndClose.
      if (order) window->CloseUtility();
      else window->ApplyAndClose();
      return TRUE;
    case 6042:
      if (!window) return TRUE;
      if (order) window->ShowPageHelp();
      else window->KeepAndClose();
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

BOOL CXKUHomePage::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* memory) { DrawPage(memory); });
  return FALSE;
}

// Painting also settles visibility: text controls are shown or hidden here because they draw
// themselves, while the pictures are drawn straight into the given context.
void CXKUHomePage::DrawPage(CDC* memory) {
  m_LogoPicture.DrawBmp(memory);
  m_CartridgesPicture.DrawBmp(memory);
  // The override leaves out the cartridge pictures and hides their names and label; the gauges are
  // still drawn through m_InkDisplay. A single-head edition keeps the cartridge pictures but not
  // the head pictures.
  const bool override = g_XkuProduct.CompareSetting("IDO_CARTRIDGE_BITMAP_OVERRIDE", CString("1")) != FALSE;
  const bool oneHead = g_XkuProduct.CompareSetting("IDO_HEADTYPE", 1) != FALSE;
  if (!override) {
    m_CartridgesLabel.ShowWindow(SW_SHOW);
    m_Cart1Picture.DrawBmp(memory);
    m_Cart1Name.ShowWindow(SW_SHOW);
    if (!oneHead) m_Head1Picture.DrawBmp(memory);
  } else {
    m_CartridgesLabel.ShowWindow(SW_HIDE);
    m_Cart1Name.ShowWindow(SW_HIDE);
  }
  if (m_bSecondCartShown == 1 && !override) {
    m_Cart2Picture.DrawBmp(memory);
    m_Cart2Name.ShowWindow(SW_SHOW);
    if (!oneHead) m_Head2Picture.DrawBmp(memory);
  } else {
    m_Cart2Name.ShowWindow(SW_HIDE);
  }
  m_HomeLink.DrawButton(memory);
  m_DetailLine.ShowWindow(m_bDetailShown == 1 ? SW_SHOW : SW_HIDE);
  m_InkDisplay.DrawTanks(memory);
  ArrangeFooter(true, memory);
  // Repeated on each paint, so the first media line stays hidden in an edition whose dual-tray
  // setting is 0.
  if (g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSEDUALTRAY", static_cast<DWORD>(0))) {
    m_MediaLine1.ShowWindow(SW_HIDE);
    m_MediaLine1.Invalidate();
  }
}

// A stock brush belongs to the system, so handing it out for each control needs no cleanup.
HBRUSH CXKUHomePage::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CXKUHomePage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  switch (nIDCtl) {
    case 6043:
      m_btnClose.DrawItem(lpDrawItemStruct);
      break;
    case 6039:
      m_btnHelp.DrawItem(lpDrawItemStruct);
      break;
    case 6041:
      m_btnApply.DrawItem(lpDrawItemStruct);
      break;
    case 6042:
      m_btnDiscard.DrawItem(lpDrawItemStruct);
      break;
    default:
      break;
  }
}

BOOL CXKUHomePage::OnHelpInfo(HELPINFO* pHelpInfo) {
  // Shows the page's help when the window exists, then still passes the request to the base class.
  if (g_pXKUTabDlg) g_pXKUTabDlg->ShowPageHelp();
  return CPropertyPage::OnHelpInfo(pHelpInfo);
}

void CXKUHomePage::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }
