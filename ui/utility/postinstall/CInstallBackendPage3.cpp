#include "ui/utility/postinstall/CInstallBackendPage3.h"

#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::Option;

// A preload answer counts when it is neither empty nor the marker of a
// missing key; "0" and "1" then untick and tick.
struct PreloadAnswer {
  CString value;
  bool set = false;
};

PreloadAnswer Preload(LPCSTR keyOption, const CString& section, const CString& marker) {
  PreloadAnswer answer;
  if (!theCXKUTabDlg) return answer;
  answer.value = theCXKUTabDlg->GetPreloadCustomValue(Option(keyOption), section);
  answer.set = !answer.value.IsEmpty() && answer.value != marker;
  return answer;
}

}  // namespace

IMPLEMENT_DYNCREATE(CInstallBackendPage3, CPostInstallStepPage)

BEGIN_MESSAGE_MAP(CInstallBackendPage3, CPostInstallStepPage)
ON_COMMAND(6000, OnFinishButton)
ON_COMMAND(6052, OnIconCheck)
END_MESSAGE_MAP()

CInstallBackendPage3::CInstallBackendPage3() : CPostInstallStepPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendPage3::~CInstallBackendPage3() = default;

void CInstallBackendPage3::DoDataExchange(CDataExchange* pDX) {
  CPostInstallStepPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnFinish);
  DDX_Control(pDX, 6096, m_bmpIconLeft);
  DDX_Control(pDX, 6097, m_bmpIconRight);
  DDX_Control(pDX, 6062, m_bmpIcon);
  DDX_Control(pDX, 6068, m_FinishText);
  DDX_Control(pDX, 6234, m_LaterNote);
  DDX_Control(pDX, 6069, m_ListIntro);
  DDX_Control(pDX, 6063, m_FirstListItem);
  DDX_Control(pDX, 6064, m_SecondListItem);
  DDX_Control(pDX, 6065, m_ThirdListItem);
  DDX_Control(pDX, 6066, m_FourthListItem);
  DDX_Control(pDX, 6073, m_IconNote);
  DDX_Control(pDX, 6052, m_IconBox);
  DDX_Control(pDX, 6231, m_LaunchBox);
}

