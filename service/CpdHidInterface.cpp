#include "service/CpdHidInterface.h"

#include "service/CpdHid.h"

CpdHidInterface::CpdHidInterface() { bind(new CpdHid()); }

CpdHidInterface::~CpdHidInterface() = default;

CpdHid* CpdHidInterface::getCpdHid() const { return static_cast<CpdHid*>(getHid()); }
