// The paper loaded in the printer, on the center's copy and print pages:
// a list of paper names whose items carry their Windows (or driver) paper
// codes. The list kind chooses the papers: 3 Letter and A4, 2 the photo
// papers, any other every paper; the long names give the paper's size too.
// A borderless code selects its standard paper, and the chosen paper is
// given back in its borderless form on request.
#pragma once

#include "center/controls/AIOComboBox.h"

class CPaperSizeComboBox : public CAIOComboBox {
 public:
  CPaperSizeComboBox();
  ~CPaperSizeComboBox() override;

  // Stores the list kind and the long-names flag and fills the list.
  void Initialize(int kind, int longNames);
  // Selects the paper (a borderless code its standard paper) and answers
  // 1; else the locale's default paper and 0.
  int SetCurSelection(short paper);
  // The chosen paper's code, without a choice the locale's (Letter or A4);
  // with `borderless` set its borderless code.
  short GetPaperSize(int borderless);
  // Empties and fills the list by the members below (the center program
  // also calls it after setting them).
  void InitComboBox();

  int m_nListKind = 1;
  int m_bLongNames = 1;

 private:
  void AddPaperSize(UINT longText, UINT shortText, short paper);
  void SetDefaultSelection();
  static short BorderlessToStandard(short paper);
  static short StandardToBorderless(short paper);
};
