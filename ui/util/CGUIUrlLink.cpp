/*
 * Turns the name of a page into a web address made from product settings and opens it in a
 * browser. FollowLink has GetURL fill m_strURL, then hands that address to the shell or starts the
 * browser directly. The overloads that take ink or source text store them first, because the
 * address and the usage record are built from those members. GetURL walks the page table, and the
 * override and base address settings then choose which of the construct methods writes the
 * address.
 */
#include "ui/util/CGUIUrlLink.h"

#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/UtilityExports.h"
#include "ui/util/WebBrowser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

struct Page {
  const char* subOption;
  const char* overrideOption;
  WORD usageItem;  // 0: not recorded
};

// GetURL stops at the first row whose option value equals the page, so the order decides if two
// options share a value. WebContactHistory goes through all rows and would record both.
constexpr Page kPages[] = {
    {"IDO_SPECIALOFFER_SUBURL", "IDO_SPECIALOFFER_URL_OVERRIDE", 24581},
    {"IDO_SUPPORT_SUBURL", "IDO_SUPPORT_URL_OVERRIDE", 24578},
    {"IDO_SOFTWARE_SUBURL", "IDO_SOFTWARE_URL_OVERRIDE", 24580},
    {"IDO_REGISTRATION_SUBURL", "IDO_REGISTRATION_URL_OVERRIDE", 24579},
    {"IDO_SUPPLIES_SUBURL", "IDO_SUPPLIES_URL_OVERRIDE", 24577},
    {"IDO_MORECONTACT_SUBURL", "IDO_MORECONTACT_URL_OVERRIDE", 24582},
    {"IDO_HOMEPAGE_SUBURL", "IDO_HOMEPAGE_URL_OVERRIDE", 24576},
    {"IDO_REWARD_SUBURL", "IDO_REWARD_URL_OVERRIDE", 24599},
    {"IDO_SKIN_SUBURL", "IDO_SKIN_URL_OVERRIDE", 24600},
    {"IDO_RESELLER_SUBURL", "IDO_RESELLER_URL_OVERRIDE", 24601},
    {"IDO_CONTACTTECH_SUBURL", "IDO_CONTACTTECH_URL_OVERRIDE", 24583},
    {"IDO_PRIVACY_SUBURL", "IDO_PRIVACY_URL_OVERRIDE", 0},
    {"IDO_CORVEXASMB_SUBURL", "IDO_CORVEXASMB_URL_OVERRIDE", 24584},
    {"IDO_WEBTUTORIAL_SUBURL", "IDO_WEBTUTORIAL_URL_OVERRIDE", 24585},
};

// The PC maker's accessories store: its address takes the service tag and
// the cartridges instead of the maker's query values.
constexpr char kAccessoriesStoreAddress[] = "https://accessories.example.com/";

constexpr int kShow = 5;  // SW_SHOW

// The code of a cartridge in the store's address: its identity in
// hexadecimal with an unstated yield written as 0; every alternative colour
// cartridge is "90", anything outside the holder's families "00".
CString colourCartridgeCode(DWORD id) {
  // In hexadecimal 80 is 50 and 95 is 5F, where the final F is the unstated yield, so both give
  // "50". Likewise 128 to 130 and 143 are 80 to 82 and 8F, which share "90".
  switch (id) {
    case 80:
    case 95:
      return "50";
    case 81:
      return "51";
    case 82:
      return "52";
    case 128:
    case 129:
    case 130:
    case 143:
      return "90";
    default:
      return "00";
  }
}

CString blackCartridgeCode(DWORD id) {
  // The same scheme for black: 48 is 30 and 63 is 3F, so both give "30"; 112 and 127 are 70 and 7F
  // and give "70".
  switch (id) {
    case 48:
    case 63:
      return "30";
    case 49:
      return "31";
    case 50:
      return "32";
    case 112:
    case 127:
      return "70";
    case 113:
      return "71";
    case 114:
      return "72";
    default:
      return "00";
  }
}

