#include "center/app/shell/TaskGuiInterface.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "center/util/LibInterface.h"
#include "platform/modules/modules.h"

namespace {

// The task dialogs library's entry as it is defined.
using DisplayTaskDlgEntry = int (*)(int type, int a, void* b, void* c);

}  // namespace

CTaskGuiInterface::~CTaskGuiInterface() = default;

int CTaskGuiInterface::DisplayTaskDlg(int type, int a, void* b, void* c) {
  CString name = CString(center::tasks::kPrefix) + center::tasks::kDialogsSuffix;
  CLibInterface paths;
  // Only from the program's folder: a bare name would be searched for.
  if (!paths.GetExecutablePath(name) || name.Find('\\') < 0) return 1;
  HMODULE library = LoadLibraryA(name);
  if (!library) return 1;
  int result = 1;
  if (auto display = center::tasks::entryOf<DisplayTaskDlgEntry>(library, center::tasks::kDisplayTaskDlg))
    result = display(type, a, b, c);
  FreeLibrary(library);
  return result;
}
