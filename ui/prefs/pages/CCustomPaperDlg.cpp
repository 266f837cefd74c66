#include "ui/prefs/pages/CCustomPaperDlg.h"

#include "platform/classlib/moremessages.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/SharedConstants.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr LONG kUnitsInches = 1;
constexpr LONG kUnitsMillimetres = 2;
constexpr int kPaperLengthSlot = 2;
constexpr int kPaperWidthSlot = 3;
constexpr COLORREF kWarningColour = 255;

const std::vector<HelpTopic> kTopics = {{IDC_CUSTOM_WIDTH, 17},         {IDC_CUSTOM_WIDTH_SPIN, 17},
                                        {IDC_CUSTOM_WIDTH_SLIDER, 17},  {IDC_CUSTOM_HEIGHT, 18},
                                        {IDC_CUSTOM_HEIGHT_SLIDER, 18}, {IDC_CUSTOM_HEIGHT_SPIN, 18},
                                        {IDC_CUSTOM_INCHES, 19},        {IDC_CUSTOM_MILLIMETRES, 19}};

// A value rounded by its first decimal: up from .5.
float roundByFirstDecimal(float value) { return std::floor(value + 0.5f); }

}  // namespace

BEGIN_MESSAGE_MAP(CCustomPaperDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_EN_CHANGE(IDC_CUSTOM_WIDTH, OnWidthChange)
ON_EN_CHANGE(IDC_CUSTOM_HEIGHT, OnHeightChange)
ON_BN_CLICKED(IDC_CUSTOM_INCHES, OnInches)
ON_BN_CLICKED(IDC_CUSTOM_MILLIMETRES, OnMillimetres)
END_MESSAGE_MAP()

CCustomPaperDlg::CCustomPaperDlg() : CDialog(IDD_CUSTOM_PAPER) {
  QzvProduct& product = PrefsLibrary::Instance().Product();
  product.GetSetting("IDO_DMDEFAULTWIDTHMM", m_defaultWidthMm);
  product.GetSetting("IDO_DMDEFAULTHEIGHTMM", m_defaultHeightMm);
  product.GetSetting("IDO_DMMINWIDTHMM", m_minWidthMm);
  product.GetSetting("IDO_DMMAXWIDTHMM", m_maxWidthMm);
  product.GetSetting("IDO_DMMINHEIGHTMM", m_minHeightMm);
  product.GetSetting("IDO_DMMAXHEIGHTMM", m_maxHeightMm);
  product.GetSetting("IDO_DMMINWIDTHIN", m_minWidthIn);
  product.GetSetting("IDO_DMMAXWIDTHIN", m_maxWidthIn);
  product.GetSetting("IDO_DMMINHEIGHTIN", m_minHeightIn);
  product.GetSetting("IDO_DMMAXHEIGHTIN", m_maxHeightIn);
}

std::string CCustomPaperDlg::InchText(float tenths) {
  const long value = std::lround(tenths);
  const long whole = value / 10;
  return (whole ? std::to_string(whole) : std::string()) + "." + std::to_string(value % 10);
}

float CCustomPaperDlg::ReadNumber(const CString& text, bool inches) {
  std::string value = static_cast<LPCSTR>(text);
  for (char& c : value) {
    if (c == ',') c = '.';
    if (!((c >= '0' && c <= '9') || c == '.')) return 0;
  }
  if (!inches) return static_cast<float>(std::atol(value.c_str()));
  return static_cast<float>(std::atof(value.c_str()) * 10.0);
}

BOOL CCustomPaperDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  struct Text {
    UINT control;
    UINT string;
  };
  CString text;
  text.LoadString(IDS_CUSTOM_TITLE);
  SetWindowText(text);
  for (const Text& each :
       {Text{IDC_CUSTOM_WIDTH_LABEL, IDS_CUSTOM_WIDTH}, Text{IDC_CUSTOM_HEIGHT_LABEL, IDS_CUSTOM_HEIGHT},
        Text{IDC_CUSTOM_UNITS_LABEL, IDS_CUSTOM_UNITS}, Text{IDC_CUSTOM_INCHES, IDS_CUSTOM_INCHES},
        Text{IDC_CUSTOM_MILLIMETRES, IDS_CUSTOM_MILLIMETRES}, Text{IDOK, IDS_CUSTOM_OK}}) {
    text.LoadString(each.string);
    SetDlgItemText(each.control, text);
    if (CWnd* control = GetDlgItem(each.control)) control->SetFont(m_font.GetFont());
  }
  GetDlgItem(IDC_CUSTOM_WARNING)->ShowWindow(SW_HIDE);
  // The frame only marks where the sheet is drawn.
  GetDlgItem(IDC_CUSTOM_SHEET)->ShowWindow(SW_HIDE);
  SendDlgItemMessage(IDC_CUSTOM_WIDTH, EM_LIMITTEXT, 3);
  SendDlgItemMessage(IDC_CUSTOM_HEIGHT, EM_LIMITTEXT, 4);
  m_widthMm = static_cast<float>(m_defaultWidthMm);
  m_heightMm = static_cast<float>(m_defaultHeightMm);
  m_widthSlider.SubclassDlgItem(IDC_CUSTOM_WIDTH_SLIDER, this);
  m_heightSlider.SubclassDlgItem(IDC_CUSTOM_HEIGHT_SLIDER, this);
  m_widthSlider.SetRange(static_cast<int>(m_minWidthMm), static_cast<int>(m_maxWidthMm));
  m_heightSlider.SetRange(static_cast<int>(m_minHeightMm), static_cast<int>(m_maxHeightMm));
  m_widthSlider.SetPos(static_cast<int>(m_widthMm));
  m_heightSlider.SetPos(static_cast<int>(m_heightMm));

  PPSettingGroup& paper = m_pManager->Paper();
  const float width = paper.GetCustomPaperWidth();
  const float length = paper.GetCustomPaperLength();
  if (paper.GetCustomPaperUnits() == kUnitsInches) {
    float widthIn = width / 300.0f;
    float heightIn = length / 300.0f;
    // A stored size below the limits opens as the default.
    if (heightIn < (static_cast<float>(m_minHeightMm) - 1) / 25.4f)
      heightIn = static_cast<float>(m_defaultHeightMm) / 25.4f;
    if (widthIn < (static_cast<float>(m_minWidthMm) - 1) / 25.4f)
      widthIn = static_cast<float>(m_defaultWidthMm) / 25.4f;
    m_bInches = TRUE;
    CheckRadioButton(IDC_CUSTOM_INCHES, IDC_CUSTOM_MILLIMETRES, IDC_CUSTOM_INCHES);
    SetSpinRanges();
    SetDlgItemText(IDC_CUSTOM_WIDTH, InchText(widthIn * 10).c_str());
    SetDlgItemText(IDC_CUSTOM_HEIGHT, InchText(heightIn * 10).c_str());
    OnSizeChange(true);
    OnSizeChange(false);
  } else {
    float widthMm = width * 25.4f / 300.0f;
    float heightMm = length * 25.4f / 300.0f;
    if (heightMm < static_cast<float>(m_minHeightMm) - 1) heightMm = static_cast<float>(m_defaultHeightMm);
    if (widthMm < static_cast<float>(m_minWidthMm) - 1) widthMm = static_cast<float>(m_defaultWidthMm);
    CheckRadioButton(IDC_CUSTOM_INCHES, IDC_CUSTOM_MILLIMETRES, IDC_CUSTOM_MILLIMETRES);
    m_bInches = FALSE;
    SetSpinRanges();
    m_widthMm = widthMm;
    m_heightMm = heightMm;
    m_widthSlider.SetPos(static_cast<int>(widthMm));
    m_heightSlider.SetPos(static_cast<int>(heightMm));
    ShowMillimetres();
  }
  return TRUE;
}

