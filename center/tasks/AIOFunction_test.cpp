// The request entry: the stored request runs the task of its kind once,
// a task that asks for it runs again as a scan to file, a document goes
// to the document manager on the editions that want it, a network device's
// session is ended (never after a list request), and a request that cannot
// be read or is forged runs nothing. The tasks are recording stand-ins.
#include "center/tasks/AIOFunction.h"

#include "center/tasks/OpPanelScanDataTranslator.h"
#include "center/testing/PanelTesting.h"
#include "center/testing/TaskTest.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace request_entry_test {

// Gives a record that is accepted as it stands for the indexes stored below; tests of a rejection
// then change a single field of it, so that field alone explains the outcome.
DEVMON_REQUEST_DATA panelRequest(int appIndex, int transport = SC_TRANSPORT_LOCAL) {
  DEVMON_REQUEST_DATA record{};
  std::strcpy(record.FriendlyName, "Nuvela K470");
  record.TransportType = transport;
  record.DPI = {150, 150};
  record.ColorMode = 2;
  record.Content = 2;
  record.AppIndex = appIndex;
  return record;
}

void store(const char* number, const DEVMON_REQUEST_DATA& record) {
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  // The value name is the translator's own prefix followed by the number, and the data is the raw
  // record, so Run finds it by number alone, as it would a monitor's request.
  registry.Write((std::string(kScanMsgDataPrefix) + number).c_str(), reinterpret_cast<const BYTE*>(&record),
                 sizeof record, REG_BINARY);
}

class RecordingRunner;

// A task that records what it was given and answers its script.
class StandInTask : public CAIOBaseTask {
 public:
  // Keeps a reference to the runner, which therefore has to outlive the task. It does, because the
  // runner's methods hold each task in a local pointer and destroy it before they return.
  StandInTask(RecordingRunner& runner, AIO_TASK_TYPE type) : m_runner(runner), m_type(type) {}
  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  int SetTaskParams(int action, DEVMON_REQUEST_DATA* request) override;
  int SetTaskParams(CString& documentPath) override;
  int DoTask(CAIOReturn* result) override;

 private:
  RecordingRunner& m_runner;
  AIO_TASK_TYPE m_type;
};

// One scripted outcome of DoTask; a null `file` leaves the path in the caller's CAIOReturn as it
// was.
struct Answer {
  int result;
  const char* file;
};

// Replaces only the task factory, so the lookup, the reruns, the session end and the resource
// handling under test are the real ones.
class RecordingRunner : public CPanelRequestRunner {
 public:
  std::map<int, std::deque<Answer>> answers;  // by task type; none left: success
  std::vector<std::string> calls;
  // Meant for comparing addresses only: after Run it points to a record that was local to that
  // call.
  const DEVMON_REQUEST_DATA* seenRecord = nullptr;
  HINSTANCE resourcesWhileRunning = nullptr;

 protected:
  std::unique_ptr<CAIOBaseTask> CreateTask(AIO_TASK_TYPE type) override {
    return std::make_unique<StandInTask>(*this, type);
  }
  friend class StandInTask;
};

// Each of the three overloads logs its own first word, so the expected lists also show which one
// the runner chose: request, session or document.
int StandInTask::SetTaskParams(DEVMON_REQUEST_DATA* request) {
  m_runner.calls.push_back("request " + std::to_string(m_type) + " " + (request ? request->FriendlyName : "(null)"));
  m_runner.seenRecord = request;
  return 1;
}

int StandInTask::SetTaskParams(int action, DEVMON_REQUEST_DATA* request) {
  m_runner.calls.push_back("session " + std::to_string(m_type) + " " + std::to_string(action) + " " +
                           (request ? request->FriendlyName : "(null)"));
  return 1;
}

int StandInTask::SetTaskParams(CString& documentPath) {
  m_runner.calls.push_back("document " + std::to_string(m_type) + " " + std::string(documentPath));
  return 1;
}

int StandInTask::DoTask(CAIOReturn* result) {
  // Taken during the task because Run restores the handle before it returns, when a test could no
  // longer see it.
  m_runner.resourcesWhileRunning = AfxGetResourceHandle();
  Answer answer{AIO_TASK_SUCCESS, nullptr};
  // Indexing creates an empty queue for a type without a script, and an empty queue means success.
  auto& script = m_runner.answers[m_type];
  if (!script.empty()) {
    answer = script.front();
    // Each run uses up one answer, so a type that runs again gets the next one and then success.
    script.pop_front();
  }
  if (answer.file) result->SetFilePath(answer.file);
  m_runner.calls.push_back("run " + std::to_string(m_type) + " -> " + std::to_string(answer.result));
  return answer.result;
}

