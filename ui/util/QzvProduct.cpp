#include "ui/util/QzvProduct.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvIniFile.h"
#include "ui/util/SystemConfigDLL.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr const char* kMissingText = "ERROR";

// The configuration libraries the lookups have loaded, kept for the rest of
// the process: loading and unloading one cost more than the rest of a
// question, and lookup objects are made per question. Nothing of an answer
// is kept; each is asked of the library again, since its resources may be
// replaced while it is loaded (tests do). A query object's buffers are its
// own, so one question at a time; the loading is done outside the lock.
// Never torn down: at exit the loader's tables may be gone before it.
class ConfigLibraries {
 public:
  static ConfigLibraries& process() {
    static auto* const libraries = new ConfigLibraries;
    return *libraries;
  }

  // Runs `ask` with the library `name`, loading it at its first use; false,
  // nothing asked, when it cannot be loaded (tried again at the next use).
  template <class Ask>
  bool with(const CString& name, Ask ask) {
    const std::string key = name.str();
    {
      std::lock_guard guard(lock_);
      if (auto found = loaded_.find(key); found != loaded_.end()) {
        ask(*found->second);
        return true;
      }
    }
    // Declared before the lock: a library another thread loaded meanwhile
    // makes this one surplus, and it is freed after the lock is let go.
    auto loaded = std::make_unique<SystemConfigDLL>();
    if (!loaded->Initialize(name)) return false;
    std::lock_guard guard(lock_);
    ask(*loaded_.try_emplace(key, std::move(loaded)).first->second);
    return true;
  }

 private:
  ConfigLibraries() = default;

  std::mutex lock_;
  std::map<std::string, std::unique_ptr<SystemConfigDLL>> loaded_;
};

// The utility library's file version ("1.230.26.0"), or empty.
CString utilityVersion() {
  char path[MAX_PATH] = {};
  if (!GetModuleFileNameA(util::utilityModule(), path, sizeof path)) return CString();
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &unused);
  if (size == 0) return CString();
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return CString();
  void* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO)) return CString();
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  CString text;
  text.Format("%u.%u.%u.%u", info->dwFileVersionMS >> 16, info->dwFileVersionMS & 0xFFFF, info->dwFileVersionLS >> 16,
              info->dwFileVersionLS & 0xFFFF);
  return text;
}

}  // namespace

QzvProduct::QzvProduct() = default;

QzvProduct::~QzvProduct() {
  if (m_bSettingsDLLLoaded) FreeLibrary(m_hSettingsDLL);
}

CString QzvProduct::GetSetting(LPCSTR name, CString& value) {
  LookUpText(name, value, kMissingText);
  return value;
}

CString QzvProduct::GetSetting(CString& value, LPCSTR name, LPCSTR defaultText) {
  LookUpText(name, value, defaultText ? defaultText : "");
  return value;
}

bool QzvProduct::LookUpText(LPCSTR name, CString& value, LPCSTR missing) {
  value.Empty();
  m_strSetting = name ? name : "";
  TranslateSetting();
  CString prefix;
  DWORD cartridge = 0;
  bool found = true;
  if (PreloadSetting(cartridge)) {
    // The installed cartridge named by the preload file is the answer.
    value.Format("%X", cartridge);
    prefix = "PLC FILE---->";
  } else {
    if (UseSystemConfigDLL(value)) {
      m_bFromConfigDLL = TRUE;
    } else {
      m_bFromConfigDLL = FALSE;
      const BYTE* data = nullptr;
      DWORD size = 0;
      found = LoadSetting(data, size);
      value = found ? TextOf(data, size) : CString(missing);
    }
    if (found) TranslateResourceValue(value);
    prefix = m_bFromConfigDLL ? "CFG DLL---->" : "JSWR DLL---->";
  }
  if (!found) WarnMissing(name);
  m_Spy.OutputData(prefix + (name ? name : "") + "---->" + value);
  return found;
}

void QzvProduct::WarnMissing(LPCSTR name) {
  CString line;
  line.Format("!Warning! %s => Setting not found", name ? name : "");
  m_Spy.OutputData(line);
}

