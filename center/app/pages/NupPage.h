// NupPage: page 9 of the right-side sheet. Copies 2, 3, 4, 8 or 16
// originals onto each sheet through the multi-page copy task: the originals
// are scanned one after another (from the document feeder while it holds
// paper) over the locale's whole Letter or A4 area, and the layout is asked
// for in the output block (layout kind 6), never in the DEVMODE.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/tasks/AIOBaseTask.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class NupPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(NupPage)

  static constexpr UINT kTemplate = 2117;
  enum ControlId {
    kPicture = 2056,
    kLabel1 = 1119,
    kLabel2 = 1120,
    kNotice = 1122,
    kLabel3 = 2093,
    kTwoPerSheet = 1012,
    kThreePerSheet = 1013,
    kFourPerSheet = 1014,
    kEightPerSheet = 1015,
    kSixteenPerSheet = 1016,
    kAdvancedLink = 2057,
  };

  NupPage();
  ~NupPage() override;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnPageShown() override;
  void OnPrintNow() override;

  AIO_PRINT_LAYOUT BuildOutputBlock();
  // The whole Letter page in an inch locale, else the whole A4 page.
  static AIO_SCAN_AREA LocaleScanArea();

  CTransStaticBmp m_picture;
  transbkstatic m_label1;
  transbkstatic m_label2;
  TransStaticEdit m_notice;
  transbkstatic m_label3;
  CButton m_perSheet[5];
  CGUIUrlLink m_advancedLink;

 protected:
  // The task of a job; tests hand their own.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnAdvancedLink();
  DECLARE_MESSAGE_MAP()
};
