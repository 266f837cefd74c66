// The print road of a Cpd printer end to end, through the real transport
// loader into the fake transport, which plays the printer's NPA answers:
// open, job start, writes through the print writer, end of job with its
// true end, cancel with the NUL flush, a refused job start, a connection
// lost in the middle of a job, the states' refusals, and the cache.
#include "service/cpd/CpdPrinter.h"

#include "export/Common/Data.h"
#include "export/Common/QmxSettings.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/cpd/CpdPrinterFactory.h"
#include "service/cpd/CpdPrinterInterface.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/frame/DeviceFactories.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrintJobInfo.h"
#include "service/model/plugins/Transports.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cpd_testing;

// The device key in each call to the fake transport; tests compare what the fake recorded for this
// handle.
constexpr DWORD kHandle = 50;
constexpr DWORD kClient = 7;

// The first argument, 12, comes back as the spooler job id. The printer's own job id is not set
// here: it arrives with the job start reply.
PrintJobInfo jobInfo() { return PrintJobInfo(12, 0, "queue", WideString(), "host", "job", "user", ""); }

// Spells one recorded notification, so id 3 becomes "note 50 1 3 client 7". The handle follows
// kHandle, but the client number is written out in the text and must be changed together with
// kClient.
std::string note(DWORD id) { return "note " + std::to_string(kHandle) + " 1 " + std::to_string(id) + " client 7"; }

// Keeps the given order, so a comparison with the recorder checks order and number as well as the
// ids.
std::vector<std::string> notes(std::initializer_list<DWORD> ids) {
  std::vector<std::string> lines;
  for (DWORD id : ids) lines.push_back(note(id));
  return lines;
}

// Gives repeatable test data: seed 1 starts 1, 32, 63. As 31 is odd, 256 neighbouring bytes all
// differ, and another seed shifts the whole run, so a lost, doubled or swapped block shows up in a
// comparison.
Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 31 + seed) & 0xFF);
  return bytes;
}

// Base of the printer tests: makes a printer on the fake transport, registers one recording client
// and offers helpers that queue the printer's answers before the call that needs them. The ASSERT
// lines inside the helpers leave only the helper when they fail; the test body goes on.
class CpdPrinterTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    fake_transport::registerTransport();
    setSetting("TeojInterval", 1);
    // Runs before the printer is made, so that a derived fixture's log is already there when the
    // printer starts to work.
    setUpLogging();
    printer.reset(DeviceFactories::getInstance()->makePrinter(fake_transport::deviceText(kHandle, "CpdPrinter")));
    ASSERT_NE(printer, nullptr);
    // The manager returned is not used. The call stands before control is fetched, and the check
    // below stops a test that would otherwise run with a null control.
    Transports::getInstance()->getConnectionManager(cpd()->getTransportString());
    control = fake_transport::control();
    ASSERT_NE(control, nullptr);
    // Registered before the test body, so the expected lists cover everything from the first open
    // on.
    ASSERT_EQ(printer->registerForNotifications(NotificationClient(kClient, 1, 0, nullptr, recordNotification)), 0);
  }
  void TearDown() override {
    // Lets the fake finish its deliveries while the printer still exists. The null check matters
    // because gtest runs TearDown even after an ASSERT in SetUp has failed.
    if (control) control->waitIdle(kWait);
    printer.reset();
    ServiceFixture::TearDown();
  }
  virtual void setUpLogging() {}

  // The cast is unchecked: it holds only while the device text in SetUp names a type whose factory
  // makes a CpdPrinterInterface.
  CpdPrinter* cpd() { return static_cast<CpdPrinterInterface*>(printer.get())->getCpdPrinter(); }

  // Starts from -1, so a call that returns 0 without setting the code cannot pass for a state. The
  // tests expect 3 with no job, 1 in a job (also a cancelled or refused one) and 2 after a failed
  // write.
  LONG stateCode() {
    LONG code = -1;
    EXPECT_EQ(printer->getCurrentState(code), 0);
    return code;
  }

  // Writes through the interface, as the service core does.
  DWORD write(const Bytes& bytes, int* transferred = nullptr) {
    // Works on a Data of its own, because the transferred count is read back from that object
    // after the call.
    Data d = data(bytes);
    const DWORD result = printer->write(kClient, d);
    if (transferred) *transferred = d.getTransferred();
    return result;
  }

  void startJob(const Bytes& startReply = jobStartReply(0x1234)) {
    // The answer has to be queued first, as the job start exchange takes place inside startJob.
    control->queueReply(kHandle, startReply, FakeReplyMode::OnTime);
    ASSERT_EQ(printer->startJob(kClient, jobInfo()), 0);
  }

  // Queues the answers in the order in which endJob asks for them. Only zero or not zero counts in
  // jobId: a job without a printer job id sends no job end, and an answer queued for it would be
  // left over for the next question.
  void queueEndOfJob(unsigned jobId = 0x1234) {
    if (jobId != 0) control->queueReply(kHandle, jobEndReply(), FakeReplyMode::OnTime);
    control->queueReply(kHandle, jobsCompletedReply(26), FakeReplyMode::OnTime);
  }

  // Constructed before SetUp asks DeviceFactories for a printer, and declared before the printer
  // so that it outlives it.
  CpdPrinterFactory factory{true};
  std::unique_ptr<PrinterInterface> printer;
  // Borrowed from the fake transport and never deleted here; null until SetUp has fetched it.
  FakeTransportControl* control = nullptr;
};

