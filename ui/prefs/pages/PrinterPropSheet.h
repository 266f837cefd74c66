// The page container of the preferences window: a property sheet made as a
// child of the main dialog, its own tabs hidden (the tab selector beside it
// switches the pages), owning the five pages in their fixed order. It hands
// the pages the settings manager and the main dialog's summary areas, and
// routes refreshes and the main dialog's letters to them.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/pages/PrefsPropPage.h"

#include <array>
#include <memory>

class PPDevModeManager;

class PrinterPropSheet : public CPropertySheet {
 public:
  // The pages by index: quality with automatic media sensing, paper,
  // layout, media paper, quality with a paper-type list.
  enum Index : int { kQuality = 0, kPaper = 1, kLayout = 2, kMediaPaper = 3, kQualityList = 4, kPageCount = 5 };

  PrinterPropSheet();

  // The layout page comes from a library of its own, which the entries
  // install here; without one the layout tab stands empty.
  using PageMaker = std::unique_ptr<PrefsPropPage> (*)();
  static void SetLayoutPageMaker(PageMaker maker);

  // Before the container window is made.
  void SetManager(PPDevModeManager* manager);
  void SetManagerForLastPage(PPDevModeManager* manager);
  // R1 to R8 of the main dialog, in its client coordinates.
  void SetPageRects(const std::array<CRect, 8>& rects);
  // An index outside 0-4 does nothing.
  void RefreshPage(int index);
  // Gives the key to the active page's letters; the key counts as taken.
  BOOL ForwardKey(UINT key);
  PrefsPropPage* Page(int index) const;
  BOOL PreTranslateMessage(MSG* message) override;

 private:
  std::array<std::unique_ptr<PrefsPropPage>, kPageCount> m_pages;
};
