// The value page of a colour and a photo cartridge: the two-cartridge page
// for the photo values.
#pragma once

#include "ui/utility/wizards/CAlignementCartPage2.h"

class CAlignementPhotoCartPage2 : public CAlignementCartPage2 {
 public:
  DECLARE_DYNAMIC(CAlignementPhotoCartPage2)
  static constexpr UINT kTemplate = 6239;
  CAlignementPhotoCartPage2();
  ~CAlignementPhotoCartPage2() override;
};