TEST_F(CpdPrinterTest, NewPrinterIsIdle) { EXPECT_EQ(stateCode(), 3); }

TEST_F(CpdPrinterTest, WholeJobReachesThePrinterAndEndsTruly) {
  ASSERT_EQ(printer->open(kClient), 0);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_TRUE(cpd()->isBidiAllowed());
  startJob();
  EXPECT_EQ(stateCode(), 1);
  EXPECT_EQ(cpd()->getJobInfo().getPrinterJobId(), 0x1234);
  EXPECT_EQ(cpd()->getJobInfo().getSpoolerJobId(), 12);
  // Bidi use is tied to the job: allowed after the open, barred from job start, allowed again
  // after the job's end and barred once closed.
  EXPECT_FALSE(cpd()->isBidiAllowed());
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::print), 1);

  // Writes of many sizes; the last ends with the end-of-job marker.
  Bytes job;
  unsigned seed = 0;
  // Sizes from a single byte to beyond 64 KB, with 65536 and 65537 on either side of that edge.
  // Seeds 1 to 9 make the blocks distinct; together they are 235205 bytes before the marker.
  for (std::size_t size : {1u, 7u, 8u, 4096u, 65536u, 3u, 100000u, 65537u, 17u}) {
    Bytes bytes = pattern(size, ++seed);
    job.insert(job.end(), bytes.begin(), bytes.end());
    // Preset to -1 so that a count left unset fails the check.
    int transferred = -1;
    ASSERT_EQ(write(bytes, &transferred), 0) << size;
    EXPECT_EQ(transferred, static_cast<int>(size));
  }
  ASSERT_EQ(write(kEndOfJobMarker), 0);
  job.insert(job.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());

  queueEndOfJob();
  ASSERT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(stateCode(), 3);
  EXPECT_TRUE(cpd()->getJobInfo().getJobComplete());
  EXPECT_TRUE(cpd()->isBidiAllowed());
  // Compares the joined bytes, not the single writes, so the writer is free to split or merge
  // blocks as long as content and order hold.
  EXPECT_EQ(writtenBytes(control, kHandle), job);
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{kJobStartVisit, jobEndVisit(0x1234), kJobsCompletedVisit}));
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);
  // The cancelled job further down expects the same list with 7 in place of 6, and the lost
  // connection has 2 in that place.
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4, 1, 5, 6, 8, 3}));

  ASSERT_EQ(printer->close(kClient), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(stateCode(), 3);
  EXPECT_FALSE(cpd()->isBidiAllowed());
}

