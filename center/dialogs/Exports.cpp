// The three exports of the task dialogs library. Each switches to this
// library's module state, takes its dialogs from the resource library and
// lets no exception out: a task, the TWAIN interface or the center calls
// them from its own loop.
#include "center/dialogs/ChoiceDialogs.h"
#include "center/dialogs/NoticeDialogs.h"
#include "center/dialogs/ProgressDialogs.h"
#include "center/dialogs/ReminderDialogs.h"
#include "center/dialogs/SaveScanFileDlg.h"
#include "center/dialogs/TaskDialogs.h"
#include "center/util/AIOLocale.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"
#include "ui/util/UtilityExports.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace center::dialogs {
int DisplayThreeDProgressInternal(int show);
}  // namespace center::dialogs

using namespace center::dialogs;

namespace {

// The library's application object: nothing of its own; it gives the
// library its module state.
class CTaskDialogsApp : public CWinApp {
 public:
  BOOL InitInstance() override { return TRUE; }
};
CTaskDialogsApp theApp;

std::unique_ptr<CTaskProgressDlg> g_pProgressDlg;
std::unique_ptr<CThreeDProgressDlg> g_pThreeDDlg;

// The resource library as the current resource module for one scope.
class ResourceScope {
 public:
  explicit ResourceScope(HMODULE resources) : previous_(AfxGetResourceHandle()) { AfxSetResourceHandle(resources); }
  ~ResourceScope() { AfxSetResourceHandle(previous_); }
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

 private:
  HINSTANCE previous_;
};

int taskMessageBox(UINT textId, UINT type) {
  const CString caption = LoadTaskText(kCaptionText);
  const CString text = LoadTaskText(textId);
  CWnd* owner = TaskDialogOwner();
  return QzvMessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, caption, type);
}

template <class Dialog, class... Arguments>
int runModal(Arguments... arguments) {
  Dialog dialog(arguments...);
  return static_cast<int>(dialog.DoModal());
}

int showTaskDialog(int type, int a, void* b, void* c) {
  switch (type) {
    case 1:
      return runModal<CScannerErrorDlg>();
    case 2:
      return runModal<CLampWarmingDlg>(reinterpret_cast<LampWarmingCallback>(b));
    case 3:
      // Without a record the dialog ends as it starts, with 1.
      return runModal<CSaveScanFileDlg>(static_cast<CSaveFileRecord*>(c), a);
    case 4:
      return runModal<CEmailFaxChoiceDlg>(a);
    case 5:
      return taskMessageBox(16039, MB_YESNO | MB_ICONQUESTION) == IDYES ? 5 : 6;
    case 7:
    case 8: {
      CFaxPrinterDlg dialog;
      return dialog.Run(type == 7 ? 1 : 2);
    }
    case 9:
      return runModal<CNoFaxPrinterDlg>();
    case 10:
      return runModal<CScannerNoticeDlg>();
    case 11: {
      CADFReminderDlg dialog;
      return dialog.Run();
    }
    case 12:
      return runModal<CScanRetryDlg>(a);
    case 13: {
      CDisplayWarningDlg dialog;
      return dialog.Run(a);
    }
    case 14:
      return runModal<CAreaStatusDlg>(a);
    case 15:
      if (!c) return 2;
      return runModal<CImageSizeDlg>(static_cast<const CImageSizeRecord*>(c));
    case 17:
      if (!c) return 6;
      return runModal<CSelectScanDeviceDlg>(static_cast<CStringList*>(c));
    case 18:
      return runModal<CScanConfirmDlg>();
    case 19:
      return runModal<CEmailUnavailableDlg>(a == 1 ? 1 : 0);
    case 20:
      return runModal<COpPanelAppLimitDlg>(a);
    case 21:
      taskMessageBox(20000, MB_OK);
      return 2;
    case 22:
      // The show flag travels in the pointer argument.
      DisplayThreeDProgressInternal(static_cast<int>(reinterpret_cast<std::intptr_t>(c)));
      return 1;
    case 23:
      return runModal<CAreaLimitDlg>();
    case 24:
      taskMessageBox(CAIOLocale::IsAsianCountry() ? 2124 : 2123, MB_OK);
      return 2;
    case 25: {
      CTaskProgressDlg dialog;
      dialog.m_nModal = 1;
      dialog.DoModal();
      return 2;
    }
    default:
      // 0, 6, 16 and unknown types show nothing.
      return 1;
  }
}

