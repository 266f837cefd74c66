/*
 * Starts a program from a command line and keeps its process and thread handles for the methods
 * that wait, read the exit code or set the priority. run is launch followed by start, and
 * startAndWait adds a wait without limit. Win32 failures on this path are thrown, while the other
 * methods report by their result.
 */
#include "export/Common/Application.h"

#include "export/Common/Win32Exception.h"

// CreateProcessA takes a null-terminated buffer, so the terminator is stored with the characters.
Application::Application(const std::string& commandLine) : commandLine(commandLine.begin(), commandLine.end()) {
  this->commandLine.push_back('\0');
  startupInformation.cb = sizeof(startupInformation);
}

Application::~Application() { closeHandles(); }

void Application::closeHandles() {
  if (processInformation.hThread) CloseHandle(processInformation.hThread);
  if (processInformation.hProcess) CloseHandle(processInformation.hProcess);
  processInformation = PROCESS_INFORMATION{};
}

void Application::launch() {
  closeHandles();
  // CreateProcessA may write into the command line: give it a copy.
  std::vector<char> line = commandLine;
  // Filled locally, so a failed launch leaves processInformation empty.
  PROCESS_INFORMATION information{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, priorityClass | DETACHED_PROCESS, nullptr,
                      nullptr, &startupInformation, &information)) {
    THROW_WIN32("Application::launch()", GetLastError());
  }
  processInformation = information;
}

void Application::start() {
  for (int poll = 0; poll < 100; ++poll) {
    DWORD code = 0;
    if (!GetExitCodeProcess(processInformation.hProcess, &code)) THROW_WIN32("Application::start()", GetLastError());
    if (code == STILL_ACTIVE) return;
    Sleep(pollInterval);
  }
}

void Application::run() {
  launch();
  start();
}

int Application::startAndWait() {
  run();
  if (WaitForSingleObject(processInformation.hProcess, INFINITE) == WAIT_FAILED)
    THROW_WIN32("Application::startAndWait()", GetLastError());
  // This is not the program's exit code, which getExitCode gives.
  return 0;
}

bool Application::isRunning() const {
  DWORD code = 0;
  return processInformation.hProcess && GetExitCodeProcess(processInformation.hProcess, &code) &&
         code == STILL_ACTIVE;
}

// `code` is written just when the result is true; without a process, or while it runs, it keeps
// its value.
bool Application::getExitCode(DWORD& code) const {
  DWORD value = 0;
  if (!processInformation.hProcess || !GetExitCodeProcess(processInformation.hProcess, &value) ||
      value == STILL_ACTIVE)
    return false;
  code = value;
  return true;
}

bool Application::wait(DWORD milliseconds) const {
  return processInformation.hProcess && WaitForSingleObject(processInformation.hProcess, milliseconds) == WAIT_OBJECT_0;
}

// The class is also kept for the next launch, so without a running process the result is true.
bool Application::setPriority(DWORD priorityClass) {
  this->priorityClass = priorityClass;
  if (!isRunning()) return true;
  return SetPriorityClass(processInformation.hProcess, priorityClass) != FALSE;
}
