// The second utility wizard sheet: the first one under its own title.
#pragma once

#include "ui/utility/window/CUtilityWizardSheet.h"

class CUtilityWizardSheet2 : public CUtilityWizardSheet {
 public:
  static constexpr UINT kTitle = 6149;
  explicit CUtilityWizardSheet2(CWnd* parent) : CUtilityWizardSheet(parent, kTitle) {}
};
