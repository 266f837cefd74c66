// The vocabulary of a Bpd scanner's object-store exchange on its "bidi"
// connection: the requests the scanner sends (host send mode, the job
// object's creation, observation, start and cancel, "done" for the next
// document), the readers of the device's replies, events and scan stream
// tags, and the names that cross the connection. Used by the Bpd scanner,
// its data task and its start and end tasks. The builders draw a new request
// id for every request; the readers answer unreadable input with a neutral
// value and never throw.
#pragma once

#include <memory>
#include <string>

#include "platform/base/base.h"

class ListElem;
class MapElem;

namespace BpdScan {

// Objects, observers and methods on the device side.
inline constexpr const char* kSystem = "system";
inline constexpr const char* kJobFactory = "jobFactory";
inline constexpr const char* kScanJobSuffix = ".scanJob";
inline constexpr const char* kSystemObserver = "Observer_System";
inline constexpr const char* kObserverSuffix = "_Observer";
inline constexpr const char* kSystemUpdate = "systemUpdate";
inline constexpr const char* kStateChanged = "stateChanged";
inline constexpr const char* kPageScanned = "pageScanned";
inline constexpr const char* kEnterHostMode = "enterHostUSBSendMode";
inline constexpr const char* kExitHostMode = "exitHostUSBSendMode";
inline constexpr const char* kCreate = "create";
inline constexpr const char* kHostSendJob = "HostSendJob";
inline constexpr const char* kStart = "start";
inline constexpr const char* kCancel = "cancel";
inline constexpr const char* kDone = "done";

// Event values the service acts on.
inline constexpr const char* kHostModeEntered = "Enter HostSend OK";
inline constexpr const char* kHostModeFailed = "Enter HostSend Fail";
inline constexpr const char* kHostModeExited = "HostSend Exited";
inline constexpr const char* kWarming = "Warming";
inline constexpr const char* kWaitNextOriginal = "Wait Next Original";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kSourceAdf = "ADF";
inline constexpr const char* kSourceFlatbed = "Flatbed";
inline constexpr const char* kScanJobType = "ScanJob";

// Texts the service hands to the clients (and to its own data task).
inline constexpr const char* kCommError = "Scanner.CommError";
inline constexpr const char* kJobCancelling = "Job.Cancelling";
inline constexpr const char* kTimeoutPrefix = "TimeoutX=";
inline constexpr const char* kSendingTag = "<?Sending>";

// Stream tag types.
inline constexpr int kTagStatus = 0;
inline constexpr int kTagMessage = 200;
inline constexpr int kTagScanData = 0x1064;
inline constexpr int kTagJobStart = 0x2001;
inline constexpr int kTagJobEnd = 0x2002;
inline constexpr int kTagPageStart = 0x2003;
inline constexpr int kTagPageEnd = 0x2004;
// A tag lies within the first bytes of a block.
inline constexpr int kTagWindow = 32;

// Results of readResponseResult besides the device's own number.
inline constexpr int kExceptionResult = -500000;
inline constexpr int kNoResult = -500001;
inline constexpr int kUnreadable = -500002;
// The device's refusal.
inline constexpr int kRefused = -1;

// What readEvent finds in an event message.
struct EventRecord {
  std::string observer;
  std::string objName;
  std::string event;
  std::string value;
  std::string jobType;
};

// A "callMethod" request of the method on the object; params (not taken
// over) may be null for an empty parameter list.
std::string buildCallMethod(const std::string& objName, const std::string& method, ListElem* params, int& requestId);
std::string buildAddObserver(const std::string& observer, const std::string& objName, const std::string& event,
                             int& requestId);
std::string buildRemoveObserver(const std::string& observer, const std::string& objName, const std::string& event,
                                int& requestId);
// The scan parameters of a client's parameter text, as the device takes them.
std::unique_ptr<MapElem> buildScanTree(const std::string& parameters);
std::string buildCreateJobRequest(const std::string& parameters, int& requestId);
std::string buildEnterHostModeRequest(const std::string& parameters, int& requestId);
std::string buildExitHostModeRequest(int& requestId);
// The observer name of a scanner's job observation: the handle and "_Observer".
std::string observerName(DWORD handle);

// The result of a reply: the device's number, or one of the three results
// above.
int readResponseResult(const std::string& reply);
// False (event unchanged but for the four texts, which are emptied) when the
// text is no readable message; jobType stays as it was then.
bool readEvent(const unsigned char* text, int length, EventRecord& event);
// The tag between "<" and ">" within the first kTagWindow bytes of a block,
// its type, and where the block's payload begins. False when there is none
// (the outputs are not set then).
bool readStreamTag(const unsigned char* bytes, int length, std::string& tag, int& type, int& consumed);
std::string messageTypeName(int type);

// A client's parameter text read as a number: blanks and a sign, then the
// leading digits (0 when there are none), clamped to 32 bits.
int readSignedDecimal(const std::string& text);
// The leading decimal digits (0 when there are none), clamped to 32 bits.
unsigned long readUnsignedDecimal(const std::string& text);

}  // namespace BpdScan
