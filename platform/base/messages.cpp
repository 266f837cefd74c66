// English system texts of the Win32 error numbers the system reports.
#include "platform/base/messages.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// One row of the table. It is a plain aggregate of a number and a pointer to a literal, so
// kMessages can be a compile-time constant that needs no construction at startup and can be read
// while static objects are still being built. To add a message, put a row at its numeric place;
// the array takes its length from its initialisers. Each row has to spell out MessageText, because
// that length and the element type are deduced from the rows.
struct MessageText {
  // The sort key, held once per number. It is the plain error number, never an HRESULT: 0x80070005
  // is found under 5 after systemMessageText has reduced it. Winsock's rows, 10004 to 11004,
  // continue the same ascending sequence, so one search covers both groups.
  DWORD code;
  // Holds neither the number nor a line break, so whoever prints it adds those. A long text is
  // written as adjacent literals that the compiler joins, and each piece but the last ends in the
  // space that separates it from the next; without that space two words would run together. The
  // texts of 193 and 317 contain the inserts %1 and %2, which are handed out unfilled. For that
  // reason a text must not be used as a printf format string, only as an argument.
  const char* text;
};

// Sorted by number; looked up by binary search.
constexpr std::array kMessages{
    MessageText{0, "The operation completed successfully."},
    MessageText{1, "Incorrect function."},
    MessageText{2, "The system cannot find the file specified."},
    MessageText{3, "The system cannot find the path specified."},
    MessageText{4, "The system cannot open the file."},
    MessageText{5, "Access is denied."},
    MessageText{6, "The handle is invalid."},
    MessageText{8, "Not enough memory resources are available to process this command."},
    MessageText{12, "The access code is invalid."},
    MessageText{13, "The data is invalid."},
    MessageText{14, "Not enough memory resources are available to complete this operation."},
    MessageText{17, "The system cannot move the file to a different disk drive."},
    MessageText{18, "There are no more files."},
    MessageText{21, "The device is not ready."},
    MessageText{22, "The device does not recognize the command."},
    MessageText{24, "The program issued a command but the command length is incorrect."},
    MessageText{31, "A device attached to the system is not functioning."},
    MessageText{32, "The process cannot access the file because it is being used by another process."},
    MessageText{38, "Reached the end of the file."},
    MessageText{50, "The request is not supported."},
    MessageText{52,
                "You were not connected because a duplicate name exists on the network. If joining a "
                "domain, go to System in Control Panel to change the computer name and try again. If "
                "joining a workgroup, choose another workgroup name."},
    MessageText{63, "Your file waiting to be printed was deleted."},
    MessageText{80, "The file exists."},
    MessageText{87, "The parameter is incorrect."},
    MessageText{109, "The pipe has been ended."},
    MessageText{111, "The file name is too long."},
    MessageText{112, "There is not enough space on the disk."},
    MessageText{120, "This function is not supported on this system."},
    MessageText{121, "The semaphore timeout period has expired."},
    MessageText{122, "The data area passed to a system call is too small."},
    MessageText{123, "The filename, directory name, or volume label syntax is incorrect."},
    MessageText{124, "The system call level is not correct."},
    MessageText{126, "The specified module could not be found."},
    MessageText{127, "The specified procedure could not be found."},
    MessageText{131, "An attempt was made to move the file pointer before the beginning of the file."},
    MessageText{145, "The directory is not empty."},
    MessageText{158, "The segment is already unlocked."},
    MessageText{161, "The specified path is invalid."},
    MessageText{170, "The requested resource is in use."},
    MessageText{183, "Cannot create a file when that file already exists."},
    MessageText{193, "%1 is not a valid Win32 application."},
    MessageText{203, "The system could not find the environment option that was entered."},
    MessageText{206, "The filename or extension is too long."},
    MessageText{232, "The pipe is being closed."},
    MessageText{234, "More data is available."},
    MessageText{258, "The wait operation timed out."},
    MessageText{259, "No more data is available."},
    MessageText{267, "The directory name is invalid."},
    MessageText{288, "Attempt to release mutex not owned by caller."},
    MessageText{298, "Too many posts were made to a semaphore."},
    MessageText{317, "The system cannot find message text for message number 0x%1 in the message file for %2."},
    MessageText{487, "Attempt to access invalid address."},
    MessageText{995,
                "The I/O operation has been aborted because of either a thread exit or an application "
                "request."},
    MessageText{996, "Overlapped I/O event is not in a signaled state."},
    MessageText{997, "Overlapped I/O operation is in progress."},
    MessageText{998, "Invalid access to memory location."},
    MessageText{1004, "Invalid flags."},
    MessageText{1009, "The configuration registry database is corrupt."},
    MessageText{1010, "The configuration registry key is invalid."},
    MessageText{1011, "The configuration registry key could not be opened."},
    MessageText{1012, "The configuration registry key could not be read."},
    MessageText{1013, "The configuration registry key could not be written."},
    MessageText{1015,
                "The registry is corrupted. The structure of one of the files containing registry data "
                "is corrupted, or the system's memory image of the file is corrupted, or the file could "
                "not be recovered because the alternate copy or log was absent or corrupted."},
    MessageText{1016,
                "An I/O operation initiated by the registry failed unrecoverably. The registry could "
                "not read in, or write out, or flush, one of the files that contain the system's image "
                "of the registry."},
    MessageText{1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    MessageText{1052, "The requested control is not valid for this service."},
    MessageText{1053, "The service did not respond to the start or control request in a timely fashion."},
    MessageText{1056, "An instance of the service is already running."},
    MessageText{1058,
                "The service cannot be started, either because it is disabled or because it has no enabled devices "
                "associated with it."},
    MessageText{1060, "The specified service does not exist as an installed service."},
    MessageText{1061, "The service cannot accept control messages at this time."},
    MessageText{1062, "The service has not been started."},
    MessageText{1063, "The service process could not connect to the service controller."},
    MessageText{1067, "The process terminated unexpectedly."},
    MessageText{1072, "The specified service has been marked for deletion."},
    MessageText{1073, "The specified service already exists."},
    MessageText{1083,
                "The executable program that this service is configured to run in does not implement the service."},
    MessageText{1114, "A dynamic link library (DLL) initialization routine failed."},
    MessageText{1132, "The base address or the file offset specified does not have the proper alignment."},
    MessageText{1159, "The message can be used only with synchronous operations."},
    MessageText{1167, "The device is not connected."},
    MessageText{1168, "Element not found."},
    MessageText{1223, "The operation was canceled by the user."},
    MessageText{1241, "The network address is invalid."},
    MessageText{1305, "The revision level is unknown."},
    MessageText{1314, "A required privilege is not held by the client."},
    MessageText{1332, "No mapping between account names and security IDs was done."},
    MessageText{1336, "The access control list (ACL) structure is invalid."},
    MessageText{1337, "The security ID structure is invalid."},
    MessageText{1338, "The security descriptor structure is invalid."},
    MessageText{1344, "No more memory is available for security information updates."},
    MessageText{1359, "An internal error occurred."},
    MessageText{1400, "Invalid window handle."},
    MessageText{1401, "Invalid menu handle."},
    MessageText{1403, "Invalid accelerator table handle."},
    MessageText{1406, "Cannot create a top-level child window."},
    MessageText{1407, "Cannot find window class."},
    MessageText{1408, "Invalid window; it belongs to other thread."},
    MessageText{1410, "Class already exists."},
    MessageText{1411, "Class does not exist."},
    MessageText{1412, "Class still has open windows."},
    MessageText{1413, "Invalid index."},
    MessageText{1418, "Thread does not have a clipboard open."},
    MessageText{1421, "Control ID not found."},
    MessageText{1439, "Invalid system-wide (SPI_*) parameter."},
    MessageText{1442, "The window is not a child window."},
    MessageText{1444, "Invalid thread identifier."},
    MessageText{1446, "Popup menu already active."},
    MessageText{1450, "Insufficient system resources exist to complete the requested service."},
    MessageText{1456, "A menu item was not found."},
    MessageText{1460, "This operation returned because the timeout period expired."},
    MessageText{1629, "The data supplied is of the wrong type."},
    MessageText{1722, "The RPC server is unavailable."},
    MessageText{1784, "The supplied user buffer is not valid for the requested operation."},
    MessageText{1796, "The specified port is unknown."},
    MessageText{1797, "The printer driver is unknown."},
    MessageText{1801, "The printer name is invalid."},
    MessageText{1802, "The printer already exists."},
    MessageText{1814, "The specified resource name cannot be found in the image file."},
    MessageText{1905, "The printer has been deleted."},
    MessageText{3000, "The specified print monitor is unknown."},
    MessageText{3003, "A StartDocPrinter call was not issued."},
    MessageText{3006, "The specified print monitor has already been installed."},
    MessageText{3008, "The requested operation is not allowed when there are jobs queued to the printer."},
    // Winsock's numbers share the space of the system's.
    MessageText{10004, "A blocking operation was interrupted by a call to WSACancelBlockingCall."},
    MessageText{10009, "The file handle supplied is not valid."},
    MessageText{10013, "An attempt was made to access a socket in a way forbidden by its access permissions."},
    MessageText{10014,
                "The system detected an invalid pointer address in attempting to use a pointer argument "
                "in a call."},
    MessageText{10022, "An invalid argument was supplied."},
    MessageText{10024, "Too many open sockets."},
    MessageText{10035, "A non-blocking socket operation could not be completed immediately."},
    MessageText{10036, "A blocking operation is currently executing."},
    MessageText{10037,
                "An operation was attempted on a non-blocking socket that already had an operation in "
                "progress."},
    MessageText{10038, "An operation was attempted on something that is not a socket."},
    MessageText{10039, "A required address was omitted from an operation on a socket."},
    MessageText{10040,
                "A message sent on a datagram socket was larger than the internal message buffer or some "
                "other network limit, or the buffer used to receive a datagram into was smaller than the "
                "datagram itself."},
    MessageText{10041,
                "A protocol was specified in the socket function call that does not support the "
                "semantics of the socket type requested."},
    MessageText{10042,
                "An unknown, invalid, or unsupported option or level was specified in a getsockopt or "
                "setsockopt call."},
    MessageText{10043,
                "The requested protocol has not been configured into the system, or no implementation "
                "for it exists."},
    MessageText{10044, "The support for the specified socket type does not exist in this address family."},
    MessageText{10045, "The attempted operation is not supported for the type of object referenced."},
    MessageText{10046,
                "The protocol family has not been configured into the system or no implementation for it "
                "exists."},
    MessageText{10047, "An address incompatible with the requested protocol was used."},
    MessageText{10048,
                "Only one usage of each socket address (protocol/network address/port) is normally "
                "permitted."},
    MessageText{10049, "The requested address is not valid in its context."},
    MessageText{10050, "A socket operation encountered a dead network."},
    MessageText{10051, "A socket operation was attempted to an unreachable network."},
    MessageText{10052,
                "The connection has been broken due to keep-alive activity detecting a failure while the "
                "operation was in progress."},
    MessageText{10053, "An established connection was aborted by the software in your host machine."},
    MessageText{10054, "An existing connection was forcibly closed by the remote host."},
    MessageText{10055,
                "An operation on a socket could not be performed because the system lacked sufficient "
                "buffer space or because a queue was full."},
    MessageText{10056, "A connect request was made on an already connected socket."},
    MessageText{10057,
                "A request to send or receive data was disallowed because the socket is not connected "
                "and (when sending on a datagram socket using a sendto call) no address was supplied."},
    MessageText{10058,
                "A request to send or receive data was disallowed because the socket had already been "
                "shut down in that direction with a previous shutdown call."},
    MessageText{10060,
                "A connection attempt failed because the connected party did not properly respond after "
                "a period of time, or established connection failed because connected host has failed "
                "to respond."},
    MessageText{10061, "No connection could be made because the target machine actively refused it."},
    MessageText{10064, "A socket operation failed because the destination host was down."},
    MessageText{10065, "A socket operation was attempted to an unreachable host."},
    MessageText{10091,
                "WSAStartup cannot function at this time because the underlying system it uses to "
                "provide network services is currently unavailable."},
    MessageText{10092, "The Windows Sockets version requested is not supported."},
    MessageText{10093, "Either the application has not called WSAStartup, or WSAStartup failed."},
    MessageText{11001, "No such host is known."},
    MessageText{11002,
                "This is usually a temporary error during hostname resolution and means that the local "
                "server did not receive a response from an authoritative server."},
    MessageText{11003, "A non-recoverable error occurred during a database lookup."},
    MessageText{11004, "The requested name is valid, but no data of the requested type was found."},
};

// Proves the order that the binary search in systemMessageText depends on. Comparing neighbours is
// enough: if each number is greater than the one before it, the whole table ascends. The check
// matters because std::lower_bound does not notice a disordered table. It would just step past
// some rows, and their numbers would answer null although their texts are there.
constexpr bool sortedByCode() {
  // Starts at 1 because each step looks back at row i - 1. The comparison is >= so that equal
  // neighbours fail as well: 1072 followed by another 1072 is refused just like 1073 followed by
  // 1072. With a duplicate, the search would stop at the first of the two and the second text
  // could never be reached.
  for (std::size_t i = 1; i < kMessages.size(); ++i)
    if (kMessages[i - 1].code >= kMessages[i].code) return false;
  // Gaps are no fault: 6 is followed by 8, and 7 simply has no text.
  return true;
}
// Stops the build when a row is out of place or a number is entered twice, so the mistake cannot
// show up later as a missing text. If 1056 were moved behind 1058, for example, the pair 1058,
// 1056 would make sortedByCode() false. The check costs nothing at run time, but it needs
// kMessages to stay constexpr.
static_assert(sortedByCode(), "message table must stay sorted by number");

}  // namespace

