/*
 * Writes and removes the class, application id and program id entries through which COM finds and
 * starts the server, either as a service or as a plain program. The four proxy entry points share
 * one sequence and pass in the function that differs: names first, then COM for the thread, then
 * the proxy library's own export, then the registry entries. Errors travel as Win32 codes with 0
 * for success. Registry steps go on after a failure, and the first code is the one returned.
 */
#include "server/install/Registration.h"

#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "platform/com/com.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "server/install/LaunchPermission.h"
#include "server/log/ServerLog.h"
#include "server/main/ServiceMode.h"

namespace {

using Entry = HRESULT (*)();

// With results 0, 5 and 2 in turn, first ends as 5. The callers pass each registry call as an
// argument, so it runs even when an earlier one failed.
void keepFirst(DWORD& first, DWORD result) {
  if (first == ERROR_SUCCESS) first = result;
}

// Runs the proxy library's registration export, which writes (or removes)
// the interface and proxy class entries under the edition's identities.
DWORD runProxyRegistration(const std::string& library, bool install) {
  HMODULE proxy = LoadLibraryA(library.c_str());
  if (!proxy) return GetLastError();
  DWORD result = ERROR_SUCCESS;
  auto entry = reinterpret_cast<Entry>(
      reinterpret_cast<void (*)()>(GetProcAddress(proxy, install ? "DllRegisterServer" : "DllUnregisterServer")));
  if (!entry) {
    // Read before FreeLibrary below, which may replace the thread's last error.
    result = GetLastError();
  } else if (const HRESULT hr = entry(); FAILED(hr)) {
    // Callers compare with ERROR_SUCCESS, so a failed HRESULT must not shrink to 0: 0x80070005
    // gives 5, while 0x80040000 has a zero code part and gives ERROR_GEN_FAILURE.
    result = HRESULT_CODE(hr) != 0 ? HRESULT_CODE(hr) : ERROR_GEN_FAILURE;
  }
  FreeLibrary(proxy);
  return result;
}

// Joins the thread to COM for the registration's span.
class ComScope {
 public:
  ComScope() : hr(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    // A thread already in COM in this mode gets S_FALSE, which counts as success and needs its own
    // CoUninitialize. A refused mode change (RPC_E_CHANGED_MODE) took no reference, so nothing may
    // be given back.
    if (SUCCEEDED(hr)) CoUninitialize();
  }

 private:
  HRESULT hr;
};

}  // namespace

// On failure the fields read before the exception stay filled, so names may be used only after
// true; error is written only on false.
bool registrationNames(RegistrationNames& names, DWORD& error) {
  try {
    Localize* localize = Localize::getInstance();
    names.classId = localize->getServerCLSID();
    names.applicationId = names.classId;
    // With the prefix PNQT this gives "qmx.PNQT", and the library name below becomes
    // "PNQTprox.dll".
    names.programId = "qmx." + localize->getLocalId();
    names.serviceName = comServiceName();
    names.proxyLibrary = localize->getLocalId() + "prox.dll";
    names.serverProgram = localize->getModuleFileName();
    return true;
  } catch (const Exception& e) {
    // An exception with code 0 becomes ERROR_NOT_FOUND, because the callers return this value and
    // 0 would read as success.
    error = e.getCode() != 0 ? e.getCode() : ERROR_NOT_FOUND;
  } catch (...) {
    error = ERROR_NOT_FOUND;
  }
  return false;
}

DWORD AddRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                   const std::string& programId) {
  // The old trees go first, so values that are no longer written cannot survive. The result is
  // dropped: only the writes below decide the returned code.
  RemoveRegistryEntriesComService(applicationId, classId, programId);
  const std::string service = comServiceName();
  DWORD first = ERROR_SUCCESS;
  keepFirst(first, platform::setClassesText(programId, "", programId));
  keepFirst(first, platform::setClassesText(programId + "\\CLSID", "", classId));
  const std::string appKey = "AppId\\" + applicationId;
  keepFirst(first, platform::setClassesText(appKey, "", programId));
  // COM reaches this key through the class's AppId value written below; LocalService makes it
  // start that service instead of an executable.
  keepFirst(first, platform::setClassesText(appKey, "LocalService", service));
  keepFirst(first, platform::setClassesText(appKey, "ServiceParameters", ""));
  // Recorded as the system writes it; the channel itself admits only the
  // same user (or root), whoever the descriptor names.
  setLaunchPermission(applicationId, "Everyone", true);
  const std::string classKey = "ClsId\\" + classId;
  keepFirst(first, platform::setClassesText(classKey, "", programId));
  keepFirst(first, platform::setClassesText(classKey, "AppId", applicationId));
  keepFirst(first, platform::setClassesText(classKey + "\\LocalService", "", service));
  keepFirst(first, platform::setClassesText(classKey + "\\ProgId", "", programId));
  return first;
}

