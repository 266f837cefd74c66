// ESC packets: the commands and replies of the Cpd scanner, copier, fax
// modem and device parameters. A packet begins with 0x1B, carries a command
// identifier in bytes 1-3 and has an 8-byte header, optionally followed by a
// payload. Command objects are byte buffers holding the packet; they tell the
// transports' ESC protocol engines and stream filters and the scan tasks
// which command a packet is, whether and how the device answers it and how
// long it is. EscCommandFactory turns any buffer into the right object.
//
// DataCommand: a byte buffer that can be compared and asked about replies.
// EscCommand: the base of every ESC command class; on its own it recognises
// nothing. StandardEscCommand stands for a well-formed packet of no known
// kind, NullEscCommand for a buffer that holds no packet. The typed commands
// (names beginning H for host to device, P for device to host) are built on
// TypedEscCommand from a table of six values each (EscScanCommands.h,
// EscDeviceCommands.h, EscFaxCommands.h, EscReplies.h).
#pragma once

#include "export/Common/Data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataCommand : public Data {
 public:
  using Data::Data;
  DataCommand() = default;
  explicit DataCommand(const Data& data) : Data(data) {}

  // Same number of bytes and the same bytes (two empty buffers are equal).
  virtual bool equals(const Data& other) const;
  virtual bool differs(const Data& other) const;
  virtual bool matchesResponse(const Data& response) const;
  virtual bool requiresResponse() const;
};

class EscCommand : public DataCommand {
 public:
  // Every ESC packet has a header of this many bytes.
  static constexpr int kHeaderSize = 8;
  static constexpr unsigned char kEscape = 0x1B;

  EscCommand() = default;

  // Does data hold a packet of this class.
  virtual bool isCommand(const Data& data) const;
  // The class name; names serve as class identities.
  virtual std::string getName() const;
  // Same class and the same bytes.
  virtual bool isSameCommand(const EscCommand& other) const;
  // Is other of the class that answers this command.
  virtual bool isResponseCommand(const EscCommand& other) const;
  virtual std::uint16_t getPayloadLength() const;
  virtual int getHeaderSize() const;
  // New objects of this class; null when none can be made.
  virtual std::unique_ptr<EscCommand> make(const Data& data) const;
  virtual std::unique_ptr<EscCommand> make() const;
  // Completes the packet from a stream chunk; see TypedEscCommand.
  virtual bool appendPayload(Data& source);

  // The transports' identifier test on raw bytes: true when data holds at
  // least a whole header and begins with the same three bytes (ESC and two
  // identifier bytes) as this command. Unlike isSameCommand(EscCommand)
  // it looks neither at the class nor at the rest of the bytes, so that a
  // stream of scan-data packets can be told from replies by their prefix.
  bool isSameCommand(const Data& data) const;

  const std::vector<unsigned char>& getCommandTemplate() const { return commandTemplate; }
  const std::vector<unsigned char>& getResponsePrefix() const { return responsePrefix; }

 protected:
  // Copies the buffer as Data's copy constructor does.
  explicit EscCommand(const Data& data) : DataCommand(data) {}

  // The 16-bit little-endian word at offset of the stored packet; 0 while
  // the packet holds less than a whole header.
  std::uint16_t readHeaderWord(int offset) const;

  // The class's 8-byte template (identifier, zeros elsewhere); empty for the
  // generic commands.
  std::vector<unsigned char> commandTemplate;
  // What a response to this command begins with; empty when none is expected.
  std::vector<unsigned char> responsePrefix;
};

// A well-formed ESC packet (at least 8 bytes, byte 0 is 0x1B) of no known
// kind: the factory's fallback. Its header is read generically: payload
// length in bytes 4-5, bit 7 of byte 6 asks for a response.
class StandardEscCommand : public EscCommand {
 public:
  // Throws Win32Exception 87 unless data is well-formed.
  explicit StandardEscCommand(const Data& data);

  bool matchesResponse(const Data& response) const override;
  bool requiresResponse() const override;
  bool isCommand(const Data& data) const override;
  std::string getName() const override;
  bool isResponseCommand(const EscCommand& other) const override;
  std::uint16_t getPayloadLength() const override;
  int getHeaderSize() const override;
  std::unique_ptr<EscCommand> make(const Data& data) const override;
  std::unique_ptr<EscCommand> make() const override;
  bool appendPayload(Data& source) override;

