/*
 * Runs a task dialog that edits settings held by the preferences manager, in one of two layouts
 * chosen by the product options: colour modes with grayscale and smoothing, or sharpening with the
 * claim mode. Opening copies the manager's slots into members and sets the controls from them.
 * Clicks and slider moves then change just the members and the controls, and OK copies the members
 * back to the slots. Painting, help and OK ask Enhanced() again instead of remembering the layout,
 * so the product options must answer the same for as long as the dialog is open.
 */
#include "ui/prefs/dialogs/AdvancedColor.h"

#include "ui/prefs/core/DialogParts.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PPSlots.h"
#include "ui/prefs/core/PrefsHelp.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/dialogs/DialogsResources.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/SharedConstants.h"

using namespace prefs;

namespace {

using namespace pp::slots;

constexpr DWORD kAdvancedColorHelpTopic = 71;

// Pairs of control and help topic; F1 and the context menu share these lists, so a new control
// needs its pair in one place only.
const std::vector<HelpTopic> kColorTopics = {{IDC_AC_AUTOMATIC, 56}, {IDC_AC_MODES, 57},     {IDC_AC_MODE1, 58},
                                             {IDC_AC_MODE2, 59},     {IDC_AC_GRAYSCALE, 60}, {IDC_AC_SMOOTHING, 61}};
const std::vector<HelpTopic> kEnhancementTopics = {{IDC_AC_CLAIM, 213}, {IDC_AC_SHARPENING, 176}};

void log(const char* line) { PrefsLibrary::Instance().Spy().OutputData(CString(line)); }

}  // namespace

// OK and Cancel need no entry because they override virtual handlers of the dialog class. The
// sharpening slider reports its moves to the dialog as WM_HSCROLL.
BEGIN_MESSAGE_MAP(AdvancedColor, PPTaskDialog)
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_AC_AUTOMATIC, OnAutomatic)
ON_BN_CLICKED(IDC_AC_MODES, OnModes)
ON_BN_CLICKED(IDC_AC_MODE1, OnMode1)
ON_BN_CLICKED(IDC_AC_MODE2, OnMode2)
ON_BN_CLICKED(IDC_AC_GRAYSCALE, OnGrayscale)
ON_BN_CLICKED(IDC_AC_SMOOTHING, OnSmoothing)
ON_BN_CLICKED(IDC_AC_CLAIM, OnMaxClaim)
ON_BN_CLICKED(IDC_AC_HELP, OnHelpButton)
END_MESSAGE_MAP()

AdvancedColor::AdvancedColor() : PPTaskDialog(IDD_ADVANCED_COLOR) {}

// Either option alone selects the enhancement layout; InitEnhancementLayout then hides the section
// whose own option is off. The colour layout needs both options off.
bool AdvancedColor::Enhanced() const {
  return ProductOption("IDO_MAX_CLAIM_MODE", 1) || ProductOption("IDO_MANUAL_IMAGE_SHARPENING", 1);
}

BOOL AdvancedColor::OnInitDialog() {
  CDialog::OnInitDialog();
  // Cleared ahead of the early return, so that painting draws no separator for a section that was
  // never set up.
  m_bClaimShown = m_bSharpeningShown = false;
  // Without a manager there are no slots to read: the controls stay as the template has them, and
  // OK writes nothing.
  if (!m_pManager) return TRUE;
  // A template may carry the controls of both layouts; only the edition's
  // own are shown.
  const bool enhanced = Enhanced();
  for (UINT id : {IDC_AC_HEADING, IDC_AC_AUTOMATIC, IDC_AC_MODES, IDC_AC_MODE1, IDC_AC_MODE1_TEXT, IDC_AC_MODE2,
                  IDC_AC_MODE2_TEXT, IDC_AC_GRAYSCALE, IDC_AC_GRAYSCALE_TEXT, IDC_AC_SMOOTHING, IDC_AC_SMOOTHING_TEXT,
                  IDC_AC_SMOOTHING_HEADING})
    if (CWnd* control = GetDlgItem(static_cast<int>(id)); control && enhanced) control->ShowWindow(SW_HIDE);
  for (UINT id : {IDC_AC_CLAIM_TITLE, IDC_AC_CLAIM, IDC_AC_CLAIM_TEXT, IDC_AC_SHARPENING_TITLE, IDC_AC_SHARPENING,
                  IDC_AC_SHARPENING_LOW, IDC_AC_SHARPENING_MIDDLE, IDC_AC_SHARPENING_HIGH})
    if (CWnd* control = GetDlgItem(static_cast<int>(id)); control && !enhanced) control->ShowWindow(SW_HIDE);
  if (enhanced) InitEnhancementLayout();
  else InitColorLayout();
  return TRUE;
}