class RequestEntryTest : public center::testing::TaskTest {};

TEST_F(RequestEntryTest, EachKindOfRequestHasItsTask) {
  // The literal numbers pin the application type values, so renumbering a constant fails here. The
  // values -1, 5 and 8 have no row and give task type 0.
  const struct {
    int appType;
    int taskType;
    const char* failure;
  } cases[] = {
      {-1, 0, "DeviceMonitorRequest invalid app type returned\n"},
      {0, AIO_TASK_OPPANEL_SCAN_TO_APP, "op panel scan to app failed\n"},
      {1, AIO_TASK_OPPANEL_SCAN_TO_APP, "op panel scan to app failed\n"},
      {2, AIO_TASK_OPPANEL_SCAN_TO_FILE, "op panel scan to file failed\n"},
      {3, AIO_TASK_OPPANEL_SCAN_TO_FAX, "op panel scan to fax failed\n"},
      {4, AIO_TASK_OPPANEL_SCAN_TO_EMAIL, "op panel scan to email failed\n"},
      {5, 0, "DeviceMonitorRequest invalid app type returned\n"},
      {6, AIO_TASK_NETWORK_APPLIST_DOWNLOAD, "Network download app list failed\n"},
      {7, AIO_TASK_NETWORK_SCAN_TO_FILE, "Network scan to file failed\n"},
      {8, 0, "DeviceMonitorRequest invalid app type returned\n"},
  };
  for (const auto& c : cases) {
    const PanelTaskOfType task = PanelTaskFor(c.appType);
    EXPECT_EQ(task.taskType, c.taskType) << c.appType;
    EXPECT_STREQ(task.failure, c.failure) << c.appType;
  }
  // Only the panel tasks run through the request's step.
  RecordingRunner runner;
  DEVMON_REQUEST_DATA record = panelRequest(2);
  // These are genuine task types that have no row in kPanelTasks, so RunPanelRequest must refuse
  // them before it creates a task.
  for (AIO_TASK_TYPE other : {AIO_TASK_SCAN_TO_FILE, AIO_TASK_OPEN_DOC_MGR, AIO_TASK_SCAN_SESSION_MGR})
    EXPECT_FALSE(runner.RunPanelRequest(other, &record)) << other;
  EXPECT_FALSE(runner.RunPanelRequest(AIO_TASK_OPPANEL_SCAN_TO_FILE, nullptr));
  EXPECT_TRUE(runner.calls.empty());
}

TEST_F(RequestEntryTest, AStoredRequestRunsItsTaskOnceWithTheRecordAndIsGone) {
  // AppIndex is not the application type: index 1 ends in task 14, the e-mail scan, and index 2 in
  // task 13, or in 33 over the network. Only the network request is followed by task 34 with
  // action 2, AIO_SESSION_END.
  const struct {
    DEVMON_REQUEST_DATA record;
    std::vector<std::string> calls;
  } cases[] = {
      {panelRequest(2), {"request 13 Nuvela K470", "run 13 -> 1"}},
      {panelRequest(1), {"request 14 Nuvela K470", "run 14 -> 1"}},
      {panelRequest(2, SC_TRANSPORT_NETWORK),
       {"request 33 Nuvela K470", "run 33 -> 1", "session 34 2 Nuvela K470", "run 34 -> 1"}},
  };
  for (const auto& c : cases) {
    // Stored once for two runs, so the empty second run shows that reading a request also removes
    // it.
    store("31", c.record);
    RecordingRunner runner;
    runner.Run("31");
    EXPECT_EQ(runner.calls, c.calls);
    // The second run finds nothing: no task, no session end.
    RecordingRunner again;
    again.Run("31");
    EXPECT_TRUE(again.calls.empty());
  }
}

