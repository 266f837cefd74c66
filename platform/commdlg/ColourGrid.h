// The grids of the colour dialog: a control of rows of equal colour cells
// (the client area divided by the columns and rows) that a click or the
// arrow keys choose in, telling its parent by WM_COMMAND
// (kCellChosen, the control's id). The dialog gives it the colours and
// the number of columns; a grid of one cell shows the current colour.
// Private to the module.
#pragma once

#include "platform/base/base.h"
#include "platform/user/user.h"

#include <vector>

namespace platform::commdlg {

class ColourGrid {
 public:
  // The window class, registered for the process on first use.
  static const char* className();
  // The notification code of a cell chosen by the user.
  static constexpr WORD kCellChosen = 1;

  // Through the control's window; each does nothing to a missing control.
  static void setColours(HWND grid, const std::vector<COLORREF>& colours, int columns);
  static void select(HWND grid, int cell);  // -1: none
  static int selection(HWND grid);

 private:
  static constexpr UINT kSelectionMessage = WM_USER + 1;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  int cellAt(HWND window, POINT point) const;
  RECT cellRect(HWND window, int cell) const;
  int rows() const;
  void paint(HWND window) const;
  void choose(HWND window, int cell);
  void move(HWND window, UINT key);

  std::vector<COLORREF> colours_;
  int columns_ = 1;
  int selected_ = -1;
};

}  // namespace platform::commdlg
