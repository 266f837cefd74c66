#include "ui/utility/postinstall/CInstallBackendPage1.h"

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/SharedConstants.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"
#include "ui/utility/wizards/AlignmentPlan.h"

#include <cstring>

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::ResourceString;

// The post-install wizard prints its patterns by the product's own file
// names, not by the names the edition gives the alignment wizard.
CString FixedFileFor(const char* option) {
  static const struct {
    const char* option;
    const CString* file;
  } files[] = {
      {"IDO_XKU_AUTOALIGNMENT_DUALHEAD_CMYCART", &g_strOutAual},
      {"IDO_XKU_AUTOALIGNMENT_DUALHEAD_KCMCART", &g_strOutPhau},
      {"IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_KCART", &g_strOutKau},
      {"IDO_XKU_AUTOALIGNMENT_SINGLEHEAD_CMYCART", &g_strOutCau},
      {"IDO_XKU_ALIGNMENT_BIDIANDUNI", &g_strOutAlbi},
      {"IDO_XKU_ALIGNMENT_DUALHEADSINGLE_KCART", &g_strOutKaln},
      {"IDO_XKU_ALIGNMENT_DUALHEADSINGLE_CMYCART", &g_strOutCaln},
      {"IDO_XKU_ALIGNMENT_DUALHEAD_KCMCART", &g_strOutPhal},
      {"IDO_XKU_ALIGNMENT_DUALHEAD_CMYCART", &g_strOutAlgn},
      {"IDO_XKU_ALIGNMENT_SINGLEHEAD_KCART", &g_strOutKaln},
      {"IDO_XKU_ALIGNMENT_SINGLEHEAD_CMYCART", &g_strOutCaln},
  };
  for (const auto& each : files)
    if (option && std::strcmp(option, each.option) == 0) return *each.file;
  return CString();
}

// One default of the printer's settings: written only when reading the
// value fails (a value too long for the buffer fails too).
struct SettingDefault {
  const char* subkey;
  const char* name;
  DWORD type;
  DWORD readSize;
};

}  // namespace

IMPLEMENT_DYNAMIC(CInstallBackendPage1, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CInstallBackendPage1, CSkinnedWizardPage)
ON_BN_CLICKED(6000, OnContinueButton)
ON_BN_CLICKED(6001, OnExitButton)
ON_BN_CLICKED(6002, OnBackButton)
ON_BN_CLICKED(6052, OnCheckBox)
END_MESSAGE_MAP()

CInstallBackendPage1::CInstallBackendPage1() : CSkinnedWizardPage(kTemplate, Painting::Direct, kEnterFilter) {}

CInstallBackendPage1::~CInstallBackendPage1() = default;

void CInstallBackendPage1::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnContinue);
  DDX_Control(pDX, 6001, m_btnExit);
  DDX_Control(pDX, 6002, m_btnBack);
  DDX_Control(pDX, 6052, m_chkAlign);
  DDX_Control(pDX, 6062, m_bmpPrinter);
  m_bar.Bind(pDX);
  DDX_Control(pDX, 6056, m_Text1);
  DDX_Control(pDX, 6053, m_Text2);
  DDX_Control(pDX, 6054, m_Text3);
  DDX_Control(pDX, 6055, m_Text4);
  DDX_Control(pDX, 6106, m_Text5);
}

BOOL CInstallBackendPage1::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  const bool rightToLeft = postinstall::RightToLeft(false);
  m_bar.InitPictures();
  m_bar.SetGraphic(rightToLeft ? 8047 : 6107);
  m_bmpPrinter.Initialize(6083, kSkinTransparent, CTransStaticBmp::InParent);
  for (CTransStaticBmp* picture : {&m_bar.m_bmpBanner, &m_bar.m_bmpSteps, &m_bmpPrinter, &m_bar.m_bmpFooter})
    AddSkinPicture(*picture);

  postinstall::InitPageButton(m_btnContinue, 6116, 6115, 6047, 0, false);
  postinstall::InitExitButton(m_btnExit, 0, false);
  postinstall::InitPageButton(m_btnBack, 6121, 6121, 6327, postinstall::kStepGrey, false);
  m_btnBack.SetTextOffset(0, 0);
  for (CGUIButton* button : {&m_btnContinue, &m_btnExit, &m_btnBack}) AddSkinButton(*button);

  InitSkinText(m_bar.m_Title, 6055, kTitleSize, postinstall::kStepGrey);
  m_Font.SetBold(TRUE);
  m_chkAlign.SetFont(m_Font.GetFont());
  InitPlainText(m_Text1, 64);
  InitPlainText(m_Text2, 65);
  m_Text4.SetBold();
  m_bar.Fill(postinstall::StepCaptionsFor(6059, rightToLeft));

  CXKUTabDlg* window = theCXKUTabDlg;
  if (window) {
    if (CRegistry::GetOSVer() == CRegistry::OS_NT4) window->m_bPromptInstallAlignment = FALSE;
    CString line;
    line.Format("<2> g_pXKUTabDlg->m_bPromptInstallAlignment%d", window->m_bPromptInstallAlignment);
    g_XkuSpy.OutputData(line);
    line.Format("<2> g_pXKUTabDlg->m_bPromptAlignment%d", window->m_bPromptAlignment);
    g_XkuSpy.OutputData(line);
    m_chkAlign.SetCheck(window->m_bPromptInstallAlignment ? BST_CHECKED : BST_UNCHECKED);
  }
  SaveJobStatusDefaults();
  return TRUE;
}

