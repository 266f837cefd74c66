#include "service/panel/CpdHidInterface.h"

#include "service/panel/CpdHid.h"

CpdHidInterface::CpdHidInterface() { bind(new CpdHid()); }

CpdHidInterface::~CpdHidInterface() = default;

CpdHid* CpdHidInterface::getCpdHid() const { return static_cast<CpdHid*>(getHid()); }
