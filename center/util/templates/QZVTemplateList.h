// The templates of a folder: the full list of every template file found
// (.sdf and .gdf, without the report templates), the current list of those
// that fit a paper and a kind, their icons, and a combo box of their names
// and icons. The template combo of the controls, the album and the
// template tasks use it.
#pragma once

#include "center/util/templates/QZVTemplate.h"
#include "center/util/templates/QZVTemplateDIB.h"
#include "platform/classlib/classlib.h"

class CQZVTemplateList : public CObject {
 public:
  CQZVTemplateList();
  ~CQZVTemplateList() override;
  CQZVTemplateList(const CQZVTemplateList&) = delete;
  CQZVTemplateList& operator=(const CQZVTemplateList&) = delete;

  int CreateDefaultTemplateList(CString& folder);
  int LoadTemplatesFromFile(CString path, unsigned long reserved, int includeAll);
  // A non-zero item type takes the templates whose last frame is of that
  // type, whatever their paper and kind.
  int GenerateCurrentTemplateList(unsigned long paper, unsigned long kind, unsigned long itemType, CString& folder);
  int PopulateComboWithTemplateList(CComboBoxEx* box);
  CString GetTemplateInfoStr(int index);
  QZVTemplate* GetTemplate(int index, bool fromAll);
  void DumpQZVTemplate(int index);
  void DumpQZVTemplate(QZVTemplate* t);
  int ReadSDF(char* path, QZVTemplate** out);
  int DeleteTemplateList();

  int GetNumTemplates() const { return m_nNumTemplates; }
  int GetNumCurrentTemplates() const { return m_nNumCurrentTemplates; }
  CQZVTemplate* GetQZVTemplate() { return &m_template; }
  CQZVTemplateDIB* GetQZVTemplateDIB() { return &m_templateDIB; }
  CImageList* GetTemplateIconImageList() { return &m_iconList; }

 private:
  void DeleteDynamicTemplateItems(QZVTemplate* t);
  int GenerateTemplateIconImageList();
  static QZVTemplate* at(const CTypedPtrList<CPtrList, QZVTemplate*>& list, int index);

  int m_nNumTemplates = 0;
  int m_nNumCurrentTemplates = 0;
  CQZVTemplate m_template;
  CQZVTemplateDIB m_templateDIB;
  CImageList m_iconList;
  CTypedPtrList<CPtrList, QZVTemplate*> m_allTemplates{10};
  CTypedPtrList<CPtrList, QZVTemplate*> m_currentTemplates{10};
};
