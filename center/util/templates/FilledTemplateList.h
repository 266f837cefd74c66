// The pages of an album: templates whose frames the user filled, held (not
// owned: the album frees them) in order, and the one page last rendered.
#pragma once

#include "center/util/templates/QZVTemplate.h"
#include "platform/classlib/classlib.h"
#include "platform/kernel/kernel.h"

class CFilledTemplateList : public CTypedPtrList<CPtrList, QZVTemplate*> {
 public:
  CFilledTemplateList();
  ~CFilledTemplateList() override;
  CFilledTemplateList(const CFilledTemplateList&) = delete;
  CFilledTemplateList& operator=(const CFilledTemplateList&) = delete;

  int Add(QZVTemplate* t);
  QZVTemplate* GetTemplateAt(int index);
  // 0 when replaced, 1 for an index outside the list (nothing changes).
  int SetAt(QZVTemplate* t, int index);
  int IsValidIndex(int index) const;
  // The page rendered; the list keeps the DIB until the next page or FreeDIB.
  HGLOBAL GetFilledTemplateDIB(int index);
  void FreeDIB();
  // Hands the page rendered last to the caller, who frees it; the list
  // forgets it.
  HGLOBAL ReleaseDIB();

 private:
  HGLOBAL m_hDib = nullptr;
};