TEST_F(CpdPrinterTest, CancelledJobIsFlushedWithNulsUntilThePrinterAcknowledges) {
  ASSERT_EQ(printer->open(kClient), 0);
  startJob();
  const Bytes first = pattern(5000, 1), second = pattern(300, 2);
  ASSERT_EQ(write(first), 0);
  ASSERT_EQ(write(second), 0);
  // Both blocks must have left the queue before the cancel. Otherwise the cancel could overtake
  // them and the 5300 bytes expected at the front would not be certain.
  ASSERT_TRUE(cpd()->getWriter().waitIdle(kWait));
  ASSERT_EQ(printer->cancelPrint(kClient), 0);
  EXPECT_EQ(stateCode(), 1);
  // Data after the cancel is taken and dropped.
  int transferred = -1;
  EXPECT_EQ(write(pattern(700, 3), &transferred), 0);
  EXPECT_EQ(transferred, 700);
  // A second cancel is refused with 1; the first one stays in force.
  EXPECT_EQ(printer->cancelPrint(kClient), 1);

  // Arranged before endJob, because the flush that waits for this acknowledgement runs inside
  // endJob.
  control->deliverAfterWrites(kHandle, 3, kCancelAcknowledged);
  queueEndOfJob();
  ASSERT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(stateCode(), 3);

  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  const Bytes written = writtenBytes(control, kHandle);
  // Guards the iterator arithmetic below, which would run past the end if fewer bytes had been
  // written.
  ASSERT_GE(written.size(), expected.size());
  EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<long>(expected.size())), expected);
  // NUL blocks until the acknowledgement (after the third) has come back.
  const Bytes nuls(written.begin() + static_cast<long>(expected.size()), written.end());
  EXPECT_EQ(nuls, Bytes(nuls.size(), 0x00));
  // The flush goes out in whole blocks of 4096 bytes. An empty flush would pass this line too, so
  // the next one asks for at least three blocks.
  EXPECT_EQ(nuls.size() % 4096, 0u);
  EXPECT_GE(nuls.size(), 3u * 4096);
  // Three blocks are 12288 bytes, and more may go out while the acknowledgement is on its way, so
  // the exact number is open. The upper bound of 1048576 bytes catches a flush that runs on
  // regardless.
  EXPECT_LT(nuls.size(), 256u * 4096);
  // The flush request has to come before the job end, and the question for completed jobs comes
  // last.
  EXPECT_EQ(exchanges(control, kHandle), (std::vector<std::string>{kJobStartVisit, "flushPrintBufferVisitor",
                                                                   jobEndVisit(0x1234), kJobsCompletedVisit}));
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4, 1, 5, 7, 8, 3}));
  EXPECT_EQ(printer->close(kClient), 0);
}

TEST_F(CpdPrinterTest, AJobIsRecordedOpenFromItsStartAtTheDeviceToItsEnd) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  LONG jobId = -1;
  ASSERT_EQ(printer->open(kClient), 0);
  // No record exists after a mere open; it is the job start that writes it, with the printer's job
  // id and not the spooler's 12.
  EXPECT_EQ(loader->loadOpenJob(kHandle, jobId), static_cast<DWORD>(ERROR_NOT_FOUND));
  startJob();
  ASSERT_EQ(loader->loadOpenJob(kHandle, jobId), 0u);
  EXPECT_EQ(jobId, 0x1234);
  ASSERT_EQ(write(pattern(3000, 1)), 0);
  queueEndOfJob();
  ASSERT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(loader->loadOpenJob(kHandle, jobId), static_cast<DWORD>(ERROR_NOT_FOUND));
  // A later first open finds nothing to end: no NULs, no exchange.
  ASSERT_EQ(printer->close(kClient), 0);
  // Taken after the close, so that the second open can be shown to add not one byte.
  const std::size_t written = writtenBytes(control, kHandle).size();
  ASSERT_EQ(printer->open(kClient), 0);
  EXPECT_EQ(writtenBytes(control, kHandle).size(), written);
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{kJobStartVisit, jobEndVisit(0x1234), kJobsCompletedVisit}));
  EXPECT_EQ(printer->close(kClient), 0);
  // Empties the shared recorder; this test makes no statement about the notifications.
  Recorder::instance().take();
}

