// The common property sheet library on the window system's property sheets.
#include "platform/compstui/compstui.h"

#include "platform/resources/resources.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// One CommonPropertySheetUIW call: the routine, its record, the pages it
// added and the result that goes back to the caller.
struct Session {
  PFNPROPSHEETUI routine = nullptr;
  PROPSHEETUI_INFO info{};
  std::vector<HPROPSHEETPAGE> pages;
  // Texts the page records point at, kept until the sheet is gone.
  std::list<std::string> texts;
  bool resultSet = false;
  ULONG_PTR result = 0;
};

// The calls in progress on this thread (sheets are modal, and a routine may
// show another sheet from inside one), so that a handle is checked before
// use.
thread_local std::vector<Session*> sessions;

Session* sessionOf(HANDLE handle) {
  auto found = std::find(sessions.begin(), sessions.end(), static_cast<Session*>(handle));
  return found == sessions.end() ? nullptr : *found;
}

LPCSTR narrowName(Session& session, LPCWSTR name) {
  if (!name || IS_INTRESOURCE(name)) return reinterpret_cast<LPCSTR>(name);
  session.texts.push_back(platform::resources::toAnsi(std::u16string(name)));
  return session.texts.back().c_str();
}

LONG_PTR addPage(Session& session, const PROPSHEETPAGEW* wide) {
  if (!wide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  PROPSHEETPAGEA page{};
  static_assert(sizeof page == sizeof *wide);
  std::memcpy(&page, wide, sizeof page);
  page.dwSize = sizeof page;
  if (!(page.dwFlags & PSP_DLGINDIRECT)) page.pszTemplate = narrowName(session, wide->pszTemplate);
  if (page.dwFlags & PSP_USETITLE) page.pszTitle = narrowName(session, wide->pszTitle);
  page.pszHeaderTitle = narrowName(session, wide->pszHeaderTitle);
  page.pszHeaderSubTitle = narrowName(session, wide->pszHeaderSubTitle);
  HPROPSHEETPAGE made = CreatePropertySheetPageA(&page);
  if (!made) return 0;
  session.pages.push_back(made);
  return reinterpret_cast<LONG_PTR>(made);
}

LONG_PTR comPropSheet(HANDLE handle, UINT function, LPARAM parameter1, LPARAM parameter2) {
  Session* session = sessionOf(handle);
  if (!session) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERR_CPSUI_GETLASTERROR;
  }
  switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW:
      return addPage(*session, reinterpret_cast<const PROPSHEETPAGEW*>(parameter1));
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
      auto page = reinterpret_cast<HPROPSHEETPAGE>(parameter1);
      if (!page) return 0;
      session->pages.push_back(page);
      return parameter1;
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(session->pages.size());
    case CPSFUNC_SET_RESULT: {
      const auto target = reinterpret_cast<HANDLE>(parameter1);
      if (target == handle) {
        // The routine reports the result of its whole sheet.
        session->result = static_cast<ULONG_PTR>(parameter2);
        session->resultSet = true;
        return 1;
      }
      const auto page = reinterpret_cast<HPROPSHEETPAGE>(parameter1);
      if (std::find(session->pages.begin(), session->pages.end(), page) == session->pages.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERR_CPSUI_GETLASTERROR;
      }
      SETRESULT_INFO notice{sizeof(SETRESULT_INFO), 0, target, static_cast<LRESULT>(parameter2)};
      session->info.Reason = PROPSHEETUI_REASON_SET_RESULT;
      session->routine(&session->info, reinterpret_cast<LPARAM>(&notice));
      return 1;
    }
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return ERR_CPSUI_GETLASTERROR;
  }
}

// Keeps the session findable by its handle for the length of the call.
class Registration {
 public:
  explicit Registration(Session& session) : session_(session) { sessions.push_back(&session); }
  ~Registration() { sessions.erase(std::find(sessions.begin(), sessions.end(), &session_)); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  Session& session_;
};

}  // namespace

extern "C" LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI routine, LPARAM parameter, LPDWORD result) {
  if (!routine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  auto session = std::make_unique<Session>();
  Registration registration(*session);
  session->routine = routine;
  PROPSHEETUI_INFO& info = session->info;
  info.cbSize = sizeof info;
  info.Version = 0x0100;
  info.hComPropSheet = session.get();
  info.pfnComPropSheet = comPropSheet;
  info.lParamInit = parameter;

  auto destroy = [&](bool ok) {
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    routine(&info, ok ? 1 : 0);
    for (HPROPSHEETPAGE page : session->pages) DestroyPropertySheetPage(page);
    session->pages.clear();
  };

  info.Reason = PROPSHEETUI_REASON_INIT;
  if (routine(&info, parameter) <= 0) {
    const DWORD error = GetLastError();
    destroy(false);
    SetLastError(error ? error : ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }

  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.hWndParent = owner;
  info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  routine(&info, reinterpret_cast<LPARAM>(&header));
  const std::string caption = header.pTitle ? platform::resources::toAnsi(std::u16string(header.pTitle)) : "";

  PROPSHEETHEADERA sheet{};
  sheet.dwSize = sizeof sheet;
  sheet.dwFlags = (header.Flags & PSUIHDRF_PROPTITLE ? PSH_PROPTITLE : 0) |
                  (header.Flags & PSUIHDRF_NOAPPLYNOW ? PSH_NOAPPLYNOW : 0);
  sheet.hwndParent = owner;
  sheet.hInstance = header.hInst;
  sheet.pszCaption = caption.c_str();
  sheet.nPages = static_cast<UINT>(session->pages.size());
  std::vector<HPROPSHEETPAGE> pages = session->pages;
  sheet.phpage = pages.data();
  // Once handed over, the sheet destroys the page records, whether it ran
  // or failed; the session must not again.
  const INT_PTR shown = pages.empty() ? -1 : PropertySheetA(&sheet);
  session->pages.clear();
  if (shown < 0) {
    const DWORD error = GetLastError();
    destroy(false);
    SetLastError(error ? error : ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  destroy(shown > 0);
  if (result) *result = static_cast<DWORD>(session->resultSet ? session->result : info.Result);
  return shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
}
