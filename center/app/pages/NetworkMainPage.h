// NetworkMainPage: page 15 of the right-side sheet, the scan view's main
// page while the current scan device is a network device on an edition
// that scans on the network (the main dialog chooses it over page 0). One
// fixed page: the network device's two texts, asked of the query task each
// time they are shown; links to the install helper program, the
// application list editor and the fax printer choice. Its scan and copy
// controls are only made and styled: they do nothing here.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOReturn.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"

#include <memory>

class NetworkMainPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(NetworkMainPage)

  static constexpr UINT kTemplate = 136;
  enum Control : int {
    kScanTitle = 1025,
    kScanLabel = 1016,
    kScanList = 1011,
    kScanButton = 1010,
    kScanLink = 1017,
    kCopyTitle = 1024,
    kCopyLabel = 1066,
    kCopies = 1068,
    kCopiesSpin = 2097,
    kCopyList = 1067,
    kCopyButton = 1065,
    kCopyLink = 1023,
    kSecondBand = 1009,
    kFirstBand = 1012,
    kLabel1 = 1230,
    kLabel2 = 1231,
    kDeviceText1 = 1236,
    kLabel3 = 1232,
    kDeviceText2 = 1237,
    kInstallHelperLink = 1233,
    kApplicationsLink = 1234,
    kFaxPrinterLink = 1235,
  };
  // Both texts while the device cannot be asked.
  static constexpr UINT kUnknownText = 1238;

  NetworkMainPage();

  // The two device texts afresh from the query task.
  void RefreshDeviceInfo();
  // The query task of kind 5 run into `result`: TRUE when it answered 1.
  BOOL QueryNetworkDeviceInfo(CAIOReturn* result);

  BOOL OnInitDialog() override;

  CGUIFont m_pageFont;
  // The two section bands (the page base's second bitmap is another control).
  CTransStaticBmp m_firstBand;
  CTransStaticBmp m_secondBand;
  CGUILink m_scanTitle;
  transbkstatic m_scanLabel;
  CComboBox m_scanList;
  CGUIButton m_scanButton;
  CGUIUrlLink m_scanLink;
  CGUILink m_copyTitle;
  transbkstatic m_copyLabel;
  CEdit m_copies;
  CSpinButtonCtrl m_copiesSpin;
  CComboBox m_copyList;
  CGUIButton m_copyButton;
  CGUIUrlLink m_copyLink;
  transbkstatic m_label1;
  transbkstatic m_label2;
  transbkstatic m_deviceText1;
  transbkstatic m_label3;
  transbkstatic m_deviceText2;
  CGUIUrlLink m_installHelperLink;
  CGUIUrlLink m_applicationsLink;
  CGUIUrlLink m_faxPrinterLink;

 protected:
  // The query task; tests answer through it.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);
  // The application list editor, run modally.
  virtual void RunAppListEditor();

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  void OnRunInstallHelper();
  void OnEditApplications();
  void OnChooseFaxPrinter();
  void InitTitleLink(CGUILink& link);
  void InitSectionLink(CGUIUrlLink& link);
  void InitTextLink(CGUIUrlLink& link);
  void DrawUnderline(CDC* dc, CWnd& control);
};
