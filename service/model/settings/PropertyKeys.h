// The property key descriptors and names shared by every module of the
// communication system. A descriptor names a property of a device's property
// text, gives its type and says whether clients may write it; the exported
// property functions, the device classes and the tasks all address
// properties by these texts.
#pragma once

// Builds property descriptors at compile time by joining string literals, so the three arguments
// must be literals and not variables. A descriptor holds the elements Name, Type and Access; the
// property functions take the name from it to find the value in a device's text, and compare type
// and access exactly with "Long", "String", "ByteArray" and "Writeable". Type and access belong to
// the descriptor and not to the stored value, so two descriptors can address one element with
// different rights. The namespaces after the descriptors hold bare names and values, which are not
// descriptors.
#define PNQT_PROPERTY_KEY(name, type, access) "<Name>" name "</Name><Type>" type "</Type><Access>" access "</Access>"

namespace PropertyKey {
// Read and written by the device model and the service core.
inline constexpr const char* Handle = PNQT_PROPERTY_KEY("Handle", "Long", "ReadOnly");
// Its value is one of the DeviceKind texts, such as "CpdPrinter".
inline constexpr const char* Device = PNQT_PROPERTY_KEY("Device", "String", "ReadOnly");
// Selects the plug-in: Transports::getConnectionManager() and getVisitorManager() go by this value
// of the device's text.
inline constexpr const char* Transport = PNQT_PROPERTY_KEY("Transport", "String", "ReadOnly");
// PropertyName::Portname is the bare name of the same element.
inline constexpr const char* Portname = PNQT_PROPERTY_KEY("Portname", "String", "Writeable");
inline constexpr const char* PortType = PNQT_PROPERTY_KEY("PortType", "String", "Writeable");
inline constexpr const char* Address = PNQT_PROPERTY_KEY("Address", "String", "Writeable");
// ReadOnly binds the IfWriteable setters; the plain setters do not look at the access, so the
// program itself can still store the value.
inline constexpr const char* Pid = PNQT_PROPERTY_KEY("Pid", "Long", "ReadOnly");
inline constexpr const char* Vid = PNQT_PROPERTY_KEY("Vid", "Long", "ReadOnly");
inline constexpr const char* Unverified = PNQT_PROPERTY_KEY("Unverified", "Long", "ReadOnly");
// A Long is stored as unsigned decimal: -1 is written as "4294967295" and reads back as -1.
inline constexpr const char* SpoolerJobId = PNQT_PROPERTY_KEY("SpoolerJobId", "Long", "Writeable");
inline constexpr const char* NpaSupported = PNQT_PROPERTY_KEY("NpaSupported", "Long", "Writeable");
inline constexpr const char* QueueName = PNQT_PROPERTY_KEY("QueueName", "String", "Writeable");
inline constexpr const char* UserName = PNQT_PROPERTY_KEY("UserName", "String", "Writeable");
inline constexpr const char* JobName = PNQT_PROPERTY_KEY("JobName", "String", "Writeable");
inline constexpr const char* HostName = PNQT_PROPERTY_KEY("HostName", "String", "Writeable");
inline constexpr const char* QueueNumber = PNQT_PROPERTY_KEY("QueueNumber", "String", "Writeable");
inline constexpr const char* TrueEndOfJob = PNQT_PROPERTY_KEY("TrueEndOfJob", "Long", "Writeable");
// Bytes are stored as two hexadecimal digits each, so the three bytes 01, 0A and FF become
// "010AFF".
inline constexpr const char* NpaRevisionLevel = PNQT_PROPERTY_KEY("NpaRevisionLevel", "ByteArray", "Writeable");
inline constexpr const char* MaxWritePacketSize = PNQT_PROPERTY_KEY("MaxWritePacketSize", "Long", "Writeable");

// Used by the transport plug-ins, discovery and the service core.
inline constexpr const char* TransportType = PNQT_PROPERTY_KEY("TransportType", "String", "ReadOnly");
// The element name contains a space that the identifier does not show; the stored text has to be
// matched with it.
inline constexpr const char* PrinterModel = PNQT_PROPERTY_KEY("Printer Model", "String", "ReadOnly");
inline constexpr const char* PcName = PNQT_PROPERTY_KEY("PcName", "String", "Writeable");
inline constexpr const char* CodePage = PNQT_PROPERTY_KEY("CodePage", "String", "Writeable");
inline constexpr const char* PinNumber = PNQT_PROPERTY_KEY("PinNumber", "String", "Writeable");
inline constexpr const char* Verify = PNQT_PROPERTY_KEY("Verify", "Long", "Writeable");
inline constexpr const char* SilentInstall = PNQT_PROPERTY_KEY("SilentInstall", "String", "Writeable");
inline constexpr const char* TickCount = PNQT_PROPERTY_KEY("TickCount", "Long", "Writeable");
// A Long comes back signed, so a stored 3232235777 is returned as -1062731519; cast it to DWORD
// before comparing or shifting.
inline constexpr const char* IpAddress = PNQT_PROPERTY_KEY("IpAddress", "Long", "Writeable");
inline constexpr const char* IpPort = PNQT_PROPERTY_KEY("IpPort", "Long", "ReadOnly");
// A single number, unlike the String properties RemoteSubnets and Subnets, which are separate
// elements.
inline constexpr const char* Subnet = PNQT_PROPERTY_KEY("Subnet", "Long", "ReadOnly");
// Shares its element with BroadcastString. Reading it as a Long takes the leading digits only, so
// a text "12.5" stored through the other descriptor gives 12.
inline constexpr const char* Broadcast = PNQT_PROPERTY_KEY("Broadcast", "Long", "ReadOnly");
inline constexpr const char* Nickname = PNQT_PROPERTY_KEY("Nickname", "String", "Writeable");
// Shares its element with IpMaskString; both are read-only, and they differ just in the type a
// getter will accept.
inline constexpr const char* IpMask = PNQT_PROPERTY_KEY("IpMask", "Long", "ReadOnly");
// A text in an element of its own; setting it does not change the numeric IpAddress.
inline constexpr const char* IpDeviceAddress = PNQT_PROPERTY_KEY("IpDeviceAddress", "String", "Writeable");
inline constexpr const char* LocalSubnet = PNQT_PROPERTY_KEY("LocalSubnet", "Long", "Writeable");
inline constexpr const char* RemoteSubnets = PNQT_PROPERTY_KEY("RemoteSubnets", "String", "Writeable");
// Not the same element as PortNumber or IpPort; a value stored under one is not found under the
// others.
inline constexpr const char* PortId = PNQT_PROPERTY_KEY("PortId", "Long", "ReadOnly");
inline constexpr const char* ChannelId = PNQT_PROPERTY_KEY("ChannelId", "Long", "ReadOnly");
inline constexpr const char* SerialNumber = PNQT_PROPERTY_KEY("SerialNumber", "String", "ReadOnly");
inline constexpr const char* DevicePath = PNQT_PROPERTY_KEY("DevicePath", "String", "ReadOnly");
inline constexpr const char* ReadPacketSize = PNQT_PROPERTY_KEY("ReadPacketSize", "Long", "ReadOnly");
inline constexpr const char* ReadPacketSize2 = PNQT_PROPERTY_KEY("ReadPacketSize2", "Long", "ReadOnly");
inline constexpr const char* WritePacketSize = PNQT_PROPERTY_KEY("WritePacketSize", "Long", "ReadOnly");
inline constexpr const char* UsbName = PNQT_PROPERTY_KEY("UsbName", "String", "ReadOnly");
// Read-only here, while PortNumberWriteable addresses the same element for clients that may set
// it. Pass that descriptor, not this one, to the IfWriteable setters.
inline constexpr const char* PortNumber = PNQT_PROPERTY_KEY("PortNumber", "Long", "ReadOnly");
// Endpoints 1 to 3 each have a type, a device path suffix and a maximum packet size. The number is
// part of the element name, so a further endpoint needs three new descriptors.
inline constexpr const char* Endpoint1Type = PNQT_PROPERTY_KEY("Endpoint1Type", "String", "ReadOnly");
inline constexpr const char* Endpoint2Type = PNQT_PROPERTY_KEY("Endpoint2Type", "String", "ReadOnly");
inline constexpr const char* Endpoint3Type = PNQT_PROPERTY_KEY("Endpoint3Type", "String", "ReadOnly");
// Held apart from DevicePath, so reading that property does not include the suffix.
inline constexpr const char* Endpoint1DevicePathSuffix =
    PNQT_PROPERTY_KEY("Endpoint1DevicePathSuffix", "String", "ReadOnly");
inline constexpr const char* Endpoint2DevicePathSuffix =
    PNQT_PROPERTY_KEY("Endpoint2DevicePathSuffix", "String", "ReadOnly");
inline constexpr const char* Endpoint3DevicePathSuffix =
    PNQT_PROPERTY_KEY("Endpoint3DevicePathSuffix", "String", "ReadOnly");
// A number, unlike the two String properties of the same endpoint; getStringProperty() answers
// ERROR_DATATYPE_MISMATCH for it.
inline constexpr const char* Endpoint1MaxPacketSize = PNQT_PROPERTY_KEY("Endpoint1MaxPacketSize", "Long", "ReadOnly");
inline constexpr const char* Endpoint2MaxPacketSize = PNQT_PROPERTY_KEY("Endpoint2MaxPacketSize", "Long", "ReadOnly");
inline constexpr const char* Endpoint3MaxPacketSize = PNQT_PROPERTY_KEY("Endpoint3MaxPacketSize", "Long", "ReadOnly");
// The same element as IpMask, read as a text.
inline constexpr const char* IpMaskString = PNQT_PROPERTY_KEY("IpMask", "String", "ReadOnly");
// The first of a run of writeable properties that goes on to ResolveAddresses and TeojTimeoutAsap;
// a client may set these through the IfWriteable setters.
inline constexpr const char* AdapterModelName = PNQT_PROPERTY_KEY("AdapterModelName", "String", "Writeable");
inline constexpr const char* UdpPort = PNQT_PROPERTY_KEY("UdpPort", "Long", "Writeable");
inline constexpr const char* DiscoveryMethod = PNQT_PROPERTY_KEY("DiscoveryMethod", "String", "Writeable");
inline constexpr const char* Refiner = PNQT_PROPERTY_KEY("Refiner", "String", "Writeable");
inline constexpr const char* NumberOfPorts = PNQT_PROPERTY_KEY("NumberOfPorts", "Long", "Writeable");
// The length is not part of the descriptor: call getByteArrayProperty() with a null buffer to
// learn it, then again with enough room.
inline constexpr const char* AdapterPorts = PNQT_PROPERTY_KEY("AdapterPorts", "ByteArray", "Writeable");
inline constexpr const char* PortNpaStatus = PNQT_PROPERTY_KEY("PortNpaStatus", "ByteArray", "Writeable");
// The same element as PortNumber, writeable.
inline constexpr const char* PortNumberWriteable = PNQT_PROPERTY_KEY("PortNumber", "Long", "Writeable");
// Plural and a text; Subnet, without the s, is a read-only Long in a different element.
inline constexpr const char* Subnets = PNQT_PROPERTY_KEY("Subnets", "String", "Writeable");
// Separate from Unverified, which is a read-only Long; setting one leaves the other as it was.
inline constexpr const char* UnverifiedAddress = PNQT_PROPERTY_KEY("UnverifiedAddress", "String", "Writeable");
inline constexpr const char* Ranges = PNQT_PROPERTY_KEY("Ranges", "String", "Writeable");
// The same element as Broadcast, as a writeable text.
inline constexpr const char* BroadcastString = PNQT_PROPERTY_KEY("Broadcast", "String", "Writeable");
inline constexpr const char* Unicast = PNQT_PROPERTY_KEY("Unicast", "String", "Writeable");
// There is no Boolean type among the descriptors, so a yes or no has to travel as a Long.
inline constexpr const char* BeenRefined = PNQT_PROPERTY_KEY("BeenRefined", "Long", "Writeable");
inline constexpr const char* MinAddress = PNQT_PROPERTY_KEY("MinAddress", "String", "Writeable");
inline constexpr const char* MaxAddress = PNQT_PROPERTY_KEY("MaxAddress", "String", "Writeable");
inline constexpr const char* ResolveAddresses = PNQT_PROPERTY_KEY("ResolveAddresses", "Long", "Writeable");
inline constexpr const char* TeojTimeoutAsap = PNQT_PROPERTY_KEY("TeojTimeoutAsap", "Long", "Writeable");
// Stored without separators: six bytes take twelve hexadecimal digits.
inline constexpr const char* MacAddress = PNQT_PROPERTY_KEY("MacAddress", "ByteArray", "ReadOnly");
inline constexpr const char* IpGateway = PNQT_PROPERTY_KEY("IpGateway", "Long", "ReadOnly");
// Writeable and in its own element, unlike the read-only IpPort.
inline constexpr const char* LocalIpPort = PNQT_PROPERTY_KEY("LocalIpPort", "Long", "Writeable");
inline constexpr const char* UsbPort = PNQT_PROPERTY_KEY("UsbPort", "Long", "ReadOnly");
}  // namespace PropertyKey

