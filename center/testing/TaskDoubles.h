// What the task framework's tests share: the scripts of the scan core's
// and the task dialogs' doubles, reached through the very files the
// framework loads from its own folder (a load held for the test's life),
// and the root's record of message boxes; an application record of the
// center's list.
#pragma once

#include "center/testing/ScanCoreDouble.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/util/AppInfo.h"

#include <string>
#include <vector>

namespace center::testing {

// Null when the double is not beside the framework.
ScanCoreScript* scanCoreScript();
TaskDialogsScript* taskDialogsScript();

// The message boxes of this root so far, one line each: caption, text,
// type and answer, tab-separated (line breaks of the text as "\n").
std::vector<std::string> messageBoxes();

// The job-status host double's record, one line each.
std::vector<std::string> jobStatusHostLog();
// Registers the double as "pnqtjswx.exe"; false when the root cannot be written.
bool registerJobStatusHost();

// An application of the center's list: its program and its file types
// ("JPG,BMP").
tagVIEWAPPINFO applicationRecord(const char* program, const char* types);

}  // namespace center::testing
