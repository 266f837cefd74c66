// Stand-ins of the side sheets' pages that are built later: each is a plain
// page on its own dialog template of the center's resources, so that the
// sheets' page indexes, templates and page classes' bases hold from now on.
// Each gives way to its page when that is built.
//
// The task page stand-ins carry only the Back button (1010) of the page
// base.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "platform/classlib/classlib.h"


// A task page of the right-side sheet on template `TemplateId`. It counts
// how often the sheet prepared it for showing.
template <UINT TemplateId>
class TaskPageStandIn : public AIORSPropertyPage {
 public:
  TaskPageStandIn() : AIORSPropertyPage(TemplateId) {}
  void OnPageShown() override { ++m_nShownCount; }

  int m_nShownCount = 0;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The page base's Back, as every task page's map enters it.
    if (LOWORD(wParam) == kBackButton && HIWORD(wParam) == BN_CLICKED) {
      OnBack();
      return TRUE;
    }
    return AIORSPropertyPage::OnCommand(wParam, lParam);
  }

 private:
  static constexpr int kBackButton = 1010;
};


