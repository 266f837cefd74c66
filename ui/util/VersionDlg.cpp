#include "ui/util/VersionDlg.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/PaletteWindow.h"
#include "ui/util/RaisedFrame.h"
#include "ui/util/SkinColours.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

enum VersionControl : int {
  kFrame = 8003,
  kWebUpdate = 8004,
  kWebUpdateText = 8005,
  kDetails = 8006,
  kLegal = 8007,
  kDetailsFrame = 8008,
  kVersionLabel = 8009,
  kVersion = 8010,
  kCopyright = 8019,
  kPicture = 8022,
};
// Five pairs of label and value, hidden until the details are shown.
constexpr int kDetailTexts[] = {8011, 8012, 8013, 8014, 8015, 8016, 8017, 8018, 8020, 8021};

constexpr UINT kHiddenDetailsText = 8000, kShownDetailsText = 8001, kLanguageArgument = 8003, kCopyrightText = 8011,
               kLastDetailLabel = 8013;
constexpr UINT kPictureId = 8021;
constexpr char kProductVersion[] = "1.230.26.0";
constexpr WORD kWebUpdateUsage = 4101;

CString loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(VersionDlg, CDialog)
ON_WM_ERASEBKGND()
ON_BN_CLICKED(kWebUpdate, OnWebVantroze)
ON_BN_CLICKED(kDetails, OnDetails)
ON_BN_CLICKED(kLegal, OnLegal)
ON_WM_SYSCOLORCHANGE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

VersionDlg::VersionDlg() : CDialog(static_cast<UINT>(IDD)) {}

VersionDlg::~VersionDlg() = default;

void VersionDlg::Init(char* serial) {
  if (!serial) return;
  std::strncpy(m_szSerial, serial, sizeof m_szSerial - 1);
  m_szSerial[sizeof m_szSerial - 1] = '\0';
}

CString VersionDlg::Option(LPCSTR name) {
  CString value;
  m_Product.GetSetting(name, value);
  return value;
}

CString VersionDlg::GetDriverDirectory() {
  const std::string system = util::systemDirectory();
  if (system.empty()) return CString();
  if (CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X) return CString((system + "\\").c_str());
  std::string path(Option("IDO_WINNTPATH").GetString());
  // A missing option reads as "ERROR", which names no folder.
  if (path == "ERROR" || !util::isRelativeFolder(path.c_str())) return CString();
  if (path.back() != '\\') path += '\\';
  path += CRegistry::GetOSVer() == CRegistry::OS_NT4 ? "2\\" : "3\\";
  return CString((system + "\\" + path).c_str());
}

CString VersionDlg::GetDriverVersion() {
  m_Spy.OutputData(CString("VersionDlg::GetDriverVersion()"));
  const CString directory = GetDriverDirectory();
  const CString name = Option("IDO_PRODVER");
  if (directory.IsEmpty() || !util::isBareFileName(name)) return CString();
  const CString file = directory + name;
  m_Spy.OutputData(CString("fileName =="));
  m_Spy.OutputData(file);
  const CString version = m_IniFile.ReadINI(file, Option("IDO_PRODVERKEYNAME"), Option("IDO_PRODVERSECTION"));
  if (!version.IsEmpty()) {
    m_Spy.OutputData(CString("Success...driver version number:"));
    m_Spy.OutputData(version);
  } else {
    m_Spy.OutputData(CString("Failed to read file"));
  }
  return version;
}