void CCustomPaperDlg::SetSpinRanges() {
  const bool in = m_bInches != FALSE;
  SendDlgItemMessage(IDC_CUSTOM_WIDTH_SPIN, UDM_SETRANGE32, in ? m_minWidthIn : m_minWidthMm,
                     in ? m_maxWidthIn : m_maxWidthMm);
  SendDlgItemMessage(IDC_CUSTOM_HEIGHT_SPIN, UDM_SETRANGE32, in ? m_minHeightIn : m_minHeightMm,
                     in ? m_maxHeightIn : m_maxHeightMm);
}

void CCustomPaperDlg::InchToMm() {
  m_widthTenthsMm = m_widthTenthsIn * 25.4f;
  m_heightTenthsMm = m_heightTenthsIn * 25.4f;
  m_widthMm = roundByFirstDecimal(m_widthTenthsIn * 2.54f);
  // A height at the inch minimum never rounds up past it.
  m_heightMm = m_heightTenthsIn <= static_cast<float>(m_minHeightIn) ? std::floor(m_heightTenthsIn * 2.54f)
                                                                     : roundByFirstDecimal(m_heightTenthsIn * 2.54f);
  if (!m_bInches) {
    SendDlgItemMessage(IDC_CUSTOM_WIDTH_SPIN, UDM_SETPOS32, 0, static_cast<LPARAM>(m_widthMm));
    SendDlgItemMessage(IDC_CUSTOM_HEIGHT_SPIN, UDM_SETPOS32, 0, static_cast<LPARAM>(m_heightMm));
  }
}

