// The controls every post-install page with a step bar has: the banner,
// the step graphic and the footer, the bar's lead label and five captions,
// and the title. The page keeps its own order of pictures for painting.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"

#include <span>

class CPostInstallStepBar {
 public:
  // Binds 6050, 6049, 6107, 6138, the bar's 6058, 6059, 6060, 6061, 6229
  // and the title 6057.
  void Bind(CDataExchange* pDX);
  // The banner (6103) and the footer (6225).
  void InitPictures();
  // The picture under the bar.
  void SetGraphic(UINT graphic);
  // The lead label keeps its text, grey; the captions as given.
  void Fill(std::span<const postinstall::StepCaption, 5> captions);
  // No bar: the graphic's control is hidden, though the page still paints
  // `graphic` in its place; the lead label and the captions are hidden.
  void Hide(UINT graphic);

  CTransStaticBmp m_bmpBanner;
  CTransStaticBmp m_bmpSteps;
  CTransStaticBmp m_bmpFooter;
  transbkstatic m_Note;
  transbkstatic m_Steps[5];
  transbkstatic m_Title;
};
