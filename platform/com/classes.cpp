// The server's side: class registrations, their listening sockets, the
// connections of their clients and the server process's reference count.
#include "platform/base/localsocket.h"
#include "platform/com/Connection.h"
#include "platform/com/sockets.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>

namespace platform::com {

std::string socketFolder() {
  const std::string folder = platform::rootPath() + "/com";
  ::mkdir(folder.c_str(), 0700);
  ::chmod(folder.c_str(), 0700);
  return folder;
}

std::string socketPath(const CLSID& clsid) { return socketFolder() + "/" + textFromGuid(clsid) + ".sock"; }

namespace {

// Held while an activation decides and makes its object, and while the
// process's reference count is released: a release that brings the count
// to 0 suspends the classes either before the activation looks (which then
// answers CO_E_SERVER_STOPPING) or after its object holds a reference (then
// the count does not reach 0), never between. Otherwise a client could get
// an object of a server that is already ending. Recursive: a refused object
// is released inside its activation.
std::recursive_mutex& lifetimeLock() {
  static std::recursive_mutex lock;
  return lock;
}

// One registered class: its factory, its socket and its clients.
class ClassRegistration final : public Activator {
 public:
  ClassRegistration(const CLSID& clsid, IUnknown* factory) : clsid(clsid), factory(factory) { factory->AddRef(); }
  ~ClassRegistration() {
    stopListening();
    if (acceptor.joinable()) acceptor.join();
    if (listener >= 0) ::close(listener);
    std::list<std::shared_ptr<Connection>> all;
    {
      std::lock_guard guard(lock);
      all.swap(connections);
    }
    for (auto& connection : all) connection->close();
    factory->Release();
  }

  HRESULT activate(const CLSID& wanted, const IID& iid, IUnknown** object) override {
    *object = nullptr;
    if (wanted != clsid) return REGDB_E_CLASSNOTREG;
    std::lock_guard life(lifetimeLock());
    if (!serving.load()) return CO_E_SERVER_STOPPING;
    IClassFactory* classFactory = nullptr;
    HRESULT hr = factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&classFactory));
    if (FAILED(hr)) return hr;
    hr = classFactory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(object));
    classFactory->Release();
    return hr;
  }

  // A connection is closed as soon as it ends, not when the next client
  // comes: its socket and threads go with its client.
  void ended(Connection& connection) override {
    std::shared_ptr<Connection> gone;
    {
      std::lock_guard guard(lock);
      for (auto at = connections.begin(); at != connections.end(); ++at) {
        if (at->get() == &connection) {
          gone = std::move(*at);
          connections.erase(at);
          break;
        }
      }
    }
    // Called on the connection's own thread: the reaper joins it.
    if (gone) reap(std::move(gone));
  }

  // Binds under a private name and renames into place, so that a client
  // that sees the socket finds it listening.
  HRESULT startListening() {
    std::lock_guard guard(lock);
    if (serving.load() || revoked) return S_OK;
    if (acceptor.joinable()) {
      // Ended on the shut-down socket of an earlier stop.
      acceptor.join();
      ::close(listener);
      listener = -1;
    }
    const std::string path = socketPath(clsid);
    const int existing = platform::connectLocalSocket(path);
    if (existing >= 0) {
      ::close(existing);
      return CO_E_OBJISREG;
    }
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".new";
    ::unlink(temporary.c_str());
    const int fd = platform::listenLocalSocket(temporary, 128);
    if (fd < 0) return E_FAIL;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return E_FAIL;
    }
    struct stat info {};
    ::stat(path.c_str(), &info);
    boundInode = info.st_ino;
    boundPath = path;
    listener = fd;
    serving.store(true);
    acceptor = std::thread([this] { acceptLoop(); });
    return S_OK;
  }

  // Removes the socket (when it is still ours) and stops accepting. Never
  // waits: it may run on a connection's thread, which the acceptor reaps.
  void stopListening() {
    std::lock_guard guard(lock);
    serving.store(false);
    if (listener < 0) return;
    if (!boundPath.empty()) {
      struct stat info {};
      if (::stat(boundPath.c_str(), &info) == 0 && info.st_ino == boundInode) ::unlink(boundPath.c_str());
      // Removed once, the name is free: a later stop (the revocation after
      // the last object went) must leave the socket of a server that bound
      // it since, whose inode may have the number that ours had.
      boundPath.clear();
    }
    ::shutdown(listener, SHUT_RDWR);
  }

  void revoke() {
    stopListening();
    std::lock_guard guard(lock);
    revoked = true;
  }

  bool isRevoked() {
    std::lock_guard guard(lock);
    return revoked;
  }

  const CLSID clsid;

 private:
  void acceptLoop() {
    for (;;) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      pid_t peer = 0;
      if (!platform::localPeerIsSameUser(fd, &peer)) {
        // Told why, then shut out.
        FrameHeader refusal{};
        refusal.kind = static_cast<std::uint8_t>(FrameKind::Reply);
        refusal.code = E_ACCESSDENIED;
        (void)!::send(fd, &refusal, sizeof refusal, MSG_NOSIGNAL);
        ::close(fd);
        continue;
      }
      // Started under the lock, so that its end (`ended`, on its own
      // thread) finds it in the list.
      std::shared_ptr<Connection> refused;
      {
        std::lock_guard guard(lock);
        std::shared_ptr<Connection> connection = Connection::start(fd, this, peer);
        if (connection->isBroken()) {
          refused = std::move(connection);
        } else {
          connections.push_back(std::move(connection));
        }
      }
      // Refused at its start (no thread to serve it) or ended already.
      if (refused) refused->close();
    }
  }

  IUnknown* factory;
  std::mutex lock;
  int listener = -1;
  std::string boundPath;
  ino_t boundInode = 0;
  std::atomic<bool> serving{false};
  bool revoked = false;
  std::thread acceptor;
  std::list<std::shared_ptr<Connection>> connections;
};

