/*
 * Fills a modal help dialog whose steps and button picture depend on the product's settings.
 * OnInitDialog loads the texts, hides the steps a model does not need and takes the button wording
 * from PaperFeedWordingFor. The pictures are painted as part of the background and the close
 * button is owner-drawn, both through the dialog's own palette on 256-colour displays.
 */
#include "ui/utility/ink/CPaperFeedHelpDlg.h"

#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);

void SetText(CWnd& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

// True when the setting compares equal to the given value, so an option can be tested for 0 as
// well as for 1.
bool Option(const char* name, DWORD value) { return g_XkuProduct.CompareSetting(name, value) != FALSE; }

}  // namespace

// The order of the tests is the priority. With both select and arrow set, the select texts 7027
// and 7028 are used; with power resume set as well, the result is 7115, 7116 and picture 8045.
PaperFeedWording PaperFeedWordingFor(bool selectButton, bool arrowButton, bool powerResume) {
  if (powerResume) return {7115, 7116, 8045};
  if (selectButton) return {7027, 7028, 6157};
  if (arrowButton) return {8101, 8102, 6157};
  return {6142, 6143, 6157};
}

BEGIN_MESSAGE_MAP(CPaperFeedHelpDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CPaperFeedHelpDlg::CPaperFeedHelpDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CPaperFeedHelpDlg::~CPaperFeedHelpDlg() = default;

LRESULT CPaperFeedHelpDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPaperFeedHelpDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnClose);
  DDX_Control(pDX, 6087, m_ButtonPicture);
  DDX_Control(pDX, 6050, m_HeaderPicture);
  DDX_Control(pDX, 6089, m_MarkPicture);
  DDX_Control(pDX, 6082, m_Heading);
  DDX_Control(pDX, 6203, m_SubHeading);
  DDX_Control(pDX, 6068, m_EmptyTrayStep);
  DDX_Control(pDX, 6081, m_WetClothStep);
  DDX_Control(pDX, 6086, m_PressButtonStep);
  DDX_Control(pDX, 6110, m_TurnRollersStep);
  DDX_Control(pDX, 6088, m_ReleaseButtonStep);
}

BOOL CPaperFeedHelpDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter is turned into Space before the base class translates the message, so it presses the
  // focused button and does not trigger the dialog's default command.
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CPaperFeedHelpDlg::OnInitDialog() {
  // Comes first because it runs DoDataExchange, which attaches the controls; the calls below need
  // their windows.
  CDialog::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  m_MarkPicture.Initialize(6155, kGreen, CTransStaticBmp::Position(2));
  m_HeaderPicture.Initialize(6345, kGreen, CTransStaticBmp::Position(0));
  CString caption;
  caption.LoadString(6145);
  SetWindowText(caption);
  m_btnClose.Initialize(6067, 6068, kGreen, 0);
  SetText(m_btnClose, 6096);
  SetText(m_Heading, 6139);
  CString size;
  size.LoadString(8006);
  // The size is kept in the string table, so it can vary by language. A string of 12 gives 120; an
  // empty or non-numeric one gives 0, and the heading keeps its default size.
  if (const int tenths = std::atoi(static_cast<LPCSTR>(size)) * 10; tenths > 0) m_Heading.SetSize(tenths);
  m_Heading.SetBold();
  SetText(m_SubHeading, 6402);
  m_SubHeading.SetBold();
  SetText(m_EmptyTrayStep, 6140);
  SetText(m_WetClothStep, 6141);
  SetText(m_TurnRollersStep, 6401);
  // Manual feed leaves three steps: empty tray, wet cloth with its text replaced by 6405, and
  // press button. Other models show five, or four when the option below hides the roller step.
  const bool manualFeed = Option("IDO_MANUALFEED_PAPEROUT", 1);
  if (manualFeed) {
    SetText(m_WetClothStep, 6405);
    m_TurnRollersStep.ShowWindow(SW_HIDE);
    m_ReleaseButtonStep.ShowWindow(SW_HIDE);
  }
  // Tested for 0: the step is hidden where the setting says it does not apply. With manual feed it
  // is hidden already, and hiding it again changes nothing.
  if (Option("IDO_CLEANROLLER_STEP4", 0)) m_TurnRollersStep.ShowWindow(SW_HIDE);
  const PaperFeedWording wording = PaperFeedWordingFor(
      Option("IDO_SELECT_BUTTON", 1), Option("IDO_PAPERFEED_ARROW_BUTTON", 1), Option("IDO_PAPERFEED_POWERRESUME", 1));
  SetText(m_PressButtonStep, wording.pressStep);
  // Set even when manual feed has hidden this step; the text then just stays out of sight.
  SetText(m_ReleaseButtonStep, wording.releaseStep);
  m_ButtonPicture.Initialize(wording.buttonPicture, kGreen, CTransStaticBmp::Position(2));
  return TRUE;
}

BOOL CPaperFeedHelpDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 6000 && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CPaperFeedHelpDlg::OnEraseBkgnd(CDC* pDC) {
  // A palette size of 256 marks a palette display. The palette has to be selected and realized
  // before the drawing below, or the colours would map to whatever the system palette holds.
  if (pDC->GetDeviceCaps(SIZEPALETTE) == 256) {
    pDC->SelectPalette(m_Palette.GetPalette(), FALSE);
    pDC->RealizePalette();
  }
  CRect client;
  GetClientRect(&client);
  // The white fill comes before the pictures, which it would otherwise cover.
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  m_ButtonPicture.DrawBmp(pDC);
  m_HeaderPicture.DrawBmp(pDC);
  m_MarkPicture.DrawBmp(pDC);
  return FALSE;
}

void CPaperFeedHelpDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // The close button is the one control drawn here; requests for other ids are ignored.
  if (nIDCtl != 6000) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  // The draw request brings its own device context, so the palette selected while erasing the
  // background does not carry over and is selected again.
  if (dc->GetDeviceCaps(SIZEPALETTE) == 256) {
    dc->SelectPalette(m_Palette.GetPalette(), FALSE);
    dc->RealizePalette();
  }
  m_btnClose.DrawItem(lpDrawItemStruct);
}

// White matches the fill in OnEraseBkgnd, so the text controls blend into the background.
HBRUSH CPaperFeedHelpDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

void CPaperFeedHelpDlg::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

BOOL CPaperFeedHelpDlg::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CPaperFeedHelpDlg::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }
