#include "ui/utility/wizards/CartFlowSteps.h"

#include "ui/utility/window/CCartProblemDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CAlignWizardSheet.h"

#include <memory>

void RunAlignmentWizard() {
  // A session that ends inside the loop goes once the handler has returned.
  const utility::LoopScope loop;
  auto wizard = std::make_unique<CAlignWizardSheet>(nullptr);
  wizard->NoTabs();
  // Named by the window while it runs, so that the device's word that it
  // has aligned ends it.
  CXKUTabDlg* window = theCXKUTabDlg;
  if (window && !window->m_pAlignWizard) window->m_pAlignWizard = wizard.get();
  wizard->DoModal();
  if (window && window->m_pAlignWizard == wizard.get()) window->m_pAlignWizard = nullptr;
}

void RunCartProblemDialog() {
  const utility::LoopScope loop;
  auto dialog = std::make_unique<CCartProblemDlg>(nullptr);
  dialog->DoModal();
}