CString VersionDlg::GetFileVersion(CString fileName) {
  m_Spy.OutputData(CString("VersionDlg::GetFileVersion()"));
  m_Spy.OutputData(fileName);
  const CString directory = GetDriverDirectory();
  if (!directory.IsEmpty() && util::isBareFileName(fileName)) {
    const CString path = directory + fileName;
    m_Spy.OutputData(path);
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    std::vector<BYTE> data(size);
    void* value = nullptr;
    UINT length = 0;
    if (size && ::GetFileVersionInfoA(path, handle, size, data.data()) &&
        ::VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
      WORD pair[2];
      std::memcpy(pair, value, sizeof pair);
      char query[64];
      std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", pair[0], pair[1]);
      if (::VerQueryValueA(data.data(), query, &value, &length) && length > 0) {
        const CString version(
            std::string(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length)).c_str());
        m_Spy.OutputData(CString("Success...returning version info"));
        m_Spy.OutputData(version);
        return version;
      }
    }
  }
  m_Spy.OutputData(CString("GetFileVersionInfo() failed...returning Unknown"));
  return "Unknown";
}

void VersionDlg::ShowDetails(bool shown) {
  for (int id : kDetailTexts)
    if (CWnd* text = GetDlgItem(id)) text->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL VersionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_BoldFont.SetBold(TRUE);

  CString version = kProductVersion;
  if (m_Product.CompareSetting("IDO_DISPLAY_PRODUCT_VERSION_FROM_FILE", DWORD{1})) {
    const CString fromFile = GetDriverVersion();
    if (!fromFile.IsEmpty() && fromFile != Option("IDO_DEFAULTSTRING")) version = fromFile;
  }
  struct Text {
    transbkstatic& control;
    int id;
  };
  std::vector<Text> texts{{m_VersionText, kVersion}, {m_VersionLabel, kVersionLabel},
                          {m_WebUpdateText, kWebUpdateText}, {m_CopyrightText, kCopyright}};
  for (std::size_t i = 0; i < std::size(kDetailTexts); ++i) texts.push_back({m_DetailTexts[i], kDetailTexts[i]});
  for (const Text& text : texts)
    if (GetDlgItem(text.id)) text.control.SubclassDlgItem(text.id, this);
  SetDlgItemText(kVersion, version);
  for (transbkstatic* text : {&m_VersionText, &m_VersionLabel})
    if (text->m_hWnd) text->SetBold();
  ShowDetails(false);
  for (int id : {static_cast<int>(IDCANCEL), int{kDetails}, int{kLegal}, int{kWebUpdate}})
    if (CWnd* button = GetDlgItem(id)) button->SetFont(m_ButtonFont.GetFont());

  if (GetDlgItem(kPicture)) {
    m_Picture.SubclassDlgItem(kPicture, this);
    m_Picture.Initialize(kPictureId, kSkinTransparent, CTransStaticBmp::InParent);
  }
  m_Palette.CreatePalette256(kPictureId);

  const bool nineX = CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X;
  SetDlgItemText(8012, kProductVersion);
  SetDlgItemText(8014, GetFileVersion(Option("IDO_FILEQMX")));
  SetDlgItemText(8016, GetFileVersion(Option(nineX ? "IDO_FILEPP_9X" : "IDO_FILEPP_NT")));
  SetDlgItemText(8018, GetFileVersion(Option("IDO_FILEPSWX")));
  SetDlgItemText(8020, loaded(kLastDetailLabel));
  SetDlgItemText(8021, GetFileVersion(Option(nineX ? "IDO_CORE_9X" : "IDO_CORE_NT")));
  m_bDetailsShown = FALSE;

  if (!m_Product.CompareSetting("IDO_SOFTWARE2000COPYRIGHT", DWORD{1}) || !nineX)
    SetDlgItemText(kCopyright, loaded(kCopyrightText));
  if (m_Product.CompareSetting("IDO_VERSIONDLGLEGALWARRANTYBUTTON", DWORD{0}))
    if (CWnd* legal = GetDlgItem(kLegal)) legal->ShowWindow(SW_HIDE);
  if (m_Product.CompareSetting("IDO_SUPPORT_WEBUPDATE", DWORD{0})) {
    for (int id : {kWebUpdate, kWebUpdateText})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    if (CWnd* button = GetDlgItem(kWebUpdate)) button->EnableWindow(FALSE);
  }
  return TRUE;
}

