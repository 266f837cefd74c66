// The base of the session components of the USB connection chains (the Cpd
// scanner's Usb1Session): a linked component with every default.
#pragma once

#include "service/model/frame/LinkedComponent.h"

class Session : public LinkedComponent {
 public:
  Session();
  ~Session() override;
};
