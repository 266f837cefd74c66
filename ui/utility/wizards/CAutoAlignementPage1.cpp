#include "ui/utility/wizards/CAutoAlignementPage1.h"

IMPLEMENT_DYNAMIC(CAutoAlignementPage1, CAlignementPage1)

CAutoAlignementPage1::CAutoAlignementPage1() : CAlignementPage1(kTemplate, true) {}

CAutoAlignementPage1::~CAutoAlignementPage1() = default;
