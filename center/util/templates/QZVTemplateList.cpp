/*
 * Loads the template files of a folder into a full list of separately allocated records and
 * filters it by paper, kind or last frame type into a current list. The full list owns the records
 * and the current list only borrows them, so both are emptied together. Icons are built in the
 * order of the current list, so one index means the same template there, in the image list and in
 * the combo box. Filtering reads the folder only when the filtering before it gave nothing.
 */
#include "center/util/templates/QZVTemplateList.h"

#include "platform/files/files.h"
#include "platform/user/user.h"
#include "ui/util/CSpy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The report templates of the product stay out of the user's lists.
constexpr const char* kReportTemplates = "pnqtrpt.gdf";
constexpr int kIconSize = 64;
// A cell is 64 + 2 = 66 pixels. An image list divides an added bitmap by its cell width, so this
// size has to go with what CreateIconFromTemplate makes for kIconSize.
constexpr int kIconImageSize = kIconSize + 2;

// A page without a width or a height, as a damaged file may hold, has
// neither an icon nor a picture.
bool hasPageSize(const QZVTemplate& t) {
  // NaN already fails the comparisons with 0; isfinite is there for infinity, which would pass
  // them.
  return std::isfinite(t.fTemplateCx) && std::isfinite(t.fTemplateCy) && t.fTemplateCx > 0 && t.fTemplateCy > 0;
}

}  // namespace

CQZVTemplateList::CQZVTemplateList() = default;

CQZVTemplateList::~CQZVTemplateList() { DeleteTemplateList(); }

QZVTemplate* CQZVTemplateList::at(const CTypedPtrList<CPtrList, QZVTemplate*>& list, int index) {
  if (index < 0 || index >= list.GetCount()) return nullptr;
  return list.GetAt(list.FindIndex(index));
}

int CQZVTemplateList::ReadSDF(char* path, QZVTemplate** out) { return m_template.ReadQZVTemplate(out, path); }

// Moves the records of one file to the end of the full list. The return value is the number read,
// not the number kept, so a skipped report file still gives its count.
int CQZVTemplateList::LoadTemplatesFromFile(CString path, unsigned long reserved, int includeAll) {
  (void)reserved;
  QZVTemplate* templates = nullptr;
  const int count = m_template.ReadQZVTemplate(&templates, const_cast<char*>(path.GetString()));
  CString lower = path;
  lower.MakeLower();
  // The name library is the file's namesake beside it, found by the full
  // path so that no other folder is searched.
  std::string full;
  CString library;
  if (lower.Right(3) == "gdf" && platform::fullWindowsPath(path.str(), full) == 0 && full.size() > 4) {
    // C:\T\b.gdf gives c:\t\b.dll. If that does not fit lpTempString, the name is emptied and
    // dwReserve1 set to 0.
    library = CString(full.substr(0, full.size() - 4).c_str()) + ".dll";
    library.MakeLower();
  }
  const bool report = lower.Find(kReportTemplates) >= 0;
  for (int i = 0; i < count; ++i) {
    QZVTemplate& t = templates[i];
    if (lower.Right(3) == "gdf") {
      const bool fits = !library.IsEmpty() && library.GetLength() < static_cast<int>(sizeof t.lpTempString);
      std::memset(t.lpTempString, 0, sizeof t.lpTempString);
      if (fits) std::memcpy(t.lpTempString, library.GetString(), static_cast<std::size_t>(library.GetLength()));
      t.dwReserve1 = fits ? 1 : 0;
    }
    // Each record gets a block of its own, so that the list can free them one by one; the block
    // from ReadQZVTemplate can only be freed whole.
    auto* copy = static_cast<QZVTemplate*>(std::malloc(sizeof(QZVTemplate)));
    if ((!report || includeAll) && copy != nullptr) {
      *copy = t;
      try {
        m_allTemplates.AddTail(copy);
        continue;
      } catch (const std::bad_alloc&) {
      }
    }
    std::free(copy);
    center::util::freeTemplateContents(t);
  }
  // The copies own the texts and frames now.
  std::free(templates);
  return count;
}

int CQZVTemplateList::CreateDefaultTemplateList(CString& folder) {
  m_nNumTemplates = 0;
  // The pattern also matches other endings in "df"; ReadQZVTemplate returns 0 for a file without
  // the right first bytes, so those add nothing. Records are appended, so the caller empties the
  // full list first.
  const CString pattern = folder.IsEmpty() ? CString("*.?df") : folder + "\\*.?df";
  std::vector<CString> names;
  CFileFind find;
  BOOL more = find.FindFile(pattern);
  while (more) {
    more = find.FindNextFile();
    if (!find.IsDirectory()) names.push_back(find.GetFileName());
  }
  find.Close();
  // In the order of their names, as the system's own folders list them.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  for (const CString& name : names) LoadTemplatesFromFile(folder.IsEmpty() ? name : folder + "\\" + name, 0, 0);
  if (m_allTemplates.GetCount() != 0) m_nNumTemplates = m_allTemplates.GetCount();
  return m_nNumTemplates;
}

