#include "center/testing/TaskDoubles.h"

#include "center/tasks/TaskTexts.h"
#include "center/tasks/TasksModule.h"
#include "platform/base/base.h"
#include "platform/kernel/kernel.h"
#include "platform/modules/modules.h"

#include <cstring>
#include <fstream>

namespace center::testing {

namespace {

// The double's file beside the framework, loaded once and kept.
template <class Function>
Function heldEntry(const char* suffix, const char* entry) {
  const CString path = center::tasks::companionPath(suffix);
  if (path.IsEmpty()) return nullptr;
  HMODULE module = LoadLibraryA(path);
  return module ? center::tasks::entryOf<Function>(module, entry) : nullptr;
}

std::vector<std::string> lines(const std::string& file) {
  std::vector<std::string> all;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

}  // namespace

ScanCoreScript* scanCoreScript() {
  static const auto entry = heldEntry<ScanCoreScriptFunction>(center::tasks::kScanCoreSuffix, kScanCoreScriptEntry);
  return entry ? entry() : nullptr;
}

TaskDialogsScript* taskDialogsScript() {
  static const auto entry =
      heldEntry<TaskDialogsScriptFunction>(center::tasks::kDialogsSuffix, kTaskDialogsScriptEntry);
  return entry ? entry() : nullptr;
}

std::vector<std::string> messageBoxes() { return lines(platform::rootPath() + "/user/messageboxes.log"); }

std::vector<std::string> jobStatusHostLog() { return lines(platform::rootPath() + "/jobstatus-host.log"); }

bool registerJobStatusHost() {
  // The task's start waits for the double's window by its readiness, not
  // by the two seconds a loaded test machine may need to start a program.
  platform::setRootSetting("StatusProgramIdleMs", "120000");
  return platform::registerProgram(center::tasks::kJobStatusProgram,
                                   platform::programFolder() + "/center_jobstatus_host_double");
}

tagVIEWAPPINFO applicationRecord(const char* program, const char* types) {
  tagVIEWAPPINFO record{};
  strncpy(record.szAppPath, program, sizeof record.szAppPath - 1);
  strncpy(record.szFileTypes, types, sizeof record.szFileTypes - 1);
  return record;
}

}  // namespace center::testing
