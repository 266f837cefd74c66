// The panel scan tasks of every destination over their center tasks: the
// request's device, window, resolution, content and colour in the scan
// record, the e-mail and fax question after each page, and a request whose
// resolution or window makes no scan failing the translation with its
// task's message.
#include "center/tasks/OpPanelScanTask.h"

#include "center/tasks/OpPanelScanToEmailTask.h"
#include "center/tasks/OpPanelScanToFaxTask.h"
#include "center/tasks/OpPanelScanToFileTask.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace op_panel_scan_task_test {

struct Kind {
  const char* name;
  std::function<CBaseScanTask*()> make;
  int promptMode;
  const char* error;
};

const Kind kKinds[] = {
    {"file", [] { return new OpPanelScanToFileTask; }, AIO_PROMPT_NONE,
     "Error(s) in OpPanelScanToFileTask::SetScanInfo"},
    {"e-mail", [] { return new OpPanelScanToEmailTask; }, AIO_PROMPT_EMAIL_FAX,
     "Error(s) in OpPanelScanToEmailTask::SetScanInfo"},
    {"fax", [] { return new COpPanelScanToFaxTask; }, AIO_PROMPT_EMAIL_FAX,
     "Error(s) in COpPanelScanToFaxTask::SetScanInfo"},
};

class OpPanelScanTaskTest : public center::testing::TaskTest {};

TEST_F(OpPanelScanTaskTest, EveryDestinationScansWithTheRequestsSettings) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    DEVMON_REQUEST_DATA request = center::testing::panelScanRequest();
    std::unique_ptr<CBaseScanTask> task(kind.make());
    task->SetTaskParams(&request);
    EXPECT_EQ(task->GetPagePromptMode(), kind.promptMode);
    EXPECT_STREQ(task->PrinterName(), "Nuvela K470 USB");
    ASSERT_TRUE(task->TranslateSettings());
    CScanInfo* scan = task->ScanInfo();
    ASSERT_NE(scan, nullptr);
    EXPECT_STREQ(scan->GetDeviceName(), "Nuvela K470 USB");
    int x = 0, y = 0;
    scan->GetResolution(&x, &y);
    EXPECT_EQ(x, 150);  // no rule raises it outside the application task
    EXPECT_EQ(y, 300);
    float left = 0, top = 0, width = 0, height = 0;
    scan->GetScanWindow(&left, &top, &width, &height);
    EXPECT_FLOAT_EQ(left, 1.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(width, 4.0f);
    EXPECT_FLOAT_EQ(height, 3.0f);
    EXPECT_EQ(scan->GetContentType(), 3);
    EXPECT_EQ(scan->GetColorFormat(), SC_COLOR_GRAYSCALE);
  }
}

TEST_F(OpPanelScanTaskTest, ARequestThatMakesNoScanFailsEveryDestinationWithItsMessage) {
  center::testing::logRecordsInMessageBoxes();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    DEVMON_REQUEST_DATA request = center::testing::panelScanRequest();
    request.DPI.y = 0;
    std::unique_ptr<CBaseScanTask> task(kind.make());
    task->SetTaskParams(&request);
    const std::size_t before = center::testing::messageBoxes().size();
    EXPECT_FALSE(task->TranslateSettings());
    if (CScanInfo* scan = task->ScanInfo()) {
      EXPECT_EQ(scan->GetContentType(), 2);  // the record's own: nothing applied
      int x = 0, y = 0;
      scan->GetResolution(&x, &y);
      EXPECT_EQ(y, 150);
    }
    EXPECT_TRUE(center::testing::messageBoxSaid(kind.error, before));
  }
}

}  // namespace op_panel_scan_task_test
