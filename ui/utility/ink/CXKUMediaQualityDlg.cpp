/*
 * Fills and runs the dialog that names the sensed paper and, where the options allow it, the
 * matching print quality. OnInitDialog reads the media values from the tab dialog, picks one of
 * three layouts by option and hides the lines that layout does not use. SetQualityText loads the
 * twelve quality values and chooses the cartridge half, then ShowQuality finds the value for a
 * tray and QualityTextFor turns it into a text id. The close button, Cancel and the window's close
 * message all end in Close, which also ends the printer session.
 */
#include "ui/utility/ink/CXKUMediaQualityDlg.h"

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <algorithm>

namespace {

// The close button of the template.
constexpr UINT kCloseButton = 6100;

// The order is part of the lookup: the first six entries are the colour half and the last six the
// photo half, with the same paper order in both. Moving an entry means changing
// kQualityIndexOfMedia as well.
constexpr const char* kQualityOptions[12] = {
    "IDO_COLORANDBLACK_PLAIN",  "IDO_COLORANDBLACK_TRANSPARENCY", "IDO_COLORANDBLACK_GLOSSY",
    "IDO_COLORANDBLACK_COATED", "IDO_COLORANDBLACK_IRONON",       "IDO_COLORANDBLACK_CARDSTOCK",
    "IDO_PHOTOANDBLACK_PLAIN",  "IDO_PHOTOANDBLACK_TRANSPARENCY", "IDO_PHOTOANDBLACK_GLOSSY",
    "IDO_PHOTOANDBLACK_COATED", "IDO_PHOTOANDBLACK_IRONON",       "IDO_PHOTOANDBLACK_CARDSTOCK",
};

// The media values' paper types: plain, coated, glossy, transparency,
// iron-on, card stock; their place in a half of the quality values.
constexpr int kQualityIndexOfMedia[6] = {0, 3, 2, 1, 4, 5};
// Indexed directly by media value, unlike the qualities: media 1 is coated and gives text 6554.
constexpr UINT kMediaTexts[6] = {6549, 6554, 6550, 6551, 6552, 6553};

// Cartridges whose presence selects the photo-and-black qualities.
constexpr DWORD kPhotoCartridges[] = {128, 112, 113, 114, 127};

// The one value beyond 0 to 5 that has texts of its own; also used when there is no tab dialog to
// ask.
constexpr int kUnknownMedia = 255;

bool IsPhotoCartridge(DWORD id) { return std::ranges::find(kPhotoCartridges, id) != std::end(kPhotoCartridges); }

void SetText(CWnd& control, UINT id) {
  CString text;
  text.LoadString(id);
  control.SetWindowText(text);
}

// The text of a sensed media value, 0 for a value the dialog leaves as
// its template says.
UINT MediaTextFor(int media) {
  // Media 2 gives 6550, 255 gives 6555, and a value such as 7 gives 0, which callers take as leave
  // the line alone.
  if (media >= 0 && media < 6) return kMediaTexts[media];
  return media == kUnknownMedia ? 6555 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXKUMediaQualityDlg, CDialog)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXKUMediaQualityDlg::CXKUMediaQualityDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CXKUMediaQualityDlg::~CXKUMediaQualityDlg() = default;

LRESULT CXKUMediaQualityDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Switches MFC to this module's state for the length of the message, so that string and bitmap
  // lookups in the handlers use this module's resources. The macro restores the former state on
  // return.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

void CXKUMediaQualityDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 6253, m_Tray1Label);
  DDX_Control(pDX, 6254, m_Tray2Label);
  DDX_Control(pDX, 6255, m_Tray1Media);
  DDX_Control(pDX, 6256, m_Tray2Media);
  DDX_Control(pDX, 6257, m_Tray1Quality);
  DDX_Control(pDX, 6258, m_Tray2Quality);
  DDX_Control(pDX, 6259, m_MediaHeading);
  DDX_Control(pDX, 6260, m_QualityHeading);
  DDX_Control(pDX, 6262, m_Divider);
  DDX_Control(pDX, 6263, m_ChooseQualityNote);
  DDX_Control(pDX, 6264, m_BestQualityNote);
  DDX_Control(pDX, 6261, m_Explanation);
  DDX_Control(pDX, 6005, m_btnHelp);
  DDX_Control(pDX, 6252, m_btnHelp2);
}