CString decimal(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  return text;
}

}  // namespace

CGUIUrlLink::CGUIUrlLink() {
  // Both colours are the same blue, so pointing at a web link does not change its text colour.
  SetLinkHoverColor(RGB(0, 0, 255));
  SetLinkTextColor(RGB(0, 0, 255));
  SetTextUnderline();
  SetTextOffset(0, 0);
}

CString CGUIUrlLink::Option(LPCSTR name) {
  CString value;
  m_Product.GetSetting(name, value);
  return value;
}

void CGUIUrlLink::Log(LPCSTR name) {
  m_Spy.OutputData(CString(name));
  m_Spy.OutputData(m_strURL);
}

void CGUIUrlLink::FollowLink(CString page, BOOL useShell) {
  GetURL(page);
  m_Spy.OutputData(CString("CGUIUrlLink::FollowLink()"));
  m_Spy.OutputData(page);
  if (!util::isWebAddress(m_strURL)) {
    m_Spy.OutputData(CString("CGUIUrlLink::FollowLink(): no web address for the page, nothing opened"));
    return;
  }
  if (useShell) GotoURL(m_strURL, kShow);
  else GotoURLManually(m_strURL, kShow);
}

void CGUIUrlLink::FollowLink(CString page, INKINFO* ink, BOOL useShell) {
  // The pointer is kept, not copied, and later calls without ink still read it. The structure must
  // therefore stay alive as long as the link can be followed.
  m_pInkInfo = ink;
  m_InkDisplay.SetInkInfo(ink, nullptr);
  FollowLink(page, useShell);
}

void CGUIUrlLink::FollowLink(CString page, char* const source, BOOL useShell) {
  // The field holds 31 characters; a longer source text is cut.
  std::memset(m_szSource, 0, sizeof m_szSource);
  if (source) std::strncpy(m_szSource, source, sizeof m_szSource - 1);
  FollowLink(page, useShell);
  // Recorded whether or not a browser opened, since FollowLink reports no result. A page that no
  // option names matches no row and leaves no record.
  WebContactHistory(page);
}

void CGUIUrlLink::FollowLink(CString page, INKINFO* ink, char* const source, BOOL useShell) {
  m_pInkInfo = ink;
  m_InkDisplay.SetInkInfo(ink, nullptr);
  FollowLink(page, source, useShell);
}

void CGUIUrlLink::GetURL(CString page) {
  // A page that no option names has no address: the previous one is not
  // opened in its place.
  m_strURL.Empty();
  for (const Page& each : kPages)
    if (CompareAndTranlateURL(each.subOption, each.overrideOption, page)) return;
  m_Spy.OutputData(CString("CGUIUrlLink::GetURL(): no sub-address option names the page"));
  m_Spy.OutputData(page);
}

int CGUIUrlLink::CompareAndTranlateURL(CString subOption, CString overrideOption, CString page) {
  if (Option(subOption) != page) return 0;
  TranslateURL(page, overrideOption);
  return 1;
}

void CGUIUrlLink::TranslateURL(CString page, CString overrideOption) {
  const CString address = Option(overrideOption);
  // The text "0" stands for no override. Any other value becomes the whole address as it is,
  // without page or query values, so it has to be a complete web address to be opened.
  if (address == "0") ConstructURL(page);
  else m_strURL = address;
}

void CGUIUrlLink::ConstructURL(CString page) {
  // The setting "0" is tested first and wins over the store. The store is recognised by an exact
  // comparison of the base address, so even a missing final slash leads to the standard form.
  if (Option("IDO_OEM_URL_OVERRIDE") == "0") ConstructOEMURL(page);
  else if (Option("IDO_CORVEXAURL") == kAccessoriesStoreAddress) ConstructAlternateURL(page);
  else ConstructStandardURL(page);
}

