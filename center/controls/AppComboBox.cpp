/*
 * Fills a combo from three sources in a fixed order: front entries, applications, back entry.
 * SetNonAppItems prepares the first and the last in member arrays; ShowAppNames then reads the
 * application list and inserts all three, so a change of entries shows only after it runs again.
 * Items hold addresses into those arrays and into m_pAppInfo, and the getters and default setters
 * work through them, so a record has to outlive its item.
 */
#include "center/controls/AppComboBox.h"

#include "center/controls/AppIcons.h"
#include "center/util/AppUtil.h"
#include "center/util/UtilFunc.h"

#include <cstring>
#include <string>

namespace {

// The entries' types: an application is 0.
constexpr int kApplication = 0;
constexpr int kFirstType = 1, kSecondType = 2, kThirdType = 3, kMailType = 4, kLastType = 5;

// The non-application entry of `type` named by string `id`; false when the
// text cannot be loaded.
bool entryOf(tagVIEWAPPINFO& record, int type, UINT id) {
  record = tagVIEWAPPINFO{};
  record.nIndex = type;
  CString text;
  if (!text.LoadString(id)) return false;
  // The record was zeroed above, so copying at most one byte less than the field leaves a
  // terminator even when the text is cut.
  std::strncpy(record.szDisplayName, text, sizeof record.szDisplayName - 1);
  return true;
}

std::string programFileName(const tagVIEWAPPINFO& record) {
  const std::string path(record.szAppPath, strnlen(record.szAppPath, sizeof record.szAppPath));
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAppComboBox, CComboBoxEx)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppComboBox::CAppComboBox() = default;

CAppComboBox::~CAppComboBox() { freeRecords(); }

void CAppComboBox::freeRecords() {
  delete[] m_pAppInfo;
  m_pAppInfo = nullptr;
}

int CAppComboBox::SetNonAppItems(DWORD flags) {
  m_nFrontItems = 0;
  m_nBackItems = 0;
  // An entry is built in the next free slot and counted only once its text is complete, so a
  // failed one is overwritten by the next. The four front flags match the four slots of
  // m_FrontItems.
  if ((flags & kFirstEntry) && entryOf(m_FrontItems[m_nFrontItems], kFirstType, kFirstText)) ++m_nFrontItems;
  if (flags & kMailEntry) {
    tagVIEWAPPINFO& mail = m_FrontItems[m_nFrontItems];
    char program[MAX_PATH] = {};
    CUtilFunc::GetDefaultEmailApplication(program, nullptr);
    // Only with a mail program to name.
    if (program[0] && entryOf(mail, kMailType, kMailText)) {
      const unsigned size = sizeof mail.szDisplayName;
      // The appends stop at the first failure, and the entry then stays uncounted.
      if (CUtilFunc::SafeAppend(mail.szDisplayName, " (", size, 0xFFFFFFFFu) &&
          CUtilFunc::SafeAppend(mail.szDisplayName, program, size, 0xFFFFFFFFu) &&
          CUtilFunc::SafeAppend(mail.szDisplayName, ")", size, 0xFFFFFFFFu))
        ++m_nFrontItems;
    }
  }
  if ((flags & kSecondEntry) && entryOf(m_FrontItems[m_nFrontItems], kSecondType, kSecondText)) ++m_nFrontItems;
  if ((flags & kThirdEntry) && entryOf(m_FrontItems[m_nFrontItems], kThirdType, kThirdText)) ++m_nFrontItems;
  if ((flags & kLastEntry) && entryOf(m_BackItems[0], kLastType, kLastText)) m_nBackItems = 1;
  return m_nFrontItems + m_nBackItems;
}

int CAppComboBox::AllocAppInfo(tagVIEWAPPINFO*& records, int count) { return CAppUtil::AllocAppList(records, count); }

void CAppComboBox::CreateImageList() {
  center::controls::createAppImageList(m_ImageList);
  SetImageList(&m_ImageList);
}

int CAppComboBox::InsertAppName(tagVIEWAPPINFO* records, int index, int position) {
  tagVIEWAPPINFO& record = records[index];
  COMBOBOXEXITEMA item{};
  item.iItem = position;
  item.pszText = record.szDisplayName;
  item.lParam = reinterpret_cast<LPARAM>(&record);
  if (record.nIndex == kApplication) {
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    item.iImage = item.iSelectedImage = center::controls::addAppIcon(m_ImageList, record);
  } else {
    item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_LPARAM;
    item.iIndent = -2;
  }
  return InsertItem(&item);
}

int CAppComboBox::ShowAppNames(int kind) {
  // The items go before m_pAppInfo is allocated again, since their data point into it. If the
  // allocation fails, the combo stays empty, without even the front entries.
  ResetContent();
  const int count = m_AppMgr.GetAppListCount(0);
  if (!AllocAppInfo(m_pAppInfo, count)) return 0;
  CreateImageList();
  int position = 0;
  for (int i = 0; i < m_nFrontItems; ++i) InsertAppName(m_FrontItems, i, position++);
  int defaultIndex = -1;
  const int read = m_AppMgr.GetAppList(m_pAppInfo, count, &defaultIndex);
  // The default's own item: its position among those the kind lets in.
  int defaultPosition = -1;
  const int firstApplication = position;
  for (int i = 0; i < read; ++i) {
    const tagVIEWAPPINFO* record = &m_pAppInfo[i];
    const bool shown = kind == kAllApps || (kind == kTextApps && CAppUtil::DoesAppSupportText(record) == 1) ||
                       (kind == kImageApps && CAppUtil::DoesAppSupportImage(record) == 1);
    if (!shown) continue;
    // defaultIndex counts the records read, position the items shown. With one front entry, four
    // records and default 2, a kind that skips record 0 puts record 1 at position 1 and the
    // default at 2.
    if (i == defaultIndex) defaultPosition = position;
    InsertAppName(m_pAppInfo, i, position++);
  }
  // A default that the kind leaves out gives way to the first application shown. Without
  // applications the first entry is taken below, and with no items at all -1 clears the selection.
  if (defaultPosition < 0 && position > firstApplication) defaultPosition = firstApplication;
  for (int i = 0; i < m_nBackItems; ++i) InsertAppName(m_BackItems, i, position++);
  if (defaultPosition < 0 && position > 0) defaultPosition = 0;
  SetCurSel(defaultPosition);
  return GetCount();
}

tagVIEWAPPINFO* CAppComboBox::GetAppInfo(int position) {
  // GetCurSel's -1 for no selection ends here as null, which GetSelAppType turns into -1.
  if (position < 0 || position >= GetCount()) return nullptr;
  return reinterpret_cast<tagVIEWAPPINFO*>(GetItemData(position));
}

tagVIEWAPPINFO* CAppComboBox::GetSelAppInfo() { return GetAppInfo(GetCurSel()); }

int CAppComboBox::GetSelAppType() {
  const tagVIEWAPPINFO* record = GetSelAppInfo();
  return record ? record->nIndex : -1;
}

int CAppComboBox::GetNumNonAppItems() { return m_nFrontItems + m_nBackItems; }

int CAppComboBox::SetTextOnlyDefault() {
  // The first name that any item carries wins; among its items the last.
  const char* const preferred[][2] = {
      {"winword.exe", "msword.exe"}, {"notepad.exe", nullptr}, {"wordpad.exe", nullptr}};
  // Each row of names is tried over the whole combo before the next row. Entries that are no
  // application have an empty path and match nothing.
  for (const auto& names : preferred) {
    int found = -1;
    for (int i = 0; i < GetCount(); ++i) {
      const tagVIEWAPPINFO* record = GetAppInfo(i);
      if (!record) continue;
      const std::string file = programFileName(*record);
      for (const char* name : names)
        if (name && platform::equalsIgnoreCase(file, name)) found = i;
    }
    if (found >= 0) {
      SetCurSel(found);
      return 1;
    }
  }
  SetCurSel(0);
  return 0;
}

int CAppComboBox::SetDefault(CString name) {
  for (int i = 0; i < GetCount(); ++i) {
    const tagVIEWAPPINFO* record = GetAppInfo(i);
    if (record && name == record->szDisplayName) {
      SetCurSel(i);
      return i;
    }
  }
  // A name not found still selects the first item; -1 reports the missing match, not the
  // selection.
  SetCurSel(0);
  return -1;
}

void CAppComboBox::OnDestroy() {
  // The control lets go of the image list before it is deleted. freeRecords leaves a null pointer,
  // so the destructor's later call does nothing.
  SetImageList(nullptr);
  m_ImageList.DeleteImageList();
  freeRecords();
  Default();
}
