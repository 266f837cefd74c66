#include "ui/util/CUrlLink.h"

#include "platform/shell/shell.h"
#include "ui/util/CSpy.h"
#include "ui/util/WebBrowser.h"

#include <string>

CUrlLink::CUrlLink() {
  SetLinkHoverColor(RGB(0, 0, 255));
  SetLinkTextColor(RGB(0, 0, 255));
  SetTextUnderline();
  SetTextOffset(0, 0);
}

void CUrlLink::FollowLink(UINT) { GotoURL(kHomeAddress, SW_SHOW); }

HINSTANCE CUrlLink::GotoURL(const char* address, int showCmd) {
  if (!address || !util::isWebAddress(address)) return nullptr;
  HINSTANCE result = ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, showCmd);
  if (reinterpret_cast<INT_PTR>(result) > 32) return result;
  std::string line;
  const DWORD error = util::startBrowser(address, line);
  if (!line.empty() && error != ERROR_SUCCESS) {
    CSpy spy;
    spy.OutputData(CString("CreateProcess()...GetLastError()"));
    spy.OutputData(error);
  }
  return result;
}

void CUrlLink::ReportError(int code) { ::MessageBoxA(nullptr, util::openErrorText(code), nullptr, MB_ICONEXCLAMATION); }

LONG CUrlLink::GetRegKey(HKEY root, const char* subkey, char* out) { return util::readDefaultValue(root, subkey, out); }