void CGUIUrlLink::ConstructOEMURL(CString page) {
  // Base and page are joined with no separator and no encoding, so the two settings must already
  // fit together.
  m_strURL = Option("IDO_CORVEXAURL") + page;
  Log("CGUIUrlLink::ConstructOEMURL");
}

CString CGUIUrlLink::CountryCode() {
  char locale[16] = {};
  Get32CountryLanguage(locale, nullptr);
  return locale;
}

void CGUIUrlLink::ConstructStandardURL(CString page) {
  char locale[16] = {};
  const int language = Get32CountryLanguage(locale, nullptr);
  CString os;
  // A system not listed takes the 9x code, so os is set on every path.
  switch (CRegistry::GetOSVer()) {
    case CRegistry::OS_NT4:
      os = Option("IDO_URL_OSNT4_CODE");
      break;
    case CRegistry::OS_WIN2000:
      os = Option("IDO_URL_OSWIN2000_CODE");
      break;
    case CRegistry::OS_WINXP:
      os = Option("IDO_URL_OSWINXP_CODE");
      break;
    default:
      os = Option("IDO_URL_OS9x_CODE");
      break;
  }
  // Only the values are percent-encoded. The URLPARAM settings go in unchanged because they have
  // to supply the separators and parameter names, which the code does not add.
  m_strURL = Option("IDO_CORVEXAURL") + Option("IDO_FUNC_URLPARAM") + util::percentEncode(page) +
             Option("IDO_LANG_URLPARAM") + decimal(language) + Option("IDO_PRTR_URLPARAM") +
             util::percentEncode(Option("IDO_URL_PRINTER_CODE")) + Option("IDO_CTRY_URLPARAM") +
             util::percentEncode(locale) + Option("IDO_OS_URLPARAM") + util::percentEncode(os) +
             Option("IDO_SRC_URLPARAM") + util::percentEncode(Option("IDO_URL_XKU_SOURCEVAR"));
  Log("CGUIUrlLink::ConstructStandardURL");
}

CString CGUIUrlLink::ServiceTag() {
  CString key = CString("SOFTWARE\\ORNA\\SUPPLIES\\") + Option("IDO_PRINTER_MODEL");
  char tag[MAX_PATH + 1] = {};
  // Read only: a user without administrator rights still gets the tag.
  if (m_Registry.Open(HKEY_LOCAL_MACHINE, key, 0, KEY_READ)) {
    try {
      // One byte less than the buffer, because a registry string may come without its terminator.
      // The zeroed buffer ends a shorter value, and the last byte is cleared again below.
      DWORD size = MAX_PATH;
      DWORD type = REG_SZ;
      m_Registry.Read(reinterpret_cast<BYTE*>(tag), &size, &type, Option("IDO_KEY_NAME_SERVICETAG"));
      if (type != REG_SZ) tag[0] = '\0';
    } catch (CRegistryException* error) {
      // A failed read may leave part of a value behind, so the tag is emptied and the default is
      // returned. Close still follows, as the exception ends here.
      error->Delete();
      tag[0] = '\0';
    }
    m_Registry.Close();
  }
  tag[MAX_PATH] = '\0';
  m_Spy.OutputData(CString("service tag processing"));
  m_Spy.OutputData(CString(tag));
  return tag[0] ? CString(tag) : CString("00000");
}

