// Page 4 of the utility window: the ways to reach the maker. Web links for
// supplies, support, registration, software, further contacts and (in
// North America) a special offer, each hidden by its override option; two
// pages installed beside the library (supplies numbers, technical
// support); the supplies telephone number from the driver's INI file; the
// ink gauges and the footer.
#pragma once

#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CGUIWizardLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/settings/CXKUSettingsPage.h"

class CXKUContactInfoPage : public CXKUSettingsPage {
 public:
  DECLARE_DYNCREATE(CXKUContactInfoPage)
  static constexpr UINT kTemplate = 6070;

  CXKUContactInfoPage();
  ~CXKUContactInfoPage() override;

  // Whether a locale id (any case) is one of the special offer's.
  static bool IsNorthAmerica(const char* localeId);

  CString m_sModuleDir;
  transbkstatic m_LinkLabel;
  transbkstatic m_Title;
  transbkstatic m_SuppliesHeading;      // 6078
  transbkstatic m_RegistrationHeading;  // 6079
  transbkstatic m_PhoneLabel;
  transbkstatic m_PhoneNumber;
  CGUIUrlLink m_HomeLink;
  CGUIUrlLink m_SuppliesLink;
  CGUIUrlLink m_SupportLink;
  CGUIUrlLink m_RegistrationLink;
  CGUIUrlLink m_SoftwareLink;
  CGUIUrlLink m_SpecialOfferLink;
  CGUIWizardLink m_SupplyNumbersLink;
  CGUIUrlLink m_TechSupportLink;
  CTransStaticBmp m_FramePicture;     // 6013
  CTransStaticBmp m_LogoPicture;      // 6161
  CTransStaticBmp m_SuppliesPicture;  // 6109
  CTransStaticBmp m_GlobePicture;     // 6108
  BOOL m_bNorthAmerica = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnPageCommand(UINT id) override;
  void DrawPage(CDC* memory) override;

 private:
  CString SuppliesPhoneNumber();
  void FollowOptionLink(CGUIUrlLink& link, LPCSTR option, bool withInk);
  void OpenLocalPage(LPCSTR name);
};
