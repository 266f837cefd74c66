// The pages of one preferences window: the page container over the main
// dialog's page area and the tab selector beside it, made when the main
// dialog initialises. The library's entries install it as the main
// dialog's page host.
#pragma once

#include "ui/prefs/core/PPPageHost.h"
#include "ui/prefs/pages/PrinterPropSheet.h"
#include "ui/prefs/pages/PrinterTabButton.h"

class PrinterPages : public PPPageHost {
 public:
  static std::unique_ptr<PPPageHost> Make() { return std::make_unique<PrinterPages>(); }

  bool Create(CDialog* dialog, PPDevModeManager* manager, LONG autoMedia) override;
  BOOL ForwardKey(UINT key) override { return m_sheet.ForwardKey(key); }
  void UpdateMediaButton() override;
  void OnDialogPaint() override;
  int ActiveIndex() const override { return m_sheet.m_hWnd ? m_sheet.GetActiveIndex() : -1; }
  void RunPrintQualityDialog(PPMainSheetView* mainDialog) override;

  PrinterPropSheet& Sheet() { return m_sheet; }
  PrinterTabButton& TabButton() { return m_tabButton; }

 private:
  CDialog* m_pDialog = nullptr;
  PPDevModeManager* m_pManager = nullptr;
  CRect m_pageArea;
  PrinterPropSheet m_sheet;
  PrinterTabButton m_tabButton;
};
