/*
 * Keeps the radios, the two-sided controls and an inner sheet of sub-pages in step with the
 * printer settings. Clicks, arrow keys and Alt letters end in Take, OnTwoSided or OnBinding, which
 * let LayoutChoiceRules change the settings and then ask for a repaint. Painting the background
 * calls SyncControls, which reads the settings back and sets checks and enabled states. The
 * controls are therefore a view of the settings, and any Invalidate brings them up to date. The
 * manager has to be set before the page is initialized.
 */
#include "ui/prefs/layout/LayoutPropPage.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/layout/LayoutResources.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperCategories.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/SkinColours.h"

#include <array>
#include <iterator>

using namespace prefs;
using C = LayoutChoiceRules;

namespace {

constexpr WORD kLayoutPageShownEvent = 24723;

// Each choice's radio, by choice.
constexpr std::array<UINT, C::kChoiceCount> kRadios = {IDC_LAYOUT_NORMAL,    IDC_LAYOUT_POSTER, IDC_LAYOUT_BANNER,
                                                       IDC_LAYOUT_BOOKLET,   IDC_LAYOUT_NUP,    IDC_LAYOUT_MIRROR,
                                                       IDC_LAYOUT_BORDERLESS};
// The order the arrow keys walk; borderless is not in it.
constexpr C::Choice kArrowOrder[] = {C::kNormal, C::kBanner, C::kMirror, C::kNup, C::kPoster, C::kBooklet};
// The radios of the choices that have a frame on their sub-page, and the
// order of the overview's rows: banner, mirror, pages per sheet, poster,
// booklet, borderless.
constexpr C::Choice kFramed[] = {C::kBanner, C::kMirror, C::kNup, C::kPoster, C::kBooklet, C::kBorderless};
// The box and its two bindings, which are checked and cleared together. Their pictures carry no
// check and are enabled or disabled separately.
constexpr UINT kTwoSided[] = {IDC_LAYOUT_TWO_SIDED, IDC_LAYOUT_BINDING_A, IDC_LAYOUT_BINDING_B};

const std::vector<HelpTopic> kLayoutTopics = {
    {IDC_LAYOUT_NORMAL, 21},    {IDC_LAYOUT_MIRROR, 26},    {IDC_LAYOUT_BANNER, 24},  {IDC_LAYOUT_BORDERLESS, 153},
    {IDC_LAYOUT_POSTER, 25},    {IDC_LAYOUT_NUP, 22},       {IDC_LAYOUT_BOOKLET, 23}, {IDC_LAYOUT_TWO_SIDED, 27},
    {IDC_LAYOUT_BINDING_B, 29}, {IDC_LAYOUT_BINDING_A, 28},
};
// Pop-up help only: the pictures share their radio's topic.
const std::vector<HelpTopic> kPopupTopics = {{IDC_LAYOUT_BINDING_A_PICTURE, 28}, {IDC_LAYOUT_BINDING_B_PICTURE, 29}};
// The pictures are listed here for the context menu, although pop-up help does have topics for
// them.
const std::vector<UINT> kLayoutNoTopic = {IDC_LAYOUT_BINDING_B_PICTURE, IDC_LAYOUT_BINDING_A_PICTURE,
                                    IDC_LAYOUT_HEADING_TWO_SIDED, IDC_LAYOUT_HEADING};

bool option(const char* name, DWORD value) {
  return PrefsLibrary::Instance().Product().CompareSetting(name, value) != 0;
}

// Ports on which booklet and two-sided printing are not offered. The overview page tests the same
// four values for its booklet picture, so a change has to be made in both places.
bool limitedPort(LONG portType) { return portType == 5 || portType == 6 || portType == 7 || portType == 10; }

}  // namespace