template <class Body>
int guarded(int failure, Body body) {
  try {
    return body();
  } catch (CException* error) {
    error->Delete();
  } catch (...) {
  }
  return failure;
}

}  // namespace

namespace center::dialogs {

int DisplayThreeDProgressInternal(int show) {
  if (!show) {
    ::OutputDebugStringA("DisplayThreeDProgress To Hide");
    if (!g_pThreeDDlg) return 1;
    g_pThreeDDlg->DestroyWindow();
    g_pThreeDDlg.reset();
    return 2;
  }
  if (g_pThreeDDlg) {
    g_pThreeDDlg->UpdateWindow();
    PumpOneMessage(g_pThreeDDlg.get());
    return 0;
  }
  HMODULE resources = LoadTaskResourceDll();
  if (!resources) return 0;
  // The 3D window keeps taking its pictures from the resource library.
  AfxSetResourceHandle(resources);
  auto dialog = std::make_unique<CThreeDProgressDlg>();
  if (!dialog->Create(CThreeDProgressDlg::IDD, TaskDialogOwner())) {
    char line[96] = {};
    std::snprintf(line, sizeof line, "Failed creating modeless window Last Error : %u",
                  static_cast<unsigned>(::GetLastError()));
    ::OutputDebugStringA(line);
    return 0;
  }
  dialog->ShowWindow(SW_SHOW);
  dialog->UpdateWindow();
  g_pThreeDDlg = std::move(dialog);
  return 2;
}

}  // namespace center::dialogs

extern "C" {

int DisplayTaskDlg(int type, int a, void* b, void* c) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return guarded(1, [&] {
    HMODULE resources = LoadTaskResourceDll();
    if (!resources) return 1;
    int result = 1;
    {
      ResourceScope scope(resources);
      result = guarded(1, [&] { return showTaskDialog(type, a, b, c); });
    }
    ::FreeLibrary(resources);
    return result;
  });
}

int DisplayProgress(int percent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return guarded(1, [&] {
    int result = 2;
    if (!g_pProgressDlg) {
      HMODULE resources = LoadTaskResourceDll();
      if (!resources) return 1;
      auto dialog = std::make_unique<CTaskProgressDlg>();
      BOOL created = FALSE;
      {
        ResourceScope scope(resources);
        created = dialog->Create(CTaskProgressDlg::IDD, TaskDialogOwner());
      }
      g_pProgressDlg = std::move(dialog);
      if (!created) {
        result = 1;
      } else {
        // The first call shows the window; its percentage is not shown yet.
        g_pProgressDlg->ShowWindow(SW_SHOW);
        if (percent != 100) return 2;
      }
    } else {
      if (::IsWindow(g_pProgressDlg->GetSafeHwnd())) {
        g_pProgressDlg->UpdateWindow();
        g_pProgressDlg->SetProgress(percent);
      }
      if (g_pProgressDlg->m_nCancelled)
        result = 3;
      else if (percent != 100)
        return 2;
    }
    if (g_hResourceDll) {
      ::FreeLibrary(g_hResourceDll);
      g_hResourceDll = nullptr;
    }
    g_pProgressDlg.reset();
    return result;
  });
}

int DisplayThreeDProgress(int show) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return guarded(0, [&] { return DisplayThreeDProgressInternal(show); });
}

}  // extern "C"