int CQZVTemplateList::GenerateCurrentTemplateList(unsigned long paper, unsigned long kind, unsigned long itemType,
                                                  CString& folder) {
  if (m_nNumCurrentTemplates == 0) {
    // A reload after an empty result starts from an empty full list, so
    // that no template is listed twice.
    DeleteTemplateList();
    CreateDefaultTemplateList(folder);
  }
  m_nNumCurrentTemplates = 0;
  if (m_allTemplates.GetCount() == 0) return 0;
  m_currentTemplates.RemoveAll();
  for (POSITION position = m_allTemplates.GetHeadPosition(); position != nullptr;) {
    QZVTemplate* t = m_allTemplates.GetNext(position);
    bool take = false;
    if (itemType != 0 && t->iNumTemplateItems > 0 && t->lpTemplateItemArray != nullptr) {
      take = t->lpTemplateItemArray[t->iNumTemplateItems - 1].dwType == itemType;
    } else {
      // Kinds 0 and 1 take any kind on the paper; kind 3 takes only templates whose dwTemplateType
      // is 3.
      take = static_cast<unsigned long>(t->iPaperSize) == paper &&
             (kind == 0 || kind == 1 || t->dwTemplateType == kind);
    }
    // Left out, so that it neither stops the icons of the others nor
    // offers a page that cannot be printed.
    if (take && !hasPageSize(*t)) {
      CString text;
      text.Format("CQZVTemplateList: template %lu has no page size and is left out",
                  static_cast<unsigned long>(t->dwTemplateID));
      CSpy().OutputData(text);
      take = false;
    }
    if (take) m_currentTemplates.AddTail(t);
  }
  if (m_currentTemplates.GetCount() != 0) {
    m_nNumCurrentTemplates = m_currentTemplates.GetCount();
    GenerateTemplateIconImageList();
  }
  return m_nNumCurrentTemplates;
}

int CQZVTemplateList::GenerateTemplateIconImageList() {
  m_iconList.DeleteImageList();
  if (!m_iconList.Create(kIconImageSize, kIconImageSize, ILC_COLOR16, 1, 1)) return 0;
  for (POSITION position = m_currentTemplates.GetHeadPosition(); position != nullptr;) {
    QZVTemplate* t = m_currentTemplates.GetNext(position);
    HBITMAP icon = nullptr;
    if (!m_template.CreateIconFromTemplate(&icon, t, kIconSize)) {
      ::MessageBoxA(nullptr, "Icon creation failed", nullptr, MB_OK);
      return 0;
    }
    CBitmap bitmap;
    bitmap.Attach(icon);
    // The image list copies the pixels, so the bitmap can be deleted at once.
    m_iconList.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    bitmap.DeleteObject();
  }
  return 1;
}

int CQZVTemplateList::PopulateComboWithTemplateList(CComboBoxEx* box) {
  if (box == nullptr) return 0;
  box->ResetContent();
  for (int i = 0; i < m_nNumCurrentTemplates; ++i) {
    CString name = GetTemplateInfoStr(i);
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    item.pszText = const_cast<char*>(name.GetString());
    item.iImage = i;
    item.iSelectedImage = i;
    box->InsertItem(&item);
  }
  // The box refers to the image list without owning it, so this object must outlive the box, and a
  // new filtering calls for filling the box again.
  box->SetImageList(&m_iconList);
  return 1;
}

CString CQZVTemplateList::GetTemplateInfoStr(int index) {
  QZVTemplate* t = at(m_currentTemplates, index);
  return t != nullptr ? m_template.GetTemplateInfoStr(t) : CString();
}

QZVTemplate* CQZVTemplateList::GetTemplate(int index, bool fromAll) {
  return at(fromAll ? m_allTemplates : m_currentTemplates, index);
}

void CQZVTemplateList::DumpQZVTemplate(int index) { m_template.DumpQZVTemplate(GetTemplate(index, false)); }

void CQZVTemplateList::DumpQZVTemplate(QZVTemplate* t) { m_template.DumpQZVTemplate(t); }

void CQZVTemplateList::DeleteDynamicTemplateItems(QZVTemplate* t) {
  if (t != nullptr) center::util::freeTemplateContents(*t);
}

int CQZVTemplateList::DeleteTemplateList() {
  for (POSITION position = m_allTemplates.GetHeadPosition(); position != nullptr;) {
    // GetNext steps on before the record is freed. The current list may hold the same pointers, so
    // it is cleared below as well.
    QZVTemplate* t = m_allTemplates.GetNext(position);
    DeleteDynamicTemplateItems(t);
    std::free(t);
  }
  m_allTemplates.RemoveAll();
  m_currentTemplates.RemoveAll();
  m_iconList.DeleteImageList();
  return 1;
}
