/*
 * Runs the prompt for turning the sheets over, with one code path for both kinds and a Kind record
 * for what differs. Init comes first and settles which resource library is used; the caller also
 * sets the printer name before DoModal. OnInitDialog then publishes the window handle in the
 * registry and fills in the controls, and OnCancel publishes 0 before it ends the dialog with 1.
 */
#include "ui/jobstatus/FlipPromptDlg.h"

#include "platform/modules/modules.h"
#include "ui/jobstatus/JobStatusLibrary.h"
#include "ui/util/CRegistryException.h"

using jobstatus::LoadText;

BEGIN_MESSAGE_MAP(FlipPromptDlg, PromptDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

SideFlipDlg::SideFlipDlg()
    : FlipPromptDlg(
          {"SideFlipDlg::Init()", "Reload load resource dll", "Failed to load resource dll", 2060, 2058, true}) {}

TopFlipDlg::TopFlipDlg()
    : FlipPromptDlg(
          {"TopFlipDlg::Init()", "Reload load resourec dll", "Failed to load resourec dll", 2059, 2057, false}) {}

FlipPromptDlg::FlipPromptDlg(const Kind& kind)
    : PromptDialog(2004, kind.whiteChildren ? LeaveTopmost::BeforeDrawing : LeaveTopmost::AfterDrawing), m_kind(kind) {}

FlipPromptDlg::~FlipPromptDlg() {
  // Only a library that Init loaded itself is freed here; a handle passed in belongs to the
  // caller.
  if (m_bOwnsLibrary && m_hResourceLibrary) {
    ::FreeLibrary(m_hResourceLibrary);
    if (m_hSavedResource) AfxSetResourceHandle(m_hSavedResource);
  }
}

void FlipPromptDlg::Init(BOOL soundOn, HINSTANCE resourceLibrary) {
  m_bSoundOn = soundOn;
  // Null leaves the handle of an earlier call in place. A second showing with null therefore
  // returns at the check below and loads nothing.
  if (resourceLibrary) m_hResourceLibrary = resourceLibrary;
  theSpy.OutputData(CString(m_kind.name));
  const CString path = jobstatus::ResourceLibraryPath();
  theSpy.OutputData(CString("JSW_RESDLL fullpath"));
  theSpy.OutputData(path);
  if (m_hResourceLibrary) return;
  m_hResourceLibrary = ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (m_hResourceLibrary) {
    m_bOwnsLibrary = TRUE;
    m_hSavedResource = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hResourceLibrary);
    theSpy.OutputData(CString(m_kind.reloaded));
  } else {
    theSpy.OutputData(CString(m_kind.failed));
  }
}

// `passed` is a format with a %s and then a %d, `failed` one with a single %s; new texts must keep
// to that.
void FlipPromptDlg::PublishHandle(DWORD handle, const char* passed, const char* failed) {
  // Set before the write, so PublishedHandle gives the new value even if the registry refuses it.
  m_dwPublished = handle;
  // A key the user may not write only loses the notice; the prompt goes on.
  try {
    DWORD disposition = 0;
    m_Registry.Create(disposition, nullptr, "JSW", 0, KEY_ALL_ACCESS);
    m_Registry.Write("DuplexDlg", reinterpret_cast<const BYTE*>(&m_dwPublished), sizeof m_dwPublished, REG_DWORD);
    CString line;
    line.Format(passed, "DuplexDlg", static_cast<int>(m_dwPublished));
    theSpy.OutputData(line);
  } catch (CRegistryException* error) {
    CString line;
    line.Format(failed, "DuplexDlg");
    theSpy.OutputData(line);
    error->Delete();
  }
  m_Registry.Close();
}

BOOL FlipPromptDlg::OnInitDialog() {
  m_Registry.SetFriendlyName(m_strPrinterName);
  // Window handles carry only 32 significant bits, also in 64-bit programs, so the cast to DWORD
  // loses nothing.
  PublishHandle(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_hWnd)), "Write %s Passed. Value: %d",
                "Write %s Failed.");
  CDialog::OnInitDialog();
  MoveAsideOfWarning();
  MakeTopmost();

  // Texts of any length: each is read whole.
  SetWindowText(LoadText(27));
  m_Heading.SubclassDlgItem(2017, this);
  m_Heading.SetWindowText(LoadText(12));
  m_Heading.SetSize(jobstatus::TitleSize());
  m_Heading.SetBold();
  m_SubHeading.SubclassDlgItem(2018, this);
  m_SubHeading.SetWindowText(LoadText(13));
  m_Body.SubclassDlgItem(2050, this);
  m_Body.SetWindowText(LoadText(14) + "\n\n" + LoadText(15) + "\n\n" +
                       LoadText(jobstatus::OptionIs("IDO_PAPER_PATH_TYPE", 1) ? 72 : 16));
  m_MultiTrayNote.SubclassDlgItem(2058, this);
  if (jobstatus::OptionIs("IDO_MULTITRAY_PAPEROUTS", 1)) {
    m_MultiTrayNote.SetWindowText(LoadText(63));
    m_MultiTrayNote.SetBold();
  } else {
    m_MultiTrayNote.ShowWindow(SW_HIDE);
  }

  InitPicture(m_Banner, 2031, 2055, CTransStaticBmp::Origin);
  InitPicture(m_EmptyFrame, 2030, 0, CTransStaticBmp::Origin);
  InitPicture(m_PictureA, 2033, m_kind.pictureA, CTransStaticBmp::InParent);
  InitPicture(m_PictureB, 2032, m_kind.pictureB, CTransStaticBmp::InParent);
  InitButton(m_CloseButton, IDCANCEL, 2006, 2007);
  // The object outlives each showing, so the brush is made the first time and reused afterwards.
  if (m_kind.whiteChildren && !m_WhiteBrush.m_hObject) m_WhiteBrush.CreateSolidBrush(jobstatus::kWhite);
  if (m_bSoundOn) jobstatus::PlayJobSound("qzv_ntmg.wav", false);
  return TRUE;
}

void FlipPromptDlg::OnCancel() {
  PublishHandle(0, "Write %s passed. Value: %d", "Write %s failed");
  EndDialog(1);
}

void FlipPromptDlg::DrawPictures(CDC* dc) {
  m_Banner.DrawBmp(dc);
  m_PictureA.DrawBmp(dc);
  // The sheet as it lies after the turn, in the right column.
  m_PictureB.DrawBmp(dc);
  m_CloseButton.DrawButton(dc);
}

HBRUSH FlipPromptDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // The base class is not asked at all in this case, so its colour handling does not apply to the
  // white kind.
  if (m_kind.whiteChildren && m_WhiteBrush.m_hObject) return m_WhiteBrush;
  return PromptDialog::OnCtlColor(dc, window, kind);
}
