// The watch over the jobs a send queues: only the jobs queued since Begin
// count, a job given up unprinted fails the watch, jobs that cannot be
// listed are never taken for printed, and the jobs queued on the printer
// while the watch follows (a journal's replay) are followed too.
#include "center/tasks/PrintJobWatch.h"

#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

bool addWatchedPrinter(const char* name) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<LPSTR>(name);
  info.pPortName = const_cast<LPSTR>("LPT1:");
  info.pDriverName = const_cast<LPSTR>("Watch Driver");
  HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  return printer && ClosePrinter(printer);
}

// Queues a document and gives it up open: its job ends deleted, unprinted.
// The long name makes each job's record larger than the one before.
DWORD givenUpJob(const char* printer, int length) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer), &handle, nullptr)) return 0;
  std::string name(static_cast<std::size_t>(length), 'd');
  DOC_INFO_1A doc{name.data(), nullptr, nullptr};
  const DWORD job = StartDocPrinterA(handle, 1, reinterpret_cast<LPBYTE>(&doc));
  ClosePrinter(handle);
  return job;
}

TEST(PrintJobWatch, OnlyJobsQueuedSinceBeginAreFollowedAndOneGivenUpFailsTheWatch) {
  ASSERT_TRUE(addWatchedPrinter("Watched"));
  ASSERT_NE(givenUpJob("Watched", 8), 0u);  // before Begin: not the send's
  CPrintJobWatch watch;
  watch.Begin("Watched");
  EXPECT_TRUE(watch.QueuedJobs().empty());
  EXPECT_TRUE(watch.AllPrinted(0));

  // The list grows past the size it had at Begin.
  std::vector<DWORD> queued;
  for (int length : {200, 2000, 20000}) {
    const DWORD job = givenUpJob("Watched", length);
    ASSERT_NE(job, 0u);
    queued.push_back(job);
  }
  EXPECT_EQ(watch.QueuedJobs(), queued);
  EXPECT_FALSE(watch.AllPrinted(0));
}

TEST(PrintJobWatch, JobsThatCannotBeListedAreNotTakenForPrinted) {
  ASSERT_TRUE(addWatchedPrinter("Going"));
  CPrintJobWatch watch;
  watch.Begin("Going");
  EXPECT_TRUE(watch.AllPrinted(0));

  HANDLE owner = nullptr;
  PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Going"), &owner, &all));
  ASSERT_TRUE(DeletePrinter(owner));
  ASSERT_TRUE(ClosePrinter(owner));
  EXPECT_TRUE(watch.QueuedJobs().empty());
  EXPECT_FALSE(watch.AllPrinted(0));
}

TEST(PrintJobWatch, APrinterTheSpoolerDoesNotKnowHasNothingToFollow) {
  for (const char* printer : {"", "Nowhere"}) {
    CPrintJobWatch watch;
    watch.Begin(printer);
    EXPECT_TRUE(watch.QueuedJobs().empty()) << printer;
    EXPECT_TRUE(watch.AllPrinted(0)) << printer;
  }
}

// A spooler of the test's: the printer's jobs as listed, each followed job
// ending with its status and queuing, while it prints, the jobs a print
// processor queues for it.
struct ScriptedJob {
  ScriptedJob(DWORD job, DWORD status, std::vector<DWORD> queues = {}, bool gone = false)
      : id(job), endStatus(status), queuesWhilePrinting(std::move(queues)), printerGoneAfter(gone) {}
  DWORD id;
  DWORD endStatus;  // 0: still queued at the bound
  std::vector<DWORD> queuesWhilePrinting;
  bool printerGoneAfter;  // its printer is deleted once it ended
};

class ScriptedWatch : public CPrintJobWatch {
 public:
  explicit ScriptedWatch(const std::vector<ScriptedJob>& script) {
    for (const ScriptedJob& job : script) jobs.emplace(job.id, job);
  }
  mutable std::vector<DWORD> listed;
  mutable std::vector<DWORD> followed;

 protected:
  JobList listJobs(const CString&) const override {
    JobList list;
    list.opened = true;
    list.known = listable;
    if (listable) list.ids = listed;
    return list;
  }
  bool waitForEnd(DWORD job, DWORD, DWORD& status) const override {
    followed.push_back(job);
    const auto found = jobs.find(job);
    if (found == jobs.end()) return false;
    for (DWORD queued : found->second.queuesWhilePrinting) listed.push_back(queued);
    if (found->second.printerGoneAfter) listable = false;
    status = found->second.endStatus;
    return status != 0;
  }

 private:
  std::map<DWORD, ScriptedJob> jobs;
  mutable bool listable = true;
};

constexpr DWORD kPrinted = JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE;
constexpr DWORD kFailed = JOB_STATUS_ERROR;
constexpr DWORD kDeleted = JOB_STATUS_DELETED;

TEST(PrintJobWatch, TheJobsQueuedWhileTheSendsJobPrintsAreFollowedToTheirEnd) {
  struct Case {
    const char* name;
    std::vector<ScriptedJob> script;  // the send queues job 5
    BOOL printed;
    std::vector<DWORD> followed;
  };
  const Case cases[] = {
      {"the replay printed", {{5, kPrinted, {7}}, {7, kPrinted}}, TRUE, {5, 7}},
      {"the replay failed at the device", {{5, kPrinted, {7}}, {7, kFailed}}, FALSE, {5, 7}},
      {"the replay deleted", {{5, kPrinted, {7}}, {7, kDeleted}}, FALSE, {5, 7}},
      {"the replay's own replay failed", {{5, kPrinted, {7}}, {7, kPrinted, {9}}, {9, kFailed}}, FALSE, {5, 7, 9}},
      {"two jobs queued meanwhile, the second failed",
       {{5, kPrinted, {6, 7}}, {6, kPrinted}, {7, kFailed}},
       FALSE,
       {5, 6, 7}},
      {"the replay still queued at the bound is sent", {{5, kPrinted, {7}}, {7, 0}}, TRUE, {5, 7}},
      {"the journal failed: nothing more is waited for", {{5, kFailed, {7}}, {7, kPrinted}}, FALSE, {5}},
      {"the printer gone once the journal printed", {{5, kPrinted, {7}, true}, {7, kPrinted}}, FALSE, {5}},
  };
  for (const Case& c : cases) {
    ScriptedWatch watch(c.script);
    watch.listed = {3};  // before Begin: not the send's
    watch.Begin("Scripted");
    watch.listed.push_back(5);
    EXPECT_EQ(watch.AllPrinted(), c.printed) << c.name;
    EXPECT_EQ(watch.followed, c.followed) << c.name;
  }
}

}  // namespace
