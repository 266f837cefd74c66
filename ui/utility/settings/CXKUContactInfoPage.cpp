/*
 * Fills, paints and serves a property page of contact links. OnInitDialog binds the controls,
 * reads the user's locale and hides what the locale and the edition's options rule out. Painting
 * arrives through the base class, which calls DrawPage, and clicks arrive through its OnCommand,
 * which hands the ids it does not own to OnPageCommand. FollowOptionLink reads a web link's page
 * name at the time of the click, while OpenLocalPage uses the folder stored when the page was set
 * up.
 */
#include "ui/utility/settings/CXKUContactInfoPage.h"

#include "platform/shell/shell.h"
#include "ui/util/QzvIniFile.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>
#include <string>

namespace {

// The support address of the PC maker's editions, which replaces the
// edition's support page when the order buttons are on.
constexpr const char* kDefaultSupportAddress = "https://support.example.com/";

// The value is compared as the text "1", so an override option that holds an address leaves its
// link visible, while "1" hides it.
bool Overridden(LPCSTR option) { return g_XkuProduct.CompareSetting(option, CString("1")) != FALSE; }

}  // namespace

IMPLEMENT_DYNCREATE(CXKUContactInfoPage, CPropertyPage)

CXKUContactInfoPage::CXKUContactInfoPage() : CXKUSettingsPage(kTemplate, {6044, 6043, 6045, 6042}) {}

CXKUContactInfoPage::~CXKUContactInfoPage() = default;

// The whole eight-digit text has to match: "00001009" gives true, while "1009", an empty text and
// null give false.
bool CXKUContactInfoPage::IsNorthAmerica(const char* localeId) {
  return localeId &&
         (platform::equalsIgnoreCase(localeId, "00000409") || platform::equalsIgnoreCase(localeId, "00001009"));
}

void CXKUContactInfoPage::DoDataExchange(CDataExchange* pDX) {
  CXKUSettingsPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6040, m_LinkLabel);
  DDX_Control(pDX, 6077, m_Title);
  DDX_Control(pDX, 6078, m_SuppliesHeading);
  DDX_Control(pDX, 6079, m_RegistrationHeading);
  DDX_Control(pDX, 6030, m_PhoneLabel);
  DDX_Control(pDX, 6003, m_PhoneNumber);
  DDX_Control(pDX, 6016, m_HomeLink);
  DDX_Control(pDX, 6070, m_SuppliesLink);
  DDX_Control(pDX, 6071, m_SupportLink);
  DDX_Control(pDX, 6072, m_RegistrationLink);
  DDX_Control(pDX, 6073, m_SoftwareLink);
  DDX_Control(pDX, 6076, m_SpecialOfferLink);
  DDX_Control(pDX, 6074, m_SupplyNumbersLink);
  DDX_Control(pDX, 6075, m_TechSupportLink);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
  DDX_Control(pDX, 6109, m_SuppliesPicture);
  DDX_Control(pDX, 6108, m_GlobePicture);
}

CString CXKUContactInfoPage::SuppliesPhoneNumber() {
  // The leading :: picks the free function; without it the name would find this member, which
  // takes no arguments. The doubled N in the last option name is part of the key and has to stay.
  return ::SuppliesPhoneNumber(utility::Option("IDO_PHONENUMBER_INIFILE_NAME"), utility::Option("IDO_PHONENUMBER_SECTION_NAME"),
                               utility::Option("IDO_PHONENNUMBER_DEFAULT_KEY_NAME"));
}

