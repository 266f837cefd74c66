// The controls the first and the alignment pages of the post-install
// wizard share: the banner, the step graphic and the footer, the step bar's
// lead label and five captions, and the title. The page keeps its own order
// of pictures for painting.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CPostInstallStepBar {
 public:
  // Binds 6050, 6049, 6107, 6138, the bar's 6058, 6059, 6060, 6061, 6229
  // and the title 6057.
  void Bind(CDataExchange* pDX);
  // The banner (6103) and the footer (6225), and `stepGraphic` under the bar.
  void InitPictures(UINT stepGraphic);
  // The lead label keeps its text, grey; the captions with `step` white,
  // reversed in the right-to-left layout.
  void Fill(UINT step, bool rightToLeft);

  CTransStaticBmp m_bmpBanner;
  CTransStaticBmp m_bmpSteps;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Note;
  transbkstatic m_Steps[5];
  transbkstatic m_Title;
};
