#include "ui/utility/wizards/CartFlowSteps.h"

#include "ui/utility/window/CCartProblemDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CAlignWizardSheet.h"

#include <memory>

void RunAlignmentWizard() {
  // A session that ends inside the loop goes once the handler has returned.
  const utility::LoopScope loop;
  auto wizard = std::make_unique<CAlignWizardSheet>(nullptr);
  wizard->NoTabs();
  wizard->DoModal();
}

void RunCartProblemDialog() {
  const utility::LoopScope loop;
  auto dialog = std::make_unique<CCartProblemDlg>(nullptr);
  dialog->DoModal();
}
