// What the three pages of the clean-and-test wizard share: the skin, the
// heading and step texts, the readiness check before a cleaning, a
// cleaning pass sent through the host, and the close routine every way
// out of the wizard runs.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"
#include "ui/utility/wizards/InkCarrier.h"

class CCleanAndTestCartPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CCleanAndTestCartPage)
  explicit CCleanAndTestCartPage(UINT templateId);
  ~CCleanAndTestCartPage() override;

  CTransStaticBmp m_CartridgePicture;  // 6023
  CTransStaticBmp m_CornerPicture;     // 6164
  transbkstatic m_Heading;
  InkCarrier m_Carrier;

  // Ends the wizard: the host session closed, the sheet ended, the window
  // told. Every way out runs it.
  void CloseRoutine();

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that the page's strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // The printer can take a cleaning: 1, else 0 after the not-ready dialog
  // has told the person why.
  BOOL EnsurePrinterReady();
  // One cleaning pass: readiness, the session when `openSession`, the
  // file for the carrier, its usage records, then page `nextPage`. A
  // carrier with no cleaning sends nothing and stays; a send the host
  // could not carry out ends the wizard. False when the page stays.
  bool Clean(bool openSession, int nextPage);
  // The picture and the step texts of the second and third pages.
  void InitInstructions(transbkstatic& look, transbkstatic& check, transbkstatic& verdict, transbkstatic& cleanAgain,
                        transbkstatic& inkUseNote, UINT verdictText);
  static void SetText(transbkstatic& control, UINT id);

 private:
  void ShowError(UINT message);
};
