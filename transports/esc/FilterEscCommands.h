// Cuts a byte stream received from a Cpd scanner into whole ESC commands:
// the owner (the ESC data protocol of a scanner chain) adds every buffer
// it receives and then takes the ready commands one by one; bytes that
// cannot start a command are dropped, an incomplete command waits for the
// rest of its bytes.
#pragma once

#include <cstdint>

#include "export/Common/Data.h"

class FilterEscCommands {
 public:
  FilterEscCommands();
  virtual ~FilterEscCommands();

  // Appends a buffer to the stream and looks for a command.
  void addData(const Data& data);
  // When a command is ready, appends its bytes to `command`, removes them
  // from the stream and answers true; otherwise sets the transferred count
  // of `command` to 0 and answers false.
  bool getNext(Data& command);
  // Makes the command at the head of the stream ready when it is whole,
  // after dropping what cannot start one; whether a command is ready.
  virtual bool doFilterDataStream();
  // Takes out every byte the stream holds (once the ready commands are
  // taken, at most the beginning of one incomplete command) and leaves it
  // empty.
  Data takeAll();

  int getStreamSize() const { return stream.size(); }

 private:
  Data stream;
  std::uint32_t commandLength = 0;
  bool ready = false;
};