// What a process that died in a job leaves: its record. The first open
// flushes the device with NULs and ends that job there before the open
// answers, so that the next job's start follows the job's end.
TEST_F(CpdPrinterTest, AJobThatADeadProcessLeftOpenIsEndedAtTheFirstOpenBeforeAnythingElse) {
  PersistentDeviceLoader* loader = PersistentDeviceLoader::getInstance();
  // The printer object already exists at this point, so the test also shows that the record is
  // looked up at the open and not when the printer is made.
  ASSERT_EQ(loader->saveOpenJob(kHandle, 0x0042), 0u);
  control->deliverAfterWrites(kHandle, 2, kCancelAcknowledged);
  // An id other than the usual 0x1234, so the visits show which of the two jobs was ended.
  queueEndOfJob(0x0042);
  ASSERT_EQ(printer->open(kClient), 0);
  const Bytes nuls = writtenBytes(control, kHandle);
  EXPECT_EQ(nuls, Bytes(nuls.size(), 0x00));
  EXPECT_GE(nuls.size(), 2u * 4096);
  EXPECT_LT(nuls.size(), 256u * 4096);
  EXPECT_EQ(exchanges(control, kHandle), (std::vector<std::string>{jobEndVisit(0x0042), kJobsCompletedVisit}));
  // Ending the old job needs a print connection of its own, opened and closed again within the
  // open call.
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::print), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);
  LONG jobId = -1;
  EXPECT_EQ(loader->loadOpenJob(kHandle, jobId), static_cast<DWORD>(ERROR_NOT_FOUND));
  EXPECT_EQ(stateCode(), 3);
  EXPECT_TRUE(cpd()->isBidiAllowed());

  // The next job is the device's own, whole, after that end.
  startJob();
  Bytes next = pattern(5000, 9);
  next.insert(next.end(), kEndOfJobMarker.begin(), kEndOfJobMarker.end());
  ASSERT_EQ(write(next), 0);
  queueEndOfJob();
  ASSERT_EQ(printer->endJob(kClient), 0);
  const Bytes written = writtenBytes(control, kHandle);
  // Cuts off as many bytes as had been written when the open returned. A NUL block sent later
  // would stand in front of the new job's data and fail the comparison.
  EXPECT_EQ(Bytes(written.begin() + static_cast<long>(nuls.size()), written.end()), next);
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{jobEndVisit(0x0042), kJobsCompletedVisit, kJobStartVisit, jobEndVisit(0x1234),
                                      kJobsCompletedVisit}));
  EXPECT_EQ(printer->close(kClient), 0);
  Recorder::instance().take();
}

TEST_F(CpdPrinterTest, JobThePrinterRefusesIsDiscardedAndEnds) {
  ASSERT_EQ(printer->open(kClient), 0);
  // The refusal comes as the printer's answer, so startJob itself still returns 0 and the client
  // goes on as in a normal job.
  startJob(jobStartRejected());
  EXPECT_EQ(stateCode(), 1);
  EXPECT_EQ(cpd()->getJobInfo().getPrinterJobId(), 0);
  // The writes report success although their data is discarded.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(write(pattern(1000, static_cast<unsigned>(i))), 0);
  queueEndOfJob(0);
  ASSERT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(stateCode(), 3);
  // Nothing of the job reached the printer, no NULs (it wrote nothing), no
  // job end (there is no printer job id).
  EXPECT_TRUE(writtenBytes(control, kHandle).empty());
  EXPECT_EQ(exchanges(control, kHandle),
            (std::vector<std::string>{kJobStartVisit, "flushPrintBufferVisitor", kJobsCompletedVisit}));
  // Ids 1 and 5, which a job accepted by the printer brings, are absent.
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4, 7, 8, 3}));
  EXPECT_EQ(printer->close(kClient), 0);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::print), 1);
}

