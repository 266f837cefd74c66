/*
 * Forwards the program's calls to the dialog library's entry points. Each wrapper takes the same
 * path: answer 1 when no library is loaded, let resolve() fill the function pointer, then call
 * through it. load() must therefore come first, and unload() ends the use of every pointer.
 * refresh() also keeps its arrays as members, because the library goes on reading them after the
 * call.
 */
#include "tools/netcfg/ConfigUtilityDll.h"

#include "tools/netcfg/CfgLog.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstring>

ConfigUtilityDll::~ConfigUtilityDll() { unload(); }

DWORD ConfigUtilityDll::load(const std::string& fileName) {
  module_ = LoadLibraryA(fileName.c_str());
  return module_ ? ERROR_SUCCESS : GetLastError();
}

// The pointers lead into the freed module, so they are cleared with it; a later load() then
// resolves them anew. A second call finds null and does nothing.
void ConfigUtilityDll::unload() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
  init_ = nullptr;
  filter_ = nullptr;
  updateStatus_ = nullptr;
  refresh_ = nullptr;
  terminate_ = nullptr;
}

template <class Function>
bool ConfigUtilityDll::resolve(Function& function, const char* name) {
  if (!function) function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  // A failed lookup leaves the pointer null, so the next call searches and logs again.
  if (!function) cfgLog(1, std::string("Unable in find function ") + name + " in config utility dll");
  return function != nullptr;
}

int ConfigUtilityDll::init(int install, CUCALLBACK callback) {
  if (!module_) return 1;
  if (!resolve(init_, "CUInit")) return static_cast<int>(ERROR_INTERNAL_ERROR);
  return init_(nullptr, 0, nullptr, 0, install, callback);
}

std::vector<SUBNETINFO> ConfigUtilityDll::subnetsOf(const std::string& remoteSubnets) {
  std::vector<SUBNETINFO> subnets;
  std::size_t start = 0;
  for (std::size_t end = remoteSubnets.find(';'); end != std::string::npos; end = remoteSubnets.find(';', start)) {
    const std::string piece = remoteSubnets.substr(start, end - start);
    // Without a ":" find() gives npos and the whole piece is the subnet.
    const std::string subnet = piece.substr(0, piece.find(':'));
    SUBNETINFO entry{};
    // The entry starts zeroed and its last byte is never written, so the text always ends in a
    // NUL.
    std::memcpy(entry.Subnet, subnet.data(), std::min(subnet.size(), sizeof entry.Subnet - 1));
    subnets.push_back(entry);
    start = end + 1;
  }
  return subnets;
}

int ConfigUtilityDll::refresh(const std::vector<PRINTERPORTINFO>& ports, const std::string& remoteSubnets) {
  if (!module_) return 1;
  if (!resolve(refresh_, "CURefresh")) return static_cast<int>(ERROR_INTERNAL_ERROR);
  portArray_ = ports;
  subnetArray_ = subnetsOf(remoteSubnets);
  return refresh_(portArray_.empty() ? nullptr : portArray_.data(), static_cast<int>(portArray_.size()),
                  subnetArray_.empty() ? nullptr : subnetArray_.data(), static_cast<int>(subnetArray_.size()));
}

int ConfigUtilityDll::updateStatus(int code) {
  if (!module_) return 1;
  if (!resolve(updateStatus_, "CUUpdateStatus")) return static_cast<int>(ERROR_INTERNAL_ERROR);
  const int result = updateStatus_(code);
  // Lets the wait window show or go before the lengthy call: a few waiting
  // messages (paints above all) are handled, never more.
  for (int i = 0; i < 5; ++i) {
    MSG message{};
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) break;
    // PM_REMOVE has taken the quit message from the queue; it is posted again so that the
    // program's own loop still ends.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return result;
}

int ConfigUtilityDll::filterMessage(MSG* message) {
  if (!module_) return 1;
  if (!resolve(filter_, "CUFilterDllMsg")) return static_cast<int>(ERROR_INTERNAL_ERROR);
  return filter_(message) & 0xFF;
}

int ConfigUtilityDll::terminate() {
  if (!module_) return 1;
  if (!resolve(terminate_, "CUTerminate")) return static_cast<int>(ERROR_INTERNAL_ERROR);
  terminate_();
  return 0;
}