TEST_F(RequestEntryTest, ADocumentManagerChoiceRerunsAsAFileAndOpensItWhereTheEditionWantsIt) {
  // In the first case task 12 answers 15, AIO_TASK_DOC_MGR_CHOSEN, so file task 13 runs on the
  // same record and returns page.jpg. Task 37 then opens it although it is an image, because the
  // file came from a rerun. With the setting at 0 the chain ends after task 13.
  const struct {
    DWORD smbTarget;
    int transport;
    std::vector<std::string> calls;
  } cases[] = {
      {1, SC_TRANSPORT_LOCAL,
       {"request 12 Nuvela K470", "run 12 -> 15", "request 13 Nuvela K470", "run 13 -> 1",
        "document 37 C:\\Scans\\page.jpg", "run 37 -> 1"}},
      {0, SC_TRANSPORT_LOCAL, {"request 12 Nuvela K470", "run 12 -> 15", "request 13 Nuvela K470", "run 13 -> 1"}},
      {1, SC_TRANSPORT_NETWORK,
       {"request 12 Nuvela K470", "run 12 -> 15", "request 33 Nuvela K470", "run 33 -> 1",
        "document 37 C:\\Scans\\page.jpg", "run 37 -> 1"}},
  };
  for (const auto& c : cases) {
    ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", c.smbTarget)});
    RecordingRunner runner;
    runner.answers[AIO_TASK_OPPANEL_SCAN_TO_APP] = {{AIO_TASK_DOC_MGR_CHOSEN, nullptr}};
    // Both file tasks get a script, but a case uses just one of them; the record's transport
    // decides which.
    runner.answers[AIO_TASK_OPPANEL_SCAN_TO_FILE] = {{AIO_TASK_SUCCESS, "C:\\Scans\\page.jpg"}};
    runner.answers[AIO_TASK_NETWORK_SCAN_TO_FILE] = {{AIO_TASK_SUCCESS, "C:\\Scans\\page.jpg"}};
    DEVMON_REQUEST_DATA record = panelRequest(0, c.transport);
    // Enters below Run, so the network case shows no session end in its calls.
    EXPECT_TRUE(runner.RunPanelRequest(AIO_TASK_OPPANEL_SCAN_TO_APP, &record));
    EXPECT_EQ(runner.calls, c.calls) << c.smbTarget << " " << c.transport;
    // Every request call overwrites seenRecord, so this checks the pointer given to the rerun, not
    // the one given to the first task.
    EXPECT_EQ(runner.seenRecord, &record);
  }
}

TEST_F(RequestEntryTest, AFileScanGoesToTheDocumentManagerOnlyWhenItIsADocument) {
  ui::testing::OptionLibrary options("pnqtjswr.dll", {ui::testing::number("IDO_SMBTARGET", 1)});
  // No rerun is involved here, so the file type alone decides: the .jpg stops after the scan,
  // while .pdf and .txt go on to task 37. In the last case the scan succeeds but opening answers
  // 2, and the whole request is FALSE.
  const struct {
    const char* file;
    int openResult;
    BOOL done;
    std::vector<std::string> calls;
  } cases[] = {
      {"C:\\Scans\\page.jpg", 1, TRUE, {"request 13 Nuvela K470", "run 13 -> 1"}},
      {"C:\\Scans\\page.pdf", 1, TRUE,
       {"request 13 Nuvela K470", "run 13 -> 1", "document 37 C:\\Scans\\page.pdf", "run 37 -> 1"}},
      {"C:\\Scans\\page.txt", 2, FALSE,
       {"request 13 Nuvela K470", "run 13 -> 1", "document 37 C:\\Scans\\page.txt", "run 37 -> 2"}},
  };
  for (const auto& c : cases) {
    RecordingRunner runner;
    runner.answers[AIO_TASK_OPPANEL_SCAN_TO_FILE] = {{AIO_TASK_SUCCESS, c.file}};
    // Stays unused in the .jpg case, where the document manager is not asked.
    runner.answers[AIO_TASK_OPEN_DOC_MGR] = {{c.openResult, nullptr}};
    DEVMON_REQUEST_DATA record = panelRequest(2);
    EXPECT_EQ(runner.RunPanelRequest(AIO_TASK_OPPANEL_SCAN_TO_FILE, &record), c.done) << c.file;
    EXPECT_EQ(runner.calls, c.calls) << c.file;
  }
}