CRect VersionDlg::ItemRect(int id) {
  CRect rect;
  if (CWnd* item = GetDlgItem(id)) {
    item->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  return rect;
}

void VersionDlg::OnDetails() {
  CRect area = ItemRect(kDetailsFrame);
  InvalidateRect(&area, TRUE);
  m_bDetailsShown = !m_bDetailsShown;
  ShowDetails(m_bDetailsShown);
  SetDlgItemText(kDetails, loaded(m_bDetailsShown ? kShownDetailsText : kHiddenDetailsText));
  if (CWnd* button = GetDlgItem(kDetails)) button->Invalidate(TRUE);
}

CString VersionDlg::LegalNoticePath() {
  const CString name = Option("IDO_LEGALNOTICEFILE");
  // Only a document beside this library, named without a folder.
  return util::companionPath(name);
}

void VersionDlg::OnLegal() {
  if (!m_Product.CompareSetting("IDO_VERSIONDLGLEGALWARRANTYBUTTON", DWORD{1})) return;
  const CString path = LegalNoticePath();
  if (path.IsEmpty()) {
    m_Spy.OutputData(CString("VersionDlg::OnLegal: the legal notice is not a file of this library's folder"));
    return;
  }
  ::ShellExecuteA(m_hWnd, "open", path, nullptr, nullptr, SW_SHOW);
}

util::ProductProgram VersionDlg::WebUpdateProgram() {
  const bool nineX = CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X;
  const CString folder = nineX ? util::utilityFolder() : GetDriverDirectory();
  util::ProductProgram program;
  program.application = util::productProgramPath(std::string(folder.GetString()), "pnqtweb.exe");
  program.arguments = {"/u", std::string("/L:") + loaded(kLanguageArgument).GetString()};
  return program;
}

void VersionDlg::OnWebVantroze() {
  ActivityTracker tracker;
  tracker.WriteData(kWebUpdateUsage, m_szSerial);
  // A program that does not start is not reported.
  util::startProductProgram(WebUpdateProgram());
}

BOOL VersionDlg::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(pDC, client);
  ui::util::usePalette(memory, m_Palette);
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNSHADOW));
  const CRect frame = ItemRect(kFrame);
  memory->FillSolidRect(&frame, ::GetSysColor(COLOR_BTNFACE));

  CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  auto line = [&](int x1, int y1, int x2, int y2) {
    memory->MoveTo(x1, y1);
    memory->LineTo(x2, y2);
  };
  if (m_bDetailsShown) {
    const CRect details = ItemRect(kDetailsFrame);
    memory->FillSolidRect(&details, ::GetSysColor(COLOR_BTNSHADOW));
    memory->SelectObject(&highlight);
    line(details.left, details.bottom - 1, details.right - 1, details.bottom - 1);
    line(details.right - 1, details.top, details.right - 1, details.bottom);
    memory->SelectStockObject(BLACK_PEN);
    line(details.left + 1, details.top + 1, details.right - 1, details.top + 1);
    line(details.left + 1, details.top + 1, details.left + 1, details.bottom - 1);
  }
  ui::util::drawRaisedFrame(memory, frame);
  memory->SelectObject(&shadow);
  // The etched line between the buttons and the copyright.
  const int y = (ItemRect(kCopyright).top + ItemRect(kDetails).bottom) / 2;
  line(frame.left + 5, y, frame.right - 5, y);
  memory->SelectObject(&highlight);
  line(frame.left + 5, y + 1, frame.right - 5, y + 1);
  memory->SelectStockObject(BLACK_PEN);
  if (m_Picture.m_hWnd) m_Picture.DrawBmp(memory);
  return FALSE;
}

void VersionDlg::OnPaletteChanged(CWnd* focus) {
  if (focus != this) ui::util::realizeInWindow(this, m_Palette);
}

BOOL VersionDlg::OnQueryNewPalette() {
  ui::util::realizeInWindow(this, m_Palette);
  return TRUE;
}

void VersionDlg::OnSysColorChange() { ui::util::realizeInWindow(this, m_Palette); }
