// The scan session controller: while a network device's panel works
// through a request that spans several exchanges (the application list,
// then the scan), the monitor keeps the device's scanner open on the
// communication system. The server half owns a hidden window on the
// monitor's program thread and a reference count per scanner; the client
// half, made per request on whatever thread handles the request, finds the
// server's window and sends it 1025 (start) or 1026 (end) with the scanner
// handle in lParam, so the session list is only ever touched on the
// program thread and needs no lock.
//
// The server answers a handled message with 1; a start whose open failed
// with 0 and the open's error in the window's data (offset 0), which the
// client reports. Both halves live in one process: the client looks for
// the server's window among this process's windows only.
#pragma once

#include "platform/user/user.h"
#include "scan/monitor/ClientFactory.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr UINT kStartSessionMessage = 1025;
inline constexpr UINT kEndSessionMessage = 1026;

class SessionControllerServer {
 public:
  explicit SessionControllerServer(const std::string& prefix, ClientFactory clients = libraryClients());
  // Empties the list; the scanners were closed by Stop.
  ~SessionControllerServer();
  SessionControllerServer(const SessionControllerServer&) = delete;
  SessionControllerServer& operator=(const SessionControllerServer&) = delete;

  // Creates the window on the calling thread (which must pump messages);
  // 0 also when this process already has one. Otherwise the system's error.
  DWORD Start();
  // Closes every scanner still in the list, then the window. 0.
  DWORD Stop();

  // The scanners held and their counts, in the order first opened.
  std::vector<std::pair<DWORD, LONG>> sessions() const { return m_sessions; }
  HWND window() const { return m_hWnd; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT startSession(HWND window, DWORD scanner);
  LRESULT endSession(DWORD scanner);

  std::string m_strName;
  std::unique_ptr<QmxClient> m_pClient;
  std::vector<std::pair<DWORD, LONG>> m_sessions;
  HWND m_hWnd = nullptr;
};

class SessionControllerClient {
 public:
  SessionControllerClient(const std::string& prefix, const std::string& device,
                          ClientFactory clients = libraryClients());

  DWORD StartSession() { return send(kStartSessionMessage); }
  DWORD EndSession() { return send(kEndSessionMessage); }

 private:
  DWORD send(UINT message);

  std::string m_strName;
  std::string m_strDevice;
  std::string m_strLibrary;
  ClientFactory m_clients;
};

// "Session Controller " + prefix: the server window's class and title.
std::string sessionControllerName(const std::string& prefix);
