// FaxPage: page 8 of the right-side sheet, the task page that faxes. In the
// scan view it scans the original (colour or black and white, photo or
// document) and hands it to the task framework's fax task; in the file view
// it faxes the files chosen in the file preview page. An edition that
// prints faxes through the printer ("IDO_PRINTTOFAX") has no choice of
// original: the whole page is sent.
//
// The right-side sheet shows it (OnPageShown); the main dialog reports the
// file view's selection (OnSelectionCountChanged).
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"

class CAIOBaseTask;

class FaxPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(FaxPage)

  static constexpr UINT kTemplate = 2055;
  // The originals, in the order of the radios and pictures.
  enum Original { kColourPhoto = 0, kBlackWhitePhoto = 1, kColourDocument = 2, kBlackWhiteDocument = 3 };

  FaxPage();

  void OnPageShown() override;
  void OnPrintNow() override;
  void OnSelectionCountChanged(int count) override;
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;

  BOOL OnInitDialog() override;

  // The scan intent and colour of the checked original.
  int ScanIntent();
  int ColourValue();

  int m_bPrintToFax = 0;
  int m_bJapan = 0;
  CButton m_originalRadios[4];
  CGUIButton m_originalPictures[4];
  CButton m_onePage;
  CButton m_severalPages;
  // 1164 (title), 1165, 1166, 1183 (instruction) and the count line 2138.
  transbkstatic m_texts[5];

 protected:
  // The task of a type; tests answer with tasks of their own.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsChecked(int original) { return m_originalRadios[original].GetCheck() == BST_CHECKED; }
  void CheckOriginal(int original);
  transbkstatic& Text(int id);
};
