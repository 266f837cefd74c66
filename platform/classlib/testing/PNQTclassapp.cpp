// A library that holds an application object, as the user-interface
// libraries do: started when loaded, ended when unloaded, and answered by
// AfxGetApp inside its exports that switch to its module state.
#include "platform/classlib/classlib.h"
#include "platform/classlib/testing/AppEvents.h"

namespace {

class LibraryApp : public CWinApp {
 public:
  LibraryApp() : CWinApp("Library") {}
  BOOL InitInstance() override {
    const bool own = AfxGetApp() == this && AfxGetResourceHandle() == m_hInstance;
    classlibAppEvents().push_back(own ? "InitInstance in its own state" : "InitInstance in another state");
    return TRUE;
  }
  int ExitInstance() override {
    classlibAppEvents().push_back(AfxGetApp() == this ? "ExitInstance in its own state"
                                                      : "ExitInstance in another state");
    return 0;
  }
};

LibraryApp theApp;

}  // namespace

extern "C" CWinApp* ClassAppGuarded() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetApp();
}

extern "C" CWinApp* ClassAppUnguarded() { return AfxGetApp(); }

extern "C" CWinThread* ClassAppThreadGuarded() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetThread();
}
