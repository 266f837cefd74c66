// The COM registration of the server: on the NT line as the class of a
// service (program id, application id and class keys under
// HKEY_CLASSES_ROOT with the launch permission), on the 9x line as a local
// server that COM starts with "-embedding" (the class's "LocalServer32"
// names the program). Either first has the proxy library register the
// interfaces IQmx and IEvents; a proxy that cannot be registered leaves
// the class unwritten. Each registration first removes what an earlier one
// wrote, so a repeated resume leaves one set.
#pragma once

#include "platform/base/base.h"

#include <string>

// The identities and names the entries use, read from the Runtime values.
struct RegistrationNames {
  std::string classId;        // "ServerCLSID"
  std::string applicationId;  // the class id as well
  std::string programId;      // "qmx." + the module prefix
  std::string serviceName;    // the module prefix + "_device"
  std::string proxyLibrary;   // the module prefix + "prox.dll"
  std::string serverProgram;  // the program's own file name, for the 9x line
};
// False (and the Runtime error in `error`) when an identity is missing.
bool registrationNames(RegistrationNames& names, DWORD& error);

// 0 or the first failure; failures are written to the service log.
DWORD RegisterProxyComService();
DWORD UnregisterProxyComService();

// The 9x line.
DWORD RegisterProxyCom();
DWORD UnregisterProxyCom();

DWORD AddRegistryEntriesCom(const std::string& applicationId, const std::string& serverProgram,
                            const std::string& classId, const std::string& description, const std::string& programId);
DWORD RemoveRegistryEntriesCom(const std::string& applicationId, const std::string& classId,
                               const std::string& programId);

DWORD AddRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                   const std::string& programId);
DWORD RemoveRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                      const std::string& programId);
