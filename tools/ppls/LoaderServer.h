// The peer-to-peer loader server PNQTppls: a windowless program, started at
// logon, that serves the loader interface so that a client library that
// finds no communication server on this computer can have it started
// (held: the client library loaded and initialised with a client id) and
// stopped again.
//
// Who may call: the same user on this computer (a loopback caller whose
// socket this user owns), unless the setting
// "AllowedPeers" (text, this module's "Settings\" section) names the IPv4
// addresses of the other computers it serves; only then does it listen on
// every address, and a call from any address not named is refused with
// ERROR_ACCESS_DENIED before it runs. The interface has no
// authentication of its own: the peers' addresses are all there is.
#pragma once

#include "monitor/binding/QmxClient.h"
#include "platform/base/base.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// "EnableAutodial" of the user's Internet settings, switched off while the
// communication system is held, so that starting it never dials out.
class AutodialGuard {
 public:
  void disable();
  void restore();

 private:
  DWORD saved = 0;
};

// The hold on the communication system; starts and stops nest. They are
// serialised, and autodial is saved at the first hold and given back at
// the last release, so that nested holds restore the user's own value.
class SystemStarter {
 public:
  SystemStarter();
  LONG start();
  LONG stop();

 private:
  std::mutex lock;  // guards everything below
  AutodialGuard autodial;
  QmxClient client;
  unsigned holds = 0;
  // Autodial switched off and not yet given back (a failed start leaves it
  // so without a hold).
  bool autodialOff = false;
};

// The addresses whose calls are served.
class PeerAccess {
 public:
  // The setting "AllowedPeers": addresses separated by commas or blanks;
  // anything that is no dotted IPv4 address is left out.
  static PeerAccess fromSettings();
  explicit PeerAccess(const std::string& peers);

  // A caller on this computer (`local`, or on 127.0.0.0/8) when its socket
  // is known to be this user's (`userKnown`, `uid`), whatever its address;
  // another computer when its address is named.
  bool allows(const std::string& address, bool local, bool userKnown, unsigned uid) const;
  // Whether other computers are served at all (then every address listens).
  bool servesOtherComputers() const { return !peers.empty(); }

 private:
  std::vector<std::string> peers;
};

// The remote-activation values of "Software\Microsoft\OLE" (in the root's
// HKEY_LOCAL_MACHINE): set to "Y" when they are not, recording in the
// settings ("SetDCOM", "SetRemoteConnect") that this program changed them;
// the undo puts "N" back only where it did. Registry errors end a step
// quietly.
void enableComSettings();
void undoComSettings();

// The program: the switch "Enable P2P", the settings, one instance, then
// serving until the loader is told to stop. The exit code: 0, or the RPC
// status that kept it from serving.
int runPeerToPeerLoader();