BOOL CXKUMediaQualityDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

BOOL CXKUMediaQualityDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The palette must exist before the first erase, because OnEraseBkgnd hands it to PaintSkin.
  m_Palette.CreatePalette256(6025);
  const struct {
    CWnd& control;
    UINT text;
  } texts[] = {{m_Tray1Label, 6538},  {m_Tray2Label, 6539},        {m_MediaHeading, 6540},    {m_QualityHeading, 6541},
               {m_Explanation, 6542}, {m_ChooseQualityNote, 6543}, {m_BestQualityNote, 6544}, {m_btnHelp, 6545}};
  for (const auto& each : texts) SetText(each.control, each.text);
  m_MediaHeading.SetBold();
  m_QualityHeading.SetBold();

  const CXKUTabDlg* window = g_pXKUTabDlg;
  const int media1 = window ? window->m_InfoStruct.iMedia : kUnknownMedia;
  const int media2 = window ? window->m_InfoStruct.iMedia2 : kUnknownMedia;
  const bool qualityShown = utility::OptionNumber("IDO_AUTO_QUALITY_DISPLAYED") == 1;
  if (const UINT text = MediaTextFor(media1)) SetText(m_Tray1Media, text);
  auto hide = [](std::initializer_list<CWnd*> lines) {
    for (CWnd* line : lines) line->ShowWindow(SW_HIDE);
  };
  // Dual-tray sensing keeps both trays' lines. Without it, an edition lacking automatic quality
  // keeps just the media heading and the first tray's paper, and the last layout adds that tray's
  // quality if it is displayed.
  if (utility::OptionNumber("IDO_AUTOMEDIASENSEDUALTRAY") == 1) {
    if (const UINT text = MediaTextFor(media2)) SetText(m_Tray2Media, text);
    if (qualityShown) SetQualityText(media1, media2);
  } else if (utility::OptionNumber("IDO_AUTO_QUALITY_IMPLEMENTED") == 0) {
    hide({&m_Tray1Label, &m_Tray2Label, &m_Tray2Media, &m_Tray1Quality, &m_Tray2Quality, &m_QualityHeading});
  } else {
    // The 0 for the second tray is only a filler: SetQualityText shows that tray's line solely
    // when the dual-tray option is 1, which is ruled out in this branch.
    if (qualityShown) SetQualityText(media1, 0);
    else hide({&m_QualityHeading, &m_Tray1Quality});
    hide({&m_Tray1Label, &m_Tray2Label, &m_Tray2Media, &m_Tray2Quality});
  }
  return TRUE;
}

void CXKUMediaQualityDlg::SetQualityText(int tray1Media, int tray2Media) {
  m_iTray1Media = tray1Media;
  m_iTray2Media = tray2Media;
  // Read afresh at each call, so the values follow the options as they are now.
  for (std::size_t i = 0; i < m_Quality.size(); ++i) m_Quality[i] = utility::OptionNumber(kQualityOptions[i]);
  const CXKUTabDlg* window = g_pXKUTabDlg;
  // One photo cartridge in either position is enough to select the photo half, and the choice
  // holds for both trays.
  const bool photoHalf =
      window && (IsPhotoCartridge(window->m_InkInfo.iLogCartID1) || IsPhotoCartridge(window->m_InkInfo.iLogCartID2));
  ShowQuality(m_iTray1Media, m_Tray1Quality, photoHalf);
  if (utility::OptionNumber("IDO_AUTOMEDIASENSEDUALTRAY") == 1) ShowQuality(m_iTray2Media, m_Tray2Quality, photoHalf);
}

