// The sheet of the multi-page dialog's two pages (the poster's and the
// pages per sheet's), a child of the dialog with its tab row hidden: the
// dialog's radios choose the page, and so do no keys of the sheet.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/dialogs/MultiPageNupPropPage.h"
#include "ui/prefs/dialogs/MultiPagePosterPropPage.h"
#include "ui/prefs/layout/TablessPropSheet.h"

#include <array>

class CMultiPageDlg;
class PPDevModeManager;

class MultiPagePropSheet : public TablessPropSheet {
 public:
  MultiPagePropSheet();

  void SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog);
  // Shows page `index` over the whole sheet; nothing for the shown page or
  // an index out of range.
  void ShowPage(int index);
  void UnhighlightPages();
  // OK of the dialog: mode 0 stores the poster page, 1 the pages-per-sheet
  // page, any other nothing.
  void SavePage(PPDevModeManager* manager, int mode);

  MultiPagePosterPropPage& PosterPage() { return m_poster; }
  MultiPageNupPropPage& NupPage() { return m_nup; }

 private:
  // In the order of the dialog's modes.
  std::array<MultiPagePropPage*, 2> Pages() { return {&m_poster, &m_nup}; }

  MultiPagePosterPropPage m_poster;
  MultiPageNupPropPage m_nup;
};
