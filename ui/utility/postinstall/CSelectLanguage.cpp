#include "ui/utility/postinstall/CSelectLanguage.h"

#include "platform/files/files.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstdlib>

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;
using postinstall::SlotName;

constexpr UINT kLabels[4] = {6217, 6216, 6242, 6243};
constexpr UINT kLists[4] = {6215, 6214, 6240, 6241};

// The folder table of the media's languages: a list adds the display names
// of the rows its folders match, in this order.
struct LanguageRow {
  UINT folder;
  UINT display;
};
constexpr LanguageRow kFolderTable[] = {
    {10015, 10036}, {10001, 10022}, {10002, 10023}, {10003, 10024}, {10004, 10025}, {10005, 10026}, {10006, 10027},
    {10008, 10029}, {10009, 10030}, {10012, 10033}, {10013, 10034}, {10014, 10035}, {10016, 10037}, {10017, 10038},
    {10018, 10039}, {10019, 10040}, {10020, 10041}, {10051, 10047}, {10052, 10048}, {10053, 10049}, {10054, 10050},
    {10055, 10058}, {10057, 10060}, {10056, 10059}, {10007, 10028}, {10011, 10010}, {10021, 10042}, {10032, 10031}};

// Every language, offered when the page works for a topic.
constexpr UINT kAllLanguages[] = {10041, 10040, 10039, 10038, 10037, 10035, 10034, 10033, 10030, 10029, 10027, 10026,
                                  10025, 10024, 10023, 10022, 10036, 10059, 10060, 10058, 10050, 10049, 10048, 10047};

// A preload answer that names application 1's choice.
bool Usable(const CString& choice, const CString& nullText) {
  return !choice.IsEmpty() && choice != "Default" && choice != nullText;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSelectLanguage, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CSelectLanguage, CSkinnedWizardPage)
ON_BN_CLICKED(6000, OnInstallButton)
ON_BN_CLICKED(6238, UpdateInstallButton)
ON_WM_CTLCOLOR()
ON_CBN_SELCHANGE(6214, OnListChanged)
ON_CBN_SELCHANGE(6215, OnListChanged)
ON_CBN_SELCHANGE(6240, OnListChanged)
ON_CBN_SELCHANGE(6241, OnListChanged)
END_MESSAGE_MAP()

CSelectLanguage::CSelectLanguage() : CSkinnedWizardPage(kTemplate, Painting::Buffered, kEnterFilter) {}

CSelectLanguage::~CSelectLanguage() = default;

int CSelectLanguage::AreAppsInstalled() {
  g_XkuSpy.OutputData(CString("CSelectLanguage::AreAppsInstalled()"));
  BOOL all = TRUE;
  for (int n = 1; n <= kApplicationCount; ++n) {
    CString option;
    option.Format("IDO_APP%d", n);
    const BOOL installed = IsOne(option) && g_PostInstall.appAvailable[n] ? g_bAppInstalled[n] : TRUE;
    CString line;
    line.Format("bApp%dInstalled:%d", n, installed);
    g_XkuSpy.OutputData(line);
    if (!installed) all = FALSE;
  }
  CString line;
  line.Format("bAppsInstalled:%d", all);
  g_XkuSpy.OutputData(line);
  return all ? 1 : 0;
}

void CSelectLanguage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6238, m_chkApp1);
  DDX_Control(pDX, 6000, m_btnInstall);
  DDX_Control(pDX, 6050, m_bmpBanner);
  DDX_Control(pDX, 6049, m_bmpSteps);
  DDX_Control(pDX, 6107, m_bmpFooter);
  DDX_Control(pDX, 6015, m_bmpCorner);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, 6068, m_Instruction);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, static_cast<int>(kLabels[i]), m_Label[i]);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, static_cast<int>(kLists[i]), m_List[i]);
}

BOOL CSelectLanguage::IsTicked() const {
  return m_chkApp1.GetSafeHwnd() && m_chkApp1.GetCheck() == BST_CHECKED ? TRUE : FALSE;
}

