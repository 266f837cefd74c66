// The base of the DOV3 sessions at the top of a connection (the print
// session, and the configuration session of the visitors): a component
// that takes nothing by itself. Its own open and close answer 1, data in
// either direction get result 1, and a visitor meets it as a DOV3 session.
#pragma once

#include "service/model/frame/LinkedComponent.h"

class Dov3Session : public LinkedComponent {
 public:
  Dov3Session();
  ~Dov3Session() override;

  using LinkedComponent::doAccept;
  void doAccept(Visitor& visitor) override;
};
