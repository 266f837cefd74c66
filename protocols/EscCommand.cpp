#include "protocols/EscCommand.h"

#include "export/Common/Win32Exception.h"

#include <algorithm>
#include <cstring>

namespace {

bool beginsWith(const Data& data, const unsigned char* prefix, int length) {
  return data.size() >= length &&
         (length == 0 || std::memcmp(data.getBuffer(), prefix, static_cast<std::size_t>(length)) == 0);
}

bool isWellFormed(const Data& data) {
  return data.size() >= EscCommand::kHeaderSize && data.getBuffer()[0] == EscCommand::kEscape;
}

}  // namespace

// ---------------------------------------------------------------- DataCommand

bool DataCommand::equals(const Data& other) const {
  return size() == other.size() &&
         (size() == 0 || std::memcmp(getBuffer(), other.getBuffer(), static_cast<std::size_t>(size())) == 0);
}

bool DataCommand::differs(const Data& other) const { return !equals(other); }

bool DataCommand::matchesResponse(const Data&) const { return false; }

bool DataCommand::requiresResponse() const { return false; }

// ----------------------------------------------------------------- EscCommand

bool EscCommand::isCommand(const Data&) const { return false; }

std::string EscCommand::getName() const { return "EscCommand"; }

bool EscCommand::isSameCommand(const EscCommand& other) const {
  return other.getName() == getName() && equals(other);
}

bool EscCommand::isResponseCommand(const EscCommand&) const { return false; }

std::uint16_t EscCommand::getPayloadLength() const { return 0; }

int EscCommand::getHeaderSize() const { return kHeaderSize; }

std::unique_ptr<EscCommand> EscCommand::make(const Data&) const { return nullptr; }

std::unique_ptr<EscCommand> EscCommand::make() const { return nullptr; }

bool EscCommand::appendPayload(Data&) { return false; }

bool EscCommand::isSameCommand(const Data& data) const {
  // The identifier is the template's for a typed command and the packet's
  // own for a generic one; a null command has none.
  const unsigned char* identifier = nullptr;
  if (!commandTemplate.empty()) {
    identifier = commandTemplate.data();
  } else if (size() >= 3) {
    identifier = getBuffer();
  }
  const int minimumLength = getHeaderSize();
  if (!identifier || minimumLength <= 0) return false;
  return data.size() >= std::max(minimumLength, 3) && std::memcmp(data.getBuffer(), identifier, 3) == 0;
}

