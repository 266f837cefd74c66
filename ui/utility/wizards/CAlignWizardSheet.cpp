#include "ui/utility/wizards/CAlignWizardSheet.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPrinting.h"
#include "ui/utility/wizards/CAlignementCartPage2.h"
#include "ui/utility/wizards/CAlignementPage1.h"
#include "ui/utility/wizards/CAlignementPage2.h"
#include "ui/utility/wizards/CAlignementPage3.h"
#include "ui/utility/wizards/CAlignementPhotoCartPage2.h"
#include "ui/utility/wizards/CAlignementSingleCartPage2.h"
#include "ui/utility/wizards/CAutoAlignementPage1.h"
#include "ui/utility/wizards/CAutoAlignementPage2.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

namespace {

constexpr UINT kInkStyle1Title = 6151;
constexpr UINT kCartridgeTitle = 6305;

template <class Page>
CPropertyPage* make(std::unique_ptr<Page>& slot) {
  slot = std::make_unique<Page>();
  return slot.get();
}

}  // namespace

IMPLEMENT_DYNAMIC(CAlignWizardSheet, CWizardSheet)

LRESULT CAlignWizardSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CWizardSheet::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CAlignWizardSheet, CWizardSheet)
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CAlignWizardSheet::CAlignWizardSheet(CWnd* pParent) : CWizardSheet(pParent) {
  if (!theCXKUTabDlg) return;
  // Tells, once the wizard has ended, whether it printed an alignment.
  theCXKUTabDlg->m_bAlignmentDone = 0;
  m_pages = AlignmentPageSet(theCXKUTabDlg->m_InkInfo, g_XkuProduct.CompareSetting("IDO_SUPPORT_AUTOALIGNMENT", 1));
  for (AlignPage page : m_pages) {
    CPropertyPage* made = nullptr;
    switch (page) {
      case AlignPage::Manual1:
        made = make(m_pPage1);
        break;
      case AlignPage::Style1Values1:
        made = make(m_pPage2);
        break;
      case AlignPage::Style1Values2:
        made = make(m_pPage3);
        break;
      case AlignPage::CartValues:
        made = make(m_pCartPage2);
        break;
      case AlignPage::SingleCartValues:
        made = make(m_pSingleCartPage2);
        break;
      case AlignPage::PhotoCartValues:
        made = make(m_pPhotoCartPage2);
        break;
      case AlignPage::Auto1:
        made = make(m_pAutoPage1);
        break;
      case AlignPage::AutoFinish:
        made = make(m_pAutoPage2);
        break;
    }
    AddPage(made);
  }
}

CAlignWizardSheet::~CAlignWizardSheet() {
  // Deleted with its owner while its window is still there: the window
  // goes first, without the modeless end's report.
  m_forget = nullptr;
  m_bModeless = false;
  if (m_hWnd) DestroyWindow();
  m_pPage1.reset();
  m_pPage2.reset();
  m_pPage3.reset();
  m_pCartPage2.reset();
  m_pSingleCartPage2.reset();
  m_pAutoPage1.reset();
  m_pAutoPage2.reset();
  m_pPhotoCartPage2.reset();
}

BOOL CAlignWizardSheet::CreateModeless() {
  m_bModeless = true;
  m_nModal = 0;
  if (!CWizardSheet::Create(nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CAlignWizardSheet::OnInitDialog() {
  m_Palette.CreatePalette256(kSkinPalette);
  m_bSystemMenu = FALSE;
  const BOOL result = CWizardSheet::OnInitDialog();
  CString title;
  const DWORD inkStyle = theCXKUTabDlg ? theCXKUTabDlg->m_InkInfo.InkStyle : 0;
  if (inkStyle == 1) title.LoadString(kInkStyle1Title);
  else if (inkStyle == 2 || inkStyle == 3) title.LoadString(kCartridgeTitle);
  SetWindowText(title);
  // Its own taskbar button: the wizard runs without the utility window.
  ModifyStyleEx(0, WS_EX_APPWINDOW);
  return result;
}

int CAlignWizardSheet::PrintTheAlignment(BOOL bAutomaticAlignment, BOOL bAutoAlignCheck) {
  if (!theCXKUTabDlg) return 0;
  return ::PrintTheAlignment(*theCXKUTabDlg, bAutomaticAlignment, bAutoAlignCheck);
}

void CAlignWizardSheet::ShowPrintedPage(int result) {
  // The manual set holds its one value page right after the first page,
  // whatever index the print names in the automatic set.
  const int index = AlignmentPageIndex(m_pages, result);
  if (index >= 0) ShowPageNumber(index);
}

void CAlignWizardSheet::PostNcDestroy() {
  CWizardSheet::PostNcDestroy();
  if (!m_bModeless) return;
  // The window's pointer no longer names a wizard that has ended, so that
  // the alignment topic opens the next one; the object goes once the
  // page's handler that ended it has returned.
  if (m_forget) m_forget();
  m_forget = nullptr;
  m_bModeless = false;
  utility::RetireWindow(this);
}

void CAlignWizardSheet::OnSysColorChange() { RealizeSkinPalette(*this, m_Palette); }

HBRUSH CAlignWizardSheet::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }

BOOL CAlignWizardSheet::OnQueryNewPalette() { return SkinQueryNewPalette(*this, m_Palette); }

void CAlignWizardSheet::OnPaletteChanged(CWnd* pFocusWnd) { SkinPaletteChanged(*this, m_Palette, pFocusWnd); }

// The pages cover the client area; the sheet paints nothing.
BOOL CAlignWizardSheet::OnEraseBkgnd(CDC*) { return FALSE; }