void AdvancedColor::Check(UINT id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }

// Ids the template lacks are skipped, so callers may list controls that not every template
// carries.
void AdvancedColor::Enable(std::initializer_list<UINT> ids, bool enabled) {
  for (UINT id : ids)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      control->EnableWindow(enabled);
      control->Invalidate();
    }
}

void AdvancedColor::InitColorLayout() {
  // A text of 0 keeps the template's wording and changes just the font.
  const struct {
    UINT control;
    UINT text;
  } texts[] = {{IDC_AC_HEADING, IDS_AC_HEADING},
               {IDC_AC_AUTOMATIC, IDS_AC_AUTOMATIC},
               {IDC_AC_MODES, IDS_AC_MODES},
               {IDC_AC_MODE1, IDS_AC_MODE1},
               {IDC_AC_MODE1_TEXT, IDS_AC_MODE1_TEXT},
               {IDC_AC_MODE2, IDS_AC_MODE2},
               {IDC_AC_MODE2_TEXT, IDS_AC_MODE2_TEXT},
               {IDC_AC_GRAYSCALE, IDS_AC_GRAYSCALE},
               {IDC_AC_GRAYSCALE_TEXT, IDS_AC_GRAYSCALE_TEXT},
               {IDC_AC_SMOOTHING_HEADING, IDS_AC_SMOOTHING_HEADING},
               {IDC_AC_SMOOTHING, 0},
               {IDC_AC_SMOOTHING_TEXT, 0},
               {IDOK, 0},
               {IDCANCEL, 0},
               {IDC_AC_HELP, 0}};
  for (const auto& each : texts) {
    CWnd* control = GetDlgItem(static_cast<int>(each.control));
    if (!control) continue;
    if (each.text) control->SetWindowText(LoadedText(each.text));
    control->SetFont(m_font.GetFont(), FALSE);
  }

  // Colour mode, colour and grayscale together hold one choice: automatic is 3, 2, 0; the first
  // mode 1, 2, 0; the second mode 2, 2, 0; grayscale 3, 1, 1. The click handlers below set all
  // three each time, so that no mixed choice is written.
  m_lColorMode = m_pManager->Quality().GetSlot(kColorMode);
  m_lColor = m_pManager->Layout().GetSlot(kLayoutColor);
  m_lSmoothing = m_pManager->Layout().GetSlot(kLayoutSmoothing);
  m_lGrayscale = m_pManager->Paper().GetSlot(kPaperGrayscale);

  // Colour has to be tested before the mode, since grayscale is stored with mode 3 as automatic
  // is. Mode 3 with colour 1 checks grayscale; mode 3 with colour 2 checks automatic.
  if (m_lColor == 1) {
    Check(IDC_AC_MODES, true);
    Check(IDC_AC_GRAYSCALE, true);
  } else if (m_lColorMode == 3) {
    Check(IDC_AC_AUTOMATIC, true);
    // The modes button itself stays enabled, as clicking it is the way out of automatic.
    Enable({IDC_AC_MODE1, IDC_AC_MODE2, IDC_AC_GRAYSCALE, IDC_AC_MODE1_TEXT, IDC_AC_MODE2_TEXT, IDC_AC_GRAYSCALE_TEXT},
           false);
  } else if (m_lColorMode == 1) {
    Check(IDC_AC_MODES, true);
    Check(IDC_AC_MODE1, true);
  } else if (m_lColorMode == 2) {
    Check(IDC_AC_MODES, true);
    Check(IDC_AC_MODE2, true);
  }

  CGUIInkDisplay cartridges;
  const int first = static_cast<int>(m_pManager->GetFirstCartridge());
  const int second = static_cast<int>(m_pManager->GetSecondCartridge());
  // With only a black cartridge the print style allows no colour choice:
  // the dialog shows the automatic mode and OK writes it.
  if ((cartridges.IsItBlack(first) || cartridges.IsItMissing(first)) && ProductOption("IDO_PRINTSTYLE", 1)) {
    // Sets the members as well as the boxes, so the stored choice is replaced on OK even if the
    // user touches nothing.
    OnAutomatic();
    Check(IDC_AC_AUTOMATIC, true);
    Check(IDC_AC_MODES, false);
    // The modes button is disabled too, because OnModes would enable the mode controls again.
    Enable({IDC_AC_MODES, IDC_AC_MODE1, IDC_AC_MODE2, IDC_AC_GRAYSCALE, IDC_AC_MODE2_TEXT, IDC_AC_MODE1_TEXT,
            IDC_AC_GRAYSCALE_TEXT},
           false);
  }
  // Grayscale needs two cartridges and no photo cartridge; a grayscale
  // setting it cannot show becomes the first chosen mode.
  if (cartridges.IsItMissing(second) || cartridges.IsItKCM(first) || cartridges.IsItKCM(second)) {
    Enable({IDC_AC_GRAYSCALE, IDC_AC_GRAYSCALE_TEXT}, false);
    // If the step above has already turned to automatic, the box is clear and this is skipped, so
    // the first mode does not replace it. The modes button was checked when the grayscale setting
    // was read, so OnMode1 has only the inner choice to set.
    if (IsDlgButtonChecked(IDC_AC_GRAYSCALE) == BST_CHECKED) {
      Check(IDC_AC_GRAYSCALE, false);
      OnMode1();
    }
  }
  Check(IDC_AC_SMOOTHING, m_lSmoothing == 1);
  // Hiding the controls leaves m_lSmoothing as it was read, and OK writes that same value back.
  if (!ProductOption("IDO_SUPPORT_IMAGESMOOTHING", 1) || CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_NT)
    for (UINT id : {IDC_AC_SMOOTHING, IDC_AC_SMOOTHING_TEXT, IDC_AC_SMOOTHING_HEADING})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
  // With no CMY cartridge in either place, automatic is forced. OnAutomatic has disabled the mode
  // controls by then, which leaves just the modes button to disable.
  if (!cartridges.IsItCMY(first) && !cartridges.IsItCMY(second)) {
    OnAutomatic();
    Check(IDC_AC_AUTOMATIC, true);
    Check(IDC_AC_MODES, false);
    Enable({IDC_AC_MODES}, false);
  }
  if (!cartridges.IsItBlack(first) && !cartridges.IsItBlack(second)) Enable({IDC_AC_GRAYSCALE}, false);
}

