// The colour dialog behind ChooseColorA (see commdlg.h): the record
// checked, the dialog run modally, the current colour kept in step with
// the grids and the red, green and blue values. Private to the module.
#pragma once

#include "platform/commdlg/commdlg.h"

namespace platform::commdlg {

class ColourDialog {
 public:
  explicit ColourDialog(CHOOSECOLORA& record);
  // TRUE for OK; FALSE for Cancel or a failure, which error names.
  BOOL run();
  DWORD error = 0;

 private:
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR initialize(WPARAM wParam);
  INT_PTR command(int id, int code);
  UINT_PTR callHook(UINT message, WPARAM wParam, LPARAM lParam) const;
  bool has(DWORD flag) const { return (record_.Flags & flag) != 0; }
  void openFully();
  void setCurrent(COLORREF colour, bool showValues);
  void takeTypedValues();
  void addToCustomColours();
  void ok();

  CHOOSECOLORA& record_;
  HWND dialog_ = nullptr;
  COLORREF current_ = 0;
  // The part of the dialog's width that only the full form shows.
  int fullOnlyWidth_ = 0;
  bool showingValues_ = false;  // the edits' own changes are not typing
  int customTarget_ = -1;       // the custom cell last clicked
  int nextCustom_ = 0;
  UINT colourOk_;
  UINT setRgb_;
};

}  // namespace platform::commdlg
