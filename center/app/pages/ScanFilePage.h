// ScanFilePage: page 7 of the right-side sheet, the task page that scans the
// glass to a file. The person picks what lies on the glass (a radio or its
// picture) and a quality, and the action button runs the scan-to-file task,
// which asks for the file's name. A document (RTF, TXT, PDF) goes on to the
// document manager where the edition sends files there; any other new file
// is shown in the file view and the page stays.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/tasks/AIOTaskTypes.h"

class CAIOBaseTask;

class ScanFilePage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(ScanFilePage)
  static constexpr UINT kTemplate = 159;
  // The radios of the four kinds of original.
  static constexpr int kColourPhoto = 2152, kGreyPhoto = 2156, kColourDocument = 2161, kBlackWhiteDocument = 2159;

  ScanFilePage();

  void OnPrintNow() override;
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;

  // Checks the radio `radio` (colour photo for any other id) and selects
  // the quality that kind starts with.
  void SelectContent(int radio);
  // -1 when no radio is checked.
  int GetScanIntent();
  int GetColorIntent();
  int GetQualityCode();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  CButton m_colourPhoto;
  CButton m_greyPhoto;
  CButton m_colourDocument;
  CButton m_blackWhiteDocument;
  CGUIButton m_colourPhotoPicture;
  CGUIButton m_greyPhotoPicture;
  CGUIButton m_colourDocumentPicture;
  CGUIButton m_blackWhiteDocumentPicture;
  transbkstatic m_contentLabel;
  transbkstatic m_qualityLabel;
  transbkstatic m_instruction;
  CComboBox m_quality;

 protected:
  // A new task of `type` (null when there is none), the caller's to delete.
  // Tests answer through an override.
  virtual CAIOBaseTask* NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnColourPhoto() { ChooseContent(kColourPhoto); }
  afx_msg void OnGreyPhoto() { ChooseContent(kGreyPhoto); }
  afx_msg void OnColourDocument() { ChooseContent(kColourDocument); }
  afx_msg void OnBlackWhiteDocument() { ChooseContent(kBlackWhiteDocument); }
  afx_msg void OnQualityChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // A choice of the person's: the radio and its quality, then the main
  // dialog redoes the preview selection.
  void ChooseContent(int radio);
  bool Checked(CButton& radio) const;
};