void CCustomPaperDlg::MmToInch() {
  m_widthTenthsIn = m_widthMm * 0.3937007874f;
  m_heightTenthsIn = m_heightMm * 0.3937007874f;
  SendDlgItemMessage(IDC_CUSTOM_WIDTH_SPIN, UDM_SETPOS32, 0, static_cast<LPARAM>(m_widthTenthsIn));
  SendDlgItemMessage(IDC_CUSTOM_HEIGHT_SPIN, UDM_SETPOS32, 0, static_cast<LPARAM>(m_heightTenthsIn));
  ShowInches();
}

void CCustomPaperDlg::ShowInches() {
  SetDlgItemText(IDC_CUSTOM_WIDTH, InchText(m_widthTenthsIn).c_str());
  SetDlgItemText(IDC_CUSTOM_HEIGHT, InchText(m_heightTenthsIn).c_str());
}

void CCustomPaperDlg::ShowMillimetres() {
  SetDlgItemText(IDC_CUSTOM_WIDTH, std::to_string(std::lround(m_widthMm)).c_str());
  SetDlgItemText(IDC_CUSTOM_HEIGHT, std::to_string(std::lround(m_heightMm)).c_str());
}

void CCustomPaperDlg::OnSizeChange(bool width) {
  CString text;
  GetDlgItemText(width ? IDC_CUSTOM_WIDTH : IDC_CUSTOM_HEIGHT, text);
  const float value = ReadNumber(text, m_bInches != FALSE);
  float& millimetres = width ? m_widthMm : m_heightMm;
  if (m_bInches) {
    (width ? m_widthTenthsIn : m_heightTenthsIn) = value;
    InchToMm();
  } else {
    millimetres = value;
  }
  (width ? m_widthSlider : m_heightSlider).SetPos(static_cast<int>(millimetres));
  SendDlgItemMessage(width ? IDC_CUSTOM_WIDTH_SPIN : IDC_CUSTOM_HEIGHT_SPIN, UDM_SETPOS32, 0,
                     static_cast<LPARAM>(m_bInches ? value : millimetres));
  Invalidate();
}

void CCustomPaperDlg::OnHScroll(UINT /*code*/, UINT /*position*/, CScrollBar* bar) {
  if (!bar || bar->GetDlgCtrlID() != IDC_CUSTOM_WIDTH_SLIDER) return;
  m_widthMm = static_cast<float>(m_widthSlider.GetPos());
  if (m_bInches) MmToInch();
  else SetDlgItemText(IDC_CUSTOM_WIDTH, std::to_string(std::lround(m_widthMm)).c_str());
  Invalidate();
}

void CCustomPaperDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  if (id == IDC_CUSTOM_HEIGHT_SLIDER) {
    m_heightMm = static_cast<float>(m_heightSlider.GetPos());
    if (m_bInches) MmToInch();
    else SetDlgItemText(IDC_CUSTOM_HEIGHT, std::to_string(std::lround(m_heightMm)).c_str());
    Invalidate();
    return;
  }
  // The spins count only when they come to rest; the edit then follows.
  if (code != SB_THUMBPOSITION || (id != IDC_CUSTOM_WIDTH_SPIN && id != IDC_CUSTOM_HEIGHT_SPIN)) return;
  const UINT edit = id == IDC_CUSTOM_WIDTH_SPIN ? IDC_CUSTOM_WIDTH : IDC_CUSTOM_HEIGHT;
  const float value = static_cast<float>(static_cast<int>(position));
  SetDlgItemText(edit, m_bInches ? InchText(value).c_str() : std::to_string(static_cast<int>(position)).c_str());
}