BEGIN_MESSAGE_MAP(LayoutPropPage, PrefsPropPage)
ON_WM_ERASEBKGND()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_LAYOUT_NORMAL, OnNormal)
ON_BN_CLICKED(IDC_LAYOUT_NUP, OnNup)
ON_BN_CLICKED(IDC_LAYOUT_BOOKLET, OnBooklet)
ON_BN_CLICKED(IDC_LAYOUT_BANNER, OnBanner)
ON_BN_CLICKED(IDC_LAYOUT_BORDERLESS, OnBorderless)
ON_BN_CLICKED(IDC_LAYOUT_POSTER, OnPoster)
ON_BN_CLICKED(IDC_LAYOUT_MIRROR, OnMirror)
ON_BN_CLICKED(IDC_LAYOUT_TWO_SIDED, OnTwoSided)
ON_BN_CLICKED(IDC_LAYOUT_BINDING_A, OnBindingA)
ON_BN_CLICKED(IDC_LAYOUT_BINDING_A_PICTURE, OnBindingA)
ON_BN_CLICKED(IDC_LAYOUT_BINDING_B, OnBindingB)
ON_BN_CLICKED(IDC_LAYOUT_BINDING_B_PICTURE, OnBindingB)
END_MESSAGE_MAP()

LayoutPropPage::LayoutPropPage() : PrefsPropPage(IDD_PAGE_LAYOUT) {}

// The inner sheet gets this page along with the manager, because a choice can also be taken from a
// sub-page and has to come back here.
void LayoutPropPage::SetManager(PPDevModeManager* manager) {
  PrefsPropPage::SetManager(manager);
  m_sheet.SetManager(manager, this);
}

// Built for each call, since the rules keep no state of their own beyond the manager reference and
// the line flag. The manager is not checked here: callers must do that first.
LayoutChoiceRules LayoutPropPage::Rules() { return LayoutChoiceRules(*m_pManager, m_bWin9x); }

// Gives a control's rectangle in this page's client coordinates, the ones OnEraseBkgnd draws in.
CRect LayoutPropPage::PlaceOf(UINT control) {
  CRect place;
  if (CWnd* window = GetDlgItem(control)) {
    window->GetWindowRect(&place);
    ScreenToClient(&place);
  }
  return place;
}

void LayoutPropPage::Enable(UINT control, bool on) {
  if (CWnd* window = GetDlgItem(control)) window->EnableWindow(on);
}

// Setting a check this way sends no click message, so Refresh and SyncControls can set the radios
// without taking a choice again.
void LayoutPropPage::Check(UINT control, bool on) { CheckDlgButton(control, on ? BST_CHECKED : BST_UNCHECKED); }