CString CSelectLanguage::SelectedLanguage(int n) const {
  CString text;
  if (n < 1 || n > 4 || !m_List[n - 1].GetSafeHwnd()) return text;
  const int selected = m_List[n - 1].GetCurSel();
  if (selected != CB_ERR) m_List[n - 1].GetLBText(selected, text);
  return text;
}

bool CSelectLanguage::SlotReady(int n) const {
  return g_PostInstall.appSettled[n] || (m_List[n - 1].GetSafeHwnd() && m_List[n - 1].GetCurSel() != CB_ERR);
}

void CSelectLanguage::HideSlot(int n) {
  m_Label[n - 1].ShowWindow(SW_HIDE);
  m_List[n - 1].ShowWindow(SW_HIDE);
}

BOOL CSelectLanguage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  PostInstallState& state = g_PostInstall;
  const int ocrMode = Option("IDO_BUNDLED_APP2_DIRNAME") == "LUMAVIEW" ? 0 : 1;
  m_bmpBanner.Initialize(6103, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpSteps.Initialize(8037, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpFooter.Initialize(6225, kSkinTransparent, CTransStaticBmp::InParent);
  m_bmpCorner.Initialize(6187, kSkinTransparent, CTransStaticBmp::Origin);
  if (IsOne("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION")) {
    for (CTransStaticBmp* picture : {&m_bmpBanner, &m_bmpSteps, &m_bmpFooter}) AddSkinPicture(*picture);
  } else {
    AddSkinPicture(m_bmpCorner);
    // The two-step wizard's banner, steps and footer are not drawn here:
    // no empty place stands for them.
    for (CTransStaticBmp* picture : {&m_bmpBanner, &m_bmpSteps, &m_bmpFooter}) picture->ShowWindow(SW_HIDE);
  }
  m_btnInstall.Initialize(6116, 6115, kSkinTransparent, 0);
  m_btnInstall.SetWindowText(ResourceString(6047));
  m_btnInstall.SetTextSize(SkinTextSize(kSubheadingSize));
  AddSkinButton(m_btnInstall);

  CString title;
  m_Title.GetWindowText(title);
  m_Title.SetWindowText(title);
  m_Title.SetSize(SkinTextSize(kTitleSize));
  m_Title.SetBold();
  m_Title.SetTextColor(0x848484);
  if (IsZero("IDO_AIO_FAMILY")) {
    InitPlainText(m_Instruction, 6582);
    for (int i = 0; i < 4; ++i) InitPlainText(m_Label[i], 8097 + static_cast<UINT>(i));
  }
  CString instruction;
  m_Instruction.GetWindowText(instruction);
  const int lineFeed = instruction.Find('\n');
  const CString firstLine = lineFeed >= 0 ? instruction.Left(lineFeed) : instruction;

  if (m_bTopicStart) {
    FillAllLanguages();
  } else {
    // Application 1: the check box says whether it is installed at all.
    if (IsOne("IDO_APP1") && state.appAvailable[1]) {
      if (IsZero("IDO_APP1_JAPANESE") && state.languageName == "japanese") {
        m_chkApp1.ShowWindow(SW_HIDE);
        HideSlot(1);
        state.appSettled[1] = TRUE;
      } else {
        CString text;
        m_chkApp1.GetWindowText(text);
        m_chkApp1.SetWindowText(text);
        m_chkApp1.SetCheck(BST_CHECKED);
        const CString nullText = Option("IDO_NULLSTRING");
        const CString choice = theCXKUTabDlg
                                   ? theCXKUTabDlg->GetPreloadCustomValue(
                                         Option("IDO_PRELOAD_KEY_PROGRAM1SELECTSTRING"), Option("IDO_SECTIONNAME"))
                                   : CString();
        if (IsOne("IDO_FORCE_INSTALL_APP1") || choice == nullText) {
          m_chkApp1.ShowWindow(SW_HIDE);
        } else if (Usable(choice, nullText)) {
          m_chkApp1.SetWindowText(choice);
          m_Label[0].ShowWindow(SW_HIDE);
        }
        state.appSettled[1] = CInstallBackendWizardSheet::CheckPreloadedApplication(Option("IDO_APP1KEYNAME"),
                                                                                    Option("IDO_BUNDLED_APP1_PATH"));
        const CString lanDirPath = CString(g_szMediaRootPath) + Option("IDO_BUNDLED_APP1_PATH");
        if (IsOne("IDO_APP1_COMBO_SHOW_ALL_TIME")) {
          if (!state.preloadedResult) {
            SearchDirectoryAndAddCombo(&m_List[0], lanDirPath, 0);
          } else {
            state.app1Preloaded = TRUE;
            HideSlot(1);
          }
        } else if (!state.appSettled[1]) {
          SearchDirectoryAndAddCombo(&m_List[0], lanDirPath, 0);
        } else {
          HideSlot(1);
        }
        if (IsOne("IDO_FOURINONE")) m_chkApp1.ShowWindow(SW_HIDE);
      }
    } else {
      m_chkApp1.ShowWindow(SW_HIDE);
      HideSlot(1);
      state.appSettled[1] = TRUE;
    }
    OfferApplication(2, ocrMode);
    m_Instruction.SetWindowText(state.app1Preloaded && state.appSettled[2] ? firstLine : instruction);
    OfferApplication(3, 0);
    OfferApplication(4, 0);
    if (IsOne("IDO_APP5") && state.appAvailable[5])
      state.appSettled[5] = CInstallBackendWizardSheet::CheckPreloadedApplication(Option("IDO_APP5KEYNAME"),
                                                                                  Option("IDO_BUNDLED_APP5_PATH"));
  }
  bool anyEmpty = false;
  bool allSettled = true;
  for (int n = 1; n <= 4; ++n) {
    if (m_List[n - 1].GetCurSel() == CB_ERR) anyEmpty = true;
    if (!state.appSettled[n]) allSettled = false;
  }
  if (anyEmpty && !allSettled) m_btnInstall.EnableWindow(FALSE);
  return TRUE;
}

void CSelectLanguage::OfferApplication(int n, int ocrMode) {
  PostInstallState& state = g_PostInstall;
  const bool offered = IsOne(SlotName("IDO_APP", n, "")) && state.appAvailable[n];
  const bool barred = offered && ((IsZero(SlotName("IDO_APP", n, "_JAPANESE")) && state.languageName == "japanese") ||
                                  (n == 2 && IsZero("IDO_APP2_KOREAN") && state.languageName == "korean"));
  const DWORD port = theCXKUTabDlg ? theCXKUTabDlg->m_PortInfo.iPortType : 0;
  const bool networkOnly = n == 2 && (IsNetworkPort(port) || port == 10);
  if (!offered || barred || networkOnly) {
    HideSlot(n);
    state.appSettled[n] = TRUE;
    return;
  }
  CString text;
  m_Label[n - 1].GetWindowText(text);
  m_Label[n - 1].SetWindowText(text);
  const CString folder = Option(SlotName("IDO_BUNDLED_APP", n, "_PATH"));
  state.appSettled[n] =
      CInstallBackendWizardSheet::CheckPreloadedApplication(Option(SlotName("IDO_APP", n, "KEYNAME")), folder);
  const CString lanDirPath = CString(g_szMediaRootPath) + folder;
  const bool search =
      IsOne(SlotName("IDO_APP", n, "_COMBO_SHOW_ALL_TIME")) ? !state.preloadedResult : !state.appSettled[n];
  if (search) SearchDirectoryAndAddCombo(&m_List[n - 1], lanDirPath, ocrMode);
  else HideSlot(n);
}

void CSelectLanguage::SearchDirectoryAndAddCombo(CComboBox* list, CString lanDirPath, int ocrMode) {
  g_XkuSpy.OutputData(CString("CSelectLanguage::SearchDirectoryAndAddCombo()"));
  g_XkuSpy.OutputData(CString("lanDirPath"));
  g_XkuSpy.OutputData(lanDirPath);
  const CString defaultLanguage = ResourceString(8003);
  g_XkuSpy.OutputData(CString("defaultLanguage"));
  g_XkuSpy.OutputData(defaultLanguage);
  g_XkuSpy.OutputData(CString("languages directories found:"));
  int count = 0;
  int defaultIndex = -1;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(lanDirPath + "*.*", &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const CString name = found.cFileName;
      if (name == "." || name == "..") continue;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        continue;
      g_XkuSpy.OutputData(name);
      if (name.CompareNoCase(defaultLanguage) == 0) {
        defaultIndex = count;
        g_XkuSpy.OutputData(CString("lang match"));
      }
      for (const LanguageRow& row : kFolderTable) {
        if (ocrMode && (row.folder == 10019 || row.folder == 10020)) continue;
        if (name.CompareNoCase(ResourceString(row.folder)) != 0) continue;
        ++count;
        const UINT display = ocrMode && row.folder == 10004 ? 10048 : row.display;
        if (list && list->GetSafeHwnd()) list->AddString(ResourceString(display));
        g_XkuSpy.OutputData(CString("lang match"));
      }
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  if (list && list->GetSafeHwnd()) list->SetCurSel(defaultIndex);
}

void CSelectLanguage::FillAllLanguages() {
  if (IsOne("IDO_FORCE_INSTALL_APP1")) m_chkApp1.ShowWindow(SW_HIDE);
  for (int n = 1; n <= 4; ++n) {
    if (!IsOne(SlotName("IDO_APP", n, ""))) {
      if (n >= 3) HideSlot(n);
      continue;
    }
    m_Label[n - 1].ShowWindow(SW_SHOW);
    m_List[n - 1].ShowWindow(SW_SHOW);
    for (UINT id : kAllLanguages) m_List[n - 1].AddString(ResourceString(id));
    m_List[n - 1].SetCurSel(0);
  }
}

void CSelectLanguage::UpdateInstallButton() {
  if (!m_btnInstall.GetSafeHwnd()) return;
  bool enabled = SlotReady(2) && SlotReady(3) && SlotReady(4);
  // Unticked, application 1 is not installed: its list does not count.
  if (!IsZero("IDO_FOURINONE") || IsTicked()) enabled = enabled && SlotReady(1);
  m_btnInstall.EnableWindow(enabled ? TRUE : FALSE);
  CRect place;
  m_btnInstall.GetWindowRect(&place);
  ScreenToClient(&place);
  InvalidateRect(&place, TRUE);
}

void CSelectLanguage::OnListChanged() { UpdateInstallButton(); }

HBRUSH CSelectLanguage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The language lists' drop-down parts: black on the white of the skin.
  if (nCtlColor == CTLCOLOR_LISTBOX) pDC->SetTextColor(0);
  return CSkinnedWizardPage::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSelectLanguage::OnInstallButton() {
  m_chkApp1.EnableWindow(FALSE);
  m_chkApp1.Invalidate();
  m_btnInstall.EnableWindow(FALSE);
  for (int i = 3; i >= 0; --i) m_List[i].EnableWindow(FALSE);
  // The installation waits for discs and installers while messages run:
  // the host may end the wizard meanwhile, deleting the sheet and this
  // page. Only what is known to be alive afterwards is touched.
  CWizardSheet* sheet = GetSheet();
  const HWND sheetWindow = sheet ? sheet->GetSafeHwnd() : nullptr;
  if (!AreAppsInstalled()) InstallBundledApplications();
  if (sheetWindow && CWnd::FromHandlePermanent(sheetWindow) == sheet) sheet->ShowPageNumber(3);
}
