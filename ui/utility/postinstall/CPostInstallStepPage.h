// The post-install pages that show where the user stands in the wizard:
// the header and footer pictures, the title, and the step bar (a lead label,
// five captions and the step graphic under them). Each page gives the row
// of its own table for the bar's form; the test print, registration,
// participation and closing pages derive from it.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/utility/postinstall/CPostInstallStepBar.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CPostInstallStepPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CPostInstallStepPage)

  using Caption = postinstall::StepCaption;
  struct StepBar {
    UINT graphic = 0;
    Caption captions[5];
  };

  CPostInstallStepPage(UINT templateId, Painting painting, unsigned keyFilters);
  ~CPostInstallStepPage() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The header (6050) and footer (6107) pictures with the step graphic
  // between them: the first pictures the page paints, in that order.
  void InitFrame();
  // The title (6057): string `textId`, or the template's text when 0, in
  // the title size, bold and grey.
  void InitTitle(UINT textId);
  // The lead label keeps its text, grey; the captions and the graphic as
  // the row says.
  void FillStepBar(const StepBar& bar);
  // The registration reminder: no bar; the graphic's control is hidden,
  // but the page still paints `graphic` in its place.
  void HideStepBar(UINT graphic);

  // The registration pages (with or without the usage-data programme):
  // Next, the second button (enabled) and Back, which the registration
  // reminder locks.
  void InitRegistrationButtons(CGUIButton& next, CGUIButton& second, CGUIButton& back);
  // Their bar: none for the registration reminder; else their step is the
  // middle one of the short bar and the fourth of the full one, and the
  // registration caption always shows.
  void FillRegistrationStepBar();

  CPostInstallStepBar m_bar;
};
