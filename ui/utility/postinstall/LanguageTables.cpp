// The languages of the installation media: the display names a language
// list shows, the folder names on the media, and the language identifiers
// (LCIDs) the applications' installers take; and the registry record of
// the language each application was installed in. The names are texts of
// the resource library, compared without regard to case.
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

struct NameRule {
  UINT display;
  UINT folder;
};

// Display names that become their folders in either mode, in the order
// they are tried: rows 1 to 15 of the folder table, then the later ones.
constexpr NameRule kFirstRules[] = {{10036, 10015}, {10022, 10001}, {10023, 10002}, {10024, 10003}, {10025, 10004},
                                    {10026, 10005}, {10027, 10006}, {10029, 10008}, {10030, 10009}, {10033, 10012},
                                    {10034, 10013}, {10035, 10014}, {10037, 10016}, {10038, 10017}, {10039, 10018}};
constexpr NameRule kLastRules[] = {{10058, 10055}, {10059, 10056}, {10060, 10057}, {10047, 10051}, {10049, 10053},
                                   {10050, 10054}, {10028, 10007}, {10010, 10011}, {10042, 10021}, {10031, 10032}};

struct FolderValue {
  UINT folder;
  const char* value;
};

// Folder 10045 (the common Chinese folder) takes the LCID of simplified
// Chinese.
constexpr FolderValue kLcids[] = {{10015, "1033"}, {10018, "1029"}, {10016, "1043"}, {10013, "1036"}, {10012, "1031"},
                                  {10009, "1038"}, {10008, "1040"}, {10005, "1045"}, {10002, "1034"}, {10051, "1026"},
                                  {10004, "1046"}, {10053, "1051"}, {10054, "1058"}, {10003, "1049"}, {10001, "1053"},
                                  {10006, "1044"}, {10017, "1030"}, {10019, "1028"}, {10020, "2052"}, {10045, "2052"},
                                  {10052, "1046"}, {10056, "1042"}, {10057, "3084"}, {10007, "1041"}, {10014, "1035"},
                                  {10011, "1032"}, {10021, "1025"}, {10032, "1037"}};
constexpr FolderValue kOcrLcids[] = {{10015, "1033"}, {10018, "1029"}, {10016, "1043"}, {10013, "1036"},
                                     {10012, "1031"}, {10009, "1038"}, {10008, "1040"}, {10005, "1045"},
                                     {10002, "1034"}, {10051, "1026"}, {10004, "2070"}, {10053, "1051"},
                                     {10054, "1058"}, {10003, "1049"}};
constexpr FolderValue kOcrLanguages[] = {{10015, "0"},  {10018, "16"}, {10016, "7"},  {10013, "3"}, {10012, "2"},
                                         {10009, "17"}, {10008, "6"},  {10005, "15"}, {10002, "5"}, {10051, "23"},
                                         {10004, "13"}, {10053, "14"}, {10054, "4"},  {10003, "1"}};

bool Same(const CString& text, UINT id) { return text.CompareNoCase(ResourceString(id)) == 0; }

template <std::size_t N>
void Lookup(const FolderValue (&table)[N], const CString& folder, CString& out) {
  for (const FolderValue& row : table)
    if (Same(folder, row.folder)) out = row.value;
}

}  // namespace

void CSelectLanguage::LanguageNameToFolder(CString& text, int ocrMode) {
  for (const NameRule& rule : kFirstRules)
    if (Same(text, rule.display)) text = ResourceString(rule.folder);
  const bool chineseFolder =
      g_XkuProduct.CompareSetting("IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE", static_cast<DWORD>(1)) != FALSE;
  for (const NameRule& rule : {NameRule{10040, 10019}, NameRule{10041, 10020}}) {
    if (!Same(text, rule.display)) continue;
    if (!ocrMode) text = ResourceString(rule.folder);
    else if (chineseFolder) text = ResourceString(10045);
  }
  if (Same(text, 10048)) text = ResourceString(ocrMode ? 10004 : 10052);
  for (const NameRule& rule : kLastRules)
    if (Same(text, rule.display)) text = ResourceString(rule.folder);
}

void CSelectLanguage::FolderToLcid(CString folder, CString& out) { Lookup(kLcids, folder, out); }
void CSelectLanguage::FolderToOcrLcid(CString folder, CString& out) { Lookup(kOcrLcids, folder, out); }
void CSelectLanguage::FolderToOcrLanguage(CString folder, CString& out) { Lookup(kOcrLanguages, folder, out); }

void CSelectLanguage::WriteLangIDToRegistry(CString languageFolder, CString applicationFolder) {
  g_XkuSpy.OutputData(CString("WriteLangIDToRegistry"));
  g_XkuSpy.OutputData(languageFolder);
  g_XkuSpy.OutputData(applicationFolder);
  CString lcid;
  FolderToLcid(languageFolder, lcid);
  // A folder without an identifier has nothing to record.
  if (lcid.IsEmpty()) {
    g_XkuSpy.OutputData(CString("WriteLangIDToRegistry: no LCID for the folder, nothing written"));
    return;
  }
  CString ident, prefix, keyName;
  g_XkuProduct.GetSetting("IDO_OEM_INKJET_IDENT", ident);
  g_XkuProduct.GetSetting("IDO_PRODUCT_PREFIX", prefix);
  g_XkuProduct.GetSetting("IDO_REGISTRY_INSTALL_KEYNAME", keyName);
  const CString key = ident + "\\" + prefix + "\\" + keyName;
  g_XkuSpy.OutputData(key);
  CRegistry registry;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, nullptr);
    registry.Write(applicationFolder, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(lcid)),
                   static_cast<DWORD>(lcid.GetLength()), REG_SZ);
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("WriteLangIDToRegistry: not written"));
    error->Delete();
  }
  try {
    registry.Close();
  } catch (CRegistryException* error) {
    error->Delete();
  }
}
