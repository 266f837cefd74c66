#include "scan/monitor/SessionController.h"

#include "platform/kernel/kernel.h"
#include "scan/director/ScanLogger.h"

#include <algorithm>

namespace {

// The one server of the process, for its window procedure.
SessionControllerServer* theServer = nullptr;

// The server window of this process, or null (the last error says why).
HWND findServerWindow(const std::string& name) {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, name.c_str(), name.c_str())) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return window;
  }
  // A search that found nothing may leave no error behind; the caller
  // reports one all the same.
  if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

}  // namespace

std::string sessionControllerName(const std::string& prefix) { return "Session Controller " + prefix; }

ClientFactory libraryClients() {
  return [](const std::string& library) { return std::make_unique<QmxClient>(library, std::string(), false); };
}

// ------------------------------------------------------------- server

SessionControllerServer::SessionControllerServer(const std::string& prefix, ClientFactory clients)
    : m_strName(sessionControllerName(prefix)), m_pClient(clients(prefix + "comc.dll")) {}

SessionControllerServer::~SessionControllerServer() {
  m_sessions.clear();
  if (theServer == this) theServer = nullptr;
}

DWORD SessionControllerServer::Start() {
  if (findServerWindow(m_strName)) return ERROR_SUCCESS;
  theServer = this;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.cbWndExtra = 4;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = m_strName.c_str();
  // A class left by an earlier server of the process serves again.
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return GetLastError();
  m_hWnd = CreateWindowExA(0, m_strName.c_str(), m_strName.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  return m_hWnd ? ERROR_SUCCESS : GetLastError();
}

DWORD SessionControllerServer::Stop() {
  // The scanners held for sessions that never ended are given back: a
  // network device stays held by this host while its scanner is open.
  for (const auto& [scanner, count] : m_sessions) {
    const DWORD closed = m_pClient->closeScanner(scanner);
    if (closed != ERROR_SUCCESS)
      scanLog(logChannelMON, 1, "Session Controller: closeScanner " + std::to_string(scanner) + " = " +
                                    std::to_string(closed));
  }
  m_sessions.clear();
  if (m_hWnd && IsWindow(m_hWnd)) SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
  m_hWnd = nullptr;
  return ERROR_SUCCESS;
}

LRESULT CALLBACK SessionControllerServer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SessionControllerServer* server = theServer;
  if (server && message == kStartSessionMessage) return server->startSession(window, static_cast<DWORD>(lParam));
  if (server && message == kEndSessionMessage) return server->endSession(static_cast<DWORD>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT SessionControllerServer::startSession(HWND window, DWORD scanner) {
  auto found = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const auto& pair) { return pair.first == scanner; });
  if (found != m_sessions.end()) {
    ++found->second;
    return 1;
  }
  const DWORD opened = m_pClient->openScanner(scanner);
  if (opened != ERROR_SUCCESS) {
    // Nothing is stored: a later end for this scanner closes nothing.
    SetWindowLongA(window, 0, static_cast<LONG>(opened));
    return 0;
  }
  m_sessions.emplace_back(scanner, 1);
  return 1;
}

LRESULT SessionControllerServer::endSession(DWORD scanner) {
  auto found = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const auto& pair) { return pair.first == scanner; });
  if (found == m_sessions.end()) return 1;
  if (--found->second <= 0) {
    m_pClient->closeScanner(scanner);
    m_sessions.erase(found);
  }
  return 1;
}

// ------------------------------------------------------------- client

SessionControllerClient::SessionControllerClient(const std::string& prefix, const std::string& device,
                                                 ClientFactory clients)
    : m_strName(sessionControllerName(prefix)),
      m_strDevice(device),
      m_strLibrary(prefix + "comc.dll"),
      m_clients(std::move(clients)) {}

DWORD SessionControllerClient::send(UINT message) {
  HWND server = findServerWindow(m_strName);
  if (!server) return GetLastError();
  DWORD scanner = 0;
  {
    std::unique_ptr<QmxClient> client = m_clients(m_strLibrary);
    const DWORD found = client->enumSpecificScanner(m_strDevice.c_str(), &scanner);
    if (found != ERROR_SUCCESS) return found;
  }
  SetWindowLongA(server, 0, 0);
  if (SendMessageA(server, message, 0, static_cast<LPARAM>(scanner)) != 0) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  const DWORD stored = static_cast<DWORD>(GetWindowLongA(server, 0));
  if (stored != ERROR_SUCCESS) return stored;
  return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}