// The two sections are independent: an option that is off hides its controls, leaves its shown
// flag false so that no separator is drawn, and keeps OK from writing its slot.
void AdvancedColor::InitEnhancementLayout() {
  for (UINT id :
       {IDC_AC_CLAIM, IDC_AC_CLAIM_TEXT, IDC_AC_SHARPENING_LOW, IDC_AC_SHARPENING_MIDDLE, IDC_AC_SHARPENING_HIGH})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->SetFont(m_font.GetFont(), TRUE);

  if (ProductOption("IDO_MANUAL_IMAGE_SHARPENING", 1)) {
    log("AdvancedColor::OnInit...ManualImageSharpening FEATURE_ON");
    m_bSharpeningShown = true;
    // DrawSeparator measures the titles with this font, so it must be bold like them, or the line
    // would start at the wrong distance from the text.
    m_boldFont.SetBold(TRUE);
    if (m_sharpeningTitle.SubclassDlgItem(IDC_AC_SHARPENING_TITLE, this)) {
      m_sharpeningTitle.SetBold();
      m_sharpeningTitle.SetWindowText(LoadedText(IDS_AC_SHARPENING_TITLE));
    }
    SetDlgItemText(IDC_AC_SHARPENING_LOW, LoadedText(IDS_AC_SHARPENING_LOW));
    SetDlgItemText(IDC_AC_SHARPENING_MIDDLE, LoadedText(IDS_AC_SHARPENING_MIDDLE));
    SetDlgItemText(IDC_AC_SHARPENING_HIGH, LoadedText(IDS_AC_SHARPENING_HIGH));
    m_lAutoSharpening = m_pManager->Quality().GetSlot(kAutoImageSharpening);
    m_lSharpening = m_pManager->Quality().GetSlot(kManualImageSharpening);
    // The range and position calls need the slider's window, so they wait for the subclassing to
    // succeed; OnHScroll tests the same handle.
    if (m_slider.SubclassDlgItem(IDC_AC_SHARPENING, this)) {
      m_slider.SetRange(0, 10);
      m_slider.SetLineSize(1);
      m_slider.SetPageSize(1);
      m_slider.SetPos(m_lSharpening);
    }
    // Sharpening can be set by hand only while the automatic value is 0. Otherwise the slider is
    // disabled and OK writes back the value read.
    Enable({IDC_AC_SHARPENING, IDC_AC_SHARPENING_LOW, IDC_AC_SHARPENING_MIDDLE}, m_lAutoSharpening == 0);
  } else {
    log("AdvancedColor::OnInit...ManualImageSharpening FEATURE_OFF");
    for (UINT id : {IDC_AC_SHARPENING_TITLE, IDC_AC_SHARPENING, IDC_AC_SHARPENING_LOW, IDC_AC_SHARPENING_MIDDLE,
                    IDC_AC_SHARPENING_HIGH})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
  }

  if (ProductOption("IDO_MAX_CLAIM_MODE", 1)) {
    log("AdvancedColor::OnInit...MaxClaim FEATURE_ON");
    m_bClaimShown = true;
    m_boldFont.SetBold(TRUE);
    const CString title = LoadedText(IDS_AC_CLAIM_TITLE);
    PrefsLibrary::Instance().Spy().OutputData(title);
    const CString box = LoadedText(IDS_AC_CLAIM);
    PrefsLibrary::Instance().Spy().OutputData(box);
    const CString text = LoadedText(IDS_AC_CLAIM_TEXT);
    PrefsLibrary::Instance().Spy().OutputData(text);
    if (m_claimTitle.SubclassDlgItem(IDC_AC_CLAIM_TITLE, this)) {
      m_claimTitle.SetBold();
      m_claimTitle.SetWindowText(title);
    }
    SetDlgItemText(IDC_AC_CLAIM, box);
    SetDlgItemText(IDC_AC_CLAIM_TEXT, text);
    log("strings loaded");
    // Called twice, so that the log shows the value as stored and again after the quality and
    // media test.
    const auto logClaim = [this] {
      PrefsLibrary::Instance().Spy().OutputData(CString("m_bMaxClaim: ") +
                                                CString(std::to_string(m_lMaxClaim).c_str()));
    };
    m_lMaxClaim = m_pManager->Quality().GetSlot(kClaimPrintMode);
    logClaim();
    Check(IDC_AC_CLAIM, m_lMaxClaim != 0);
    const LONG quality = m_pManager->Quality().GetSlot(kPrintQuality);
    const LONG media = m_pManager->Paper().GetSlot(kPaperMedia);
    // Both tests must pass. Quality -3 with media 266 keeps the stored value; quality -3 with
    // media 264 clears it, as 264 lies just below the range 265 to 268.
    const bool qualityAllows = quality == -99 || quality == -3;
    const bool mediaAllows = media == 3 || media == 257 || (media >= 265 && media <= 268);
    if (!qualityAllows || !mediaAllows) {
      // The member is cleared along with the box, so OK stores 0 where the quality or media rules
      // the mode out.
      m_lMaxClaim = 0;
      Check(IDC_AC_CLAIM, false);
      Enable({IDC_AC_CLAIM}, false);
    }
    logClaim();
  } else {
    log("AdvancedColor::OnInit...MaxClaim FEATURE_OFF");
    for (UINT id : {IDC_AC_CLAIM_TITLE, IDC_AC_CLAIM, IDC_AC_CLAIM_TEXT})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
  }
}