TEST_F(RequestEntryTest, AnEmailThatCannotBeSentIsScannedToAFile) {
  for (int transport : {SC_TRANSPORT_LOCAL, SC_TRANSPORT_NETWORK}) {
    RecordingRunner runner;
    runner.answers[AIO_TASK_OPPANEL_SCAN_TO_EMAIL] = {{AIO_TASK_EMAIL_NOT_POSSIBLE, nullptr}};
    DEVMON_REQUEST_DATA record = panelRequest(1, transport);
    EXPECT_TRUE(runner.RunPanelRequest(AIO_TASK_OPPANEL_SCAN_TO_EMAIL, &record));
    // Relies on the local transport being zero. In the local case 13 appears in two senses: as the
    // result of task 14 it is AIO_TASK_EMAIL_NOT_POSSIBLE, and as a task number it is the scan to
    // file.
    const std::string file = transport ? "33" : "13";
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"request 14 Nuvela K470", "run 14 -> 13",
                                                       "request " + file + " Nuvela K470", "run " + file + " -> 1"}));
  }
}

TEST_F(RequestEntryTest, ANetworkSessionEndsAfterAFailedScanButNeverAfterAListRequest) {
  {
    DEVMON_REQUEST_DATA failing = panelRequest(2, SC_TRANSPORT_NETWORK);
    store("40", failing);
    RecordingRunner runner;
    // The failed scan answers 2, yet the session call must follow, since Run looks at the
    // transport and not at the result.
    runner.answers[AIO_TASK_NETWORK_SCAN_TO_FILE] = {{AIO_TASK_FAILURE, nullptr}};
    runner.Run("40");
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"request 33 Nuvela K470", "run 33 -> 2",
                                                       "session 34 2 Nuvela K470", "run 34 -> 1"}));
  }
  {
    DEVMON_REQUEST_DATA list = panelRequest(0, SC_TRANSPORT_NETWORK);
    // This field turns the record into a list request whatever its AppIndex says: task 32 runs,
    // and despite the network transport no session call follows.
    list.Request = DEVMON_REQUEST_SEND_APPLIST;
    store("41", list);
    RecordingRunner runner;
    runner.Run("41");
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"request 32 Nuvela K470", "run 32 -> 1"}));
  }
  {
    // Rejected (no such colour mode): no task, but the device that asked
    // is freed.
    DEVMON_REQUEST_DATA rejected = panelRequest(2, SC_TRANSPORT_NETWORK);
    // The translator refuses this mode but still fills the record, and the transport and name in
    // it are what the session end works with.
    rejected.ColorMode = 3;
    store("42", rejected);
    RecordingRunner runner;
    runner.Run("42");
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"session 34 2 Nuvela K470", "run 34 -> 1"}));
  }
}

TEST_F(RequestEntryTest, AForgedRequestRunsNoTask) {
  DEVMON_REQUEST_DATA forged = panelRequest(2);
  forged.DPI = {300, 40000};
  store("50", forged);
  // A good record under 51, so that the near misses below have something to hit: trimming "51 ",
  // reading 0x33 as hexadecimal 51 or dropping the path from "../51" would each run a task.
  store("51", panelRequest(2));
  RecordingRunner runner;
  for (const char* number : {"50", "51 ", "0x33", "../51", "99999999999", ""}) runner.Run(number);
  // Null returns before the resource handle is touched or anything is read.
  runner.Run(nullptr);
  EXPECT_TRUE(runner.calls.empty());
  // There is no recording runner behind this call; it checks that a null number comes back without
  // a crash.
  DeviceMonitorRequest(nullptr, nullptr, nullptr, 0);  // the entry itself, with no number
}

TEST_F(RequestEntryTest, AMissingResourceLibraryIsLoggedAndTheResourcesStayTheFrameworks) {
  center::testing::logRecordsInMessageBoxes();
  const HINSTANCE before = AfxGetResourceHandle();
  store("60", panelRequest(2));
  RecordingRunner runner;
  runner.Run("60");
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"request 13 Nuvela K470", "run 13 -> 1"}));
  // With no library loaded the handle is not switched at all, so the task sees the same one that
  // was set before Run.
  EXPECT_EQ(runner.resourcesWhileRunning, before);
  // The restore at the end of Run happens in this case as well and must give back the same handle.
  EXPECT_EQ(AfxGetResourceHandle(), before);
  EXPECT_TRUE(center::testing::messageBoxSaid("Failed to load aior.dll"));
}

}  // namespace request_entry_test
