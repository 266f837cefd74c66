// The post-install pages that show where the user stands in the wizard:
// the header and footer pictures, the title, and the step bar (a lead label,
// five captions and the step graphic under them). Each page gives the row
// of its own table for the bar's form; the test print, registration,
// participation and closing pages derive from it.
#pragma once

#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

class CPostInstallStepPage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CPostInstallStepPage)

  static constexpr COLORREF kGrey = 0x848484;
  static constexpr COLORREF kWhite = 0xFFFFFF;
  // The statics of the bar, left to right.
  static constexpr UINT kStepStatics[5] = {6058, 6059, 6060, 6061, 6229};

  // One static of the bar: its caption (0: hidden), whether it is the
  // page's own step (drawn white), and whether it is the registration
  // step, hidden when the edition switches registration off.
  struct Caption {
    UINT text = 0;
    bool white = false;
    bool registration = false;
  };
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

  CTransStaticBmp m_bmpHeader;
  CTransStaticBmp m_bmpStep;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Title;
  transbkstatic m_LeadLabel;
  transbkstatic m_Steps[5];
};