TEST_F(CpdPrinterTest, ConnectionLostInTheJobIsReportedAndTheJobFails) {
  cpd()->getWriter().setLimits(2, 1, kWait);
  ASSERT_EQ(printer->open(kClient), 0);
  startJob();
  const Bytes first = pattern(2000, 1), second = pattern(3000, 2);
  ASSERT_EQ(write(first), 0);
  ASSERT_EQ(write(second), 0);
  // The failure set below must not catch these two blocks, so they have to be at the device first.
  ASSERT_TRUE(cpd()->getWriter().waitIdle(kWait));
  Bytes expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(writtenBytes(control, kHandle), expected);
  // Marks where the visits made after the loss begin.
  const std::size_t visitsBefore = control->getVisits(kHandle).size();
  control->setWriteResult(kHandle, 0, 1167);
  // Taken into the queue; the writer finds the printer gone.
  ASSERT_EQ(write(pattern(4000, 3)), 0);
  ASSERT_TRUE(cpd()->getWriter().waitIdle(kWait));
  EXPECT_EQ(stateCode(), 2);
  int transferred = -1;
  EXPECT_EQ(write(pattern(100, 4), &transferred), 1167);
  EXPECT_EQ(transferred, 0);

  queueEndOfJob();
  EXPECT_EQ(printer->endJob(kClient), 1167);
  EXPECT_EQ(stateCode(), 3);
  // After the loss: the queued buffer was tried once (a printer that is
  // gone gets no retries), and no NULs follow (a channel that came back
  // would carry them after the lost data).
  const std::vector<std::string> visits = control->getVisits(kHandle);
  std::vector<std::size_t> attempted;
  for (std::size_t i = visitsBefore; i < visits.size(); ++i) {
    // A write is recorded as "write " and two hex digits for each byte, so the 4000-byte block has
    // 8006 characters and (8006 - 6) / 2 gives 4000 back. The rfind at position 0 tests for the
    // prefix.
    if (visits[i].rfind("write ", 0) == 0) attempted.push_back((visits[i].size() - 6) / 2);
  }
  // A single entry means no retry, no NUL block, and that the 100-byte write after the loss never
  // reached the transport.
  EXPECT_EQ(attempted, (std::vector<std::size_t>{4000}));
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4, 1, 5, 2, 8, 3}));
  EXPECT_EQ(printer->close(kClient), 0);
}

TEST_F(CpdPrinterTest, DirectWriteErrorReturnsAtOnceAndARewriteRecovers) {
  // Set before the job starts. With 0 the writes go straight to the device and the writer does not
  // run, as the isRunning check below confirms.
  setSetting("CpdPrinterMwo", 0);
  ASSERT_EQ(printer->open(kClient), 0);
  startJob();
  ASSERT_EQ(write(pattern(10, 1)), 0);
  control->setWriteResult(kHandle, 0, 31);
  int transferred = -1;
  // Unlike a queued write, the very call that fails returns the error.
  EXPECT_EQ(write(pattern(10, 2), &transferred), 31);
  EXPECT_EQ(transferred, 0);
  EXPECT_EQ(stateCode(), 2);
  control->setWriteResult(kHandle, 0, 0);
  // One good write is enough to bring the state back from 2 to 1 within the same job. The expected
  // list shows it as 1, 5 following the 2.
  EXPECT_EQ(write(pattern(10, 3)), 0);
  EXPECT_EQ(stateCode(), 1);
  EXPECT_EQ(write(kEndOfJobMarker), 0);
  EXPECT_FALSE(cpd()->getWriter().isRunning());
  queueEndOfJob();
  EXPECT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4, 1, 5, 2, 1, 5, 6, 8, 3}));
  EXPECT_EQ(printer->close(kClient), 0);
}

TEST_F(CpdPrinterTest, BidiIsAcquiredOnceForTwoOpens) {
  // The interface refuses a close without an open, while the device's own doClose just returns 0.
  // Neither may drive the count below zero: it must be 2 after the two opens.
  EXPECT_EQ(printer->close(kClient), 1);
  EXPECT_EQ(cpd()->doClose(), 0);
  ASSERT_EQ(printer->open(kClient), 0);
  ASSERT_EQ(printer->open(kClient), 0);
  EXPECT_EQ(cpd()->getOpenCount(), 2u);
  EXPECT_EQ(printer->close(kClient), 0);
  // The first close only lowers the count; the connection stays until the last one.
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 0);
  EXPECT_EQ(printer->close(kClient), 0);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(cpd()->getOpenCount(), 0u);
  EXPECT_EQ(Recorder::instance().take(), notes({3}));
}

TEST_F(CpdPrinterTest, FailedOpenLeavesThePrinterClosed) {
  // Stays in force until it is set back to 0, so the second open below can succeed on the same
  // printer.
  control->setOpenResult(kHandle, 170);
  EXPECT_EQ(printer->open(kClient), 170);
  EXPECT_EQ(stateCode(), 3);
  EXPECT_EQ(cpd()->getOpenCount(), 0u);
  control->setOpenResult(kHandle, 0);
  EXPECT_EQ(printer->open(kClient), 0);
  EXPECT_EQ(printer->close(kClient), 0);
}

