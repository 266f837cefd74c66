#include "center/tasks/PrintJobWatch.h"

#include "platform/spooler/spooler.h"

#include <algorithm>

namespace {

// The ids of the printer's jobs, ended ones too; empty when the printer is
// not known.
std::vector<DWORD> jobsOf(const CString& printer) {
  std::vector<DWORD> ids;
  HANDLE handle = nullptr;
  if (printer.IsEmpty() || !OpenPrinterA(const_cast<LPSTR>(static_cast<LPCSTR>(printer)), &handle, nullptr)) return ids;
  DWORD needed = 0;
  DWORD returned = 0;
  EnumJobsA(handle, 0, 0xFFFF, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed ? needed : 1);
  if (needed && EnumJobsA(handle, 0, 0xFFFF, 1, buffer.data(), needed, &needed, &returned)) {
    const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) ids.push_back(jobs[i].JobId);
  }
  ClosePrinter(handle);
  return ids;
}

}  // namespace

void CPrintJobWatch::Begin(const char* printer) {
  m_strPrinter = printer ? printer : "";
  const std::vector<DWORD> ids = jobsOf(m_strPrinter);
  m_dwNewestBefore = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
  m_bBegun = true;
}

std::vector<DWORD> CPrintJobWatch::QueuedJobs() const {
  std::vector<DWORD> queued;
  if (!m_bBegun) return queued;
  for (DWORD id : jobsOf(m_strPrinter))
    if (id > m_dwNewestBefore) queued.push_back(id);
  return queued;
}

BOOL CPrintJobWatch::AllPrinted(DWORD bound) {
  const DWORD start = GetTickCount();
  for (DWORD id : QueuedJobs()) {
    const DWORD elapsed = GetTickCount() - start;
    DWORD status = 0;
    // Still in the queue at the bound: sent, the queue prints it later.
    if (!platform::spooler::waitForJobEnd(id, elapsed < bound ? bound - elapsed : 0, status)) continue;
    if ((status & JOB_STATUS_PRINTED) == 0) return FALSE;
  }
  return TRUE;
}
