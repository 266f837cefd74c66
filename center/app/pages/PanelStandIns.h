// Plain stand-ins of the panels of the main right side page not built yet
// (the scan panel, template 133; the task links panel, 151): expandable
// sections that take the sizes their page gives them and answer the
// settings queries with values a test or the defaults set.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "center/util/AIOTypes.h"
#include "ui/util/CGUIExpandWnd.h"

// What a panel stand-in answers for the scan part of a job.
struct PanelScanSettingsStandIn {
  int intent = AIO_SCAN_COLOR_PHOTO;
  int colour = AIO_COLOR_COLOR;
  int brightness = 0;
  int level = 128;
  int resolution = 200;
  AIO_SCAN_AREA area{-1, -1, -1, -1, 0};
};

// The look the three share: white, with the section's frame.
class PanelStandIn : public CGUIExpandWnd {
 public:
  PanelStandIn(UINT templateId, CWnd* parent) : CGUIExpandWnd(templateId, parent) {}

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()
};

class ScanToControlDlgStandIn : public PanelStandIn {
 public:
  static constexpr UINT kTemplate = 133;
  explicit ScanToControlDlgStandIn(CWnd* parent = nullptr) : PanelStandIn(kTemplate, parent) {}

  // The section's size (1 expanded, 2 middle, 3 collapsed, 4 second
  // collapsed), its controls fitted and its place repainted.
  void SetPanelSize(int size);
  // Colour, brightness, level, resolution and area; the intent is not the
  // scan panel's to answer.
  void GetScanSettings(int* colour, int* brightness, int* level, int* resolution, AIO_SCAN_AREA* area) const;

  PanelScanSettingsStandIn m_settings;
};

class TaskLinksControlDlgStandIn : public PanelStandIn {
 public:
  static constexpr UINT kTemplate = 151;
  explicit TaskLinksControlDlgStandIn(CWnd* parent = nullptr) : PanelStandIn(kTemplate, parent) {}

  // The section's rectangles and whether its host is the file-view page.
  void Init(CRect collapsed, CRect middle, CRect expanded, int fileView);
  void SetPanelSize(int size);
  int IsFileView() const { return m_bFileView; }

 private:
  int m_bFileView = 0;
};
