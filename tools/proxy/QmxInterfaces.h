// The COM interfaces of the communication server: `IQmx`, through which
// every client reaches the service library, and `IEvents`, the sink each
// client hands to the server for its device events. Each interface is one
// table of its methods in slot order (after the three of IUnknown); the
// declarations below, the client's proxies and the server's stubs of the
// proxy library PNQTprox are all made from these tables, so that the two
// ends of a call cannot read it differently.
//
// Kinds (platform/com/marshal.h): Long, LongOut, LongInOut, Text (may be
// null), TextRef (never null), BytesIn<n>, BytesOut<n>, BytesInOut<n> (n: the
// position of the size parameter, `result` being 0), BytesOutLength<n>
// (room n, returned length the in-out parameter after n), Riid, Interface<r> (r: the position of its
// interface id).
//
// The interface ids are not compiled in: they are the Runtime values
// "ServerIID" and "EventSinkIID"; the registration of the proxy library
// names each interface in HKEY_CLASSES_ROOT "Interface\<iid>" (its default
// value "IQmx" or "IEvents").
#pragma once

#include "platform/com/marshal.h"

// Every method answers S_OK and brings the operation's Win32 result in
// `result`, except for the interface check of the registrations.
#define PNQT_IQMX_METHODS(M)                                                                                      \
  M(3, Enumprinters, (LongOut, result), (Long, clientId), (Text, transport), (Text, filter), (BytesOut<5>, handles), \
    (Long, size))                                                                                                 \
  M(4, enumSpecificPrinter, (LongOut, result), (Long, clientId), (Text, portName), (LongOut, handle))             \
  M(5, getClientId, (LongOut, result), (LongOut, clientId), (Text, name))                                        \
  M(6, discovery, (LongOut, result), (Long, clientId), (Text, transport), (TextRef, argument))                    \
  M(7, getDiscoveryDefaults, (LongOut, result), (Long, clientId), (Text, transport), (BytesOut<4>, defaults),     \
    (Long, size), (LongOut, length))                                                                              \
  M(8, setDiscoveryDefaults, (LongOut, result), (Long, clientId), (Text, transport), (Text, defaults))            \
  M(9, setClientInfo, (LongOut, result), (Long, clientId), (Text, key), (Text, value))                           \
  M(10, openPrinter, (LongOut, result), (Long, clientId), (Long, handle))                                         \
  M(11, closePrinter, (LongOut, result), (Long, clientId), (Long, handle))                                        \
  M(12, startJobPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Long, spoolerJobId), (Text, job1), \
    (Text, job2), (Text, job3), (Text, job4))                                                                     \
  M(13, writePrinter, (LongOut, result), (Long, clientId), (Long, handle), (BytesIn<4>, data), (Long, size),      \
    (LongOut, written))                                                                                           \
  M(14, endJobPrinter, (LongOut, result), (Long, clientId), (Long, handle))                                       \
  M(15, cancelJobPrinter, (LongOut, result), (Long, clientId), (Long, handle))                                    \
  M(16, exchangeNpaPrinter, (LongOut, result), (Long, clientId), (Long, handle), (BytesIn<4>, request),           \
    (Long, requestSize), (BytesOut<6>, reply), (Long, replySize), (LongInOut, replyLength))                       \
  M(17, getCachePrinter, (LongOut, result), (Long, clientId), (Long, handle), (BytesInOut<4>, cache), (Long, size), \
    (LongOut, length))                                                                                            \
  M(18, getStringPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (BytesOut<5>, value),  \
    (Long, size), (LongOut, length))                                                                              \
  M(19, getByteArrayPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key),                    \
    (BytesOutLength<5>, value), (Long, size), (LongInOut, length))                                            \
  M(20, getLongPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (LongOut, value))      \
  M(21, registerForAlertsPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Long, mask), (Riid, riid), \
    (Interface<4>, sink))                                                                                         \
  M(22, registerForNotificationsPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Long, category),    \
    (Riid, riid), (Interface<4>, sink))                                                                           \
  M(23, unregisterForAlertsPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Long, ignored))         \
  M(24, unregisterForNotificationsPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Long, ignored))  \
  M(25, setStringPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (BytesIn<5>, value),   \
    (Long, size))                                                                                                 \
  M(26, setLongPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (Long, value))          \
  M(27, setByteArrayPrinter, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (BytesIn<5>, value), \
    (Long, size))                                                                                                 \
  M(28, getCurrentStatePrinter, (LongOut, result), (Long, clientId), (Long, handle), (LongInOut, state))         \
  M(29, validatePortName, (LongOut, result), (Long, clientId), (Text, portName))                                  \
  M(30, deletePrinter, (LongOut, result), (Long, clientId), (Long, handle))                                       \
  M(31, enumScanners, (LongOut, result), (Long, clientId), (Text, transport), (BytesOut<4>, handles), (Long, size)) \
  M(32, enumSpecificScanner, (LongOut, result), (Long, clientId), (Text, name), (LongOut, handle))               \
  M(33, openScanner, (LongOut, result), (Long, clientId), (Long, handle))                                         \
  M(34, closeScanner, (LongOut, result), (Long, clientId), (Long, handle))                                        \
  M(35, startJobScanner, (LongOut, result), (Long, clientId), (Long, handle), (Text, job))                        \
  M(36, endJobScanner, (LongOut, result), (Long, clientId), (Long, handle))                                       \
  M(37, cancelJobScanner, (LongOut, result), (Long, clientId), (Long, handle))                                    \
  M(38, exchangeDataScanner, (LongOut, result), (Long, clientId), (Long, handle), (BytesIn<4>, request),          \
    (Long, requestSize), (BytesOut<6>, reply), (Long, replySize), (LongInOut, replyLength))                       \
  M(39, getStringScanner, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (BytesOut<5>, value),  \
    (Long, size), (LongOut, length))                                                                              \
  M(40, getLongScanner, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (LongOut, value))      \
  M(41, deleteScanner, (LongOut, result), (Long, clientId), (Long, handle))                                       \
  M(42, registerForAsyncDataScanner, (LongOut, result), (Long, clientId), (Long, handle), (Long, mask),           \
    (Riid, riid), (Interface<4>, sink))                                                                           \
  M(43, unregisterForAsyncDataScanner, (LongOut, result), (Long, clientId), (Long, handle))                       \
  M(44, setJobLongScanner, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (Long, value))       \
  M(45, setJobStringScanner, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (Text, value))     \
  M(46, getCurrentStateScanner, (LongOut, result), (Long, clientId), (Long, handle), (LongInOut, state))         \
  M(47, enumHids, (LongOut, result), (Long, clientId), (Text, transport), (Text, filter), (BytesOut<5>, handles),  \
    (Long, size))                                                                                                 \
  M(48, enumSpecificHid, (LongOut, result), (Long, clientId), (Text, portName), (LongOut, handle))               \
  M(49, openHid, (LongOut, result), (Long, clientId), (Long, handle))                                             \
  M(50, closeHid, (LongOut, result), (Long, clientId), (Long, handle))                                            \
  M(51, registerForReportsHid, (LongOut, result), (Long, clientId), (Long, handle), (Riid, riid),                 \
    (Interface<3>, sink))                                                                                         \
  M(52, unregisterForReportsHid, (LongOut, result), (Long, clientId), (Long, handle))                             \
  M(53, registerForNotificationsHid, (LongOut, result), (Long, clientId), (Long, handle), (Riid, riid),           \
    (Interface<3>, sink))                                                                                         \
  M(54, unregisterForNotificationsHid, (LongOut, result), (Long, clientId), (Long, handle))                       \
  M(55, deleteHid, (LongOut, result), (Long, clientId), (Long, handle))                                           \
  M(56, getStringHid, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (BytesOut<5>, value),      \
    (Long, size), (LongOut, length))                                                                              \
  M(57, getLongHid, (LongOut, result), (Long, clientId), (Long, handle), (Text, key), (LongOut, value))          \
  M(58, getCurrentStateHid, (LongOut, result), (Long, clientId), (Long, handle), (LongInOut, state))             \
  M(59, getHostInfo, (LongOut, result), (Long, clientId), (Text, key), (BytesOut<4>, value), (Long, size),        \
    (LongOut, length))                                                                                            \
  M(60, setHostInfo, (LongOut, result), (Long, clientId), (Text, key), (BytesIn<4>, value), (Long, size))         \
  M(61, enumWindowsScanners, (LongOut, result), (Long, clientId), (Text, transport), (BytesOut<4>, list),         \
    (Long, size))                                                                                                 \
  M(62, enumWindowsHids, (LongOut, result), (Long, clientId), (Text, transport), (BytesOut<4>, list), (Long, size))

// The sink's methods; the server tests each HRESULT for failure.
#define PNQT_IEVENTS_METHODS(M)                                                                                   \
  M(3, onAlert, (Long, handle), (BytesIn<2>, alert), (Long, length), (Long, clientId))                            \
  M(4, onNotification, (Long, handle), (Long, category), (Long, id), (BytesIn<4>, data), (Long, size),            \
    (Long, clientId))                                                                                             \
  M(5, onAsyncData, (Long, handle), (Long, type), (BytesIn<3>, data), (Long, size), (Long, clientId),             \
    (Long, context))                                                                                              \
  M(6, onReport, (Long, clientId), (Long, handle), (BytesIn<3>, report), (Long, size))

class IQmx : public IUnknown {
 public:
  PNQT_IQMX_METHODS(PNQT_COM_DECLARE_METHOD)

 protected:
  ~IQmx() = default;
};

class IEvents : public IUnknown {
 public:
  PNQT_IEVENTS_METHODS(PNQT_COM_DECLARE_METHOD)

 protected:
  ~IEvents() = default;
};

// The names under which the registration lists the two interfaces.
inline constexpr const char* kQmxInterfaceName = "IQmx";
inline constexpr const char* kEventsInterfaceName = "IEvents";
