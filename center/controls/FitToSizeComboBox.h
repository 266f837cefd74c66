// The size of the printed photo on the center's copy, print and photo
// layout pages: "fit to page" (optional, first) and the fifteen photo sizes
// that fit on the chosen paper. The list is refilled when the paper
// changes; each item points at its size.
//
// The paper's printable size is the paper's own size, less the printer's
// margins when a printer is named (SetFriendlyName) and the edition does
// not print that paper borderless.
#pragma once

#include "center/controls/AIOComboBox.h"

#include <memory>

// Width and height of a printed image in inches; (0, 0) means none.
struct AIO_OUTPUT_SIZE {
  float width;
  float height;
};

class CFitToSizeComboBox : public CAIOComboBox {
 public:
  CFitToSizeComboBox();
  ~CFitToSizeComboBox() override;
  CFitToSizeComboBox(const CFitToSizeComboBox&) = delete;
  CFitToSizeComboBox& operator=(const CFitToSizeComboBox&) = delete;

  // Refills the list when the code differs from the one shown.
  void SetPaperSize(short paper);
  // The selected item's size; (0, 0) without a selection or for the sizes
  // beyond 8.5 x 14 inches.
  AIO_OUTPUT_SIZE GetOutputSize();
  // The paper's printable size; (0, 0) before the list was first filled.
  AIO_OUTPUT_SIZE GetPaperOutputSize();
  BOOL IsFitToPageSelected();
  // Selects the first item of exactly that size and answers 1; else item 0
  // and 0.
  int SetCurSelection(AIO_OUTPUT_SIZE size);
  // The printer whose margins count; at most 259 bytes are kept.
  void SetFriendlyName(const char* name);

  short m_nPaperSize = 0;
  // Whether the list starts with "fit to page"; the owner may clear it
  // before the list is refilled.
  int m_bFitToPage = 1;
  // Empty: no margins are taken off the paper.
  char m_szFriendlyName[260] = {};

 protected:
  void PreSubclassWindow() override;

 private:
  void InitComboBox();
  void AddPhotoSize(UINT id, const AIO_OUTPUT_SIZE* size);
  AIO_OUTPUT_SIZE GetOutputSizeBasedOnPaperSize();

  std::unique_ptr<AIO_OUTPUT_SIZE> m_pPaperOutputSize;  // null until the list is first filled
};
