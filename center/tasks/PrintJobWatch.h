// CPrintJobWatch: follows the print jobs a send queues on a printer to
// their end. The scan core's send returns once its job is spooled; a page
// that the device then never took (lost mid-print, the job cancelled) must
// not count as printed. A job the send queues need not be the one the
// device takes: a journal's print processor replays it as a job of its
// own, queued while the journal's job prints, which ends printed before the
// replay has reached the device.
#pragma once

#include "platform/classlib/classlib.h"

class CPrintJobWatch {
 public:
  // How long the jobs are followed; one still queued after it counts as
  // sent.
  static constexpr DWORD kFollowBound = 120000;

  virtual ~CPrintJobWatch() = default;

  // Notes the printer's newest job before the send.
  void Begin(const char* printer);
  // Waits, bounded, for the jobs queued since Begin, and for the jobs
  // queued on the printer while they are followed, until all of them have
  // ended; TRUE unless one of them ended unprinted (failed or deleted) or
  // the printer's jobs could not be listed (the printer gone, the spooler
  // not answering).
  BOOL AllPrinted(DWORD bound = kFollowBound);
  // The job ids queued since Begin.
  std::vector<DWORD> QueuedJobs() const;

 protected:
  // The ids of a printer's jobs, ended ones too. `known` is false when the
  // printer could not be opened (`opened` false) or its list not read.
  struct JobList {
    bool opened = false;
    bool known = false;
    std::vector<DWORD> ids;
  };
  // The spooler's answers; tests stand in for them.
  virtual JobList listJobs(const CString& printer) const;
  // Waits, at most `milliseconds`, for the job's end: true with its final
  // status, false while it is still queued.
  virtual bool waitForEnd(DWORD job, DWORD milliseconds, DWORD& status) const;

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