DWORD QzvProduct::GetSetting(LPCSTR name, DWORD& value) {
  value = 0;
  m_strSetting = name ? name : "";
  TranslateSetting();
  CString prefix;
  DWORD cartridge = 0;
  if (PreloadSetting(cartridge)) {
    value = cartridge;
    prefix = "PLC FILE---->";
  } else if (UseSystemConfigDLL(value)) {
    m_bFromConfigDLL = TRUE;
    prefix = "CFG DLL---->";
  } else {
    m_bFromConfigDLL = FALSE;
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (LoadSetting(data, size)) {
      value = ConvertSetting(data, size);
    } else {
      WarnMissing(name);
    }
    prefix = "JSWR DLL---->";
  }
  CString line;
  line.Format("%s%s---->%d", prefix.GetString(), name ? name : "", static_cast<LONG>(value));
  m_Spy.OutputData(line);
  return value;
}

BOOL QzvProduct::CompareSetting(LPCSTR name, CString text) {
  CString value;
  GetSetting(name, value);
  return value.Compare(text) == 0;
}

BOOL QzvProduct::CompareSetting(LPCSTR name, DWORD number) {
  DWORD value = 0;
  return GetSetting(name, value) == number;
}

void QzvProduct::TranslateSetting() {
  if (m_strSetting == "IDO_DEBUGMSG") {
    TranslateDebugMsg();
  } else if (m_strSetting == "IDO_XKU_TECHNICALCONTACT_HELPFILE") {
    TranslateContactFileName();
  } else if (m_strSetting == "IDO_XKU_EXECUTABLENAME_PATH") {
    TranslateExecutableFileNamePath();
  }
}

// Builds whose version begins with "0" are development builds: their
// debugging messages are on.
void QzvProduct::TranslateDebugMsg() {
  const CString version = utilityVersion();
  m_strSetting = !version.IsEmpty() && version[0] == '0' ? "IDO_FEATURE_ON" : "IDO_FEATURE_OFF";
}

void QzvProduct::TranslateContactFileName() {
  m_strSetting = CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X ? "IDO_XKU_TECHNICALCONTACT_HELPFILE9X"
                                                                         : "IDO_XKU_TECHNICALCONTACT_HELPFILENT";
}

void QzvProduct::TranslateExecutableFileNamePath() {
  if (CRegistry::GetOSPlatform() == CRegistry::OS_PLATFORM_9X) {
    m_strSetting = "IDO_XKU_EXECUTABLENAME_9X_PATH";
  } else if (CRegistry::GetOSVer() == CRegistry::OS_NT4) {
    m_strSetting = "IDO_XKU_EXECUTABLENAME_NT_PATH";
  } else {
    m_strSetting = "IDO_XKU_EXECUTABLENAME_WIN2000_PATH";
  }
}

bool QzvProduct::PreloadSetting(DWORD& cartridge) {
  if (m_strSetting == "IDO_DEFAULT_COLORCART")
    return TranslateDefaultCartID("IDO_PRELOAD_KEY_DEFINEINSTALLEDCART1", cartridge);
  if (m_strSetting == "IDO_DEFAULT_BLACKCART")
    return TranslateDefaultCartID("IDO_PRELOAD_KEY_DEFINEINSTALLEDCART2", cartridge);
  return false;
}

bool QzvProduct::TranslateDefaultCartID(LPCSTR keyOption, DWORD& cartridge) {
  CString text = GetPreloadCartID(keyOption);
  text.Trim();
  if (text.IsEmpty() || text == "Default" || text == "0") return false;
  char* end = nullptr;
  const unsigned long id = std::strtoul(text, &end, 16);
  // Anything but a whole hexadecimal number names no cartridge.
  if (!end || *end != '\0' || id == 0 || id > 0xFFFFFFFFul) return false;
  cartridge = static_cast<DWORD>(id);
  return true;
}

CString QzvProduct::GetPreloadCartID(LPCSTR keyOption) {
  CString fileName;
  CString section;
  CString key;
  {
    QzvProduct options;
    options.GetSetting("IDO_PLC_FILENAME", fileName);
    options.GetSetting("IDO_PLC_SECTION_NAME", section);
    options.GetSetting(keyOption, key);
  }
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  QzvIniFile preload;
  return preload.ReadINI(CString(system) + "\\" + fileName, key, section);
}

BOOL QzvProduct::CheckForOverride() {
  const CString option = m_strSetting;
  m_strSetting = option + "_OVERRIDE";
  const BYTE* data = nullptr;
  DWORD size = 0;
  const BOOL found = LoadSetting(data, size);
  if (found) {
    m_dwConfigItem = ConvertSetting(data, size);
    CString line;
    line.Format("Override---->%s---->%d", m_strSetting.GetString(), static_cast<LONG>(m_dwConfigItem));
    m_Spy.OutputData(line);
  }
  m_strSetting = option;
  return found;
}

