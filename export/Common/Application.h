// Another program of the system started detached from a command line, and
// watched: whether it runs, its end, its priority class.
#pragma once

#include "platform/kernel/kernel.h"

#include <string>
#include <vector>

class Application {
 public:
  explicit Application(const std::string& commandLine);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  void launch();
  // Polls the exit code up to 100 times, pollInterval apart, and returns as
  // soon as the process reports that it runs (or after the last poll).
  void start();
  void run();
  // launch(), start(), then waits for the end; 0.
  int startAndWait();
  bool isRunning() const;
  // True when the process has ended within the time.
  bool wait(DWORD milliseconds) const;
  // Applies the class at once when the process runs, else at the next launch.
  bool setPriority(DWORD priorityClass);

  DWORD getProcessId() const { return processInformation.dwProcessId; }
  HANDLE getProcessHandle() const { return processInformation.hProcess; }
  bool getExitCode(DWORD& code) const;

 private:
  void closeHandles();

  std::vector<char> commandLine;
  PROCESS_INFORMATION processInformation{};
  STARTUPINFOA startupInformation{};
  DWORD priorityClass = NORMAL_PRIORITY_CLASS;
  DWORD pollInterval = 50;
};