// Answers the English text of a Win32 or Winsock number, or null when the table has no row for it.
// Callers have to be ready for null, since the table does not cover every number. The text is a
// string literal: it stays valid for the life of the process and must not be freed. The function
// only reads constant data and does not touch the last error, so threads can call it at the same
// time and a caller can still read the last error afterwards.
const char* systemMessageText(DWORD code) {
  // An HRESULT made from a Win32 number (failure, facility 7) reads as
  // that number.
  if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFFu;
  // Finds the first row whose number is not less than `code`, which by now is a plain number:
  // 0x80070005 has become 5 and 0x80072746 has become 10054, while 0x80040005 has another upper
  // half, stays whole and lies beyond the last row. The mask loses nothing the table could match,
  // as its largest number, 11004, fits in 16 bits. The lambda compares a row with a bare number,
  // so no MessageText has to be made up for the search.
  auto it = std::lower_bound(kMessages.begin(), kMessages.end(), code,
                             [](const MessageText& m, DWORD c) { return m.code < c; });
  // lower_bound gives a position, not a match, so the row's number is compared again: 5 lands on
  // its own row and gives "Access is denied.", while 7 lands on the row of 8 and must answer null,
  // not the text about memory. The test against end() has to come first, because for a number
  // above 11004 there is no row to look into.
  return it != kMessages.end() && it->code == code ? it->text : nullptr;
}

}  // namespace platform
