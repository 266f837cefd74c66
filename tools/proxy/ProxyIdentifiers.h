// The identities of the proxy library: not compiled in, but read from the
// Runtime key of the installed edition ("ServerIID", "ServerCLSID",
// "EventSinkIID" under the communication system's root, "Local\" + this
// library's module prefix + "\Runtime"). Until a value is read, each holds
// its placeholder: ten bytes 0xFF followed by six times its marker byte, so
// that a library of an edition that registered nothing still registers and
// serves under ids of its own that no other edition uses.
#pragma once

#include "platform/com/com.h"

struct ProxyIdentifiers {
  IID serverIid;    // marker 0xF0; also the proxy class's id
  CLSID serverClsid;  // marker 0xF2; read and checked only
  IID eventSinkIid;   // marker 0xF3
};

// The placeholder of a marker byte.
GUID placeholderIdentifier(BYTE marker);
ProxyIdentifiers placeholderIdentifiers();

// Replaces the identifiers from the Runtime values of the module's edition,
// in the order above; a value that is missing keeps the identifier as it
// is. ERROR_SUCCESS, or the failure that stopped it (the earlier ones stay
// replaced): ERROR_INVALID_DATA for a value that is no braced GUID text of
// at most 38 characters, ERROR_MOD_NOT_FOUND when the module's file name
// gives no prefix.
DWORD patchIdentifiers(HMODULE module, ProxyIdentifiers& identifiers);
