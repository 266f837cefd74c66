#include "ui/prefs/layout/OptionsPropSheet.h"

#include "ui/prefs/layout/LayoutResources.h"

OptionsPropSheet::OptionsPropSheet()
    : m_booklet(IDD_LAYOUT_BOOKLET, IDC_BOOKLET_PICTURE, IDB_BOOKLET, IDC_BOOKLET_TEXT, IDS_BOOKLET_TEXT),
      m_mirror(IDD_LAYOUT_MIRROR, IDC_MIRROR_PICTURE, IDB_MIRROR, IDC_MIRROR_TEXT, IDS_MIRROR_TEXT),
      m_pages{&m_overview, &m_poster, &m_banner, &m_booklet, &m_nup, &m_mirror, &m_borderless} {
  for (LayoutSubPage* page : m_pages) AddPage(page);
}

void OptionsPropSheet::SetManager(PPDevModeManager* manager, LayoutPropPage* page) {
  for (LayoutSubPage* each : m_pages) each->SetManager(manager, page);
}

void OptionsPropSheet::SetOverviewRows(const std::array<int, 6>& heights) { m_overview.SetRows(heights); }

void OptionsPropSheet::SetRadioExtent(LayoutChoiceRules::Choice choice, int top, int bottom) {
  if (choice > LayoutChoiceRules::kNormal && choice < LayoutChoiceRules::kChoiceCount)
    m_pages[choice]->SetRadioExtent(top, bottom);
}

BOOL OptionsPropSheet::ForwardKey(UINT key) {
  const int index = GetActiveIndex();
  return index >= 0 && index < LayoutChoiceRules::kChoiceCount && m_pages[index]->m_hWnd &&
         m_pages[index]->HandleKey(key);
}

LayoutSubPage* OptionsPropSheet::Page(int index) {
  return index >= 0 && index < LayoutChoiceRules::kChoiceCount ? m_pages[index] : nullptr;
}

BOOL OptionsPropSheet::PreTranslateMessage(MSG* message) {
  // Only the layout page's choices turn the sub-pages: Ctrl+Tab, Ctrl+Page
  // Up and Down do not. Alt and a letter the sub-page did not use goes up
  // the windows to the layout page.
  if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) return FALSE;
  return CPropertySheet::PreTranslateMessage(message);
}
