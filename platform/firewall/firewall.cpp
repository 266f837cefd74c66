/*
 * Provides COM classes for the firewall and connection sharing, and keeps what callers register in
 * text files below the root. One path leads from the manager through policy and profile to the
 * application list, the other from the sharing manager through a connection to its port mappings.
 * A change reads a whole file, edits it and writes it back under one lock, so separate objects see
 * the same records. The root's firewall setting decides at creation which classes are available.
 * The functions at the end read the files back as plain structures.
 */
#include "platform/firewall/firewall.h"

#include "platform/base/base.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// {304CE942-6E39-40D8-943A-B913C40C9CD4} and the like: the class ids the
// system's components are known by; the interface ids are this layer's own.
constexpr GUID guid(DWORD a, WORD b, WORD c, std::initializer_list<BYTE> d) {
  GUID g{a, b, c, {}};
  int i = 0;
  for (BYTE x : d) g.Data4[i++] = x;
  return g;
}

// Taken by the callers and held from read to write, so that two threads cannot overwrite each
// other's records. readRecords and writeRecords must not lock it themselves, because one thread
// cannot lock a std::mutex twice.
std::mutex recordsLock;  // the record files of the root

std::string folder() { return platform::rootPath() + "/firewall"; }

// Reads up to the first NUL; a null string gives an empty one. As examples, 0xE9 becomes the bytes
// C3 A9 and 0x20AC becomes E2 82 AC.
std::string utf8(BSTR text) {
  std::string out;
  if (!text) return out;
  for (const OLECHAR* c = text; *c; ++c) {
    const unsigned code = *c;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Tabs and line ends would break a record: they become blanks.
std::string field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// A file that cannot be opened gives no records. getline keeps an empty field in the middle of a
// line but drops one at the end; the records written here end in 0 or 1, so an empty name or
// target does not change their field count.
std::vector<std::vector<std::string>> readRecords(const char* file) {
  std::vector<std::vector<std::string>> records;
  std::ifstream in(folder() + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string each;
    while (std::getline(split, each, '\t')) fields.push_back(each);
    records.push_back(fields);
  }
  return records;
}

HRESULT writeRecords(const char* file, const std::vector<std::vector<std::string>>& records) {
  ::mkdir(folder().c_str(), 0700);
  const std::string path = folder() + "/" + file;
  // Written beside the real file and renamed over it, so a failed write leaves the former records
  // in place.
  std::ofstream out(path + ".new", std::ios::trunc);
  for (const auto& fields : records) {
    for (size_t i = 0; i < fields.size(); ++i) out << (i ? "\t" : "") << fields[i];
    out << "\n";
  }
  // Closing flushes the stream, so a late write error still shows in the test below.
  out.close();
  if (!out || std::rename((path + ".new").c_str(), path.c_str()) != 0) return HRESULT_FROM_WIN32(ERROR_CANTWRITE);
  return S_OK;
}

std::string firewallKind() {
  // Read anew at each call, so a changed setting counts from the next call on. A value other than
  // icf or none, in whatever case, counts as windows.
  const std::string kind = platform::rootSetting("firewall", "windows");
  return platform::equalsIgnoreCase(kind, "icf")    ? "icf"
         : platform::equalsIgnoreCase(kind, "none") ? "none"
                                                    : "windows";
}

// Reference counting and QueryInterface over one interface.
template <class Interface>
class Object : public Interface {
 public:
  explicit Object(const IID& iid) : iid(iid) {}
  virtual ~Object() = default;
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, iid)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override {
    // Kept in a local, since the member is gone once the object has deleted itself.
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Held by reference, so it must name an id that outlives the object, as the constants below do.
  const IID& iid;
  // A new object already counts its creator, who passes this reference on or releases it.
  std::atomic<ULONG> references{1};
};

// Passes the creator's reference to the caller without an AddRef. With a null out pointer that
// reference is released instead, which deletes the new object.
template <class Made, class Interface>
HRESULT hand(Made* made, Interface** out) {
  if (!out) {
    made->Release();
    return E_POINTER;
  }
  *out = made;
  return S_OK;
}

class Application : public Object<INetFwAuthorizedApplication> {
 public:
  Application() : Object(IID_INetFwAuthorizedApplication) {}
  HRESULT put_ProcessImageFileName(BSTR text) override {
    path = utf8(text);
    return S_OK;
  }
  HRESULT put_Name(BSTR text) override {
    name = utf8(text);
    return S_OK;
  }
  HRESULT put_Enabled(VARIANT_BOOL value) override {
    enabled = value != VARIANT_FALSE;
    return S_OK;
  }
  // Read directly by Applications::Add. Nothing reaches the file before that, and a later change
  // to the object needs another Add.
  std::string path, name;
  bool enabled = true;  // the system's default for a new entry
};

class Applications : public Object<INetFwAuthorizedApplications> {
 public:
  Applications() : Object(IID_INetFwAuthorizedApplications) {}
  HRESULT Add(INetFwAuthorizedApplication* given) override {
    // The cast gives access to the fields of Application. It yields null for a null argument as
    // well as for another implementation of the interface, and both answer E_POINTER.
    auto* application = dynamic_cast<Application*>(given);
    if (!application) return E_POINTER;
    if (application->path.empty()) return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(recordsLock);
    auto records = readRecords("applications");
    // The path is cleaned before it is compared, as the stored one was, so adding the same path
    // again replaces its name and flag instead of making a second record.
    std::vector<std::string> record{field(application->path), field(application->name),
                                    application->enabled ? "1" : "0"};
    bool replaced = false;
    for (auto& each : records)
      if (!each.empty() && each[0] == record[0]) {
        each = record;
        replaced = true;
      }
    if (!replaced) records.push_back(record);
    return writeRecords("applications", records);
  }
};

// Holds no state, so each call can hand out a new list object; they all work on the same file.
class Profile : public Object<INetFwProfile> {
 public:
  Profile() : Object(IID_INetFwProfile) {}
  HRESULT get_AuthorizedApplications(INetFwAuthorizedApplications** out) override {
    return hand(new Applications, out);
  }
};

class Policy : public Object<INetFwPolicy> {
 public:
  Policy() : Object(IID_INetFwPolicy) {}
  HRESULT get_CurrentProfile(INetFwProfile** out) override { return hand(new Profile, out); }
};

class Manager : public Object<INetFwMgr> {
 public:
  Manager() : Object(IID_INetFwMgr) {}
  HRESULT get_LocalPolicy(INetFwPolicy** out) override { return hand(new Policy, out); }
};

class Connection : public Object<INetConnection> {
 public:
  Connection() : Object(IID_INetConnection) {}
};

class ConnectionProps : public Object<INetConnectionProps> {
 public:
  ConnectionProps() : Object(IID_INetConnectionProps) {}
  HRESULT get_Characteristics(DWORD* flags) override {
    if (!flags) return E_POINTER;
    *flags = NCCF_FIREWALLED;
    return S_OK;
  }
  HRESULT get_MediaType(NETCON_MEDIATYPE* type) override {
    if (!type) return E_POINTER;
    *type = NCM_LAN;
    return S_OK;
  }
};

// Knows its record by protocol and external port alone, the pair that AddPortMapping keeps unique.
class Mapping : public Object<INetSharingPortMapping> {
 public:
  Mapping(int protocol, int port) : Object(IID_INetSharingPortMapping), protocol(protocol), port(port) {}
  HRESULT Enable() override {
    std::lock_guard<std::mutex> hold(recordsLock);
    auto records = readRecords("portmappings");
    for (auto& each : records)
      if (each.size() == 6 && each[1] == std::to_string(protocol) && each[2] == std::to_string(port)) each[5] = "1";
    return writeRecords("portmappings", records);
  }

 private:
  int protocol, port;
};

class SharingConfiguration : public Object<INetSharingConfiguration> {
 public:
  SharingConfiguration() : Object(IID_INetSharingConfiguration) {}
  HRESULT AddPortMapping(BSTR name, UCHAR protocol, USHORT externalPort, USHORT internalPort, DWORD, BSTR target,
                         ICS_TARGETTYPE, INetSharingPortMapping** mapping) override {
    if (!mapping) return E_POINTER;
    *mapping = nullptr;
    const std::string text = utf8(name);
    if (text.empty() || externalPort == 0 || internalPort == 0 || (protocol != 6 && protocol != 17))
      return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(recordsLock);
    auto records = readRecords("portmappings");
    // An external port can be taken once for each protocol: 6 with port 80 and 17 with port 80
    // stand side by side, while a second 6 with port 80 fails.
    for (const auto& each : records)
      if (each.size() == 6 && each[1] == std::to_string(protocol) && each[2] == std::to_string(externalPort))
        return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    // The last field starts as 0, so a new mapping stays off until Mapping::Enable turns it to 1.
    records.push_back({field(text), std::to_string(protocol), std::to_string(externalPort),
                       std::to_string(internalPort), field(utf8(target)), "0"});
    const HRESULT hr = writeRecords("portmappings", records);
    if (SUCCEEDED(hr)) *mapping = new Mapping(protocol, externalPort);
    return hr;
  }
};

class ConnectionEnumerator : public Object<IEnumVARIANT> {
 public:
  explicit ConnectionEnumerator(bool one) : Object(IID_IEnumVARIANT), count(one ? 1 : 0), left(count) {}
  // Answers S_FALSE when fewer items were left than asked for. With one connection, a first
  // Next(2) gives S_FALSE and one item; a first Next(1) gives S_OK, and the next one S_FALSE with
  // none. The parameter count hides the member of that name, which Reset uses.
  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    if (!items) return E_POINTER;
    ULONG given = 0;
    for (; given < count && left > 0; ++given, --left) {
      VariantInit(&items[given]);
      items[given].vt = VT_UNKNOWN;
      // The variant takes over the new object's first reference, which VariantClear later
      // releases.
      items[given].punkVal = new Connection;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    left = count;
    return S_OK;
  }

 private:
  const int count;
  int left;
};

class ConnectionCollection : public Object<INetSharingEveryConnectionCollection> {
 public:
  explicit ConnectionCollection(bool one) : Object(IID_INetSharingEveryConnectionCollection), one(one) {}
  HRESULT get__NewEnum(IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = new ConnectionEnumerator(one);
    return S_OK;
  }

 private:
  bool one;
};

class SharingManager : public Object<INetSharingManager> {
 public:
  SharingManager() : Object(IID_INetSharingManager) {}
  HRESULT get_EnumEveryConnection(INetSharingEveryConnectionCollection** out) override {
    // Only icf yields a connection; under windows the manager can be created but its list is
    // empty.
    return hand(new ConnectionCollection(firewallKind() == "icf"), out);
  }
  HRESULT get_NetConnectionProps(INetConnection* connection, INetConnectionProps** out) override {
    if (!connection) return E_POINTER;
    return hand(new ConnectionProps, out);
  }
  HRESULT get_INetSharingConfigurationForINetConnection(INetConnection* connection,
                                                        INetSharingConfiguration** out) override {
    if (!connection) return E_POINTER;
    return hand(new SharingConfiguration, out);
  }
};

// QueryInterface adds a reference and Release takes back the creator's. On success the count goes
// 1, 2, 1; on failure it goes 1, 0 and the object is deleted.
template <class Made>
HRESULT create(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  Made* made = new Made;
  const HRESULT hr = made->QueryInterface(riid, object);
  made->Release();
  return hr;
}

HRESULT createManager(REFIID riid, void** object) {
  // Checked at creation and not at registration, so the classes stay registered whatever the
  // setting says.
  if (firewallKind() != "windows") return REGDB_E_CLASSNOTREG;
  return create<Manager>(riid, object);
}

HRESULT createApplication(REFIID riid, void** object) {
  if (firewallKind() != "windows") return REGDB_E_CLASSNOTREG;
  return create<Application>(riid, object);
}

HRESULT createSharingManager(REFIID riid, void** object) {
  if (firewallKind() == "none") return REGDB_E_CLASSNOTREG;
  return create<SharingManager>(riid, object);
}

// Registers the classes while the module is loaded.
struct Registration {
  // Runs during static initialisation, although the class ids are defined further down. That works
  // because guid is constexpr and its arguments are constants, so the ids have their values before
  // any constructor runs. An id computed at run time would still be all zero here.
  Registration() {
    platform::com::registerInprocClass(CLSID_NetFwMgr, createManager);
    platform::com::registerInprocClass(CLSID_NetFwAuthorizedApplication, createApplication);
    platform::com::registerInprocClass(CLSID_NetSharingManager, createSharingManager);
  }
  ~Registration() {
    platform::com::unregisterInprocClass(CLSID_NetFwMgr);
    platform::com::unregisterInprocClass(CLSID_NetFwAuthorizedApplication);
    platform::com::unregisterInprocClass(CLSID_NetSharingManager);
  }
} registration;

}  // namespace

const CLSID CLSID_NetFwMgr = guid(0x304CE942, 0x6E39, 0x40D8, {0x94, 0x3A, 0xB9, 0x13, 0xC4, 0x0C, 0x9C, 0xD4});
const CLSID CLSID_NetFwAuthorizedApplication =
    guid(0xEC9846B3, 0x2762, 0x4A6B, {0xA2, 0x14, 0x6A, 0xCB, 0x60, 0x34, 0x62, 0xD2});
const CLSID CLSID_NetSharingManager =
    guid(0x5C63C1AD, 0x3956, 0x4FF8, {0x84, 0x86, 0x40, 0x03, 0x47, 0x58, 0x31, 0x5B});
// This layer's interface ids (one family, told apart by the last byte).
const IID IID_INetFwMgr = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 1});
// The last bytes must stay distinct, or QueryInterface would accept one interface's id on an
// object of another.
const IID IID_INetFwPolicy = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 2});
const IID IID_INetFwProfile = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 3});
const IID IID_INetFwAuthorizedApplications = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 4});
const IID IID_INetFwAuthorizedApplication = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 5});
const IID IID_IEnumVARIANT = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 6});
const IID IID_INetSharingManager = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 7});
const IID IID_INetSharingEveryConnectionCollection = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 8});
const IID IID_INetConnection = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 9});
const IID IID_INetConnectionProps = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 10});
const IID IID_INetSharingConfiguration = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 11});
const IID IID_INetSharingPortMapping = guid(0x5A7E0001, 0x7A2B, 0x4C3D, {0x9E, 0x10, 0, 0, 0, 0, 0, 12});