BOOL CInstallBackendPage1::OnSetActive() {
  // A skipped alignment that installed the applications left them disabled.
  if (m_btnContinue.GetSafeHwnd()) m_btnContinue.EnableWindow(TRUE);
  if (m_chkAlign.GetSafeHwnd()) m_chkAlign.EnableWindow(TRUE);
  return CSkinnedWizardPage::OnSetActive();
}

void CInstallBackendPage1::OnCheckBox() {
  // The text that goes with the choice; no control of the page shows it.
  UINT text = 6058;
  if (m_chkAlign.GetCheck() == BST_CHECKED) text = IsOne("IDO_SUPPORT_AUTOALIGNMENT") ? 6386 : 6057;
  g_XkuSpy.OutputData(ResourceString(text));
}

void CInstallBackendPage1::OnExitButton() { postinstall::ExitFromPage(GetSheet()); }

void CInstallBackendPage1::OnBackButton() {}

BOOL CInstallBackendPage1::IsPrinterReady() { return theCXKUTabDlg && theCXKUTabDlg->EnsurePrinterReady(); }

CInstallBackendPage1::AlignmentFile CInstallBackendPage1::ChooseAlignmentFile(const INKINFO& ink, bool automatic) {
  const AlignmentPrint print = PlanAlignmentPrint(ink, automatic ? TRUE : FALSE, TRUE, 0);
  AlignmentFile chosen;
  chosen.file = FixedFileFor(print.fileOption);
  if (chosen.file.IsEmpty()) return chosen;
  chosen.usageEvents = print.usageEvents;
  chosen.option = CString(print.fileOption).Mid(4);
  return chosen;
}

void CInstallBackendPage1::OnContinueButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  if (m_chkAlign.GetCheck() != BST_CHECKED) {
    CWizardSheet* sheet = GetSheet();
    if (!sheet) return;
    postinstall::AdvancePastAlignment(*sheet, [this] {
      m_btnContinue.EnableWindow(FALSE);
      m_chkAlign.EnableWindow(FALSE);
      m_chkAlign.Invalidate();
    });
    return;
  }
  if (!IsPrinterReady()) return;
  window->DoCallback(CBOpenSession, nullptr, 0, 0);
  const bool automatic = IsOne("IDO_SUPPORT_AUTOALIGNMENT");
  const AlignmentFile chosen = ChooseAlignmentFile(window->m_InkInfo, automatic);
  if (automatic) g_XkuSpy.OutputData(CString("CInstallBackendPage1::OnContinueButton() <") + chosen.option + ">");
  if (!chosen.file.IsEmpty()) {
    CString file = chosen.file;
    window->DoCallback(CBSendFile, file.GetBuffer(), 0, 0);
    file.ReleaseBuffer();
    for (WORD event : chosen.usageEvents) g_XkuActivity.WriteData(event, window->m_PortInfo.SerialNumber);
  }
  window->m_InkInfo.iCart1AlignRequired = 0;
  window->m_InkInfo.iCart2AlignRequired = 0;
  window->DoCallback(CBResetChangeCount, &window->m_InkInfo, 0, 0);
  if (CWizardSheet* sheet = GetSheet()) sheet->ShowPageNumber(1);
}

void CInstallBackendPage1::SaveJobStatusDefaults() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  m_Registry.SetFriendlyName(PrinterKeyName(window->m_sPrinterName));
  const DWORD minimized = IsZero("IDO_DEFAULT_JSW_MINIMIZED") ? 0 : 1;
  const DWORD sound = IsOne("IDO_DEFAULT_SOUND") ? 1 : 0;
  const DWORD one = 1;
  const DWORD zero = 0;
  static const SettingDefault defaults[] = {
      {"JSW", "Job Progress Minimized", REG_DWORD, 4},
      {"JSW", "Show Process Window", REG_DWORD, 4},
      {"JSW", "JSW Skin Change", REG_DWORD, 4},
      {"XKU", "Sound", REG_DWORD, 4},
      {"JSW", "JSW Skin", REG_SZ, 50},
      {"AUTOMEDIA", "Auto Media", REG_DWORD, 4},
  };
  const DWORD* numbers[] = {&minimized, &one, &zero, &sound, nullptr, &one};
  try {
    for (std::size_t i = 0; i < std::size(defaults); ++i) {
      const SettingDefault& each = defaults[i];
      DWORD disposition = 0;
      m_Registry.Create(disposition, nullptr, each.subkey, 0, KEY_ALL_ACCESS, nullptr);
      BYTE buffer[50] = {};
      DWORD size = each.readSize;
      DWORD type = each.type;
      try {
        m_Registry.Read(buffer, &size, &type, each.name);
      } catch (CRegistryException* missing) {
        missing->Delete();
        if (numbers[i]) {
          m_Registry.Write(each.name, reinterpret_cast<const BYTE*>(numbers[i]), sizeof(DWORD), REG_DWORD);
        } else {
          CString skin;
          g_XkuProduct.GetSetting("IDO_JSWDEFAULTSKIN", skin);
          m_Registry.Write(each.name, reinterpret_cast<const BYTE*>(skin.GetString()),
                           static_cast<DWORD>(skin.GetLength() + 1), REG_SZ);
        }
      }
      m_Registry.Close();
    }
  } catch (CRegistryException* error) {
    // A key that cannot be made or a default that cannot be written ends
    // the defaults; the values after it stay unwritten.
    g_XkuSpy.OutputData(CString("CInstallBackendPage1::SaveJobStatusDefaults() registry error"));
    error->Delete();
    try {
      m_Registry.Close();
    } catch (CRegistryException* closing) {
      closing->Delete();
    }
  }
}