// Runs on a click and also from InitColorLayout when the cartridges leave no choice, so it sets
// every box itself instead of relying on what a click does to them.
void AdvancedColor::OnAutomatic() {
  m_lColorMode = 3;
  m_lColor = 2;
  m_lGrayscale = 0;
  Enable({IDC_AC_MODE2, IDC_AC_MODE2_TEXT, IDC_AC_MODE1, IDC_AC_MODE1_TEXT, IDC_AC_GRAYSCALE, IDC_AC_GRAYSCALE_TEXT},
         false);
  Check(IDC_AC_AUTOMATIC, true);
  Check(IDC_AC_MODES, false);
  Check(IDC_AC_MODE1, false);
  Check(IDC_AC_MODE2, false);
  Check(IDC_AC_GRAYSCALE, false);
}

// Starts from the first mode on each click, even if the second mode or grayscale was chosen
// before.
void AdvancedColor::OnModes() {
  m_lColorMode = 1;
  m_lColor = 2;
  m_lGrayscale = 0;
  Enable({IDC_AC_MODE2, IDC_AC_MODE2_TEXT, IDC_AC_MODE1, IDC_AC_MODE1_TEXT}, true);
  // Grayscale is enabled on the same terms as in InitColorLayout: both cartridges present and
  // neither a KCM one. The two conditions have to be changed together.
  CGUIInkDisplay cartridges;
  const int first = static_cast<int>(m_pManager ? m_pManager->GetFirstCartridge() : 0);
  const int second = static_cast<int>(m_pManager ? m_pManager->GetSecondCartridge() : 0);
  if (!cartridges.IsItMissing(first) && !cartridges.IsItMissing(second) && !cartridges.IsItKCM(first) &&
      !cartridges.IsItKCM(second))
    Enable({IDC_AC_GRAYSCALE, IDC_AC_GRAYSCALE_TEXT}, true);
  Check(IDC_AC_MODES, true);
  Check(IDC_AC_AUTOMATIC, false);
  Check(IDC_AC_MODE1, true);
  Check(IDC_AC_MODE2, false);
  Check(IDC_AC_GRAYSCALE, false);
}

