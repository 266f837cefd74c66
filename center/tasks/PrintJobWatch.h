// CPrintJobWatch: follows the print jobs a send queues on a printer to
// their end. The scan core's send returns once its job is spooled; a page
// that the device then never took (lost mid-print, the job cancelled) must
// not count as printed.
#pragma once

#include "platform/classlib/classlib.h"

class CPrintJobWatch {
 public:
  // How long a job is followed; one still queued after it counts as sent.
  static constexpr DWORD kFollowBound = 120000;

  // Notes the printer's newest job before the send.
  void Begin(const char* printer);
  // Waits, bounded, for the jobs queued since Begin; TRUE unless one of
  // them ended unprinted (failed or deleted) or the printer's jobs could not
  // be listed (the printer gone, the spooler not answering).
  BOOL AllPrinted(DWORD bound = kFollowBound);
  // The job ids queued since Begin.
  std::vector<DWORD> QueuedJobs() const;

 private:
  // The jobs queued since Begin; false when they are not known.
  bool queuedJobs(std::vector<DWORD>& queued) const;

  CString m_strPrinter;
  DWORD m_dwNewestBefore = 0;
  bool m_bBegun = false;
  // The printer was open at Begin: its jobs are followed.
  bool m_bFollowed = false;
  // Begin could read the printer's jobs.
  bool m_bKnown = true;
};