// Unknown paper gets a text of its own, and other values outside 0 to 5 leave the line unchanged,
// which also keeps the array index in range.
void CXKUMediaQualityDlg::ShowQuality(int media, transbkstatic& line, bool photoHalf) {
  if (media == kUnknownMedia) return SetText(line, 6247);
  if (media < 0 || media > 5) return;
  // For coated paper, media 1, the place in a half is 3: the colour half reads entry 3 and the
  // photo half entry 6 + 3 = 9.
  const DWORD quality = m_Quality[(photoHalf ? 6 : 0) + kQualityIndexOfMedia[media]];
  // The stored values are unsigned, so the cast brings negative options back: 4294967292 becomes
  // -4, which QualityTextFor tests for.
  SetText(line, QualityTextFor(static_cast<int>(quality), media));
}

// Only -4 and -3 are special, and other values give 6546. For -3 the better text also needs glossy
// paper and a cartridge that IsItKCM accepts in either position; failing that, it is 6546 again.
UINT CXKUMediaQualityDlg::QualityTextFor(int quality, int media) {
  constexpr int kGlossy = 2;
  if (quality == -4) return 6548;
  if (quality != -3) return 6546;
  CGUIInkDisplay ink;
  ink.SetInkInfo(g_pXKUTabDlg ? g_pXKUTabDlg->m_InfoStruct.lpInk : nullptr, nullptr);
  const bool photo = ink.IsItKCM(CGUIInkDisplay::Logical, CGUIInkDisplay::FirstCart) ||
                     ink.IsItKCM(CGUIInkDisplay::Logical, CGUIInkDisplay::SecondCart);
  if (!photo || media != kGlossy) return 6546;
  // Even then the option has a say: 0 gives 7026, and other values give 6547.
  return utility::OptionNumber("IDO_SUPPORT_BESTPRINTQUALITY") == 0 ? 7026 : 6547;
}

BOOL CXKUMediaQualityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  if (id == kCloseButton) {
    Close();
    return TRUE;
  }
  if (id == 6005 || id == 6252) {
    // The part after the > sign names the help window in the WinHelp manner. Both buttons open the
    // same file and differ only in the topic.
    const CString file = CString(utility::OwnFolder().c_str()) + "pnqtdrv.hlp>main2";
    CatsWinHelp(nullptr, file, HELP_CONTEXT, id == 6005 ? 211202 : 211201,
                g_pXKUTabDlg ? g_pXKUTabDlg->m_PortInfo.SerialNumber : nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Overridden so that Esc also closes the session; the inherited version would merely end the
// dialog.
void CXKUMediaQualityDlg::OnCancel() { Close(); }

void CXKUMediaQualityDlg::OnClose() { Close(); }

void CXKUMediaQualityDlg::Close() {
  // The session is closed before the dialog ends. Without a tab dialog there is nothing to call,
  // and the dialog still closes.
  if (g_pXKUTabDlg) g_pXKUTabDlg->DoCallback(CBCloseSession, nullptr, 0, 0);
  EndDialog(0);
}

BOOL CXKUMediaQualityDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // An etched line across the divider's width at its middle.
    CRect divider;
    // The divider's rectangle arrives in screen coordinates and must be converted before drawing.
    // With a top of 100 and a height of 10, middle is 105, so the shadow line falls on 102 and the
    // highlight on 103.
    m_Divider.GetWindowRect(&divider);
    ScreenToClient(&divider);
    const int middle = divider.top + divider.Height() / 2;
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->SelectObject(&shadow);
    dc->MoveTo(divider.left, middle - 3);
    dc->LineTo(divider.right, middle - 3);
    dc->SelectObject(&highlight);
    dc->MoveTo(divider.left, middle - 2);
    dc->LineTo(divider.right, middle - 2);
    // Takes the highlight pen out of the device context before the local pens are destroyed, since
    // GDI does not delete a pen that is still selected.
    dc->SelectStockObject(BLACK_PEN);
  });
  return FALSE;
}
