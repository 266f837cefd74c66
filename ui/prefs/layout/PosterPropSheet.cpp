#include "ui/prefs/layout/PosterPropSheet.h"

PosterPropSheet::PosterPropSheet() {
  AddPage(&m_grid2);
  AddPage(&m_grid3);
  AddPage(&m_grid4);
}

void PosterPropSheet::SetManager(PPDevModeManager* manager, CPosterPagesDlg* dialog) {
  for (PosterGridPage* grid : {&m_grid2, &m_grid3, &m_grid4}) grid->SetManager(manager, dialog);
}

PosterGridPage* PosterPropSheet::Grid(LONG size) {
  switch (size) {
    case 2:
      return &m_grid2;
    case 3:
      return &m_grid3;
    case 4:
      return &m_grid4;
    default:
      return nullptr;
  }
}
