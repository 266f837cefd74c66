// The COM registration of the server as the class of a service (the NT
// line): the program id, application id and class keys under
// HKEY_CLASSES_ROOT, the launch permission, and the proxy library's
// entries for IQmx and IEvents. Each registration first removes what an
// earlier one wrote, so a repeated resume leaves one set.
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
};
// False (and the Runtime error in `error`) when an identity is missing.
bool registrationNames(RegistrationNames& names, DWORD& error);

// 0 or the first failure; failures are written to the service log.
DWORD RegisterProxyComService();
DWORD UnregisterProxyComService();

DWORD AddRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                   const std::string& programId);
DWORD RemoveRegistryEntriesComService(const std::string& applicationId, const std::string& classId,
                                      const std::string& programId);
