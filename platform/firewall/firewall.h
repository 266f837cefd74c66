// The firewall stand-in: in-process COM classes under the class ids of the
// system's firewall components, made by CoCreateInstance with
// CLSCTX_INPROC_SERVER once this module is loaded. They change nothing on
// the machine: authorized programs and port mappings are recorded in the
// root, where tests read them back (platform::firewall::authorizedApplications,
// portMappings). Only the calls that the system makes are offered.
//
// Which firewall the machine has is the root's setting "firewall":
//   "windows" (the default, as on Windows XP SP2): NetFwMgr is creatable and
//     has a current profile; NetSharingManager lists no connection.
//   "icf" (the older connection firewall only): NetFwMgr is not registered
//     (REGDB_E_CLASSNOTREG); NetSharingManager lists one firewalled LAN
//     connection ("Local Area Connection", characteristics 0x400, media 3).
//   "none": neither class is registered.
//
// Errors: a null out-pointer E_POINTER; an unknown interface E_NOINTERFACE;
// Add of an application without a process image name E_INVALIDARG (the
// system wants a path); AddPortMapping with an empty name, a port of 0 or a
// protocol other than 6 or 17: E_INVALIDARG; a second mapping of the same
// protocol and port: HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS), nothing
// recorded; a record that cannot be written to the root: the Win32 error
// as HRESULT. Adding an application again under the same path replaces its
// record (the system keeps one entry per program).
//
// Records (one line each, fields separated by tabs, UTF-8):
//   <root>/firewall/applications: path, name, enabled (0 or 1)
//   <root>/firewall/portmappings: name, protocol, external port, internal
//     port, target, enabled (0 or 1)
#pragma once

#include "platform/com/com.h"

#include <string>
#include <vector>

// ------------------------------------------------------------- VARIANT

using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
using VARTYPE = USHORT;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_UNKNOWN = 13;

// The part of the system's VARIANT that enumerations fill.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    IUnknown* punkVal;
    void* byref;
  };
};
void VariantInit(VARIANT* value);
// Releases what the value holds and empties it: S_OK.
HRESULT VariantClear(VARIANT* value);

class IEnumVARIANT : public IUnknown {
 public:
  // Up to count items; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
  virtual HRESULT Reset() = 0;

 protected:
  ~IEnumVARIANT() = default;
};

// ----------------------------------------------------- Windows Firewall

extern const CLSID CLSID_NetFwMgr;
extern const CLSID CLSID_NetFwAuthorizedApplication;
extern const IID IID_INetFwMgr;
extern const IID IID_INetFwPolicy;
extern const IID IID_INetFwProfile;
extern const IID IID_INetFwAuthorizedApplications;
extern const IID IID_INetFwAuthorizedApplication;
extern const IID IID_IEnumVARIANT;

class INetFwAuthorizedApplication : public IUnknown {
 public:
  virtual HRESULT put_ProcessImageFileName(BSTR path) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL enabled) = 0;

 protected:
  ~INetFwAuthorizedApplication() = default;
};

class INetFwAuthorizedApplications : public IUnknown {
 public:
  virtual HRESULT Add(INetFwAuthorizedApplication* application) = 0;

 protected:
  ~INetFwAuthorizedApplications() = default;
};

class INetFwProfile : public IUnknown {
 public:
  virtual HRESULT get_AuthorizedApplications(INetFwAuthorizedApplications** applications) = 0;

 protected:
  ~INetFwProfile() = default;
};

class INetFwPolicy : public IUnknown {
 public:
  virtual HRESULT get_CurrentProfile(INetFwProfile** profile) = 0;

 protected:
  ~INetFwPolicy() = default;
};

class INetFwMgr : public IUnknown {
 public:
  virtual HRESULT get_LocalPolicy(INetFwPolicy** policy) = 0;

 protected:
  ~INetFwMgr() = default;
};

// ---------------------------------------- Internet Connection Firewall

extern const CLSID CLSID_NetSharingManager;
extern const IID IID_INetSharingManager;
extern const IID IID_INetSharingEveryConnectionCollection;
extern const IID IID_INetConnection;
extern const IID IID_INetConnectionProps;
extern const IID IID_INetSharingConfiguration;
extern const IID IID_INetSharingPortMapping;

inline constexpr DWORD NCCF_SHARED = 0x100;
inline constexpr DWORD NCCF_FIREWALLED = 0x400;
using NETCON_MEDIATYPE = int;
inline constexpr NETCON_MEDIATYPE NCM_LAN = 3;
inline constexpr NETCON_MEDIATYPE NCM_SHAREDACCESSHOST_LAN = 8;
inline constexpr NETCON_MEDIATYPE NCM_SHAREDACCESSHOST_RAS = 9;
using ICS_TARGETTYPE = int;
inline constexpr ICS_TARGETTYPE ICSTT_NAME = 0;
inline constexpr ICS_TARGETTYPE ICSTT_IPADDRESS = 1;

class INetConnection : public IUnknown {
 protected:
  ~INetConnection() = default;
};

class INetConnectionProps : public IUnknown {
 public:
  virtual HRESULT get_Characteristics(DWORD* flags) = 0;
  virtual HRESULT get_MediaType(NETCON_MEDIATYPE* type) = 0;

 protected:
  ~INetConnectionProps() = default;
};

class INetSharingPortMapping : public IUnknown {
 public:
  virtual HRESULT Enable() = 0;

 protected:
  ~INetSharingPortMapping() = default;
};

class INetSharingConfiguration : public IUnknown {
 public:
  virtual HRESULT AddPortMapping(BSTR name, UCHAR protocol, USHORT externalPort, USHORT internalPort, DWORD options,
                                 BSTR target, ICS_TARGETTYPE targetType, INetSharingPortMapping** mapping) = 0;

 protected:
  ~INetSharingConfiguration() = default;
};

class INetSharingEveryConnectionCollection : public IUnknown {
 public:
  // An IEnumVARIANT of the connections, each a VT_UNKNOWN INetConnection.
  virtual HRESULT get__NewEnum(IUnknown** enumerator) = 0;

 protected:
  ~INetSharingEveryConnectionCollection() = default;
};

class INetSharingManager : public IUnknown {
 public:
  virtual HRESULT get_EnumEveryConnection(INetSharingEveryConnectionCollection** connections) = 0;
  virtual HRESULT get_NetConnectionProps(INetConnection* connection, INetConnectionProps** props) = 0;
  virtual HRESULT get_INetSharingConfigurationForINetConnection(INetConnection* connection,
                                                                INetSharingConfiguration** configuration) = 0;

 protected:
  ~INetSharingManager() = default;
};

// ------------------------------------------------- the layer's own calls

namespace platform::firewall {

struct AuthorizedApplication {
  std::string path, name;
  bool enabled = false;
};
struct PortMapping {
  std::string name;
  int protocol = 0;
  int externalPort = 0, internalPort = 0;
  std::string target;
  bool enabled = false;
};

// What was recorded in the root, in the order of recording; empty when
// nothing was.
std::vector<AuthorizedApplication> authorizedApplications();
std::vector<PortMapping> portMappings();

}  // namespace platform::firewall
