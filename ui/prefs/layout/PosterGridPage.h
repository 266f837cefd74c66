// One grid page of the poster's sheet-selection dialog: a picture button
// per sheet of a 2 x 2, 3 x 3 or 4 x 4 poster, raised while its sheet is
// printed; a click, Space or Enter toggles it. After every change the
// dialog rebuilds the selection into the settings.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PagePalette.h"
#include "ui/util/COwnButton.h"

#include <array>
#include <memory>

class CPosterPagesDlg;
class PPDevModeManager;

class PosterGridPage : public CPropertyPage {
 public:
  // `size`: 2, 3 or 4 sheets a side.
  explicit PosterGridPage(int size);

  void SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog);
  int Size() const { return m_size; }
  int CellCount() const { return m_size * m_size; }
  // 1 for a chosen sheet, 0 for one left out.
  LONG Chosen(int cell) const { return cell >= 0 && cell < CellCount() ? m_chosen[cell] : 0; }
  void SelectAll();
  void ClearAll();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  // The settings' flag that the stored selection was made for this size.
  bool SizeFlag() const;
  void Toggle(int cell);
  void Show(int cell, bool raised);

  int m_size;
  UINT m_firstCell;
  PPDevModeManager* m_pManager = nullptr;
  CPosterPagesDlg* m_pDialog = nullptr;
  std::array<std::unique_ptr<COwnButton>, 16> m_cells;
  std::array<LONG, 16> m_chosen{};
  PagePalette m_palette;
};