DWORD RemoveRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                      const std::string& programId) {
  DWORD first = ERROR_SUCCESS;
  // The three trees do not depend on each other, so a failure on one still lets the others be
  // deleted.
  keepFirst(first, platform::deleteClassesTree(programId));
  keepFirst(first, platform::deleteClassesTree("CLSID\\" + classId));
  keepFirst(first, platform::deleteClassesTree("AppId\\" + applicationId));
  return first;
}

// All five parameters are strings, so a swapped pair still compiles: check the order at each call.
DWORD AddRegistryEntriesCom(const std::string& applicationId, const std::string& serverProgram,
                            const std::string& classId, const std::string& description, const std::string& programId) {
  RemoveRegistryEntriesCom(applicationId, classId, programId);
  const std::string classKey = "CLSID\\" + classId;
  DWORD first = ERROR_SUCCESS;
  keepFirst(first, platform::setClassesText(classKey, "", description));
  keepFirst(first, platform::setClassesText(classKey, "AppId", applicationId));
  // No LocalService is written on this path, so COM launches the program named here as an ordinary
  // process.
  keepFirst(first, platform::setClassesText(classKey + "\\LocalServer32", "", serverProgram));
  keepFirst(first, platform::setClassesText(classKey + "\\ProgID", "", programId));
  keepFirst(first, platform::setClassesText(programId, "", description));
  keepFirst(first, platform::setClassesText(programId + "\\CLSID", "", classId));
  keepFirst(first, platform::setClassesText("AppId\\" + applicationId, "", description));
  return first;
}

DWORD RemoveRegistryEntriesCom(const std::string& applicationId, const std::string& classId,
                               const std::string& programId) {
  DWORD first = ERROR_SUCCESS;
  keepFirst(first, platform::deleteClassesTree("CLSID\\" + classId));
  keepFirst(first, platform::deleteClassesTree(programId));
  keepFirst(first, platform::deleteClassesTree("AppId\\" + applicationId));
  return first;
}

namespace {

// The steps both lines share: the names, the thread in COM, the proxy
// library's registration, then the class entries of the line.
DWORD registerProxy(const char* caller, DWORD (*addEntries)(const RegistrationNames&), const char* addText) {
  RegistrationNames names;
  DWORD error = ERROR_SUCCESS;
  if (!registrationNames(names, error)) {
    ServiceLog::write(std::string(caller) + "() exception error=", error);
    return error;
  }
  // Lives until the function returns, so COM stays initialised across both the proxy's export and
  // addEntries.
  ComScope com;
  // A proxy that cannot be registered leaves the class unwritten: clients
  // could not talk to it anyway.
  if (const DWORD proxy = runProxyRegistration(names.proxyLibrary, true); proxy != ERROR_SUCCESS) {
    ServiceLog::write(std::string(caller) + "() DllRegisterServer() error=", proxy);
    return proxy;
  }
  const DWORD result = addEntries(names);
  if (result != ERROR_SUCCESS) ServiceLog::write(addText, result);
  return result;
}

DWORD unregisterProxy(const char* caller, DWORD (*removeEntries)(const RegistrationNames&), const char* removeText) {
  RegistrationNames names;
  DWORD error = ERROR_SUCCESS;
  if (!registrationNames(names, error)) {
    ServiceLog::write(std::string(caller) + "() exception error=", error);
    return error;
  }
  ComScope com;
  // A missing or failing proxy library does not stop the removal: its result is ignored, and the
  // returned code is that of the class entries alone.
  runProxyRegistration(names.proxyLibrary, false);
  const DWORD result = removeEntries(names);
  if (result != ERROR_SUCCESS) ServiceLog::write(removeText, result);
  return result;
}

}  // namespace

DWORD RegisterProxyComService() {
  return registerProxy(
      "RegisterProxyComService",
      [](const RegistrationNames& names) {
        return AddRegistryEntriesComService(names.applicationId, names.classId, names.programId);
      },
      "RegisterProxyComService::AddRegistryEntriesComService() error=");
}

DWORD UnregisterProxyComService() {
  return unregisterProxy(
      "UnregisterProxyComService",
      [](const RegistrationNames& names) {
        return RemoveRegistryEntriesComService(names.applicationId, names.classId, names.programId);
      },
      "UnregisterProxyComService::RemoveRegistryEntriesComService() error=");
}

DWORD RegisterProxyCom() {
  return registerProxy(
      "RegisterProxyCom",
      [](const RegistrationNames& names) {
        // The program id goes in twice, first as the description, so the class, program id and
        // application id keys all carry it as their text.
        return AddRegistryEntriesCom(names.applicationId, names.serverProgram, names.classId, names.programId,
                                     names.programId);
      },
      "RegisterProxyCom::AddRegistryEntriesCom() error=");
}

DWORD UnregisterProxyCom() {
  return unregisterProxy(
      "UnregisterProxyCom",
      [](const RegistrationNames& names) {
        return RemoveRegistryEntriesCom(names.applicationId, names.classId, names.programId);
      },
      "RegisterProxyCom::RemoveRegistryEntriesCom() error=");
}
