#include "ui/utility/wizards/CAlignementPhotoCartPage2.h"

IMPLEMENT_DYNAMIC(CAlignementPhotoCartPage2, CAlignementCartPage2)

CAlignementPhotoCartPage2::CAlignementPhotoCartPage2() : CAlignementCartPage2(true) {}

CAlignementPhotoCartPage2::~CAlignementPhotoCartPage2() = default;
