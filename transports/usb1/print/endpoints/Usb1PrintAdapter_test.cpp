// The print adapter and its end points against the simulated printer,
// through the devices layer.
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <numeric>
#include <string>
#include <thread>

#include "export/Common/BasicLogger.h"
#include "export/Common/testing/CommonTesting.h"
#include "service/model/frame/Visitor.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterClosed.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapterOpen.h"
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPoint.h"
#include "transports/usb1/print/endpoints/Usb1PrintWriteEndPoint.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

// Gives each test a plugged-in simulated printer and a fresh, still closed adapter with a
// recording peer above it. Tests open the adapter themselves, so that they can set faults or
// settings first.
class Usb1PrintAdapterTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_EQ(device.plugIn(), 0u);
    adapter = std::make_unique<Usb1PrintAdapter>(printerRecord(device));
    adapter->setPeer(0, &upper);
  }

  void TearDown() override {
    // The adapter goes before the rest of the fixture: deleting it stops a reader thread that may
    // still be using the device and the upper peer.
    adapter.reset();
    PrintFixture::TearDown();
  }

  static sim::Bytes pattern(std::size_t size) {
    sim::Bytes bytes(size);
    // Counts up from 7, so pattern(3) is 7, 8, 9; neighbouring bytes differ, which lets a
    // comparison show lost or shifted data.
    std::iota(bytes.begin(), bytes.end(), 7);
    return bytes;
  }

  // Waits, for at most kBound, until the device has counted at least this many bytes. Tests call
  // it before comparing printData, so that the comparison does not race with the device.
  bool printed(std::size_t size) {
    return device.waitUntil([size](const sim::SimDevice& d) { return d.count("printBytes") >= size; }, kBound);
  }

  // The device records the reader's read break as it arrives, which may be
  // after the call that sent it has returned.
  bool readBreakArrived() {
    return device.waitUntil([](const sim::SimDevice& d) { return d.count("readBreaks") >= 1; }, kBound);
  }

  sim::SimDevice device;
  RecordingPeer upper;
  std::unique_ptr<Usb1PrintAdapter> adapter;
};

TEST_F(Usb1PrintAdapterTest, WritesGoToTheWritePipeWhileOpen) {
  // Before the first open the closed state refuses the write and reports it through the data's
  // error code.
  Data closed = dataOf(pattern(10));
  adapter->doWrite(closed);
  EXPECT_EQ(closed.getErrorCode(), ERROR_INVALID_FUNCTION);

  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1PrintAdapterOpen::getInstance());
  // A second open while already open answers 0 and does not count as a failure.
  EXPECT_EQ(adapter->doOpen(), 0);
  sim::Bytes all;
  // The sizes run from a single byte to just past 4096. Together they make 1 + 100 + 4096 + 5000 =
  // 9197 bytes, which must arrive as one unbroken sequence.
  for (std::size_t size : {1u, 100u, 4096u, 5000u}) {
    const sim::Bytes bytes = pattern(size);
    Data data = dataOf(bytes);
    adapter->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), 0);
    EXPECT_EQ(data.getTransferred(), static_cast<int>(size));
    all.insert(all.end(), bytes.begin(), bytes.end());
  }
  ASSERT_TRUE(printed(all.size()));
  EXPECT_EQ(device.printData(), all);

  Data empty;
  // The count is preset to 5, so the 0 expected below can only come from the write itself. An
  // empty write succeeds with nothing transferred.
  empty.setTransferred(5);
  adapter->doWrite(empty);
  EXPECT_EQ(empty.getTransferred(), 0);
  EXPECT_EQ(empty.getErrorCode(), 0);

  // Data from above is refused even while the adapter is open, unlike a write.
  Data fromAbove = dataOf(pattern(3));
  adapter->doAccept(fromAbove);
  EXPECT_EQ(fromAbove.getErrorCode(), ERROR_INVALID_FUNCTION);
}

