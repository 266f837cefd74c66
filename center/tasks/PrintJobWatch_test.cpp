// The watch over the jobs a send queues: only the jobs queued since Begin
// count, a job given up unprinted fails the watch, and jobs that cannot be
// listed are never taken for printed.
#include "center/tasks/PrintJobWatch.h"

#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
