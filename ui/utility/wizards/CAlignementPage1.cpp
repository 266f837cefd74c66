#include "ui/utility/wizards/CAlignementPage1.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"
#include "ui/utility/wizards/CAlignWizardSheet.h"

const BYTE CAlignementPage1::kInkStyle1Packet[14] = {0xA5, 0x00, 0x0B, 0x40, 0xE0, 0x81, 0x00,
                                                     0x01, 0x00, 0x01, 0x05, 0x16, 0x01, 0x00};

IMPLEMENT_DYNAMIC(CAlignementPage1, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CAlignementPage1, CSkinnedWizardPage)
ON_COMMAND(CAlignementPage1::kPrint, OnPrintButton)
ON_COMMAND(CAlignementPage1::kClose, OnClose)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CAlignementPage1::CAlignementPage1() : CAlignementPage1(kTemplate, false) {}

CAlignementPage1::CAlignementPage1(UINT templateId, bool automatic)
    : CSkinnedWizardPage(templateId, Painting::Direct, kCtrlFilter | kAltF4Filter), m_bAutomatic(automatic) {}

CAlignementPage1::~CAlignementPage1() = default;

void CAlignementPage1::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPrint, m_btnPrint);
  DDX_Control(pDX, kClose, m_btnClose);
  DDX_Control(pDX, 6023, m_bmpPicture);
  DDX_Control(pDX, 6164, m_bmpFooter);
  DDX_Control(pDX, 6026, m_Title);
  DDX_Control(pDX, 6028, m_Subtitle);
  DDX_Control(pDX, 6020, m_Step1);
  DDX_Control(pDX, 6021, m_Step2);
  DDX_Control(pDX, 6018, m_Step3);
  DDX_Control(pDX, kMediaNote, m_MediaNote);
  if (m_bAutomatic) {
    DDX_Control(pDX, 6192, m_ChoiceTitle);
    DDX_Control(pDX, 6191, m_ChoiceNote);
  }
}

BOOL CAlignementPage1::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return TRUE;
  WindowInk ink(*window);
  const bool inkStyle1 = window->m_InkInfo.InkStyle == 1;

  m_bmpPicture.Initialize(6083, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpFooter.Initialize(6344, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpPicture);
  AddSkinPicture(m_bmpFooter);
  for (CGUIButton* button : {&m_btnClose, &m_btnPrint}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    button->SetOverlap(1);
    AddSkinButton(*button);
  }

  InitSkinText(m_Title, inkStyle1 ? 6044 : 6267, 0);
  InitSkinText(m_Subtitle, 6026, kSubheadingSize);
  InitPlainText(m_Step1, 64);
  InitPlainText(m_Step2, 65);
  InitPlainText(m_Step3, inkStyle1 ? 6027 : 6269);
  // The note on paper applies unless the printer senses the media itself
  // and has not read any.
  const bool senses = g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 1);
  const bool showNote = (!senses && !g_XkuProduct.CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 2)) ||
                        (senses && window->m_InfoStruct.iMedia != 0);
  if (showNote) InitSkinText(m_MediaNote, 6028, 0);
  m_MediaNote.ShowWindow(showNote ? SW_SHOW : SW_HIDE);

  if (m_bAutomatic) {
    InitPlainText(m_ChoiceTitle, 6395);
    InitPlainText(m_ChoiceNote, 6394);
    if (CWnd* automatic = GetDlgItem(kAutomaticChoice)) {
      InitPlainText(*automatic, 6392);
      CheckDlgButton(kAutomaticChoice, BST_CHECKED);
    }
    if (CWnd* manual = GetDlgItem(kManualChoice)) InitPlainText(*manual, 6393);
    if (g_XkuProduct.CompareSetting("IDO_SUPPORT_AUTOALIGN_ONLY", 1)) {
      for (UINT id : {6192u, kManualChoice, kAutomaticChoice, 6191u})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
  }
  // A required alignment cannot be put off from here.
  if (ink.Display().AnyForceAlignSet()) m_btnClose.ShowWindow(SW_HIDE);

  if (inkStyle1) window->DoCallback(CBSendBytes, const_cast<BYTE*>(kInkStyle1Packet), sizeof kInkStyle1Packet, 0);

  if (m_bAutomatic) ModifyStyleEx(0, WS_EX_APPWINDOW);
  return TRUE;
}

void CAlignementPage1::OnPrintButton() {
  g_XkuSpy.OutputData(
      CString(m_bAutomatic ? "CAutoAlignementPage1::OnPrintButton()" : "CAlignementPage1::OnPrintButton()"));
  const bool automaticChosen = m_bAutomatic && IsDlgButtonChecked(kAutomaticChoice) == BST_CHECKED;
  CWizardSheet* sheet = GetSheet();
  if (!sheet || !sheet->IsKindOf(RUNTIME_CLASS(CAlignWizardSheet))) return;
  auto* wizard = static_cast<CAlignWizardSheet*>(sheet);
  const int result = wizard->PrintTheAlignment(m_bAutomatic ? 1 : 0, automaticChosen ? 1 : 0);
  if (result != 0) wizard->ShowPrintedPage(result);
}

void CAlignementPage1::OnClose() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) {
    WindowInk ink(*window);
    // An alignment that was only offered is not offered again.
    if (ink.Display().AnyOptionalAlignSet()) {
      window->m_InkInfo.iCart1AlignRequired = 0;
      window->m_InkInfo.iCart2AlignRequired = 0;
      window->DoCallback(CBResetChangeCount, &window->m_InkInfo, 0, 0);
    }
  }
  if (!m_bAutomatic) g_XkuSpy.OutputData(CString("CAlignementPage1::OnClose()...CBCloseSession"));
  CloseWizard(0, kCloserAlignment, true);
}