TEST_F(CpdPrinterTest, FailedPrintOpenLeavesTheJobUnstarted) {
  ASSERT_EQ(printer->open(kClient), 0);
  // Set after the open, when bidi is already connected, so that it is the print connection that
  // fails.
  control->setOpenResult(kHandle, 31);
  EXPECT_EQ(printer->startJob(kClient, jobInfo()), 31);
  EXPECT_EQ(stateCode(), 3);
  control->setOpenResult(kHandle, 0);
  EXPECT_EQ(printer->close(kClient), 0);
  // Id 4 is expected even though the job never started.
  EXPECT_EQ(Recorder::instance().take(), notes({3, 4}));
}

TEST_F(CpdPrinterTest, CacheRequestWhilePrintingIsAnsweredFromTheStoredCache) {
  ASSERT_EQ(printer->open(kClient), 0);
  const Bytes cache = cachePacket(0, 0x22, 0x33);
  control->queueReply(kHandle, cache, FakeReplyMode::OnTime);
  CacheRequestCommand request;
  Data reply;
  // This exchange reaches the device, and its answer is what the job later finds as the stored
  // cache.
  ASSERT_EQ(printer->exchangeNpa(kClient, request.getPacket(), reply), 0);
  EXPECT_EQ(bytesOf(reply), cache);

  startJob();
  // Job start marks the job in the cache (field 17 at offset 18).
  Bytes marked = cache;
  marked[18] = 1;
  EXPECT_EQ(bytesOf(cpd()->readCache()), marked);
  Data roomy(100, 0x55);
  // No reply is queued for the requests made during the job. The 100-byte buffer comes back with
  // exactly the packet's length.
  EXPECT_EQ(printer->exchangeNpa(kClient, request.getPacket(), roomy), 0);
  EXPECT_EQ(bytesOf(roomy), marked);
  Data tight(5, 0x55);
  // Five bytes cannot hold the packet: the result is still 0 but the buffer is left as it was, so
  // 0 alone does not mean that it was filled.
  EXPECT_EQ(printer->exchangeNpa(kClient, request.getPacket(), tight), 0);
  EXPECT_EQ(bytesOf(tight), Bytes(5, 0x55));
  Data other = data({0xA5, 0x00, 0x03, 0x50, 0x01, 0x00});
  // Any stored answer is for the cache request only; this other NPA request is refused with 1
  // while printing.
  EXPECT_EQ(printer->exchangeNpa(kClient, other, reply), 1);

  queueEndOfJob();
  ASSERT_EQ(printer->endJob(kClient), 0);
  // The end of the job takes the mark out again.
  EXPECT_EQ(bytesOf(cpd()->readCache()), cache);
  EXPECT_EQ(printer->close(kClient), 0);
}

TEST_F(CpdPrinterTest, CacheComesFromTheCacheConnectionOrFromAnExchange) {
  const Bytes cache = cachePacket(4, 5, 6);
  // getCache hands out the block without the packet's first 8 bytes, whereas exchangeNpa returns
  // the whole packet.
  const Bytes payload(cache.begin() + 8, cache.end());
  control->queueReply(kHandle, cache, FakeReplyMode::OnTime);
  Data buffer(100, 0);
  EXPECT_EQ(printer->getCache(kClient, buffer), 0);
  EXPECT_EQ(bytesOf(buffer), payload);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 0);

  // The transport cannot serve the cache: a closed printer opens around an
  // NPA exchange.
  control->setVisitorResult(VisitorName::cache, 1);
  control->queueReply(kHandle, cache, FakeReplyMode::OnTime);
  Data again(100, 0);
  EXPECT_EQ(printer->getCache(kClient, again), 0);
  EXPECT_EQ(bytesOf(again), payload);
  EXPECT_EQ(control->getOpenCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(control->getCloseCount(kHandle, ConnectionName::bidi), 1);
  EXPECT_EQ(stateCode(), 3);

  // Without an answer the stored cache answers.
  Data stored(100, 0);
  EXPECT_EQ(printer->getCache(kClient, stored), 0);
  EXPECT_EQ(bytesOf(stored), payload);
}

