#include "ui/utility/postinstall/CInstallApp.h"

#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

struct ProgramText {
  const char* keyOption;
  UINT defaultText;
};
constexpr ProgramText kPrograms[kApplicationCount + 1] = {{nullptr, 0},
                                                          {"IDO_PRELOAD_KEY_PROGRAM1PROGRESSSTRING", 8093},
                                                          {"IDO_PRELOAD_KEY_PROGRAM2PROGRESSSTRING", 8094},
                                                          {"IDO_PRELOAD_KEY_PROGRAM3PROGRESSSTRING", 8095},
                                                          {"IDO_PRELOAD_KEY_PROGRAM4PROGRESSSTRING", 8096},
                                                          {"IDO_PRELOAD_KEY_PROGRAM5PROGRESSSTRING", 8104}};

}  // namespace

CInstallApp::~CInstallApp() {
  if (m_Animation.m_hWnd) {
    m_Animation.Stop();
    m_Animation.Close();
  }
  if (m_hWnd) DestroyWindow();
}

BOOL CInstallApp::CreateShown() {
  if (!CPropertyPage::Create(kTemplate, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CInstallApp::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6222, m_Picture);
  DDX_Control(pDX, 6223, m_Heading);
  DDX_Control(pDX, 6224, m_Line);
  DDX_Control(pDX, 6225, m_Animation);
}

BOOL CInstallApp::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  CString title;
  title.LoadString(6153);
  SetWindowText(title);
  m_Picture.Initialize(8046, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_Picture);
  m_Heading.SetBold();

  CString section, nullText;
  g_XkuProduct.GetSetting("IDO_SECTIONNAME", section);
  CString preload[kApplicationCount + 1];
  for (int n = 1; n <= kApplicationCount; ++n) {
    CString key;
    g_XkuProduct.GetSetting(kPrograms[n].keyOption, key);
    if (theCXKUTabDlg) preload[n] = theCXKUTabDlg->GetPreloadCustomValue(key, section);
  }
  g_XkuProduct.GetSetting("IDO_NULLSTRING", nullText);

  CString line;
  bool marked = false;
  for (int n = 1; n <= kApplicationCount; ++n) {
    if (!g_bProgramMarker[n]) continue;
    marked = true;
    const CString& text = preload[n];
    if (!text.IsEmpty() && text != "Default" && text != nullText) line = text;
    else line.LoadString(kPrograms[n].defaultText);
    g_bProgramMarker[n] = FALSE;
  }
  if (marked) m_Line.SetWindowText(line);
  // No marker: the template's line stays, and the animation plays unless
  // the null text is empty.
  if ((marked ? line : CString()) != nullText) {
    m_Animation.Open(6512);
    m_Animation.Play(0, 0xFFFF, static_cast<UINT>(-1));
    m_Animation.ShowWindow(SW_SHOW);
  } else {
    m_Animation.ShowWindow(SW_HIDE);
  }
  return TRUE;
}
