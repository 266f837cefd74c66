// The verification wizard's last page on a one-cartridge printer: which
// cartridge sits in the holder and whether it is new. Next tells the host,
// aligns a new cartridge where the flow asks for it, shows a pending
// cartridge problem notice and ends the wizard; it stays disabled while no
// cartridge is chosen.
#pragma once

#include "ui/utility/wizards/CCartHolderPage.h"
#include "ui/utility/wizards/InkCarrier.h"

class CSingleCartVerifcaionPage2 : public CCartHolderPage {
 public:
  DECLARE_DYNAMIC(CSingleCartVerifcaionPage2)
  CSingleCartVerifcaionPage2();
  ~CSingleCartVerifcaionPage2() override;

  void UpdateNextButton();

 protected:
  void InitializeCartSides() override;
  void OnNextbutton() override;
  void ShowCartridge(int id) override;
  int OldNewDefault() override;
  void AfterSelection() override { UpdateNextButton(); }

 private:
  InkCarrier m_carrier;
};