std::uint16_t EscCommand::readHeaderWord(int offset) const {
  if (size() < kHeaderSize || offset < 0 || offset + 1 >= kHeaderSize) return 0;
  const unsigned char* bytes = getBuffer();
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// --------------------------------------------------------- StandardEscCommand

StandardEscCommand::StandardEscCommand(const Data& data) : EscCommand(data) {
  if (!isWellFormed(data)) {
    throw Win32Exception("StandardEscCommand(const Data&): command is not a EscCommand", 87, "StandardEscCommand");
  }
  std::memcpy(commandId, data.getBuffer() + 1, sizeof commandId);
}

bool StandardEscCommand::matchesResponse(const Data& response) const {
  return isCommand(response) && std::memcmp(response.getBuffer() + 1, commandId, sizeof commandId) == 0;
}

bool StandardEscCommand::requiresResponse() const { return size() >= kHeaderSize && (getBuffer()[6] & 0x80) != 0; }

bool StandardEscCommand::isCommand(const Data& data) const { return isWellFormed(data); }

std::string StandardEscCommand::getName() const { return "StandardEscCommand"; }

bool StandardEscCommand::isResponseCommand(const EscCommand& other) const {
  return other.getName() == "StandardEscCommand" && matchesResponse(other);
}

std::uint16_t StandardEscCommand::getPayloadLength() const { return readHeaderWord(4); }

int StandardEscCommand::getHeaderSize() const { return kHeaderSize; }

std::unique_ptr<EscCommand> StandardEscCommand::make(const Data& data) const {
  return makeEscCommandOrNull(
      [](const Data* source) -> std::unique_ptr<EscCommand> { return std::make_unique<StandardEscCommand>(*source); },
      &data);
}

std::unique_ptr<EscCommand> StandardEscCommand::make() const { return nullptr; }

bool StandardEscCommand::appendPayload(Data&) { return false; }

// ------------------------------------------------------------- NullEscCommand

bool NullEscCommand::matchesResponse(const Data&) const { return false; }

bool NullEscCommand::requiresResponse() const { return false; }

bool NullEscCommand::isCommand(const Data&) const { return false; }

std::string NullEscCommand::getName() const { return "NullEscCommand"; }

bool NullEscCommand::isResponseCommand(const EscCommand&) const { return false; }

std::uint16_t NullEscCommand::getPayloadLength() const { return 0; }

int NullEscCommand::getHeaderSize() const { return 0; }

std::unique_ptr<EscCommand> NullEscCommand::make(const Data&) const { return std::make_unique<NullEscCommand>(); }

std::unique_ptr<EscCommand> NullEscCommand::make() const { return std::make_unique<NullEscCommand>(); }

bool NullEscCommand::appendPayload(Data&) { return false; }

bool NullEscCommand::isNullCommand(const EscCommand& other) const { return other.getName() == "NullEscCommand"; }

// ------------------------------------------------------------ TypedEscCommand

TypedEscCommand::TypedEscCommand(const EscCommandTraits& traits) : traits(traits) {
  commandTemplate.assign(traits.commandTemplate, traits.commandTemplate + kHeaderSize);
  responsePrefix.assign(traits.responsePrefix, traits.responsePrefix + traits.responsePrefixLength);
  // An empty command takes exactly its header from the template: while it
  // holds fewer than 8 bytes its payload length reads as 0.
  Data header(commandTemplate.data(), kHeaderSize);
  appendMissing(header);
}

TypedEscCommand::TypedEscCommand(const EscCommandTraits& traits, const Data& data)
    : EscCommand(data), traits(traits) {
  commandTemplate.assign(traits.commandTemplate, traits.commandTemplate + kHeaderSize);
  responsePrefix.assign(traits.responsePrefix, traits.responsePrefix + traits.responsePrefixLength);
  if (!isCommand(data)) {
    const std::string name = traits.name;
    throw Win32Exception(name + "(const Data&): " + "data does not contain a " + name + ".", 87, name);
  }
}

bool TypedEscCommand::matchesResponse(const Data& response) const {
  return traits.requiresResponse && !responsePrefix.empty() &&
         beginsWith(response, responsePrefix.data(), static_cast<int>(responsePrefix.size()));
}

bool TypedEscCommand::requiresResponse() const { return traits.requiresResponse; }

bool TypedEscCommand::isCommand(const Data& data) const {
  return data.size() >= getHeaderSize() && beginsWith(data, commandTemplate.data(), traits.recognitionLength);
}

std::string TypedEscCommand::getName() const { return traits.name; }

bool TypedEscCommand::isResponseCommand(const EscCommand& other) const {
  return traits.responseClass != nullptr && other.getName() == traits.responseClass;
}

std::uint16_t TypedEscCommand::getPayloadLength() const {
  switch (traits.form) {
    case EscHeaderForm::A:
      return readHeaderWord(3);
    case EscHeaderForm::B:
      return readHeaderWord(6);
    case EscHeaderForm::C:
      return readHeaderWord(4);
    case EscHeaderForm::D:
      break;
  }
  return 0;
}

bool TypedEscCommand::appendPayload(Data& source) { return traits.takesPayload && appendMissing(source); }

bool TypedEscCommand::appendMissing(Data& source) {
  const int missing = getHeaderSize() + getPayloadLength() - size();
  if (missing <= 0) return false;
  const int n = std::min(missing, source.size());
  append(source.getBuffer(), n);
  source.setTransferred(n);
  source.setErrorCode(0);
  return true;
}

// ------------------------------------------------------------------- helpers

std::unique_ptr<EscCommand> makeEscCommandOrNull(std::unique_ptr<EscCommand> (*construct)(const Data* data),
                                                 const Data* data) {
  try {
    return construct(data);
  } catch (const Win32Exception&) {
    return nullptr;
  }
}
