/*
 * Owns the five pages of a property sheet and passes the manager, summary areas, refreshes and
 * keys on to them. The constructor fixes the index of each page; the other methods address a page
 * by that index or go to the active one.
 */
#include "ui/prefs/pages/PrinterPropSheet.h"

#include "ui/prefs/pages/PagesResources.h"
#include "ui/prefs/pages/PaperMediaPropPage.h"
#include "ui/prefs/pages/PaperPropPage.h"
#include "ui/prefs/pages/QualityPropPage.h"

namespace {

// Read in the constructor, so a maker installed later leaves an existing sheet's layout page as it
// is.
PrinterPropSheet::PageMaker g_layoutPageMaker = nullptr;

}  // namespace

void PrinterPropSheet::SetLayoutPageMaker(PageMaker maker) { g_layoutPageMaker = maker; }

PrinterPropSheet::PrinterPropSheet() {
  m_pages[kQuality] = std::make_unique<QualityPropPage>();
  m_pages[kPaper] = std::make_unique<PaperPropPage>();
  m_pages[kLayout] = g_layoutPageMaker ? g_layoutPageMaker() : std::make_unique<PrefsPropPage>(IDD_PAGE_LAYOUT);
  m_pages[kMediaPaper] = std::make_unique<PaperMediaPropPage>();
  m_pages[kQualityList] = std::make_unique<QualityPropPageNoMediaSense>();
  // AddPage takes a plain pointer and m_pages keeps the ownership. Adding in array order makes the
  // sheet's page index equal the Index value.
  for (auto& page : m_pages) AddPage(page.get());
}

void PrinterPropSheet::SetManager(PPDevModeManager* manager) {
  for (auto& page : m_pages) page->SetManager(manager);
}

void PrinterPropSheet::SetManagerForLastPage(PPDevModeManager* manager) { m_pages[kQualityList]->SetManager(manager); }

void PrinterPropSheet::SetPageRects(const std::array<CRect, 8>& r) {
  // Each page gets the areas that summarise what it sets.
  m_pages[kQuality]->SetPageRects({r[0], r[1], r[2], r[5]});
  m_pages[kQualityList]->SetPageRects({r[0], r[1], r[2], r[5]});
  // A page's InvalidateSummary counts within its own list: index 0 means r[5] here but r[0] on the
  // quality pages.
  m_pages[kPaper]->SetPageRects({r[5], r[2], r[6], r[7]});
  m_pages[kMediaPaper]->SetPageRects({r[5], r[2], r[6], r[7]});
  m_pages[kLayout]->SetPageRects({r[2], r[3], r[4], r[5], r[7]});
}

void PrinterPropSheet::RefreshPage(int index) {
  if (index < 0 || index >= kPageCount) return;
  m_pages[index]->Refresh();
}

BOOL PrinterPropSheet::ForwardKey(UINT key) {
  // The cast holds because the constructor adds nothing but PrefsPropPage objects.
  if (auto* page = static_cast<PrefsPropPage*>(GetActivePage())) page->HandleKey(key);
  return TRUE;
}

PrefsPropPage* PrinterPropSheet::Page(int index) const {
  return index >= 0 && index < kPageCount ? m_pages[index].get() : nullptr;
}

// Key codes below 0x21, such as Tab (0x09) and Space (0x20), stay with the sheet, while A (0x41)
// goes up.
BOOL PrinterPropSheet::PreTranslateMessage(MSG* message) {
  // Alt and a letter inside the pages reaches the main dialog's letters.
  if (message->message == WM_SYSKEYDOWN && message->wParam >= 0x21) {
    if (CWnd* parent = GetParent()) return parent->PreTranslateMessage(message);
  }
  return CPropertySheet::PreTranslateMessage(message);
}
