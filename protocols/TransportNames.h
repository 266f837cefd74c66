// The names the service library and every transport plug-in share: the
// connection (channel) names given to a connection manager, the visitor
// names given to a visitor manager and the transport names. A name is
// compared as a whole, case-sensitively.
#pragma once

namespace ConnectionName {
inline constexpr const char* cache = "cache";
inline constexpr const char* bidi = "bidi";
inline constexpr const char* print = "print";
inline constexpr const char* alert = "alert";
inline constexpr const char* configuration = "configuration";
inline constexpr const char* discovery = "discovery";
inline constexpr const char* report = "report";
// The null device that stands in where no transport supplies a connection.
inline constexpr const char* null = "null";
}  // namespace ConnectionName

namespace VisitorName {
inline constexpr const char* escCommand = "escCommandVisitor";
inline constexpr const char* escData = "escDataVisitor";
inline constexpr const char* npaData = "npaDataVisitor";
inline constexpr const char* xmlData = "xmlDataVisitor";
inline constexpr const char* discovery = "discoveryVisitor";
inline constexpr const char* cache = "cacheVisitor";
inline constexpr const char* flushPrintBuffer = "flushPrintBufferVisitor";
inline constexpr const char* objectStoreData = "objectStoreDataVisitor";
inline constexpr const char* teojInfo = "teojInfoVisitor";
inline constexpr const char* namePrintJob = "namePrintJobVisitor";
inline constexpr const char* jobHeader = "jobHeaderVisitor";
inline constexpr const char* setNpaWrapMode = "setNpaWrapModeVisitor";
inline constexpr const char* setNonNpaPrinter = "setNonNpaPrinterVisitor";
inline constexpr const char* startNpaMode = "startNpaModeVisitor";
inline constexpr const char* nonBlockingWrite = "nonBlockingWriteVisitor";
inline constexpr const char* getNpaMode = "getNpaModeVisitor";
inline constexpr const char* setMaxPacketSize = "setMaxPacketSizeVisitor";
inline constexpr const char* teoj = "teojVisitor";
inline constexpr const char* startScan = "startScanVisitor";
inline constexpr const char* registerScanHost = "registerScanHostVisitor";
inline constexpr const char* openHid = "openHidVisitor";
inline constexpr const char* usb1ProtocolParms = "usb1ProtocolParmsVisitor";
inline constexpr const char* usb1AdapterParms = "usb1AdapterParmsVisitor";
}  // namespace VisitorName

namespace TransportName {
inline constexpr const char* usb1 = "USB1";
inline constexpr const char* par1 = "PAR1";
}  // namespace TransportName