// Plain property names.
namespace PropertyName {
// Bare element names, for code that looks a property up directly. Given to a typed getter in place
// of a descriptor, such a name fails with ERROR_DATATYPE_MISMATCH, because it holds no Type
// element.
inline constexpr const char* Portname = "Portname";
inline constexpr const char* Handle = "Handle";
inline constexpr const char* IpAddress = "IpAddress";
// Written with a small n, whereas the element of PropertyKey::HostName is "HostName"; the two
// texts are not interchangeable.
inline constexpr const char* Hostname = "Hostname";
}  // namespace PropertyName

// The values of a device's "Device" property.
namespace DeviceKind {
// These texts are stored in device records, so changing one would stop existing records from
// matching.
inline constexpr const char* CpdPrinter = "CpdPrinter";
inline constexpr const char* BpdPrinter = "BpdPrinter";
// The value is all capitals, unlike its neighbours and its own identifier; compare with the
// constant and do not retype it.
inline constexpr const char* CpdNpa00 = "CPDNPA00";
inline constexpr const char* CpdScanner = "CpdScanner";
inline constexpr const char* BpdScanner = "BpdScanner";
inline constexpr const char* CpdHid = "CpdHid";
inline constexpr const char* BpdHid = "BpdHid";
}  // namespace DeviceKind

// Transport names (with TransportName in protocols/TransportNames.h) and the
// words that name groups of transports.
namespace TransportKind {
// Transport names serve as value names in the registry lists. Transports::matchTransportFilter()
// compares them without regard to case.
inline constexpr const char* Usb1 = "USB1";
inline constexpr const char* Dov3 = "DOV3";
inline constexpr const char* Daz1 = "DAZ1";
// Mixed case, so an exact comparison with "ipv4" fails, although the transport filter accepts that
// spelling as a network transport.
inline constexpr const char* IPv4 = "IPv4";
// Counts as local in the transport filter, like USB1.
inline constexpr const char* Par1 = "PAR1";
// Stands for both lists, local names before network names. Group words must be spelled exactly for
// getTransportNames(), which takes "local_transport" for the name of a transport.
inline constexpr const char* All = "ALL_TRANSPORT";
// Also the kind a plug-in reports about itself; addTransport() chooses the registry list by this
// word or the next one.
inline constexpr const char* Local = "LOCAL_TRANSPORT";
inline constexpr const char* Network = "NETWORK_TRANSPORT";
}  // namespace TransportKind