// A visitor runs under the adapter's lock: it may write through the adapter
// itself (the lock is recursive for its holder), and a writer on another
// thread comes after it.
class HoldingVisitor : public Visitor {
 public:
  void doAtPrintAdapter(LinkedComponent& component, LinkedComponent*) override {
    // This write runs on the visiting thread, inside doAccept; with a lock that was not recursive
    // it would never return.
    Data own = dataOf(hex("01 02 03"));
    component.doWrite(own);
    ownResult = own.getErrorCode();
    // Tells the test that the adapter is now held, then stays inside the visit until released. The
    // wait is bounded, so a test that never releases it still ends, with released left false.
    inside.set_value();
    released = release.get_future().wait_for(kBound) == std::future_status::ready;
  }

  // Starts as a failure, so a write that never ran cannot pass for a successful one.
  DWORD ownResult = ERROR_GEN_FAILURE;
  bool released = false;
  std::promise<void> inside;
  std::promise<void> release;
};

TEST_F(Usb1PrintAdapterTest, AVisitorWritesThroughTheAdapterItHoldsAndOtherWritersComeAfterIt) {
  ASSERT_EQ(adapter->doOpen(), 0);
  HoldingVisitor visitor;
  std::thread visiting([&] { adapter->doAccept(visitor); });
  // The second writer is started only once the visitor is known to be inside the adapter.
  ASSERT_EQ(visitor.inside.get_future().wait_for(kBound), std::future_status::ready);
  std::promise<void> writing;
  DWORD otherResult = ERROR_GEN_FAILURE;
  std::thread other([&] {
    Data data = dataOf(hex("04 05"));
    // Signalled before the write and not after it, because the write cannot finish while the
    // visitor holds the adapter. Waiting for its end here would leave both threads waiting until
    // kBound runs out.
    writing.set_value();
    adapter->doWrite(data);
    otherResult = data.getErrorCode();
  });
  EXPECT_EQ(writing.get_future().wait_for(kBound), std::future_status::ready);
  visitor.release.set_value();
  // Both threads are joined before their results are read, so the plain, non-atomic result
  // variables are not raced on.
  visiting.join();
  other.join();
  EXPECT_EQ(visitor.ownResult, 0u);
  EXPECT_TRUE(visitor.released);
  EXPECT_EQ(otherResult, 0u);
  ASSERT_TRUE(printed(5));
  EXPECT_EQ(device.printData(), hex("01 02 03 04 05"));
}

TEST_F(Usb1PrintAdapterTest, WhatThePrinterSendsComesUpOnTheReaderThread) {
  ASSERT_EQ(adapter->doOpen(), 0);
  // Sent without any request, so it can reach the upper peer only if the reader already has a read
  // pending or starts one by itself.
  device.sendOnPrinterPipe(sim::npa::powerOnResetAlert());
  EXPECT_TRUE(upper.waitForPrefix(sim::npa::powerOnResetAlert()));
  Data request = dataOf(hex("A5 00 06 50 05 00 00 00 00"));
  adapter->doWrite(request);
  // The simulated printer's answer begins with the first seven bytes of the nine-byte request.
  EXPECT_TRUE(upper.waitForPrefix(hex("A5 00 06 50 05 00 00")));
}

TEST_F(Usb1PrintAdapterTest, CloseEndsTheReaderWithTheReadBreakEcho) {
  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_TRUE(adapter->isReading());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  EXPECT_FALSE(adapter->isReading());
  EXPECT_EQ(&adapter->getState(), &Usb1PrintAdapterClosed::getInstance());
  EXPECT_TRUE(readBreakArrived());
  // The wait above is satisfied by one or more read breaks; the exact count rules out a second
  // one.
  EXPECT_EQ(device.count("readBreaks"), 1u);
  // Closing an adapter that is already closed answers 0 and needs no reader.
  EXPECT_EQ(adapter->doClose(), 0);
  // Open again: a new reader.
  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_TRUE(adapter->isReading());
}