void AdvancedColor::OnMode1() {
  m_lColorMode = 1;
  m_lColor = 2;
  m_lGrayscale = 0;
  Check(IDC_AC_MODE1, true);
  Check(IDC_AC_MODE2, false);
  Check(IDC_AC_GRAYSCALE, false);
}

void AdvancedColor::OnMode2() {
  m_lColorMode = 2;
  m_lColor = 2;
  m_lGrayscale = 0;
  Check(IDC_AC_MODE2, true);
  Check(IDC_AC_MODE1, false);
  Check(IDC_AC_GRAYSCALE, false);
}

// The mode goes to 3, the same as for automatic; colour 1 is what tells the two apart when the
// dialog is opened again.
void AdvancedColor::OnGrayscale() {
  m_lColor = 1;
  m_lColorMode = 3;
  m_lGrayscale = 1;
  Check(IDC_AC_GRAYSCALE, true);
  Check(IDC_AC_MODE1, false);
  Check(IDC_AC_MODE2, false);
}

// The member decides and the box is set to follow it, so the two cannot drift apart.
void AdvancedColor::OnSmoothing() {
  m_lSmoothing = m_lSmoothing ? 0 : 1;
  Check(IDC_AC_SMOOTHING, m_lSmoothing == 1);
}

// Any non-zero value counts as on: a stored 2 opens checked, the first click makes it 0 and the
// next one 1.
void AdvancedColor::OnMaxClaim() {
  m_lMaxClaim = m_lMaxClaim ? 0 : 1;
  Check(IDC_AC_CLAIM, m_lMaxClaim == 1);
}

