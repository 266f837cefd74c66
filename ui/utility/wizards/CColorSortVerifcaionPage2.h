// The verification wizard's last page for the colour-sort topics: which
// cartridge the holder of cartridge 1 holds and whether it is new. Next
// tells the host, checks the device's answer against the kind the topic
// expects (a message from the edition's texts when it differs), aligns a
// new cartridge and ends the wizard.
#pragma once

#include "ui/utility/wizards/CCartHolderPage.h"

class CColorSortVerifcaionPage2 : public CCartHolderPage {
 public:
  DECLARE_DYNAMIC(CColorSortVerifcaionPage2)
  CColorSortVerifcaionPage2();
  ~CColorSortVerifcaionPage2() override;

 protected:
  BOOL OnInitDialog() override;
  void InitializeCartSides() override;
  void OnNextbutton() override;
  void ShowCartridge(int id) override;

 private:
  // The message that the holder does not hold the kind the topic expects.
  void ShowMismatch(bool colourExpected);
};
