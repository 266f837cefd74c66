#include "protocols/EscFaxCommands.h"

// 1B 46 <function> 00, recognised by these 4 bytes and answered by a packet
// that begins with them.
#define FAX(name, function, form)                                                                   \
  {name, {0x1B, 0x46, function, 0x00, 0x00, 0x00, 0x00, 0x00}, 4, {0x1B, 0x46, function, 0x00}, 4, \
   name, true, form, false}

const EscCommandTraits HFaxModemDataSendEscCommand::traits = FAX("HFaxModemDataSendEscCommand", 1, EscHeaderForm::C);
const EscCommandTraits HFaxModemDataGetEscCommand::traits = FAX("HFaxModemDataGetEscCommand", 2, EscHeaderForm::C);
const EscCommandTraits HFaxModemStatusEscCommand::traits = FAX("HFaxModemStatusEscCommand", 3, EscHeaderForm::C);
const EscCommandTraits HFaxQueryBufferSpaceEscCommand::traits =
    FAX("HFaxQueryBufferSpaceEscCommand", 4, EscHeaderForm::C);
const EscCommandTraits HFaxAbortEscCommand::traits = FAX("HFaxAbortEscCommand", 5, EscHeaderForm::D);
