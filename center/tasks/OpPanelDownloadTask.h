// OpPanelDownloadTask: sends the center's saved application list to the
// device's operator panel, cut to as many entries as the panel holds (the
// user is told when the list is longer). A panel that shows double-byte
// text, or a user's locale or language that calls for it, gets no list:
// the device and its driver choose its entries. The network variant sends
// to the device whose panel asked.
#pragma once

#include "center/tasks/AIOBaseTask.h"

// The entries a panel holds when the device does not say.
inline constexpr int kDefaultPanelApps = 20;

class OpPanelDownloadTask : public CAIOBaseTask {
 public:
  OpPanelDownloadTask();
  ~OpPanelDownloadTask() override;

  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  // True when the list fits the panel; tells the user and the log otherwise.
  bool CheckListSize();
  int SendList(CAIOReturn* result);
};

class NetworkAppListDownloadTask : public OpPanelDownloadTask {
 public:
  NetworkAppListDownloadTask();
  ~NetworkAppListDownloadTask() override;

  // The panel request that asked for the list (borrowed).
  int SetTaskParams(DEVMON_REQUEST_DATA* request) override;
  BOOL TranslateSettings() override;

 private:
  DEVMON_REQUEST_DATA* m_pRequest = nullptr;
};
