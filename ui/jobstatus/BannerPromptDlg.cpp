/*
 * Sets up and runs the prompt for banner paper. The caller stores the sheet count and the sound
 * flag through SetPromptInfo before it shows the dialog, because OnInitDialog reads both once,
 * while it binds the controls and loads texts and pictures. After that DrawPictures paints the
 * pictures and buttons into whatever device context it is handed, and OnHelp serves the help
 * button and the help link alike.
 */
#include "ui/jobstatus/BannerPromptDlg.h"

#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/jobstatus/JswResourceDll.h"

using jobstatus::LoadText;

BEGIN_MESSAGE_MAP(BannerPromptDlg, PromptDialog)
ON_BN_CLICKED(2056, OnHelp)
ON_STN_CLICKED(2057, OnHelp)
END_MESSAGE_MAP()

void BannerPromptDlg::SetPromptInfo(INT count, BOOL soundOn) {
  m_nCount = count;
  m_bSoundOn = soundOn;
}

CString BannerPromptDlg::HelpFile() { return jobstatus::OwnFolder() + "pnqtdrv.hlp"; }

BOOL BannerPromptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Paired with the release near the end of this method; a return added between the two would skip
  // the release.
  JswUseResourceDll(jobstatus::ResourceLibraryPath());
  MoveAsideOfWarning();
  SetWindowText(LoadText(26));

  m_Heading.SubclassDlgItem(2020, this);
  m_Heading.SetSize(jobstatus::TitleSize());
  m_Heading.SetBold();
  m_CountLabel.SubclassDlgItem(2053, this);
  m_CountLabel.SetBold();
  m_CountLine.SubclassDlgItem(2054, this);
  m_SubHeading.SubclassDlgItem(2055, this);
  m_SubHeading.SetBold();
  m_Instructions.SubclassDlgItem(2070, this);
  m_Instructions.SetWindowText(LoadText(jobstatus::OptionIs("IDO_AIO_LOADBANNERINSTRUCTIONS", 1) ? 69 : 55));
  m_Instructions.SetBkColor(jobstatus::kWhite);
  m_HelpLink.SubclassDlgItem(2057, this);
  m_HelpLink.SetWindowText(LoadText(62));

  InitPicture(m_Banner, 2031, 2055, CTransStaticBmp::Origin);
  InitPicture(m_Picture1, 2033, 2061, CTransStaticBmp::InParent);
  InitPicture(m_Picture2, 2032, 2062, CTransStaticBmp::InParent);
  InitButton(m_CloseButton, IDCANCEL, 2006, 2007);
  InitButton(m_HelpButton, 2056, 2103, 2102);

  // A count of 0 or less hides both controls. A count of 1 takes text 49, while 5 gives "5 "
  // followed by text 48.
  if (m_nCount <= 0) {
    m_CountLabel.ShowWindow(SW_HIDE);
    m_CountLine.ShowWindow(SW_HIDE);
  } else {
    CString line;
    line.Format("%d %s", m_nCount, LoadText(m_nCount == 1 ? 49 : 48).GetString());
    m_CountLine.SetWindowText(line);
  }
  if (m_bSoundOn) jobstatus::PlayJobSound("qzv_ntmg.wav", false);
  // Both controls lead to OnHelp, so they are hidden together.
  if (jobstatus::OptionIs("IDO_SUPPORT_BANNERHELPONPROMPT", 0)) {
    m_HelpButton.ShowWindow(SW_HIDE);
    m_HelpLink.ShowWindow(SW_HIDE);
  }
  JswReleaseResourceDll(jobstatus::ResourceLibraryPath());
  if (LoadText(10056).CompareNoCase(LoadText(8003)) != 0) MakeTopmost();
  return TRUE;
}

void BannerPromptDlg::OnHelp() { ::WinHelpA(nullptr, HelpFile() + ">howtos", HELP_CONTEXT, 44); }

void BannerPromptDlg::DrawPictures(CDC* dc) {
  m_Banner.DrawBmp(dc);
  m_Picture1.DrawBmp(dc);
  m_Picture2.DrawBmp(dc);
  m_CloseButton.DrawButton(dc);
  m_HelpButton.DrawButton(dc);
}