void CGUIUrlLink::ConstructAlternateURL(CString page) {
  m_strURL = Option("IDO_CORVEXAURL") + Option("IDO_CTRY_URLPARAM") + util::percentEncode(CountryCode()) +
             "&ST=" + util::percentEncode(ServiceTag()) + Option("IDO_PRTR_URLPARAM") +
             util::percentEncode(Option("IDO_URL_PRINTER_CODE"));
  // Cartridge values are added only for the supplies page, and only when a caller has supplied ink
  // data.
  if (page == Option("IDO_SUPPLIES_SUBURL") && m_pInkInfo) {
    const INKINFO& ink = *m_pInkInfo;
    const int colour = CGUIInkDisplay::CombinedLevel(ink.InkPercent2, ink.InkPercent3, ink.InkPercent4);
    const int second = m_InkDisplay.IsItKCM(CGUIInkDisplay::Logical, CGUIInkDisplay::SecondCart)
                           ? CGUIInkDisplay::CombinedLevel(ink.InkPercent5, ink.InkPercent6, ink.InkPercent7)
                           : static_cast<int>(ink.InkPercent1);
    // The first pair describes the colour cartridge and the second the other one. An iLogCartID1
    // of 81 with a combined level of 40 adds "&C1=51&L1=40".
    m_strURL += "&C1=" + colourCartridgeCode(ink.iLogCartID1) + "&L1=" + util::percentEncode(decimal(colour)) +
                "&C2=" + blackCartridgeCode(ink.iLogCartID2) + "&L2=" + util::percentEncode(decimal(second));
  }
  Log("CGUIUrlLink::ConstructAlternateURL");
}

HINSTANCE CGUIUrlLink::GotoURL(const char* address, int showCmd) {
  m_Spy.OutputData(CString("CGUIUrlLink::GotoURL()"));
  m_Spy.OutputData(CString(address));
  m_Spy.OutputData(showCmd);
  // The shell would open a file or a program just as readily, so anything but a web address stops
  // here.
  if (!address || !util::isWebAddress(address)) return nullptr;
  HINSTANCE result = ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, showCmd);
  // ShellExecute reports success with a value above 32; smaller values are error codes, and the
  // browser is then started directly.
  if (reinterpret_cast<INT_PTR>(result) > 32) return result;
  m_Spy.OutputData(CString("ShellExecute() Failed...return code"));
  m_Spy.OutputData(static_cast<int>(reinterpret_cast<INT_PTR>(result)));
  return GotoURLManually(address, showCmd);
}

LONG CGUIUrlLink::GetRegKey(HKEY root, const char* subkey, char* out) {
  return util::readDefaultValue(root, subkey, out);
}

HINSTANCE CGUIUrlLink::GotoURLManually(const char* address, int showCmd) {
  m_Spy.OutputData(CString("CGUIUrlLink::GotoURLManually()"));
  m_Spy.OutputData(CString(address ? address : ""));
  m_Spy.OutputData(showCmd);
  if (!address || !util::isWebAddress(address)) return nullptr;
  std::string line;
  const DWORD error = util::startBrowser(address, line);
  if (line.empty()) return nullptr;
  const bool started = error == ERROR_SUCCESS;
  m_Spy.OutputData(CString("CGUIUrlLink::GotoURLManually()...CreateProcess()"));
  m_Spy.OutputData(CString(line.c_str()));
  m_Spy.OutputData(CString("CGUIUrlLink::GotoURLManually()...CreateProcess return code"));
  m_Spy.OutputData(static_cast<int>(started));
  if (!started) {
    m_Spy.OutputData(CString("CreateProcess()...GetLastError()"));
    m_Spy.OutputData(error);
  }
  // Not a real instance handle but 1 for started and 0 for failed. The shell's limit of 32 does
  // not apply to it, although GotoURL can return it too.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(started ? 1 : 0));
}

void CGUIUrlLink::ReportError(int code) {
  const CString message = util::openErrorText(code);
  // The message box appears only when this setting is 1; the trace below is written in either
  // case.
  if (m_Product.CompareSetting("IDO_DEBUGMSG", DWORD{1})) ::MessageBoxA(m_hWnd, message, nullptr, MB_ICONEXCLAMATION);
  m_Spy.OutputData(CString("CGUIUrlLink::ReportError()"));
  m_Spy.OutputData(message);
}

void CGUIUrlLink::WebContactHistory(CString page) {
  ActivityTracker tracker;
  // A usage item of 0 keeps the privacy page out of the record. The source text is the one stored
  // by the last FollowLink call that took a source.
  for (const Page& each : kPages)
    if (each.usageItem && Option(each.subOption) == page) tracker.WriteData(each.usageItem, m_szSource);
}
