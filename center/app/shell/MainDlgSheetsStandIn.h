// Plain stand-ins of the main dialog's two side sheets and their pages,
// used by AIOMainDlg until the sheets themselves are built: tab-less
// sheets of named, empty pages (3 on the left, 16 on the right) that
// switch by index as the real ones do.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>
#include <vector>

// An empty page that shows its name, made from a template in memory.
class StandInPage : public CPropertyPage {
 public:
  explicit StandInPage(const char* name);
  ~StandInPage() override;

 private:
  std::vector<BYTE> m_template;
};

class RightSheetStandIn;

class LeftSheetStandIn : public CPropertySheet {
 public:
  static constexpr int kPageCount = 3;
  LeftSheetStandIn();
  ~LeftSheetStandIn() override;

  void SetOwner(RightSheetStandIn* right) { m_pRight = right; }
  // Shows page `index` over the whole sheet; nothing for an index outside
  // the pages or the page already shown.
  void ShowPage(int index);

 private:
  std::vector<std::unique_ptr<StandInPage>> m_pages;
  RightSheetStandIn* m_pRight = nullptr;
};

class RightSheetStandIn : public CPropertySheet {
 public:
  static constexpr int kPageCount = 16;
  RightSheetStandIn();
  ~RightSheetStandIn() override;

  void SetLeftSheet(LeftSheetStandIn* left) { m_pLeft = left; }
  // As the left sheet's; 0 when nothing was done.
  int ShowPage(int index);

 private:
  std::vector<std::unique_ptr<StandInPage>> m_pages;
  LeftSheetStandIn* m_pLeft = nullptr;
};