TEST_F(CpdPrinterTest, CacheBlockTooBigForTheBufferIsNoAnswer) {
  control->queueReply(kHandle, cachePacket(1, 2, 3), FakeReplyMode::OnTime);
  Data small(10, 0x77);
  // The answer is not cut to fit: the call fails and the ten bytes keep their old value.
  EXPECT_EQ(printer->getCache(kClient, small), 1460);
  EXPECT_EQ(bytesOf(small), Bytes(10, 0x77));
}

// The states' refusals, with the lines they write.
class CpdPrinterRefusalTest : public CpdPrinterTest {
 protected:
  void setUpLogging() override {
    QmxSettings settings;
    settings.install();
    settings.setLong("Logger", "startLog", 1, 0);
    startServiceLog();
  }
};

TEST_F(CpdPrinterRefusalTest, StatesRefuseWhatTheyDoNotAcceptWithOneAndTheirLine) {
  CpdPrinter* device = cpd();
  const std::string handle = std::to_string(kHandle);
  // For doPrint this gives "CpdPrinterState::doPrint(handle=50) rc=1". The line does not name the
  // state, so the situation goes into the trace of a failed check.
  auto refusal = [&](const char* operation) {
    return std::string("CpdPrinterState::") + operation + "(handle=" + handle + ") rc=1";
  };
  // The calls hold references to the device and the buffers in the test body and run only when
  // check invokes them, at a moment when the printer is in the matching state.
  struct Case {
    const char* situation;
    const char* operation;
    std::function<int()> call;
  };
  Data request = data({0xA5, 0x00, 0x03, 0x50, 0x01, 0x00});
  Data reply, bytes = data({1, 2, 3});
  const std::vector<Case> closed = {
      {"closed", "doStartJob", [&] { return device->doStartJob(jobInfo()); }},
      {"closed", "doPrint", [&] { return device->doPrint(bytes); }},
      {"closed", "doEndJob", [&] { return device->doEndJob(); }},
      {"closed", "doCancelPrint", [&] { return device->doCancelPrint(); }},
      {"closed", "doExchangeNpa", [&] { return device->doExchangeNpa(request, reply); }},
  };
  // Job start and NPA exchange are missing here because an open printer accepts them.
  const std::vector<Case> open = {
      {"open", "doPrint", [&] { return device->doPrint(bytes); }},
      {"open", "doEndJob", [&] { return device->doEndJob(); }},
      {"open", "doCancelPrint", [&] { return device->doCancelPrint(); }},
  };
  // Print, end and cancel are left out: they are what this state accepts, and calling them would
  // move the job on.
  const std::vector<Case> printing = {
      {"printing", "doStartJob", [&] { return device->doStartJob(jobInfo()); }},
      {"printing", "doExchangeNpa", [&] { return device->doExchangeNpa(request, reply); }},
  };
  // Print and end are still accepted after a cancel, so only these three are refused.
  const std::vector<Case> cancelled = {
      {"cancelled", "doStartJob", [&] { return device->doStartJob(jobInfo()); }},
      {"cancelled", "doCancelPrint", [&] { return device->doCancelPrint(); }},
      {"cancelled", "doExchangeNpa", [&] { return device->doExchangeNpa(request, reply); }},
  };
  // A refusal must leave the state code alone, or the cases after it would run in a different
  // state.
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.situation) + " " + c.operation);
      const LONG before = stateCode();
      EXPECT_EQ(c.call(), 1);
      EXPECT_EQ(stateCode(), before);
      EXPECT_NE(serviceLogText().find(refusal(c.operation)), std::string::npos);
    }
  };
  check(closed);
  ASSERT_EQ(printer->open(kClient), 0);
  check(open);
  startJob();
  check(printing);
  // The job has written nothing, so its end sends no NULs and no acknowledgement needs to be
  // queued.
  ASSERT_EQ(printer->cancelPrint(kClient), 0);
  check(cancelled);
  queueEndOfJob();
  EXPECT_EQ(printer->endJob(kClient), 0);
  EXPECT_EQ(printer->close(kClient), 0);
  // Nothing of the refused calls reached the printer.
  EXPECT_TRUE(writtenBytes(control, kHandle).empty());
}

}  // namespace
