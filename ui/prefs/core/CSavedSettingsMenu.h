// The saved-settings panel that drops down under the main dialog's menu
// button: entries to save the current settings and to delete saved ones,
// the default set and the five slots by name (empty slots greyed), and a
// close button. Choosing an entry closes the panel, then runs the save or
// delete dialog or loads the set. The arrow keys, Enter and Space walk the
// entries; the entries' letters, and the digits 1 to 6 for the sets, choose
// at once; Escape, the close button and a click elsewhere close the panel.
// The save and delete entries have icons that choose them too. The main
// dialog owns one and creates its window again after a command
// destroyed it.
#pragma once

#include "ui/prefs/core/CDeleteSettingsDlg.h"
#include "ui/prefs/core/CDropDownMenu.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/core/CSaveSettingsDlg.h"
#include "ui/prefs/core/PPSavedSettings.h"
#include "ui/util/CGUIButton.h"

#include <utility>
#include <vector>

class CMenuButton;
class PPDevModeManager;
class PPMainSheetView;

class CSavedSettingsMenu : public CDropDownMenu {
 public:
  static constexpr int kEntries = 3 + PPSavedSettings::kSlotCount;

  CSavedSettingsMenu();

  void SetOwners(PPDevModeManager* manager, CMenuButton* button, PPMainSheetView* view);

 protected:
  BOOL OnInitDialog() override;
  void OnSaveSettings();
  void OnDeleteSettings();
  void OnLoadDefault();
  void OnLoadSlot(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  Cstatbk* Items(int& count) override {
    count = kEntries;
    return m_entries;
  }
  void RunEntry(int index) override;
  // The two commands above the saved sets.
  std::vector<int> SeparatorRows() override { return RowBetween(IDC_SAVED_DELETE, IDC_SAVED_HEADING); }
  bool OnMenuKey(UINT key) override;
  void PaintPictures(CDC* dc) override;
  bool DrawnByMenu(int id) const override { return id == IDC_SAVED_SAVE_ICON || id == IDC_SAVED_DELETE_ICON; }

  CDeleteSettingsDlg m_deleteDialog;
  CSaveSettingsDlg m_saveDialog;
  PPDevModeManager* m_pManager = nullptr;
  PPMainSheetView* m_pView = nullptr;
  Cstatbk m_entries[kEntries];
  CGUIButton m_saveIcon;
  CGUIButton m_deleteIcon;
  // The letters of save, delete and close with their command (0, 1, 2).
  std::vector<std::pair<char, int>> m_letters;
};