BOOL CInstallBackendPage3::OnInitDialog() {
  CPostInstallStepPage::OnInitDialog();
  const bool aio = IsOne("IDO_AIO_FAMILY");
  const bool launchPad = IsOne("IDO_SUPPORT_LAUNCHPAD");

  InitFrame();
  InitSkinButton(m_btnFinish, 6116, 6115, 0);
  InitPlainText(m_btnFinish, 6508);
  m_btnFinish.SetTextSize(SkinTextSize(kSubheadingSize));
  AddSkinButton(m_btnFinish);
  m_bmpIcon.Initialize(aio ? 8048 : 6108, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpIcon);
  if (aio) {
    m_bmpIconLeft.ShowWindow(SW_HIDE);
    m_bmpIconRight.ShowWindow(SW_HIDE);
  } else {
    m_bmpIconLeft.Initialize(6224, kSkinTransparent, CTransStaticBmp::InParent);
    m_bmpIconRight.Initialize(6223, kSkinTransparent, CTransStaticBmp::InParent);
    AddSkinPicture(m_bmpIconLeft);
    AddSkinPicture(m_bmpIconRight);
  }

  InitTitle(6071);
  if (postinstall::RegistrationReminderMode()) HideStepBar(8037);
  else FillSteps();

  InitPlainText(m_FinishText, launchPad ? 6066 : 6562);
  transbkstatic* list[] = {&m_FirstListItem, &m_SecondListItem, &m_ThirdListItem, &m_FourthListItem};
  const bool templateList = launchPad ? IsOne("IDO_SMBTARGET") : aio;
  if (templateList) {
    m_ListIntro.ShowWindow(SW_HIDE);
  } else {
    InitPlainText(m_ListIntro, 6073);
    const UINT texts[] = {launchPad ? 7121u : 6074u, launchPad ? 7122u : 6075u, launchPad ? 6074u : 6076u, 6077u};
    for (int i = 0; i < 4; ++i) InitPlainText(*list[i], texts[i]);
  }
  InitPlainText(m_IconNote, launchPad ? 8105 : aio ? 8064 : 6088);
  m_IconNote.SetTextAlignmentFlags(1);
  m_IconNote.SetTextColor(postinstall::kStepWhite);

  m_BoxFont.SetBold(TRUE);
  m_IconBox.SetFont(m_BoxFont.GetFont());

  const CString marker = Option("IDO_DEFAULTSTRING");
  const CString section = Option("IDO_PLC_SECTION_NAME");
  const PreloadAnswer icon =
      Preload(aio ? "IDO_PRELOAD_KEY_DESKTOPICON2" : "IDO_PRELOAD_KEY_DESKTOPICON1", section, marker);
  m_IconBox.SetCheck(icon.set && icon.value == "0" ? BST_UNCHECKED : BST_CHECKED);

  if (launchPad) InitPlainText(m_LaunchBox, 8107);
  m_LaunchBox.SetFont(m_BoxFont.GetFont());
  const PreloadAnswer center = Preload("IDO_PRELOAD_KEY_LAUNCHAIO", section, marker);
  const PreloadAnswer pad = Preload("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD", section, marker);
  bool launch = true;
  if (center.set || pad.set) {
    const CString& deciding = launchPad ? pad.value : center.value;
    if (deciding == "0") launch = false;
  }
  m_LaunchBox.SetCheck(launch ? BST_CHECKED : BST_UNCHECKED);

  // A box for a program that is not there would promise what Finish cannot do.
  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  bool present = true;
  if (aio) present = sheet && sheet->IsCenterInstalled();
  else if (launchPad) present = sheet && sheet->IsLaunchPadInstalled();
  if (aio || launchPad) {
    if (!present) {
      for (CButton* box : {&m_IconBox, &m_LaunchBox}) {
        box->SetCheck(BST_UNCHECKED);
        box->EnableWindow(FALSE);
      }
    }
  } else {
    m_LaunchBox.ShowWindow(SW_HIDE);
  }
  g_XkuSpy.OutputData(CString("CInstallBackendPage3::OnInitDialog()-->icon, launch"));
  g_XkuSpy.OutputData(static_cast<int>(m_IconBox.GetCheck()));
  g_XkuSpy.OutputData(static_cast<int>(m_LaunchBox.GetCheck()));
  // The note goes with the icon box as it starts.
  m_IconNote.ShowWindow(m_IconBox.GetCheck() == BST_CHECKED ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CInstallBackendPage3::FillSteps() {
  // This page's step is the last shown: the registration step, or the
  // one before it when the edition switches registration off.
  const bool rightToLeft = postinstall::RightToLeft(true);
  const bool on = !postinstall::RegistrationSwitchedOff();
  StepBar bar;
  if (postinstall::ShortStepBar()) {
    if (rightToLeft)
      bar = on ? StepBar{6107, {{6061, true}, {6060}, {6059}, {}, {}}}
               : StepBar{6107, {{}, {6060, true}, {6059}, {}, {}}};
    else
      bar = on ? StepBar{6104, {{6059}, {6060}, {6061, true}, {}, {}}}
               : StepBar{6106, {{6059}, {6060, true}, {}, {}, {}}};
  } else {
    if (rightToLeft)
      bar = on ? StepBar{6107, {{6511, true}, {6062}, {6061}, {6060}, {6059}}}
               : StepBar{6107, {{}, {6062, true}, {6061}, {6060}, {6059}}};
    else
      bar = on ? StepBar{8047, {{6059}, {6060}, {6061}, {6062}, {6511, true}}}
               : StepBar{6111, {{6059}, {6060}, {6061}, {6062, true}, {}}};
  }
  FillStepBar(bar);
}

void CInstallBackendPage3::ShowIconPreview(bool ticked) {
  if (IsOne("IDO_AIO_FAMILY")) {
    m_bmpIcon.Initialize(ticked ? 8048 : 6108, kSkinTransparent, CTransStaticBmp::InParent);
  } else {
    m_bmpIconLeft.Initialize(ticked ? 6224 : 6069, kSkinTransparent, CTransStaticBmp::InParent);
    m_bmpIconRight.Initialize(ticked ? 6223 : 6069, kSkinTransparent, CTransStaticBmp::InParent);
  }
  m_IconNote.ShowWindow(ticked ? SW_SHOW : SW_HIDE);
  for (CWnd* preview :
       {static_cast<CWnd*>(&m_bmpIcon), static_cast<CWnd*>(&m_bmpIconLeft), static_cast<CWnd*>(&m_bmpIconRight)}) {
    CRect place;
    preview->GetWindowRect(&place);
    ScreenToClient(&place);
    InvalidateRect(&place, TRUE);
  }
}

void CInstallBackendPage3::OnIconCheck() { ShowIconPreview(m_IconBox.GetCheck() == BST_CHECKED); }

BOOL CInstallBackendPage3::OnKillActive() {
  postinstall::ClearFocusMark(m_btnFinish);
  return CPostInstallStepPage::OnKillActive();
}

void CInstallBackendPage3::OnFinishButton() {
  if (!m_hWnd) return;
  const BOOL placeIcon = m_IconBox.GetCheck() == BST_CHECKED;
  const BOOL launch = m_LaunchBox.GetCheck() == BST_CHECKED;
  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  if (!sheet) return;
  // The exit may delete the sheet and this page: nothing of the page is
  // touched after it.
  sheet->ExitInstallBackendWizard(placeIcon, launch, TRUE);
}
