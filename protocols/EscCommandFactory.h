// The process-wide registry that turns any byte buffer into the right ESC
// command object: a typed command when a registered class recognises the
// bytes, a StandardEscCommand for any other well-formed packet and a
// NullEscCommand for bytes that hold none. Used by the transports' ESC
// protocol engines and stream filters, the scan tasks and the Cpd scanner.
#pragma once

#include "export/Common/CriticalSection.h"
#include "protocols/EscCommand.h"

#include <memory>
#include <vector>

class EscCommandFactory {
 public:
  // Creates the factory on the first call; it lives as long as its module.
  static EscCommandFactory* getInstance();

  // A new command; never null. Takes no lock: the list of registered
  // classes no longer changes once getInstance has returned.
  std::unique_ptr<EscCommand> makeCommand(const Data& data) const;
  // Adds a default object of the command's class unless a class of that
  // name is registered already or the class makes no default object.
  void registerCommand(const EscCommand& command);

  // Number of registered classes.
  int getRegisteredCount() const { return static_cast<int>(commands.size()); }

  EscCommandFactory(const EscCommandFactory&) = delete;
  EscCommandFactory& operator=(const EscCommandFactory&) = delete;

 private:
  EscCommandFactory();
  ~EscCommandFactory() = default;

  CriticalSection lock;  // guards registration
  std::vector<std::unique_ptr<EscCommand>> commands;
  NullEscCommand nullCommand;
};
