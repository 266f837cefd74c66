// The older web link: opens one fixed address, the maker's home page, in
// the user's browser.
#pragma once

#include "platform/registry/registry.h"
#include "ui/util/CLink.h"

class CUrlLink : public CLink {
 public:
  // The maker's home page that every older web link opens.
  static constexpr char kHomeAddress[] = "https://www.example.com/";

  CUrlLink();
  ~CUrlLink() override = default;

  void FollowLink(UINT) override;
  // The shell's opener, and the registered browser when it fails; answers
  // the shell's result either way. Only http and https addresses.
  static HINSTANCE GotoURL(const char* address, int showCmd);
  static void ReportError(int code);

 protected:
  static LONG GetRegKey(HKEY root, const char* subkey, char* out);
};
