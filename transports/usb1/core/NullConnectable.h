// The null connection, named "null": what every failed connection request
// of the USB transport answers. Data and writes fail with 6, a visitor with
// 1, open and close with 6; it has no peers. Callers recognise it by
// identity (isNull) and never delete it.
#pragma once

#include "service/model/frame/LinkedComponent.h"

class NullConnectable : public LinkedComponent {
 public:

  // The instance the factories and the factory manager answer.
  static NullConnectable& getInstance();
  static bool isNull(const LinkedComponent* connection) { return connection == &getInstance(); }

  NullConnectable();
  ~NullConnectable() override;

  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;
  bool setPeer(int which, LinkedComponent* peer) override;
};
