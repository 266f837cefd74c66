// The five exports the status host calls. Each switches to this library's
// module state and lets no exception out: a failure is logged and the
// export answers its default.
#include "platform/classlib/classlib.h"
#include "ui/alerts/AlertLibrary.h"
#include "ui/alerts/AlertTypes.h"
#include "ui/alerts/PSWMainClass.h"

#include <exception>
#include <string>

namespace {

using alerts::AlertLibrary;

// The body's own value passes through untouched. A throw from anywhere inside becomes a trace line
// that starts with `name`, followed by `fallback` as the answer.
template <class Body>
INT guarded(const char* name, INT fallback, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    AlertLibrary::Instance().Spy().OutputData(CString((std::string(name) + " failed: " + error.what()).c_str()));
  } catch (CException* error) {
    AlertLibrary::Instance().Spy().OutputData(CString((std::string(name) + " failed").c_str()));
    // An exception caught as a CException pointer belongs to the catcher; without Delete a heap
    // one would leak.
    error->Delete();
  } catch (...) {
    AlertLibrary::Instance().Spy().OutputData(CString((std::string(name) + " failed").c_str()));
  }
  return fallback;
}

// Traces the arguments before anything acts on them, so the log holds the report even if the body
// throws later. Null pointers are skipped, and at most six bytes are shown: a count of 40 traces
// 6.
void logRecords(LPCSTR printer, const BYTE* bytes, DWORD count, PORTINFO* port, INKINFO* ink, bool inkFirst) {
  CSpy& spy = AlertLibrary::Instance().Spy();
  spy.OutputData(CString(printer ? printer : ""));
  if (bytes) spy.OutputData(const_cast<BYTE*>(bytes), static_cast<int>(count > 6 ? 6 : count));
  if (inkFirst && ink) spy.OutputData(ink);
  if (port) spy.OutputData(port);
  if (!inkFirst && ink) spy.OutputData(ink);
}

}  // namespace

extern "C" {

INT PSWQueryIsAlertDisplayed() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Lives until the export returns, so that CollectDropped can tell a nested call from an
  // outermost one by the busy depth.
  const AlertLibrary::BusyScope busy;
  return guarded("PSWQueryIsAlertDisplayed", 0, [] {
    AlertLibrary::Instance().Spy().OutputData(CString("PSWQueryIsAlertDisplayed"));
    return AlertLibrary::Instance().Dispatcher().PSWQueryIsAlertDisplayed();
  });
}

INT PSWDisplayAlert(LPCSTR printer, BYTE* bytes, DWORD count, PORTINFO* port, INKINFO* ink, PSWCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const AlertLibrary::BusyScope busy;
  return guarded("PSWDisplayAlert", 0, [&] {
    AlertLibrary& library = AlertLibrary::Instance();
    library.Dispatcher().CollectDropped();
    library.Spy().OutputData(CString("PSWDisplayAlert"));
    logRecords(printer, bytes, count, port, ink, true);
    // On failure the dispatcher is not reached: no window, no callback, answer 0.
    if (!library.LoadResources()) return 0;
    library.LoadBitmaps();
    return library.Dispatcher().PSWDisplayAlert(printer, bytes, count, port, ink, callback);
  });
}

INT PSWDisplayOtherError(LPCSTR printer, BYTE* bytes, DWORD count, PORTINFO* port, INKINFO* ink, PSWCALLBACK callback) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const AlertLibrary::BusyScope busy;
  return guarded("PSWDisplayOtherError", 0, [&] {
    AlertLibrary& library = AlertLibrary::Instance();
    library.Dispatcher().CollectDropped();
    library.Spy().OutputData(CString("PSWDisplayOtherError"));
    logRecords(printer, bytes, count, port, ink, false);
    // Any open window, alert or error, turns the report away with 1. SetUp does not run then, so
    // the members behind a dialog still in its modal loop stay as they were.
    if (PSWQueryIsAlertDisplayed() != 0) return 1;
    if (!library.LoadResources()) return 0;
    library.LoadBitmaps();
    return library.Dispatcher().PSWDisplayOtherError(printer, bytes, count, port, ink, callback);
  });
}

INT PSWTerminate() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const AlertLibrary::BusyScope busy;
  guarded("PSWTerminate", 1, [] {
    AlertLibrary& library = AlertLibrary::Instance();
    library.Spy().OutputData(CString("PSWTerminate"));
    // Every window goes before the resources it was made from.
    library.Dispatcher().DestroyEveryWindow();
    // Destroying the windows moved their dialogs to the dropped list; they are freed here, before
    // the companions go, unless the call is nested.
    library.Dispatcher().CollectDropped();
    library.FreeCompanions();
    return 1;
  });
  // Success and failure answer alike, so the guarded result is ignored.
  return 1;
}

INT PSWFilterDllMsg(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const AlertLibrary::BusyScope busy;
  // The dispatcher dereferences the message, so null stops here.
  if (!message) return 0;
  return guarded("PSWFilterDllMsg", 0,
                 [&] { return AlertLibrary::Instance().Dispatcher().FilterMessage(message) ? 1 : 0; });
}

}  // extern "C"