TEST_F(Usb1PrintAdapterTest, APrinterThatNeverEchoesDoesNotHoldTheClose) {
  // The read-break packet fails, so no echo ends the pending read: the close
  // stops it at once, whether the settings ask it to or not (a printer that
  // is gone must not hold the close for the echo's wait).
  sim::Fault failing;
  failing.writeError = ERROR_GEN_FAILURE;
  // The fault is on the write pipe, which the read-break packet goes out through; the read pipe
  // still works.
  device.setFault(sim::InterfaceKind::Printer, "\\PIPE00", failing);
  // Both passes use the same adapter, so the second also shows that it can be opened again after a
  // close whose read break failed.
  for (const bool alwaysTerminate : {true, false}) {
    SCOPED_TRACE(alwaysTerminate);
    ASSERT_EQ(adapter->doOpen(), 0);
    adapter->setAlwaysTerminate(alwaysTerminate);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(adapter->doClose(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_FALSE(adapter->isReading());
    EXPECT_EQ(device.count("readBreaks"), 0u);
  }
}

TEST_F(Usb1PrintAdapterTest, AStalledWritePipeDoesNotHoldTheClose) {
  sim::Fault stall;
  stall.stallWrites = true;
  // The read-break packet hangs here instead of failing at once, so the limit below is wider than
  // in the test before: 10 s instead of 2.5 s.
  device.setFault(sim::InterfaceKind::Printer, "\\PIPE00", stall);
  ASSERT_EQ(adapter->doOpen(), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(adapter->isReading());
}

TEST_F(Usb1PrintAdapterTest, TheStopEventEndsAPendingRead) {
  Usb1PrintReadEndPoint reader(printerRecord(device));
  Event stop(true, false);
  reader.setStopEvent(stop.getHandle());
  ASSERT_EQ(reader.open(), 0);
  // Starts as success, so the 995 expected below must have come from the read.
  std::atomic<DWORD> result{ERROR_SUCCESS};
  std::thread reading([&] {
    Data data;
    result = reader.read(data);
  });
  // The event may be set before the thread has reached its read. It stays set until something
  // waits on it, so the read must end with 995 in either order.
  stop.set();
  reading.join();
  EXPECT_EQ(result.load(), ERROR_OPERATION_ABORTED);
  // The aborted read left the end point in its Error state; this close releases the handle and
  // leads back to Closed.
  EXPECT_EQ(reader.close(), 0);
}

TEST_F(Usb1PrintAdapterTest, ARefusedReadPipeLeavesTheAdapterClosed) {
  sim::Fault refuse;
  refuse.refuseOpen = ERROR_ACCESS_DENIED;
  // Only the read pipe is refused, so this open fails at the reader's side and must not leave the
  // adapter half open.
  device.setFault(sim::InterfaceKind::Printer, "\\PIPE01", refuse);
  EXPECT_EQ(adapter->doOpen(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(&adapter->getState(), &Usb1PrintAdapterClosed::getInstance());
  EXPECT_FALSE(adapter->isReading());
  device.clearFaults();
  // With the fault gone the same adapter opens, so the failed attempt left nothing behind that
  // stands in the way.
  EXPECT_EQ(adapter->doOpen(), 0);
}

TEST_F(Usb1PrintAdapterTest, AMissingPrinterFailsTheOpen) {
  // The adapter keeps the record made while the printer was plugged in, so the missing device
  // shows only when the open tries its path.
  device.unplug();
  EXPECT_EQ(adapter->doOpen(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(&adapter->getState(), &Usb1PrintAdapterClosed::getInstance());
}

TEST_F(Usb1PrintAdapterTest, AStalledWriteWithATimeOutIsCancelled) {
  sim::Fault stall;
  stall.stallWrites = true;
  device.setFault(sim::InterfaceKind::Printer, "\\PIPE00", stall);
  ASSERT_EQ(adapter->doOpen(), 0);
  Data data = dataOf(pattern(100));
  const auto start = std::chrono::steady_clock::now();
  adapter->write(data, 300);
  // The lower limit is 10 ms under the 300 ms time-out, so a wait that ends slightly early still
  // passes. It shows that the write really waited and did not fail at once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
  // A write that ran out of time is reported as ERROR_IO_PENDING, which sets it apart from a
  // refused write (ERROR_INVALID_FUNCTION).
  EXPECT_EQ(data.getErrorCode(), ERROR_IO_PENDING);
  device.clearFaults();
  // The adapter stays open and the next write opens the pipe afresh.
  Data next = dataOf(pattern(10));
  adapter->write(next, 4000);
  EXPECT_EQ(next.getErrorCode(), 0);
  EXPECT_EQ(next.getTransferred(), 10);
}

TEST_F(Usb1PrintAdapterTest, AShortWriteIsSuccessWithItsCount) {
  sim::Fault partial;
  // The device takes 40 of the 100 bytes. The error code stays 0, so a caller learns of the
  // missing 60 only by comparing the transferred count with the size.
  partial.writeTakes = 40;
  device.setFault(sim::InterfaceKind::Printer, "\\PIPE00", partial);
  ASSERT_EQ(adapter->doOpen(), 0);
  Data data = dataOf(pattern(100));
  adapter->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 40);
}

TEST_F(Usb1PrintAdapterTest, BlockingWritesWhenTheSettingSaysSo) {
  // Set before the open, so that both the open and the write run with it.
  setSetting(Usb1Settings::kUseNonoverlappedWrites, 1);
  ASSERT_EQ(adapter->doOpen(), 0);
  Data data = dataOf(pattern(5000));
  adapter->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 5000);
  ASSERT_TRUE(printed(5000));
}

TEST_F(Usb1PrintAdapterTest, ALostPrinterFailsWritesAndCloseStillEndsTheRecovery) {
  ASSERT_EQ(adapter->doOpen(), 0);
  device.unplug();
  Data data = dataOf(pattern(10));
  adapter->doWrite(data);
  // Only the failure is checked, not a particular code.
  EXPECT_NE(data.getErrorCode(), 0);
  // The reader is in its recovery (close, pause, rediscover) by now or soon;
  // closing does not wait for the pause to run out.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  EXPECT_FALSE(adapter->isReading());
}

// With the log on, each write runs in its trace, with its size and its
// time-out, and a failed write's error is written in it.
TEST_F(Usb1PrintAdapterTest, WritesAreTracedWithTheirSizesAndErrorsWhenTheLogIsOn) {
  common_testing::setLoggerValue("startLog", 1);
  common_testing::setLoggerValue("All", 0xFFFFFFFF);
  BasicLogger::createInstance();
  // Destroys the logger on every way out of the test, including an ASSERT that returns early, so
  // that logging does not stay on for later tests.
  struct Logger {
    ~Logger() { BasicLogger::destroyInstance(); }
  } logger;
  const std::string logFile = BasicLogger::getInstance()->getLogFilePath();
  ASSERT_EQ(adapter->doOpen(), 0);
  Data plain = dataOf(pattern(100));
  adapter->doWrite(plain);
  EXPECT_EQ(plain.getErrorCode(), 0);
  Data timed = dataOf(pattern(7));
  adapter->write(timed, 5000);
  EXPECT_EQ(timed.getErrorCode(), 0);
  // 107 is the 100 bytes of the plain write and the 7 of the timed one. Waiting for them before
  // the unplug keeps the loss of the printer from affecting these two writes.
  ASSERT_TRUE(printed(107));
  device.unplug();
  Data lost = dataOf(pattern(10));
  adapter->doWrite(lost);
  ASSERT_NE(lost.getErrorCode(), 0);
  // Closing joins the reader, so that thread adds nothing more while the log file is read.
  EXPECT_EQ(adapter->doClose(), 0);
  const std::string log = common_testing::readFile(logFile);
  // The plus and minus lines are the start and end of one trace. The error line repeats the call's
  // text with the message directly behind it, and takes its code from the failed write.
  const std::string lines[] = {
      "+Usb1PrintAdapterOpen::doWrite(dataSize=100)",
      "-Usb1PrintAdapterOpen::doWrite(dataSize=100)",
      "+Usb1PrintAdapterOpen::doWrite(dataSize=7, timeout=5000)",
      "-Usb1PrintAdapterOpen::doWrite(dataSize=7, timeout=5000)",
      "Usb1PrintAdapterOpen::doWrite(dataSize=10)Error writing, rc=" + std::to_string(lost.getErrorCode()),
  };
  for (const std::string& line : lines) EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(Usb1PrintAdapterTest, AnAdapterDeletedWhileOpenStopsItsReader) {
  ASSERT_EQ(adapter->doOpen(), 0);
  // Deleted without a doClose: the destructor must still send the read break, and exactly one.
  adapter.reset();
  EXPECT_TRUE(readBreakArrived());
  EXPECT_EQ(device.count("readBreaks"), 1u);
}

TEST_F(Usb1PrintAdapterTest, ReadEndPointReadsWhatCameAndRefusesWhenClosed) {
  UsbDevice record = printerRecord(device);
  record.setReadPacketSize(0);  // falls back to the default read size
  Usb1PrintReadEndPoint reader(record);
  Data untouched = dataOf(hex("01 02"));
  // Not opened yet, so the read answers 1 and leaves the two bytes already in the data alone.
  EXPECT_EQ(reader.read(untouched), 1);
  EXPECT_EQ(bytesOf(untouched), hex("01 02"));
  ASSERT_EQ(reader.open(), 0);
  // Open has no doOpen of its own in this state, so the base state's refusal of 1 comes back, the
  // value of ERROR_INVALID_FUNCTION.
  EXPECT_EQ(reader.open(), ERROR_INVALID_FUNCTION);
  device.sendOnPrinterPipe(hex("A5 00 00"));
  Data data;
  EXPECT_EQ(reader.read(data), 0);
  EXPECT_EQ(bytesOf(data), hex("A5 00 00"));
  device.unplug();
  Data failed;
  EXPECT_NE(reader.read(failed), 0);
  EXPECT_NE(failed.getErrorCode(), 0);
  EXPECT_EQ(reader.close(), 0);
  // The failed read led to Error and the close to Closed, where reads are refused with 1 again.
  EXPECT_EQ(reader.read(failed), 1);
}

TEST_F(Usb1PrintAdapterTest, WriteEndPointStates) {
  Usb1PrintWriteEndPoint writer(printerRecord(device));
  Data data = dataOf(pattern(10));
  EXPECT_EQ(writer.write(data), 1);
  // Unlike a refused read, a refused write also leaves its error in the data.
  EXPECT_EQ(data.getErrorCode(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(writer.close(), 0);
  ASSERT_EQ(writer.open(), 0);
  EXPECT_EQ(writer.open(), ERROR_INVALID_FUNCTION);
  Data ok = dataOf(pattern(10));
  EXPECT_EQ(writer.write(ok), 0);
  EXPECT_EQ(ok.getTransferred(), 10);
  device.unplug();
  Data failed = dataOf(pattern(10));
  EXPECT_NE(writer.write(failed), 0);
  // The Error state refuses writes until a close.
  Data refused = dataOf(pattern(10));
  EXPECT_EQ(writer.write(refused), 1);
  EXPECT_EQ(writer.close(), 0);
  // The close led back to Closed, so this open tries the path again and reports the missing
  // device; from any other state it would be refused with 1.
  EXPECT_EQ(writer.open(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