BOOL CXKUContactInfoPage::OnInitDialog() {
  // Runs first because it leads to DoDataExchange; until then the control members have no window
  // for the calls below to act on.
  CXKUSettingsPage::OnInitDialog();
  // OpenLocalPage adds a file name straight to this folder, so the text has to end with a
  // backslash.
  m_sModuleDir = CString(utility::OwnFolder().c_str());
  char locale[16] = {};
  char language[64] = {};
  Get32CountryLanguage(locale, language);
  m_bNorthAmerica = IsNorthAmerica(locale) ? 1 : 0;

  SetText(m_LinkLabel, 17);
  SetText(m_Title, 4);
  m_Title.SetBold();
  // Zero means that the string gave no usable number, and the title then keeps its size.
  if (const int size = HeadingSize(8008); size > 0) m_Title.SetSize(size);
  for (auto [heading, id] : {std::pair{&m_SuppliesHeading, 5u}, std::pair{&m_RegistrationHeading, 6u}}) {
    SetText(*heading, id);
    heading->SetBold();
    heading->SetTextColor(RGB(0, 0, 0));
  }
  if (OrderButtons()) {
    m_PhoneLabel.ShowWindow(SW_SHOW);
    m_PhoneNumber.ShowWindow(SW_SHOW);
    m_PhoneNumber.SetWindowText(SuppliesPhoneNumber());
  } else {
    m_PhoneLabel.ShowWindow(SW_HIDE);
    m_PhoneNumber.ShowWindow(SW_HIDE);
  }

  // What the window's sheet prepares once for the page: pictures, links.
  m_FramePicture.Initialize(6014, kGreen, CTransStaticBmp::Position(0));
  m_LogoPicture.Initialize(6338, kGreen, CTransStaticBmp::Position(2));
  m_SuppliesPicture.Initialize(6027, kGreen, CTransStaticBmp::Position(2));
  m_GlobePicture.Initialize(6026, kGreen, CTransStaticBmp::Position(2));
  const std::pair<CGUILink*, UINT> links[] = {
      {&m_SuppliesLink, 10},        {&m_SupportLink, 12},       {&m_RegistrationLink, 13},   {&m_SoftwareLink, 14},
      {&m_SupplyNumbersLink, 6250}, {&m_TechSupportLink, 6251}, {&m_SpecialOfferLink, 6416}, {&m_HomeLink, 16}};
  for (const auto& [link, text] : links) {
    link->Initialize(6069, 6069, 6069, kGreen, RGB(255, 255, 255));
    SetText(*link, text);
  }
  m_SupplyNumbersLink.SetTextUnderline();
  m_TechSupportLink.SetTextUnderline();
  // From here on links are hidden and none is shown again, so the rules add up in any order: with
  // locale 00001009 and the special offer's override set to "1", the offer stays hidden.
  if (!m_bNorthAmerica) m_SpecialOfferLink.ShowWindow(SW_HIDE);
  const std::pair<LPCSTR, CWnd*> overrides[] = {
      {"IDO_SPECIALOFFER_URL_OVERRIDE", &m_SpecialOfferLink}, {"IDO_SUPPLIES_URL_OVERRIDE", &m_SuppliesLink},
      {"IDO_SUPPORT_URL_OVERRIDE", &m_SupportLink},           {"IDO_REGISTRATION_URL_OVERRIDE", &m_RegistrationLink},
      {"IDO_SOFTWARE_URL_OVERRIDE", &m_SoftwareLink},         {"IDO_MORECONTACT_URL_OVERRIDE", &m_HomeLink}};
  for (const auto& [option, link] : overrides)
    if (Overridden(option)) link->ShowWindow(SW_HIDE);
  if (Overridden("IDO_MORECONTACT_URL_OVERRIDE")) m_LinkLabel.ShowWindow(SW_HIDE);
  if (OrderButtons()) {
    m_SupplyNumbersLink.ShowWindow(SW_HIDE);
    m_TechSupportLink.ShowWindow(SW_HIDE);
  }
  if (!g_XkuProduct.CompareSetting("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", 1)) m_SupplyNumbersLink.ShowWindow(SW_HIDE);
  return TRUE;
}

void CXKUContactInfoPage::DrawPage(CDC* memory) {
  // Later drawing covers earlier drawing on the same context, so the pictures go under the gauges,
  // links and buttons.
  for (CTransStaticBmp* picture : {&m_FramePicture, &m_LogoPicture, &m_SuppliesPicture, &m_GlobePicture})
    picture->DrawBmp(memory);
  m_InkDisplay.DrawTanks(memory);
  for (CGUILink* link : {&m_SuppliesLink, &m_SupportLink, &m_RegistrationLink, &m_SoftwareLink})
    link->DrawButton(memory);
  if (m_bNorthAmerica) m_SpecialOfferLink.DrawButton(memory);
  m_HomeLink.DrawButton(memory);
  if (!OrderButtons() && g_XkuProduct.CompareSetting("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", 1)) {
    m_SupplyNumbersLink.DrawButton(memory);
    m_TechSupportLink.DrawButton(memory);
  }
  ArrangeFooter(memory);
}

// Without the utility window there is no serial number or ink record to hand over, and the click
// does nothing. withInk picks the overload that also takes the ink record; OnPageCommand sets it
// for the supplies link alone.
void CXKUContactInfoPage::FollowOptionLink(CGUIUrlLink& link, LPCSTR option, bool withInk) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return;
  CString page;
  g_XkuProduct.GetSetting(option, page);
  if (withInk) link.FollowLink(page, window->m_InfoStruct.lpInk, window->m_PortInfo.SerialNumber, TRUE);
  else link.FollowLink(page, window->m_PortInfo.SerialNumber, TRUE);
}

void CXKUContactInfoPage::OpenLocalPage(LPCSTR name) {
  // A missing page opens nothing and is not reported.
  ::ShellExecuteA(m_hWnd, "open", m_sModuleDir + name, nullptr, nullptr, SW_SHOW);
}

// The base class tries its footer ids before this method, so a case for one of them would not be
// reached. FALSE sends the command on to CPropertyPage.
BOOL CXKUContactInfoPage::OnPageCommand(UINT id) {
  switch (id) {
    case 6070:
      FollowOptionLink(m_SuppliesLink, "IDO_SUPPLIES_SUBURL", true);
      return TRUE;
    case 6071:
      // The fixed address needs neither the option nor the utility window, so this branch does not
      // depend on g_pXKUTabDlg.
      if (OrderButtons()) m_SupportLink.GotoURL(kDefaultSupportAddress, SW_SHOW);
      else FollowOptionLink(m_SupportLink, "IDO_SUPPORT_SUBURL", false);
      return TRUE;
    case 6072:
      FollowOptionLink(m_RegistrationLink, "IDO_REGISTRATION_SUBURL", false);
      return TRUE;
    case 6073:
      FollowOptionLink(m_SoftwareLink, "IDO_SOFTWARE_SUBURL", false);
      return TRUE;
    case 6016:
      FollowOptionLink(m_HomeLink, "IDO_HOMEPAGE_SUBURL", false);
      return TRUE;
    case 6076:
      FollowOptionLink(m_SpecialOfferLink, "IDO_SPECIALOFFER_SUBURL", false);
      return TRUE;
    case 6074:
      OpenLocalPage("pnqtsply.htm");
      return TRUE;
    case 6075:
      OpenLocalPage("pnqttcsp.htm");
      return TRUE;
    default:
      return FALSE;
  }
}
