#include "platform/spooler/SpoolerState.h"

#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::spooler::createJob;
using platform::spooler::JobRecord;
using platform::spooler::readJob;
using platform::spooler::readJobs;
using platform::spooler::updateJob;

class EndedJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>("History");
    info.pPortName = const_cast<LPSTR>("USB001");
    info.pDriverName = const_cast<LPSTR>("D");
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr);
    ClosePrinter(printer);
  }

  DWORD makeJob(DWORD status, platform::spooler::DespoolStage stage = platform::spooler::DespoolStage::None) {
    JobRecord job;
    job.printer = "History";
    job.datatype = "RAW";
    job.status = JOB_STATUS_SPOOLING;
    EXPECT_EQ(createJob(job), ERROR_SUCCESS);
    if (status == JOB_STATUS_SPOOLING) return job.id;
    EXPECT_EQ(updateJob(job.id,
                        [status, stage](JobRecord& record) {
                          record.status = status;
                          record.stage = stage;
                          return true;
                        }),
              ERROR_SUCCESS);
    return job.id;
  }

  static void setNextJobId(DWORD next) {
    HKEY print = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, platform::spooler::kPrintKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &print, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(print, "NextJobId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&next), sizeof next),
              ERROR_SUCCESS);
    RegCloseKey(print);
  }

  static std::vector<DWORD> listed() {
    std::vector<DWORD> ids;
    for (const JobRecord& job : readJobs()) ids.push_back(job.id);
    return ids;
  }
};

// Every job ever printed would otherwise be read before each next one.
TEST_F(EndedJobsTest, OnlyTheNewestEndedJobsStayListedWhileFailedAndHeldOnesAllStay) {
  const DWORD open = makeJob(JOB_STATUS_SPOOLING);
  const DWORD failed = makeJob(JOB_STATUS_ERROR);
  // Printed while its despooler still ends the document at the port.
  const DWORD ending = makeJob(JOB_STATUS_PRINTED, platform::spooler::DespoolStage::Ending);
  std::vector<DWORD> ended;
  for (int i = 0; i < 40; ++i) ended.push_back(makeJob(i % 2 == 0 ? JOB_STATUS_PRINTED : JOB_STATUS_DELETED));

  std::vector<DWORD> expected{open, failed, ending};
  expected.insert(expected.end(), ended.end() - 32, ended.end());
  EXPECT_EQ(listed(), expected);
}

// Ids start again at 1 after 65535: the jobs numbered after the turn are
// the newest.
TEST_F(EndedJobsTest, TheNewestAreThoseNumberedLastAlsoAcrossTheTurnOfTheNumbers) {
  HKEY print = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, platform::spooler::kPrintKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &print, nullptr),
            ERROR_SUCCESS);
  const DWORD next = 65530;
  ASSERT_EQ(RegSetValueExA(print, "NextJobId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&next), sizeof next),
            ERROR_SUCCESS);
  RegCloseKey(print);
  std::vector<DWORD> ended;
  for (int i = 0; i < 40; ++i) ended.push_back(makeJob(JOB_STATUS_PRINTED));
  ASSERT_EQ(ended.front(), 65530u);
  ASSERT_EQ(ended.back(), 34u);

  EXPECT_EQ(listed(), std::vector<DWORD>(ended.end() - 32, ended.end()));
}

// After the turn of the numbers a job still kept (failed with its data,
// paused, or ended and listed) keeps its id: a new job passes over it
// instead of taking its record and spool file.
TEST_F(EndedJobsTest, ANewJobPassesOverTheIdOfAJobStillKept) {
  for (const DWORD status : {DWORD{JOB_STATUS_ERROR}, DWORD{JOB_STATUS_PAUSED}, DWORD{JOB_STATUS_PRINTED}}) {
    SCOPED_TRACE(status);
    const DWORD kept = makeJob(status);
    setNextJobId(kept);
    const DWORD made = makeJob(JOB_STATUS_SPOOLING);
    EXPECT_EQ(made, kept + 1);
    JobRecord record;
    ASSERT_TRUE(readJob(kept, record));
    EXPECT_EQ(record.status, status);
  }
}

}  // namespace
