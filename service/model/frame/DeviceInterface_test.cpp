#include "service/model/frame/PrinterInterface.h"

#include "export/Common/Data.h"
#include "service/model/events/AlertClient.h"
#include "service/model/events/NotificationClient.h"
#include "service/model/events/ReportCallback.h"
#include "service/model/frame/HidInterface.h"
#include "service/model/frame/PrintJobInfo.h"
#include "service/model/frame/ScannerInterface.h"
#include "service/testing/TestDevices.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const std::string kText = "<Device>CpdPrinter</Device><Handle>3</Handle>";

PrintJobInfo job(const std::string& name) { return PrintJobInfo(1, 0, "queue", {}, "host", name, "user", ""); }

TEST(DeviceInterfaceTest, UnboundInterfacesAnswerInvalidHandleToEverything) {
  PrinterInterface& printer = PrinterInterface::getUnbound();
  Data data(1, 0);
  Data reply;
  LONG state = 0;
  const std::vector<DWORD> printerResults = {
      printer.cancelPrint(1), printer.close(1), printer.endJob(1), printer.exchangeNpa(1, data, reply),
      printer.getCache(1, data), printer.getCurrentState(state), printer.open(1), printer.write(1, data),
      printer.registerForAlerts(AlertClient()), printer.registerForNotifications(NotificationClient()),
      printer.setByteArray(1, "k", data), printer.setLong(1, "k", 1), printer.setString(1, "k", "v"),
      printer.setTransportString(kText), printer.startJob(1, job("j")), printer.unregisterForAlerts(1),
      printer.unregisterForNotifications(1)};
  for (DWORD result : printerResults) EXPECT_EQ(result, ERROR_INVALID_HANDLE);

  ScannerInterface& scanner = ScannerInterface::getUnbound();
  const std::vector<DWORD> scannerResults = {
      scanner.open(1), scanner.close(1), scanner.startJob(1, ""), scanner.endJob(1), scanner.cancelJob(1),
      scanner.exchangeData(1, data, reply), scanner.exchangeData(1, data), scanner.registerForAsyncData(AlertClient()),
      scanner.unregisterForAsyncData(1), scanner.setByteArray(1, "k", data), scanner.setLong(1, "k", 1),
      scanner.setString(1, "k", "v"), scanner.setTransportString(kText), scanner.getCurrentState(state)};
  for (DWORD result : scannerResults) EXPECT_EQ(result, ERROR_INVALID_HANDLE);

  HidInterface& hid = HidInterface::getUnbound();
  const std::vector<DWORD> hidResults = {
      hid.open(1), hid.close(1), hid.registerForReports(ReportCallback()), hid.unregisterForReports(1),
      hid.setByteArray(1, "k", data), hid.setLong(1, "k", 1), hid.setString(1, "k", "v"),
      hid.setTransportString(kText), hid.getCurrentState(state)};
  for (DWORD result : hidResults) EXPECT_EQ(result, ERROR_INVALID_HANDLE);
  EXPECT_EQ(hid.getHid(), nullptr);
}

TEST(DeviceInterfaceTest, JobBelongsToTheClientThatStartedIt) {
  TestPrinterInterface printer(kText);
  Data data(10, 0x20);
  EXPECT_EQ(printer.write(7, data), 5);
  EXPECT_EQ(printer.endJob(7), 5);
  EXPECT_EQ(printer.startJob(7, job("first")), 0);
  EXPECT_EQ(printer.getJobOwner(), 7u);
  EXPECT_EQ(printer.startJob(7, job("again")), 5);
  EXPECT_EQ(printer.startJob(8, job("other")), ERROR_BUSY) << "busy with another client's job";
  EXPECT_EQ(printer.write(8, data), 5);
  EXPECT_EQ(printer.endJob(8), 5);
  EXPECT_EQ(printer.write(7, data), 0);
  // Anyone may cancel; only the owner ends.
  EXPECT_EQ(printer.cancelPrint(8), 0);
  printer.printer()->endResult = 31;
  EXPECT_EQ(printer.endJob(7), 31);
  EXPECT_EQ(printer.getJobOwner(), 0u);
  EXPECT_EQ(printer.startJob(8, job("next")), 0);
  EXPECT_EQ(printer.printer()->calls,
            (std::vector<std::string>{"start first", "print 10", "cancel", "end", "start next"}));
}

