// The side menu that drops down under the main dialog's third menu button:
// the advanced colour and booklet options dialogs, the status program's
// ink-levels, ordering and toolbox pages, the job status options, the
// version information, the automatic media dialog (on editions that offer
// paper calibration) and a close button. Choosing an item closes the menu, then starts the status program
// for this printer or runs the dialog. The arrow keys, Enter and Space walk
// the items; their letters choose at once (a disabled item's letter is
// taken and does nothing); Escape, the close button and a click elsewhere
// close the menu. The main dialog owns one and creates its window again
// after an item destroyed it.
#pragma once

#include "ui/prefs/core/CDropDownMenu.h"
#include "ui/prefs/core/PrefsResources.h"

class CMenuButton;
class CPPMainSheet;
class PPDevModeManager;

class CPPSideMenu : public CDropDownMenu {
 public:
  static constexpr int kItems = 8;

  // Given at every opening: what the automatic media dialog needs of the
  // main dialog (its automatic media value, the page it shows and the area
  // that shows the media) and the button that opened the menu.
  void SetOwner(PPDevModeManager* manager, CPPMainSheet* dialog, LONG autoMediaDefault, int pageIndex,
                const CRect& mediaArea, CMenuButton* button);

 protected:
  BOOL OnInitDialog() override;
  void OnItem(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  Cstatbk* Items(int& count) override {
    count = kItems;
    return m_items;
  }
  void RunEntry(int index) override;
  // The settings dialogs above the status program's pages and the job
  // status options, the version information below them.
  std::vector<int> SeparatorRows() override;
  bool OnMenuKey(UINT key) override;
  void RunAutoMediaDialog();
  void RunAdvancedColor();
  void RunBookletOptions();
  void RunJobStatusOptions();
  void RunVersion();

  PPDevModeManager* m_pManager = nullptr;
  CPPMainSheet* m_pMainDialog = nullptr;
  LONG m_lAutoMediaDefault = 0;
  int m_nPageIndex = 0;
  CRect m_mediaArea;
  Cstatbk m_items[kItems];
};