BOOL CCustomPaperDlg::PreTranslateMessage(MSG* message) {
  if (message->message == WM_KEYDOWN) {
    const int step = message->wParam == VK_LEFT || message->wParam == VK_UP      ? -1
                     : message->wParam == VK_RIGHT || message->wParam == VK_DOWN ? 1
                                                                                 : 0;
    const bool width = m_widthSlider.m_hWnd && message->hwnd == m_widthSlider.m_hWnd;
    const bool height = m_heightSlider.m_hWnd && message->hwnd == m_heightSlider.m_hWnd;
    if (step && (width || height)) {
      if (m_bInches) {
        (width ? m_widthTenthsIn : m_heightTenthsIn) += static_cast<float>(step);
        InchToMm();
      } else {
        (width ? m_widthMm : m_heightMm) += static_cast<float>(step);
      }
      (width ? m_widthSlider : m_heightSlider).SetPos(static_cast<int>(width ? m_widthMm : m_heightMm));
      Invalidate();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(message);
}

void CCustomPaperDlg::OnInches() {
  m_bInches = TRUE;
  CheckRadioButton(IDC_CUSTOM_INCHES, IDC_CUSTOM_MILLIMETRES, IDC_CUSTOM_INCHES);
  SetSpinRanges();
  MmToInch();
}

void CCustomPaperDlg::OnMillimetres() {
  if (!m_bInches) return;
  InchToMm();
  m_bInches = FALSE;
  CheckRadioButton(IDC_CUSTOM_INCHES, IDC_CUSTOM_MILLIMETRES, IDC_CUSTOM_MILLIMETRES);
  SetSpinRanges();
  ShowMillimetres();
}

BOOL CCustomPaperDlg::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  {
    CMemDC dc(target, client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CRect frame;
    CRect widthSlider;
    CRect heightSlider;
    GetDlgItem(IDC_CUSTOM_SHEET)->GetWindowRect(&frame);
    GetDlgItem(IDC_CUSTOM_WIDTH_SLIDER)->GetWindowRect(&widthSlider);
    GetDlgItem(IDC_CUSTOM_HEIGHT_SLIDER)->GetWindowRect(&heightSlider);
    ScreenToClient(&frame);
    ScreenToClient(&widthSlider);
    ScreenToClient(&heightSlider);
    const int widthPos = m_widthSlider.GetPos();
    const int heightPos = m_heightSlider.GetPos();
    // The sheet grows from the frame's corner in proportion to the limits.
    CRect sheet(frame.left, frame.top,
                frame.left + (frame.left - widthSlider.left) + 2 +
                    (m_maxWidthMm ? widthPos * frame.Width() / static_cast<int>(m_maxWidthMm) : 0),
                frame.top + (frame.top - heightSlider.top) + 24 +
                    (m_maxHeightMm ? heightPos * frame.Height() / static_cast<int>(m_maxHeightMm) : 0));
    CRect shadow = sheet;
    shadow.OffsetRect(5, 5);
    dc.FillSolidRect(&shadow, ::GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(&sheet, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&sheet, &black);
  }
  Check();
  return TRUE;
}

// OK only for a size within the limits; the warning names what is wrong.
void CCustomPaperDlg::Check() {
  if (m_bInches) InchToMm();
  UINT warning = 0;
  if (m_widthMm < static_cast<float>(m_minWidthMm) || m_widthMm > static_cast<float>(m_maxWidthMm))
    warning = m_bInches ? IDS_CUSTOM_BAD_WIDTH_IN : IDS_CUSTOM_BAD_WIDTH_MM;
  else if (m_heightMm < static_cast<float>(m_minHeightMm) || m_heightMm > static_cast<float>(m_maxHeightMm))
    warning = m_bInches ? IDS_CUSTOM_BAD_HEIGHT_IN : IDS_CUSTOM_BAD_HEIGHT_MM;
  CWnd* label = GetDlgItem(IDC_CUSTOM_WARNING);
  if (warning) {
    CString text;
    text.LoadString(warning);
    label->SetWindowText(text);
    label->ShowWindow(SW_SHOW);
  } else {
    label->ShowWindow(SW_HIDE);
  }
  GetDlgItem(IDOK)->EnableWindow(warning == 0);
}

void CCustomPaperDlg::OnOK() {
  if (!m_bInches) {
    MmToInch();
    InchToMm();
  }
  PPSettingGroup& paper = m_pManager->Paper();
  paper.SetSlot(kPaperWidthSlot, std::bit_cast<LONG>(m_widthTenthsMm * (1.0f / 254.0f) * 300.0f));
  m_pManager->CheckConflicts();
  paper.SetSlot(kPaperLengthSlot, std::bit_cast<LONG>(m_heightTenthsMm * (1.0f / 254.0f) * 300.0f));
  m_pManager->CheckConflicts();
  paper.SetCustomPaperUnits(m_bInches ? kUnitsInches : kUnitsMillimetres);
  m_pManager->CheckConflicts();
  const LONG layout = m_pManager->Layout().GetJFOption();
  if (layout == 4 || layout == 2 || layout == 1) {
    m_pManager->Layout().SetJFOption(0);
    m_pManager->CheckConflicts();
  }
  EndDialog(IDOK);
}

BOOL CCustomPaperDlg::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info) PopupHelp(m_hWnd, *m_pManager, kTopics, info->iCtrlId);
  return TRUE;
}

void CCustomPaperDlg::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (m_pManager)
    ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kTopics,
                    {IDC_CUSTOM_WIDTH_LABEL, IDC_CUSTOM_HEIGHT_LABEL, IDC_CUSTOM_UNITS_LABEL});
}