void VariantInit(VARIANT* value) {
  if (!value) return;
  value->vt = VT_EMPTY;
  value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
  value->byref = nullptr;
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_POINTER;
  // The reference held by the variant is given back here. VariantInit then empties it, so a second
  // clear releases nothing.
  if (value->vt == VT_UNKNOWN && value->punkVal) value->punkVal->Release();
  VariantInit(value);
  return S_OK;
}

namespace platform::firewall {

std::vector<AuthorizedApplication> authorizedApplications() {
  std::lock_guard<std::mutex> hold(recordsLock);
  std::vector<AuthorizedApplication> found;
  for (const auto& each : readRecords("applications"))
    if (each.size() == 3) found.push_back({each[0], each[1], each[2] == "1"});
  return found;
}

// The fields come in the order AddPortMapping wrote them: name, protocol, external port, internal
// port, target, enabled. A line with another number of fields is skipped.
std::vector<PortMapping> portMappings() {
  std::lock_guard<std::mutex> hold(recordsLock);
  std::vector<PortMapping> found;
  for (const auto& each : readRecords("portmappings"))
    if (each.size() == 6)
      found.push_back({each[0], std::atoi(each[1].c_str()), std::atoi(each[2].c_str()), std::atoi(each[3].c_str()),
                       each[4], each[5] == "1"});
  return found;
}

}  // namespace platform::firewall