class Registrations {
 public:
  ~Registrations() {
    std::map<DWORD, std::unique_ptr<ClassRegistration>> all;
    {
      std::lock_guard guard(lock);
      all.swap(byCookie);
    }
  }
  std::mutex lock;
  std::map<DWORD, std::unique_ptr<ClassRegistration>> byCookie;
  DWORD nextCookie = 1;
  std::atomic<ULONG> serverReferences{0};
};

Registrations& registrations() {
  static Registrations instance;
  return instance;
}

}  // namespace

}  // namespace platform::com

using platform::com::registrations;

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, LPDWORD cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  *cookie = 0;
  if (!(context & CLSCTX_LOCAL_SERVER)) return E_INVALIDARG;
  auto registration = std::make_unique<platform::com::ClassRegistration>(clsid, factory);
  if (!(flags & REGCLS_SUSPENDED)) {
    const HRESULT hr = registration->startListening();
    if (FAILED(hr)) return hr;
  }
  auto& all = registrations();
  std::lock_guard guard(all.lock);
  *cookie = all.nextCookie++;
  all.byCookie[*cookie] = std::move(registration);
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  auto& all = registrations();
  std::lock_guard guard(all.lock);
  auto found = all.byCookie.find(cookie);
  if (found == all.byCookie.end() || found->second->isRevoked()) return E_INVALIDARG;
  // Existing clients keep their connections until they leave.
  found->second->revoke();
  return S_OK;
}

HRESULT CoResumeClassObjects() {
  auto& all = registrations();
  std::lock_guard guard(all.lock);
  HRESULT result = S_OK;
  for (auto& [cookie, registration] : all.byCookie) {
    const HRESULT hr = registration->startListening();
    if (FAILED(hr)) result = hr;
  }
  return result;
}

HRESULT CoSuspendClassObjects() {
  auto& all = registrations();
  std::lock_guard guard(all.lock);
  for (auto& [cookie, registration] : all.byCookie) registration->stopListening();
  return S_OK;
}

ULONG CoAddRefServerProcess() { return ++registrations().serverReferences; }

ULONG CoReleaseServerProcess() {
  auto& all = registrations();
  std::lock_guard life(platform::com::lifetimeLock());
  ULONG current = all.serverReferences.load();
  do {
    if (current == 0) return 0;
  } while (!all.serverReferences.compare_exchange_weak(current, current - 1));
  if (current - 1 == 0) CoSuspendClassObjects();
  return current - 1;
}