TEST(DeviceInterfaceTest, FailedStartLeavesNoOwner) {
  TestPrinterInterface printer(kText);
  printer.printer()->startResult = 170;
  EXPECT_EQ(printer.startJob(7, job("busy")), 170);
  EXPECT_EQ(printer.getJobOwner(), 0u);
}

TEST(DeviceInterfaceTest, OpensAreCountedPerClient) {
  TestPrinterInterface printer(kText);
  EXPECT_EQ(printer.open(4), 0);
  EXPECT_EQ(printer.open(4), 0);
  EXPECT_EQ(printer.getOpenCount(4), 2);
  EXPECT_EQ(printer.close(4), 0);
  EXPECT_EQ(printer.getOpenCount(4), 1);
  EXPECT_EQ(printer.close(4), 0);
  EXPECT_EQ(printer.getOpenCount(4), 0);
  EXPECT_EQ(printer.close(4), 1);
  EXPECT_EQ(printer.printer()->calls, (std::vector<std::string>{"open", "open", "close", "close"}));
  // A failed open is not counted.
  printer.printer()->openResult = 170;
  EXPECT_EQ(printer.open(5), 170);
  EXPECT_EQ(printer.getOpenCount(5), 0);
}

TEST(DeviceInterfaceTest, LastCloseOfTheJobOwnerEndsItsJob) {
  TestPrinterInterface printer(kText);
  ASSERT_EQ(printer.open(7), 0);
  ASSERT_EQ(printer.open(7), 0);
  ASSERT_EQ(printer.startJob(7, job("left")), 0);
  EXPECT_EQ(printer.close(7), 0);
  EXPECT_EQ(printer.getJobOwner(), 7u);
  EXPECT_EQ(printer.close(7), 0);
  EXPECT_EQ(printer.getJobOwner(), 0u);
  EXPECT_EQ(printer.startJob(9, job("next")), 0);
  EXPECT_EQ(printer.printer()->calls, (std::vector<std::string>{"open", "open", "start left", "close", "cancel",
                                                                "end", "close", "start next"}));
}

TEST(DeviceInterfaceTest, ScannerJobAndOpens) {
  TestScannerInterface scanner("<Device>CpdScanner</Device><Handle>4</Handle>");
  EXPECT_EQ(scanner.close(2), 1);
  EXPECT_EQ(scanner.open(2), 0);
  EXPECT_EQ(scanner.startJob(2, "dpi=300"), 0);
  EXPECT_EQ(scanner.startJob(2, "dpi=300"), 5);
  EXPECT_EQ(scanner.endJob(3), 5);
  EXPECT_EQ(scanner.cancelJob(3), 0);
  EXPECT_EQ(scanner.endJob(2), 0);
  // The last close ends no job.
  EXPECT_EQ(scanner.startJob(3, ""), 0);
  EXPECT_EQ(scanner.close(2), 0);
  EXPECT_EQ(scanner.getJobOwner(), 3u);
  EXPECT_EQ(scanner.scanner()->calls,
            (std::vector<std::string>{"start 2 dpi=300", "cancel 3", "end 2", "start 3 "}));
}

TEST(DeviceInterfaceTest, HidOpensAndState) {
  TestHidInterface hid("<Device>CpdHid</Device><Handle>5</Handle>");
  EXPECT_EQ(hid.close(1), 1);
  EXPECT_EQ(hid.open(1), 0);
  EXPECT_EQ(hid.close(1), 0);
  LONG state = -1;
  EXPECT_EQ(hid.getCurrentState(state), 0);
  EXPECT_EQ(state, 0);
  EXPECT_NE(hid.getHid(), nullptr);
  EXPECT_EQ(hid.setTransportString("<Handle>6</Handle>"), 0);
  EXPECT_EQ(hid.getHid()->getHandle(), 6u);
}

TEST(DeviceInterfaceTest, PrintJobInfoCopyKeepsTheReceiversStartedFlag) {
  PrintJobInfo source(11, 22, "q", u"wide", "h", "j", "u", "acct");
  source.setJobComplete(true);
  source.setJobStarted(true);
  PrintJobInfo target;
  target.copyFrom(source);
  EXPECT_EQ(target.getSpoolerJobId(), 11);
  EXPECT_EQ(target.getPrinterJobId(), 22);
  EXPECT_EQ(target.getQueueName(), "q");
  EXPECT_EQ(target.getWideJobName(), u"wide");
  EXPECT_EQ(target.getAccountNumber(), "acct");
  EXPECT_TRUE(target.getJobComplete());
  EXPECT_FALSE(target.getJobStarted());
}

}  // namespace