BOOL LayoutPropPage::OnInitDialog() {
  PrefsPropPage::OnInitDialog();
  // Without a manager the inner sheet is not created, which is why later code tests m_sheet.m_hWnd
  // before using it.
  if (!m_pManager) return TRUE;
  // Needed first: the sub-pages made, the labels and the rows below all depend on whether
  // borderless is offered.
  m_bBorderless = option("IDO_SUPPORT_E2E", 1);
  CRegistry registry;
  registry.SetFriendlyName(m_pManager->GetPrinterName());
  m_bWin9x = registry.GetOSPlatform() == CRegistry::OS_PLATFORM_9X;

  // The inner sheet over its placeholder, after it in the tab order; its
  // tabs hidden, since the radios choose its pages.
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  if (m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0)) {
    m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The sheet has to live as a child within this page, so the pop-up style goes and a tab stop
    // comes in its place.
    m_sheet.ModifyStyle(WS_POPUP, WS_TABSTOP);
    if (CTabCtrl* tabs = m_sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
    const CRect place = PlaceOf(IDC_LAYOUT_SHEET_PLACE);
    // Above the two statics of its place, which would take its clicks.
    for (UINT placeholder : {IDC_LAYOUT_SHEET_PLACE, IDC_LAYOUT_SHEET_AREA})
      if (CWnd* window = GetDlgItem(placeholder)) window->ShowWindow(SW_HIDE);
    m_sheet.SetWindowPos(GetDlgItem(IDC_LAYOUT_SHEET_AREA), place.left, place.top, place.Width(), place.Height(),
                         SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Every sub-page window is made now; borderless only where offered.
    for (int index = 1; index < C::kChoiceCount; ++index)
      if (index != C::kBorderless || m_bBorderless) ShowSubPage(index);
    // The loop above leaves the last created page active, so normal is put back in front. Refresh
    // further down then shows the choice the settings mean.
    ShowSubPage(C::kNormal);
  }

  m_boldFont.SetBold(TRUE);
  struct Label {
    UINT control;
    UINT text;
  };
  const Label labels[] = {{IDC_LAYOUT_NORMAL, IDS_LAYOUT_NORMAL},         {IDC_LAYOUT_BANNER, IDS_LAYOUT_BANNER},
                          {IDC_LAYOUT_MIRROR, IDS_LAYOUT_MIRROR},         {IDC_LAYOUT_NUP, IDS_LAYOUT_NUP},
                          {IDC_LAYOUT_POSTER, IDS_LAYOUT_POSTER},         {IDC_LAYOUT_BOOKLET, IDS_LAYOUT_BOOKLET},
                          {IDC_LAYOUT_BORDERLESS, IDS_LAYOUT_BORDERLESS}, {IDC_LAYOUT_TWO_SIDED, IDS_LAYOUT_TWO_SIDED},
                          {IDC_LAYOUT_BINDING_A, IDS_LAYOUT_BINDING_A},   {IDC_LAYOUT_BINDING_B, IDS_LAYOUT_BINDING_B}};
  m_mnemonics.clear();
  for (const Label& each : labels) {
    if (each.control == IDC_LAYOUT_BORDERLESS && !m_bBorderless) continue;
    SetLabel(each.control, each.text, m_font.GetFont(), true);
  }
  if (!m_bBorderless)
    if (CWnd* radio = GetDlgItem(IDC_LAYOUT_BORDERLESS)) {
      radio->ShowWindow(SW_HIDE);
      // SyncControls enables this radio only where borderless is offered, so it stays disabled
      // through later repaints.
      radio->EnableWindow(FALSE);
    }
  SetLabel(IDC_LAYOUT_HEADING, IDS_LAYOUT_HEADING, m_boldFont.GetFont(), false);
  SetLabel(IDC_LAYOUT_HEADING_TWO_SIDED, IDS_LAYOUT_HEADING_TWO_SIDED, m_boldFont.GetFont(), false);

  // The binding pictures are given only a bitmap number, so they load through the current resource
  // handle, which is pointed at the bitmap library for the moment. Without that library the handle
  // stays as it was.
  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  if (m_bindingA.SubclassDlgItem(IDC_LAYOUT_BINDING_A_PICTURE, this))
    m_bindingA.Initialize(IDB_LAYOUT_BINDING_A, kSkinTransparent);
  if (m_bindingB.SubclassDlgItem(IDC_LAYOUT_BINDING_B_PICTURE, this))
    m_bindingB.Initialize(IDB_LAYOUT_BINDING_B, kSkinTransparent);
  // Put back even if a picture could not be subclassed. Otherwise later dialogs and texts would be
  // looked up in the bitmap library.
  AfxSetResourceHandle(resources);

  // Where the radios are: the overview's rows and each sub-page's frame.
  std::array<int, 6> rows{};
  // The index is the overview's row number. A radio whose bottom is at 40 gives row 41, the height
  // at which OnEraseBkgnd draws its line, so both halves meet. The extent from top - 2 to bottom
  // is likewise that of the frame drawn here. Where borderless is not offered its row stays 0, and
  // the overview skips it.
  for (std::size_t i = 0; i < std::size(kFramed); ++i) {
    const C::Choice choice = kFramed[i];
    if (choice == C::kBorderless && !m_bBorderless) continue;
    const CRect radio = PlaceOf(kRadios[choice]);
    rows[i] = radio.bottom + 1;
    m_sheet.SetRadioExtent(choice, radio.top - 2, radio.bottom);
  }
  m_sheet.SetOverviewRows(rows);

  Refresh();
  // Comes after Refresh. SyncControls repeats it at each repaint, since its earlier steps enable
  // these controls again.
  if (limitedPort(m_pManager->GetPortType()))
    for (UINT control : {IDC_LAYOUT_BOOKLET, IDC_LAYOUT_TWO_SIDED, IDC_LAYOUT_BINDING_A, IDC_LAYOUT_BINDING_B,
                         IDC_LAYOUT_BINDING_A_PICTURE, IDC_LAYOUT_BINDING_B_PICTURE})
      Enable(control, false);
  return TRUE;
}

BOOL LayoutPropPage::OnSetActive() {
  // Written at every activation while logging is on, not once for the page.
  if (m_bLogActivation && m_pManager)
    PrefsLibrary::Instance().Tracker().WriteData(kLayoutPageShownEvent, m_pManager->GetSerialNumber());
  Refresh();
  return TRUE;
}

// Reads the choice from the settings again instead of trusting the last click, because other pages
// can change them. The enabled states are not set here; they follow with the repaint that
// Invalidate asks for. Does nothing before the window exists.
void LayoutPropPage::Refresh() {
  if (!m_pManager || !m_hWnd) return;
  const C::Choice choice = C::Current(*m_pManager);
  for (int index = 0; index < C::kChoiceCount; ++index) Check(kRadios[index], index == choice);
  ShowSubPage(choice);
  Invalidate();
}

// The index is a choice's value, since the sheet holds its pages in that order. Called during
// initialization for each page offered, which also creates the page windows.
void LayoutPropPage::ShowSubPage(int index) {
  if (!m_sheet.m_hWnd) return;
  m_sheet.SetActivePage(index);
  CRect sheet;
  m_sheet.GetClientRect(&sheet);
  // The active page is stretched over the whole sheet, including the strip that the hidden tabs
  // would otherwise take up.
  if (CPropertyPage* page = m_sheet.GetActivePage())
    page->SetWindowPos(nullptr, 0, 0, sheet.Width(), sheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  const CRect area = PlaceOf(IDC_LAYOUT_SHEET_AREA);
  InvalidateRect(&area, TRUE);
  InvalidateSummary(kR3);
  InvalidateSummary(kR4);
}

// The sub-page to show comes from the rules and need not be the choice asked for. If the user
// leaves mirror for normal and then answers to keep mirror, the rules return 5. The click has
// already moved the check to normal, and Refresh sets it back to mirror.
void LayoutPropPage::Take(C::Choice choice) {
  if (!m_pManager) return;
  const int shown = Rules().Take(choice);
  // Nothing changed, so sub-page, radios and summary are left as they are.
  if (shown == C::kUnchanged) return;
  ShowSubPage(shown);
  Refresh();
  for (Summary area : {kR3, kR4, kR5, kR6}) InvalidateSummary(area);
}

void LayoutPropPage::OnTwoSided() {
  if (!m_pManager) return;
  // No control is touched here: the repaint runs SyncControls, which reads the new duplex value
  // and sets the box and the bindings from it.
  Rules().OnTwoSided();
  Invalidate();
  InvalidateSummary(kR5);
  InvalidateSummary(kR3);
}

void LayoutPropPage::OnBinding(LONG duplex) {
  // The rules refuse a binding while two-sided printing is off or the choice is booklet; then
  // there is nothing to repaint.
  if (!m_pManager || !Rules().OnBinding(duplex)) return;
  Invalidate();
  InvalidateSummary(kR5);
  InvalidateSummary(kR3);
}

// The controls follow the settings, which other pages and dialogs change too.
void LayoutPropPage::SyncControls() {
  // The steps go from general to particular, and a later one may overrule an earlier one: paper
  // size first, then category and choice, then the duplex value. The port comes last, because the
  // duplex step can enable controls that such a port must not offer.
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& layout = m_pManager->Layout();
  // A custom size leaves normal and mirror as the choices that can be taken; the other radios and
  // the two-sided controls are disabled.
  const bool custom = paper.GetPaperSize() == kCustomPaperSize;
  for (UINT control : {IDC_LAYOUT_POSTER, IDC_LAYOUT_BANNER, IDC_LAYOUT_BORDERLESS, IDC_LAYOUT_BOOKLET, IDC_LAYOUT_NUP,
                       IDC_LAYOUT_BINDING_B, IDC_LAYOUT_BINDING_A, IDC_LAYOUT_TWO_SIDED, IDC_LAYOUT_BINDING_A_PICTURE,
                       IDC_LAYOUT_BINDING_B_PICTURE})
    Enable(control, !custom && (control != IDC_LAYOUT_BORDERLESS || m_bBorderless));
  // Banner and borderless are left out of the envelope test below because they win over the layout
  // option in Current anyway.
  const LONG category = paper.GetPaperCategory();
  // An envelope cannot be a booklet.
  if ((category & kEnvelopeCategory) && !(category & (kBannerCategory | kBorderlessCategory)) &&
      layout.GetJFOption() == 2) {
    // This changes a setting during a repaint, so it has to come before the choice is read below.
    // Option 2 becomes 0, and the radios then show normal in the same pass.
    layout.SetJFOption(0);
    m_pManager->CheckConflicts();
  }
  const C::Choice choice = C::Current(*m_pManager);
  for (int index = 0; index < C::kChoiceCount; ++index) Check(kRadios[index], index == choice);
  auto twoSidedOff = [this] {
    for (UINT control : kTwoSided) {
      Check(control, false);
      Enable(control, false);
    }
  };
  // For banner and borderless this is the last word on the checks, since the duplex step below
  // leaves those choices out.
  if (category & (kBannerCategory | kBorderlessCategory | kEnvelopeCategory)) {
    twoSidedOff();
  } else {
    if (!custom) Enable(IDC_LAYOUT_TWO_SIDED, true);
    if (choice == C::kPoster)
      for (UINT control : kTwoSided) Check(control, false);
    // Both choices fix two-sided printing and so lock its controls. Poster has its checks cleared
    // above, while booklet gets them from its duplex value below.
    if (choice == C::kPoster || choice == C::kBooklet)
      for (UINT control : kTwoSided) Enable(control, false);
  }
  if (choice != C::kPoster && choice != C::kBanner && choice != C::kBorderless) {
    const LONG duplex = layout.GetDuplex();
    const bool booklet = choice == C::kBooklet;
    // One-sided: the bindings are disabled, but the box is not, since it is the way to switch
    // two-sided printing on.
    if (duplex == 1) {
      Enable(IDC_LAYOUT_BINDING_A, false);
      Enable(IDC_LAYOUT_BINDING_B, false);
      for (UINT control : kTwoSided) Check(control, false);
    } else if (duplex == 2 || duplex == 3) {
      // A booklet with duplex 2 shows the box and binding A checked but leaves them disabled. With
      // another choice the same value enables all three, unless the size is custom.
      if (!booklet && !custom)
        for (UINT control : kTwoSided) Enable(control, true);
      Check(IDC_LAYOUT_TWO_SIDED, true);
      Check(IDC_LAYOUT_BINDING_A, duplex == 2);
      Check(IDC_LAYOUT_BINDING_B, duplex == 3);
    }
  }
  if (limitedPort(m_pManager->GetPortType()))
    for (UINT control : {IDC_LAYOUT_BOOKLET, IDC_LAYOUT_BINDING_B, IDC_LAYOUT_BINDING_A, IDC_LAYOUT_TWO_SIDED,
                         IDC_LAYOUT_BINDING_A_PICTURE, IDC_LAYOUT_BINDING_B_PICTURE})
      Enable(control, false);
}

BOOL LayoutPropPage::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  // Done before drawing, so that the marks below go with the settings now in force.
  if (m_pManager) SyncControls();
  CMemDC dc(target, client);
  m_palette.Use(&dc);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  if (!m_pManager) return TRUE;
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen* previous = dc.SelectObject(&shadow);

  // The separator after the heading, when there is room for it.
  const CRect heading = PlaceOf(IDC_LAYOUT_HEADING);
  CString text;
  GetDlgItemText(IDC_LAYOUT_HEADING, text);
  // The heading is shown in the bold font, so its text has to be measured in that font. The DC's
  // own font goes back at once.
  CFont* oldFont = dc.SelectObject(m_boldFont.GetFont());
  const int textWidth = dc.GetTextExtent(text).cx;
  dc.SelectObject(oldFont);
  // Starts at 0, so unless the setting raises it, a heading with 10 free pixels beside its text
  // gets the line.
  DWORD minimum = 0;
  PrefsLibrary::Instance().Product().GetSetting("IDO_MIN_SEPARATORLINELENGTH", minimum);
  // With a heading 200 wide and a text of 80, 110 pixels remain: a minimum of 100 draws the line
  // and one of 120 leaves it out.
  if (heading.Width() - textWidth - 10 >= static_cast<int>(minimum)) {
    const bool rightToLeft = (GetExStyle() & 0x2000) != 0;
    // The line starts 5 pixels past the end of the text and runs to 10 pixels from the page's
    // edge. Right to left, both ends are mirrored.
    const int from = rightToLeft ? heading.right - textWidth - 5 : heading.left + textWidth + 5;
    const int to = rightToLeft ? client.left + 10 : client.right - 10;
    const int y = heading.top + heading.Height() / 2 - 3;
    dc.MoveTo(from, y);
    dc.LineTo(to, y);
    // A light line directly under the dark one makes the separator look engraved. The shadow pen
    // is needed again for the marks below.
    dc.SelectObject(&light);
    dc.MoveTo(from, y + 1);
    dc.LineTo(to, y + 1);
    dc.SelectObject(&shadow);
  }

  // The chosen layout's mark: lines under the choices towards the overview's
  // pictures, or a sunken frame round the chosen radio.
  const int shown = m_sheet.m_hWnd ? m_sheet.GetActiveIndex() : 0;
  if (shown == C::kNormal) {
    for (C::Choice choice : kFramed) {
      if (choice == C::kBorderless && !m_bBorderless) continue;
      const CRect radio = PlaceOf(kRadios[choice]);
      // One pixel under the radio, the height given to the overview as its row, so the overview's
      // line carries on from this one.
      dc.MoveTo(15, radio.bottom + 1);
      dc.LineTo(radio.right, radio.bottom + 1);
    }
  } else if (shown > 0 && shown < C::kChoiceCount && (shown != C::kBorderless || m_bBorderless)) {
    const CRect radio = PlaceOf(kRadios[shown]);
    // The frame is drawn in one stroke from the top right, round the left side, to the bottom
    // right. The right side stays open, towards the sub-page.
    dc.MoveTo(radio.right, radio.top - 2);
    dc.LineTo(radio.left - 2, radio.top - 2);
    dc.LineTo(radio.left - 2, radio.bottom);
    // Switching to the light pen just for the bottom edge, after a dark top and left, is what
    // makes the frame look sunken.
    dc.SelectObject(&light);
    dc.LineTo(radio.right, radio.bottom);
  }
  // Both local pens must be out of the DC before they are destroyed.
  dc.SelectObject(previous);
  return TRUE;
}

BOOL LayoutPropPage::PreTranslateMessage(MSG* message) {
  if (m_pManager && message->message == WM_KEYDOWN) {
    // Focus never rests on the inner sheet's hidden tabs: it goes back to the choice.
    CTabCtrl* tabs = m_sheet.m_hWnd ? m_sheet.GetTabControl() : nullptr;
    if (tabs && message->hwnd == tabs->m_hWnd) {
      // Mirror is asked first because it leaves the layout option at 0, which would otherwise read
      // as normal. Options 1 and 4 give no target, and the key goes on to the steps below.
      const LONG jf = m_pManager->Layout().GetJFOption();
      const UINT target = m_pManager->Layout().GetMirror() == 1 ? IDC_LAYOUT_MIRROR
                          : jf == 0                             ? IDC_LAYOUT_NORMAL
                          : jf == 2                             ? IDC_LAYOUT_BOOKLET
                                                                : 0;
      if (target)
        if (CWnd* radio = GetDlgItem(target)) {
          radio->SetFocus();
          return TRUE;
        }
    }
    // Up and down walk the choices; a choice that cannot be taken now
    // (its radio disabled) is passed over.
    const WPARAM key = message->wParam;
    if (key == VK_UP || key == VK_DOWN) {
      const int id = ::GetDlgCtrlID(message->hwnd);
      const int count = static_cast<int>(std::size(kArrowOrder));
      for (int at = 0; at < count; ++at) {
        // Only a key pressed on one of the listed radios walks the choices. On any other control
        // the arrows keep their usual meaning.
        if (kRadios[kArrowOrder[at]] != static_cast<UINT>(id)) continue;
        const int step = key == VK_DOWN ? 1 : -1;
        // The walk stops at either end and does not wrap round. With a custom size, Down on normal
        // passes the disabled banner and takes mirror. Down on mirror then finds pages per sheet,
        // poster and booklet all disabled and changes nothing.
        for (int next = at + step; next >= 0 && next < count; next += step) {
          const UINT radio = kRadios[kArrowOrder[next]];
          CWnd* window = GetDlgItem(radio);
          if (!window || !window->IsWindowEnabled()) continue;
          Take(kArrowOrder[next]);
          window->SetFocus();
          break;
        }
        // Taken even when no choice was found, or the dialog's own arrow handling would move the
        // focus as well.
        return TRUE;
      }
    }
  }
  // The limit of 32 leaves out Alt with the space bar, which opens the window's system menu, and
  // the lower codes such as Enter, Escape and the Alt key itself.
  if (message->message == WM_SYSKEYDOWN && message->wParam > 32 && HandleKey(static_cast<UINT>(message->wParam)))
    return TRUE;
  return PrefsPropPage::PreTranslateMessage(message);
}

// Turns an Alt letter into the control whose label carries it and acts as a click there would. The
// result says whether the key was used up: TRUE stops it, FALSE lets it go on to the dialog.
BOOL LayoutPropPage::HandleKey(UINT key) {
  if (!m_pManager) return FALSE;
  const UINT control = ControlOfLetter(key);
  CWnd* window = control ? GetDlgItem(control) : nullptr;
  const bool enabled = window && window->IsWindowEnabled();
  switch (control) {
    case IDC_LAYOUT_NORMAL:
      OnNormal();
      break;
    case IDC_LAYOUT_BANNER:
      OnBanner();
      break;
    case IDC_LAYOUT_MIRROR:
      OnMirror();
      break;
    case IDC_LAYOUT_NUP:
    case IDC_LAYOUT_POSTER:
    case IDC_LAYOUT_BOOKLET:
    case IDC_LAYOUT_TWO_SIDED:
    case IDC_LAYOUT_BINDING_A:
    case IDC_LAYOUT_BINDING_B:
      // A disabled control does not claim its letter, so the shown sub-page may use it for one of
      // its own.
      if (!enabled) return m_sheet.m_hWnd && m_sheet.ForwardKey(key);
      if (control == IDC_LAYOUT_NUP) OnNup();
      if (control == IDC_LAYOUT_POSTER) OnPoster();
      if (control == IDC_LAYOUT_BOOKLET) OnBooklet();
      if (control == IDC_LAYOUT_TWO_SIDED) OnTwoSided();
      if (control == IDC_LAYOUT_BINDING_A) OnBindingA();
      if (control == IDC_LAYOUT_BINDING_B) OnBindingB();
      break;
    case IDC_LAYOUT_BORDERLESS:
      // Where borderless is not offered its letter is left to the dialog.
      if (!m_bBorderless) return FALSE;
      OnBorderless();
      break;
    default:
      // A key the sub-page used is taken: the dialog's own letter search
      // would press the same labelled control a second time.
      return m_sheet.m_hWnd && m_sheet.ForwardKey(key);
  }
  // The focus moves as with a click, so the arrow keys go on from the new choice.
  if (window) window->SetFocus();
  return TRUE;
}

BOOL LayoutPropPage::OnHelpInfo(HELPINFO* info) {
  if (!m_pManager || !info) return TRUE;
  // A copy, since the shared list must stay without the pictures: the context menu uses it as it
  // is.
  std::vector<HelpTopic> topics = kLayoutTopics;
  topics.insert(topics.end(), kPopupTopics.begin(), kPopupTopics.end());
  PopupHelp(static_cast<HWND>(info->hItemHandle), *m_pManager, topics, info->iCtrlId);
  return TRUE;
}

void LayoutPropPage::OnContextMenu(CWnd* window, CPoint /*point*/) {
  // With no window given, the help is asked for the page itself.
  if (m_pManager) ContextMenuHelp(window ? window->m_hWnd : m_hWnd, *m_pManager, kLayoutTopics, kLayoutNoTopic);
}
