// The first page of the automatic alignment wizard: the first page's
// instructions and printing, with the choice of automatic or manual
// alignment (only automatic when the edition says so).
#pragma once

#include "ui/utility/wizards/CAlignementPage1.h"

class CAutoAlignementPage1 : public CAlignementPage1 {
 public:
  DECLARE_DYNAMIC(CAutoAlignementPage1)
  static constexpr UINT kTemplate = 6370;
  CAutoAlignementPage1();
  ~CAutoAlignementPage1() override;
};
