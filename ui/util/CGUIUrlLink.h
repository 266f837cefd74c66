// A web link: opens a page of the maker (or of the PC maker's accessories
// store) in the user's browser. A page is named by the value of one of the
// edition's sub-address options; its address is the option's override, or
// the maker's base address with the page and query values for language,
// printer, country, system and source, or the store's address with the
// service tag and the installed cartridges. Only http and https addresses
// are opened, each as one argument; query values are percent-encoded; a
// page that no option names opens nothing. Following a link is recorded in
// the usage data with the host's source text.
#pragma once

#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/QzvProduct.h"

#include <string>

class CGUIUrlLink : public CGUILink {
 public:
  CGUIUrlLink();
  ~CGUIUrlLink() override = default;

  void FollowLink(CString page, BOOL useShell);
  void FollowLink(CString page, INKINFO* ink, BOOL useShell);
  void FollowLink(CString page, char* const source, BOOL useShell);
  void FollowLink(CString page, INKINFO* ink, char* const source, BOOL useShell);
  void FollowLink(UINT) override {}

  // Builds the page's address; empty when no sub-address option names it.
  void GetURL(CString page);
  int CompareAndTranlateURL(CString subOption, CString overrideOption, CString page);
  void TranslateURL(CString page, CString overrideOption);
  void ConstructURL(CString page);
  void ConstructStandardURL(CString page);
  void ConstructAlternateURL(CString page);
  void ConstructOEMURL(CString page);
  // The shell's opener, or the registered browser when the shell fails.
  HINSTANCE GotoURL(const char* address, int showCmd);
  HINSTANCE GotoURLManually(const char* address, int showCmd);
  void ReportError(int code);
  void WebContactHistory(CString page);

  const CString& GetAddress() const { return m_strURL; }

 protected:
  LONG GetRegKey(HKEY root, const char* subkey, char* out);

 private:
  CString Option(LPCSTR name);
  CString ServiceTag();
  CString CountryCode();
  void Log(LPCSTR name);

  char m_szSource[32] = {};
  CRegistry m_Registry;
  CString m_strURL;
  QzvProduct m_Product;
  CSpy m_Spy;
  CString m_strScratch;
  INKINFO* m_pInkInfo = nullptr;
  CGUIInkDisplay m_InkDisplay;
};