BOOL QzvProduct::GetConfigDLLFileName() {
  const CString option = m_strSetting;
  m_strSetting = "IDO_CONFIG_DLL";
  const BYTE* data = nullptr;
  DWORD size = 0;
  const BOOL found = LoadSetting(data, size);
  if (found) {
    m_strConfigDLL = TextOf(data, size);
  } else {
    WarnMissing("IDO_CONFIG_DLL");
  }
  m_strSetting = option;
  return found;
}

BOOL QzvProduct::UseSystemConfigDLL(CString& value) {
  if (!CheckForOverride() || !GetConfigDLLFileName()) return FALSE;
  CString answer;
  bool failed = false;
  const bool asked = ConfigLibraries::process().with(m_strConfigDLL, [&](SystemConfigDLL& config) {
    failed = config.GetItemData(m_dwConfigItem, answer) == kConfigFailureText;
  });
  if (!asked) return FALSE;
  if (failed) {
    m_Spy.OutputData(CString("GetItemData returned ERROR_SYSCONFIGDLL_FAILURE"));
    return FALSE;
  }
  value = answer;
  return TRUE;
}

BOOL QzvProduct::UseSystemConfigDLL(DWORD& value) {
  if (!CheckForOverride() || !GetConfigDLLFileName()) return FALSE;
  DWORD answer = 0;
  bool failed = false;
  const bool asked = ConfigLibraries::process().with(m_strConfigDLL, [&](SystemConfigDLL& config) {
    failed = config.GetItemData(m_dwConfigItem, answer) == kConfigFailureNumber;
  });
  if (!asked || failed) return FALSE;
  value = answer;
  return TRUE;
}

void QzvProduct::LoadSettingsDLL() {
  m_hSettingsDLL = GetModuleHandleA(kOptionLibraryName);
  if (m_hSettingsDLL) return;
  const CString path = util::companionPath(kOptionLibraryName);
  m_hSettingsDLL = path.IsEmpty() ? nullptr : LoadLibraryA(path);
  if (m_hSettingsDLL) {
    m_bSettingsDLLLoaded = TRUE;
    return;
  }
  m_Spy.OutputData(CString("ERROR:"));
  m_Spy.OutputData(path);
}

BOOL QzvProduct::LoadSetting(const BYTE*& data, DWORD& size) {
  LoadSettingsDLL();
  data = nullptr;
  size = 0;
  // Read from the option library by its own handle: the process's resource
  // module is left alone, since another thread may be loading from it (a
  // swap and its restore from two threads at once can leave the option
  // library in its place).
  m_pSettingData = nullptr;
  if (HRSRC found = FindResourceA(m_hSettingsDLL, m_strSetting, RT_RCDATA)) {
    m_pSettingData = static_cast<const BYTE*>(LockResource(LoadResource(m_hSettingsDLL, found)));
    if (m_pSettingData) size = SizeofResource(m_hSettingsDLL, found);
  }
  data = m_pSettingData;
  return data != nullptr;
}

DWORD QzvProduct::ConvertSetting(const BYTE* data, DWORD size) {
  // Little-endian; a short resource gives the bytes it has.
  DWORD value = 0;
  for (DWORD i = 0; i < 4 && i < size; ++i) value |= static_cast<DWORD>(data[i]) << (8 * i);
  return value;
}

CString QzvProduct::TextOf(const BYTE* data, DWORD size) {
  const auto* text = reinterpret_cast<const char*>(data);
  return CString(text, static_cast<int>(strnlen(text, size)));
}

void QzvProduct::TranslateResourceValue(CString& value) {
  TranslateResourceValue(value, "~MODEL~", "IDO_MODEL");
  TranslateResourceValue(value, "~MFG~", "IDO_MFG");
}

void QzvProduct::TranslateResourceValue(CString& value, LPCSTR token, LPCSTR option) {
  const int at = value.Find(token);
  if (at < 0) return;
  const CString asked = m_strSetting;
  m_strSetting = option;
  CString answer;
  const BOOL answered = UseSystemConfigDLL(answer);
  m_strSetting = asked;
  if (!answered) return;
  value = value.Left(at) + answer + value.Mid(at + static_cast<int>(std::strlen(token)));
}