// Asks the slider for its position because the message carries one only while the thumb is dragged
// or dropped, not for keys or clicks on the track. The handle is null when the sharpening section
// is not set up.
void AdvancedColor::OnHScroll(UINT /*code*/, UINT /*position*/, CScrollBar* /*bar*/) {
  if (m_slider.m_hWnd) m_lSharpening = m_slider.GetPos();
}

void AdvancedColor::OnOK() {
  if (m_pManager) {
    // A section's member is loaded only when its option is on, so each option is asked again
    // before its slot is written; otherwise a value never read would be stored.
    if (Enhanced()) {
      // The conflict rules know neither setting.
      if (ProductOption("IDO_MANUAL_IMAGE_SHARPENING", 1))
        m_pManager->Quality().SetSlot(kManualImageSharpening, m_lSharpening);
      if (ProductOption("IDO_MAX_CLAIM_MODE", 1)) m_pManager->Quality().SetSlot(kClaimPrintMode, m_lMaxClaim);
    } else {
      Write(m_pManager->Quality(), kColorMode, m_lColorMode);
      Write(m_pManager->Layout(), kLayoutColor, m_lColor);
      Write(m_pManager->Layout(), kLayoutSmoothing, m_lSmoothing);
      Write(m_pManager->Paper(), kPaperGrayscale, m_lGrayscale);
    }
  }
  // Comes after the writes, so that the main dialog is repainted with the new settings in place.
  if (m_pMainDialog) m_pMainDialog->RepaintAll();
  EndDialog(IDOK);
}

// The side menu ignores the answer; nothing is written.
void AdvancedColor::OnCancel() { EndDialog(IDOK); }

void AdvancedColor::OnHelpButton() {
  if (!m_pManager) return;
  PPLaunchHelp(nullptr, PagesHelpFile(*m_pManager).c_str(), 1, kAdvancedColorHelpTopic, g_strHelpWindowMain,
               m_pManager->GetSerialNumber());
}

BOOL AdvancedColor::OnHelpInfo(HELPINFO* info) {
  if (m_pManager && info)
    PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, Enhanced() ? kEnhancementTopics : kColorTopics,
              info->iCtrlId);
  // TRUE without calling the base class ends the request here, even when no help was shown, so it
  // is not passed on to the parent window.
  return TRUE;
}

void AdvancedColor::OnContextMenu(CWnd* window, CPoint /*point*/) {
  if (!m_pManager) return;
  const HWND target = window ? window->m_hWnd : m_hWnd;
  if (Enhanced()) {
    ContextMenuHelp(target, *m_pManager, kEnhancementTopics,
                    {IDC_AC_CLAIM_TITLE, IDC_AC_CLAIM_TEXT, IDC_AC_SHARPENING_TITLE, IDC_AC_SHARPENING_LOW,
                     IDC_AC_SHARPENING_MIDDLE, IDC_AC_SHARPENING_HIGH, IDC_AC_HELP});
  } else {
    // A copy, so that the extra topic is offered in the context menu but not added to the list F1
    // uses.
    std::vector<HelpTopic> topics = kColorTopics;
    topics.push_back({IDC_AC_COLOR_HELP_TOPIC, 6});
    ContextMenuHelp(target, *m_pManager, topics,
                    {IDC_AC_MODE2_TEXT, IDC_AC_GRAYSCALE_TEXT, IDC_AC_MODE1_TEXT, IDC_AC_SMOOTHING_TEXT, IDC_AC_HEADING,
                     IDC_AC_SMOOTHING_HEADING, IDC_AC_HELP});
  }
}

