// The RPC interface of the peer-to-peer loader, through which another
// computer (or this one) has this computer's communication system started
// and stopped, and the loader itself stopped. Every operation takes only
// the call's binding handle and answers a signed 32-bit result.
#pragma once

#include "platform/rpc/rpc.h"

inline constexpr GUID kPeerToPeerLoaderId = {0x7d775e13, 0xbc1e, 0x49ec, {0xa6, 0x27, 0x95, 0xea, 0xbe, 0x6d, 0x52, 0x8b}};
inline constexpr RPC_VERSION kPeerToPeerLoaderVersion = {1, 0};

enum PeerToPeerLoaderOperation : unsigned {
  kStartCommunication = 0,  // the result of holding the client library
  kStopCommunication = 1,   // gives one hold back
  kStopServer = 2,          // ends the loader
  kPeerToPeerLoaderOperations = 3,
};
