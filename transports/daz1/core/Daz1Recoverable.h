// What the connection-lost visitor asks of the layer that owns a
// connection's recovery (the session): the protocol at the bottom reports a
// loss without knowing what sits above it.
#pragma once

class Daz1Recoverable {
 public:
  virtual ~Daz1Recoverable() = default;
  // Starts reopening the layers below; returns at once.
  virtual void startRecovery() = 0;
};