// The enhancement layout draws its own face with an etched line after each
// shown section title; the colour layout keeps the default face.
BOOL AdvancedColor::OnEraseBkgnd(CDC* dc) {
  const BOOL erased = CDialog::OnEraseBkgnd(dc);
  if (!Enhanced()) return erased;
  log("OnErase...Either Manual Image Sharpening or Max Claim is FEATURE_ON");
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  // The fill has to come before the separators, which it would otherwise cover.
  memory->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  if (m_bSharpeningShown) {
    log("OnErase...Manual Image Sharpening is FEATURE_ON");
    DrawSeparator(&memory, IDC_AC_SHARPENING_TITLE);
  }
  if (m_bClaimShown) {
    log("OnErase...Max Claim is FEATURE_ON");
    DrawSeparator(&memory, IDC_AC_CLAIM_TITLE);
  }
  return FALSE;
}

void AdvancedColor::DrawSeparator(CDC* dc, UINT titleId) {
  CWnd* title = GetDlgItem(static_cast<int>(titleId));
  if (!title) return;
  CRect place;
  title->GetWindowRect(&place);
  ScreenToClient(&place);
  CRect dialog;
  // This is the outer window rectangle in client coordinates, so the 13 pixels left free at the
  // line's end are counted from the dialog's frame and not from its client area.
  GetWindowRect(&dialog);
  ScreenToClient(&dialog);
  CString text;
  title->GetWindowText(text);
  CFont* previous = dc->SelectObject(m_boldFont.GetFont());
  const int textWidth = dc->GetTextExtent(text).cx;
  dc->SelectObject(previous);
  DWORD minimum = 0;
  PrefsLibrary::Instance().Product().GetSetting("IDO_MIN_SEPARATORLINELENGTH", minimum);
  // The line is left out when the title control has too little room beside its text. A control 200
  // wide with text 80 wide leaves 110, enough for a minimum of 100 but not of 120. The cast keeps
  // the comparison signed: text wider than its control gives a negative number, which would turn
  // into a huge one if compared as unsigned.
  if (place.Width() - textWidth - 10 < static_cast<LONG>(minimum)) return;

  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen highlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  const bool rightToLeft = (GetExStyle() & 0x2000) != 0;
  int from = 0;
  int to = 0;
  int y = 0;
  if (rightToLeft) {
    // Mirrored: the line starts 5 pixels left of the text and runs leftwards. With the control's
    // right edge at 300 and text 80 wide it starts at 215.
    from = place.right - textWidth - 5;
    to = dialog.left + 13;
    // Counted from the bottom, which gives the same row as the other branch for an even height and
    // one row lower for an odd one: from 10 to 25 it is 17 here and 16 there.
    y = place.bottom - place.Height() / 2 - 1;
  } else {
    from = place.left + textWidth + 5;
    to = dialog.right - 13;
    y = place.top + place.Height() / 2 - 1;
  }
  // A shadow line with a highlight line directly below it gives the etched look.
  CPen* old = dc->SelectObject(&shadow);
  dc->MoveTo(from, y);
  dc->LineTo(to, y);
  dc->SelectObject(&highlight);
  dc->MoveTo(from, y + 1);
  dc->LineTo(to, y + 1);
  // The first pen goes back before the two local pens are destroyed, since a pen must not be
  // deleted while a device context has it selected.
  dc->SelectObject(old);
}
