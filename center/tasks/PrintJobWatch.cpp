#include "center/tasks/PrintJobWatch.h"

#include "platform/spooler/spooler.h"

#include <algorithm>
#include <set>

namespace {

// A job queued between the size query and the fetch makes the fetch too
// small; the list is asked for again, a few times at most.
constexpr int kFetchAttempts = 8;

}  // namespace

CPrintJobWatch::JobList CPrintJobWatch::listJobs(const CString& printer) const {
  JobList list;
  HANDLE handle = nullptr;
  if (printer.IsEmpty() || !OpenPrinterA(const_cast<LPSTR>(static_cast<LPCSTR>(printer)), &handle, nullptr))
    return list;
  list.opened = true;
  std::vector<BYTE> buffer;
  for (int attempt = 0; attempt < kFetchAttempts; ++attempt) {
    DWORD needed = 0;
    DWORD returned = 0;
    if (EnumJobsA(handle, 0, 0xFFFF, 1, buffer.empty() ? nullptr : buffer.data(), static_cast<DWORD>(buffer.size()),
                  &needed, &returned)) {
      const auto* jobs = reinterpret_cast<const JOB_INFO_1A*>(buffer.data());
      for (DWORD i = 0; i < returned; ++i) list.ids.push_back(jobs[i].JobId);
      list.known = true;
      break;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) break;
    buffer.resize(needed);
  }
  ClosePrinter(handle);
  return list;
}

bool CPrintJobWatch::waitForEnd(DWORD job, DWORD milliseconds, DWORD& status) const {
  return platform::spooler::waitForJobEnd(job, milliseconds, status);
}

void CPrintJobWatch::Begin(const char* printer) {
  m_strPrinter = printer ? printer : "";
  const JobList list = listJobs(m_strPrinter);
  // A printer the spooler does not know has no jobs to follow; one whose
  // list could not be read leaves the jobs of the send unknown.
  m_bFollowed = list.opened;
  m_bKnown = !list.opened || list.known;
  m_dwNewestBefore = list.ids.empty() ? 0 : *std::max_element(list.ids.begin(), list.ids.end());
  m_bBegun = true;
}

bool CPrintJobWatch::queuedJobs(std::vector<DWORD>& queued) const {
  queued.clear();
  if (!m_bBegun || !m_bFollowed) return m_bKnown;
  const JobList list = listJobs(m_strPrinter);
  for (DWORD id : list.ids)
    if (id > m_dwNewestBefore) queued.push_back(id);
  return m_bKnown && list.known;
}

std::vector<DWORD> CPrintJobWatch::QueuedJobs() const {
  std::vector<DWORD> queued;
  queuedJobs(queued);
  return queued;
}

BOOL CPrintJobWatch::AllPrinted(DWORD bound) {
  const DWORD start = GetTickCount();
  std::set<DWORD> followed;
  // The jobs are listed again once those followed have ended: a print
  // processor queues its replay while the job it processes prints, and
  // that replay is what the device takes. The spooler's records do not tie
  // a replay to its journal's job, so every job queued on the printer
  // meanwhile is followed.
  for (;;) {
    std::vector<DWORD> queued;
    // Jobs that cannot be listed are not known to be printed.
    if (!queuedJobs(queued)) return FALSE;
    bool followedNew = false;
    for (DWORD id : queued) {
      if (!followed.insert(id).second) continue;
      followedNew = true;
      const DWORD elapsed = GetTickCount() - start;
      DWORD status = 0;
      // Still in the queue at the bound: sent, the queue prints it later.
      if (!waitForEnd(id, elapsed < bound ? bound - elapsed : 0, status)) continue;
      if ((status & JOB_STATUS_PRINTED) == 0) return FALSE;
    }
    // Past the bound, what is queued meanwhile is the queue's to print.
    if (!followedNew || GetTickCount() - start >= bound) return TRUE;
  }
}