  // Bytes 1-3 of the packet it was made from.
  const unsigned char* getCommandId() const { return commandId; }

 private:
  unsigned char commandId[3] = {0, 0, 0};
};

// No ESC packet at all: what the factory answers for bytes that hold none.
class NullEscCommand : public EscCommand {
 public:
  NullEscCommand() = default;

  bool matchesResponse(const Data& response) const override;
  bool requiresResponse() const override;
  bool isCommand(const Data& data) const override;
  std::string getName() const override;
  bool isResponseCommand(const EscCommand& other) const override;
  std::uint16_t getPayloadLength() const override;
  int getHeaderSize() const override;
  std::unique_ptr<EscCommand> make(const Data& data) const override;
  std::unique_ptr<EscCommand> make() const override;
  bool appendPayload(Data& source) override;
  virtual bool isNullCommand(const EscCommand& other) const;
};

// Where a typed command keeps the length of its payload.
enum class EscHeaderForm {
  A,  // identifier in bytes 1-2, payload length in bytes 3-4
  B,  // identifier in bytes 1-3, payload length in bytes 6-7
  C,  // identifier in bytes 1-3, payload length in bytes 4-5
  D,  // no payload: the length is always 0
};

// The six values that define a typed command class.
struct EscCommandTraits {
  const char* name;
  unsigned char commandTemplate[EscCommand::kHeaderSize];
  // Leading template bytes a packet must repeat to be of the class:
  // 3, 4, or the whole header for commands without parameters.
  int recognitionLength;
  unsigned char responsePrefix[6];
  int responsePrefixLength;  // 0: no response expected
  const char* responseClass;  // null when nothing answers it
  bool requiresResponse;
  EscHeaderForm form;
  // Whether appendPayload completes the packet from further buffers.
  bool takesPayload;
};

// The behaviour that every typed command shares, driven by its traits.
class TypedEscCommand : public EscCommand {
 public:
  bool matchesResponse(const Data& response) const override;
  bool requiresResponse() const override;
  bool isCommand(const Data& data) const override;
  std::string getName() const override;
  bool isResponseCommand(const EscCommand& other) const override;
  std::uint16_t getPayloadLength() const override;
  // For the classes that take a payload: appends to this command as many
  // unread bytes of source as its header still promises (none once it holds
  // header and payload), sets the source's transferred count to that number
  // and its result code to 0, and answers true; the source keeps its bytes.
  // False when the packet is already complete or the class takes no payload.
  bool appendPayload(Data& source) override;

  const EscCommandTraits& getTraits() const { return traits; }

 protected:
  // The class's template as the packet.
  explicit TypedEscCommand(const EscCommandTraits& traits);
  // A copy of data; throws Win32Exception 87 unless data holds a packet of
  // the class.
  TypedEscCommand(const EscCommandTraits& traits, const Data& data);

 private:
  bool appendMissing(Data& source);

  const EscCommandTraits& traits;
};

// The constructors and factory operations of one typed class. Each class
// declares its traits as a static member named traits.
template <class Derived>
class EscCommandOf : public TypedEscCommand {
 public:
  EscCommandOf() : TypedEscCommand(Derived::traits) {}
  explicit EscCommandOf(const Data& data) : TypedEscCommand(Derived::traits, data) {}

  std::unique_ptr<EscCommand> make(const Data& data) const override { return makeFrom(&data); }
  std::unique_ptr<EscCommand> make() const override { return makeFrom(nullptr); }

 private:
  static std::unique_ptr<EscCommand> makeFrom(const Data* data);
};

// Constructs a command, turning its refusal (Win32Exception) into null.
std::unique_ptr<EscCommand> makeEscCommandOrNull(std::unique_ptr<EscCommand> (*construct)(const Data* data),
                                                 const Data* data);

template <class Derived>
std::unique_ptr<EscCommand> EscCommandOf<Derived>::makeFrom(const Data* data) {
  return makeEscCommandOrNull(
      [](const Data* source) -> std::unique_ptr<EscCommand> {
        return source ? std::make_unique<Derived>(*source) : std::make_unique<Derived>();
      },
      data);
}
