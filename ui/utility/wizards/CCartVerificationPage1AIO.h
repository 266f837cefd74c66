// The all-in-one variant of the cartridge verification wizard's first
// page: six or seven paragraphs of instructions chosen by the edition's
// cover, latch and family options; started by the device's own cartridge
// change, its second button tests the cartridges instead of cancelling.
#pragma once

#include "ui/utility/wizards/CCartVerificationPage1.h"

#include <vector>

class CCartVerificationPage1AIO : public CCartVerificationPage1 {
 public:
  DECLARE_DYNAMIC(CCartVerificationPage1AIO)
  static const Controls kAioControls;

  CCartVerificationPage1AIO();
  ~CCartVerificationPage1AIO() override;

 protected:
  BOOL OnInitDialog() override;
  CString InstructionText() override;
  void OnSecondButton() override;
};

// The string ids of the all-in-one instructions for the edition's options,
// in order (the operator-panel paragraph last when it applies).
std::vector<UINT> AioInstructionParagraphs(bool twoCovers, bool aioFamily, bool latch, bool panelParagraph);
