// ModifyImagePage: page 5 of the right-side sheet, the task page that hands
// an image to an image application of the center's list. In the file view
// it opens the file chosen in the file list with the application; in the
// scan view it scans the current scan area for it (for the document
// manager: a scan to a file that the document manager then opens). Every
// action, done or not, ends with Back.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/AppComboBox.h"
#include "center/tasks/AIOBaseTask.h"

#include <memory>

class ModifyImagePage : public AIORSPropertyPage {
 public:
  static constexpr UINT kTemplate = 157;
  enum Control : int {
    kBackButton = 1010,
    kActionButton = 1011,
    kPreviewLink = 2016,
    kHeaderBitmap = 1104,
    kSecondBitmap = 2087,
    kTitle = 1118,
    kTitleLine = 1119,
    kLabel = 1120,
    kApplicationList = 1121,
    kInstruction = 1122,
  };
  // The fixed scan values of the page's scans: the colour photo's intent
  // and quality entry.
  static constexpr int kScanIntent = 3, kScanQuality = 2;

  ModifyImagePage();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnPageShown() override;
  void OnPrintNow() override;
  // The scan panel's values with colour 2 and 200 dpi.
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;
  void OnSelectionCountChanged(int count) override;

  transbkstatic m_titleLine;
  transbkstatic m_label;
  transbkstatic m_instruction;
  CAppComboBox m_applicationList;

 protected:
  // The tasks of an action; tests see through it what the page hands them.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The action on the file chosen in the file view, or on a scan.
  void OpenChosenFile(tagVIEWAPPINFO* application, CAIOLogger& logger);
  void ScanForApplication(tagVIEWAPPINFO* application, CAIOLogger& logger);
  bool InFileView() const;
  CString ChosenFile() const;
};
