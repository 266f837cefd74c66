// Networking of the platform layer: Winsock, the IP Helper's adapter list and
// NetBIOS adapter status, as the modules "ws2_32.dll", "iphlpapi.dll" and
// "NetApi32" of the program folder export them (ws2_32.so, iphlpapi.so,
// NetApi32.so), on BSD sockets. The system never links these: it loads the
// module by name (LoadLibraryA) and resolves each function by its Windows
// name (GetProcAddress), so this header declares the records, constants and
// one function-pointer type per export, and states what each export does.
//
// Only IPv4 exists here (AF_INET). Every export that fails sets the thread's
// last error (WSAGetLastError is GetLastError) to a WSA number below; their
// texts come from FormatMessageA. A call that succeeds leaves the last error
// alone.
//
// This header and the host's socket headers (<sys/socket.h>, <netinet/in.h>,
// <net/if.h> ...) do not mix in one file: their names are the same and their
// values differ (SOL_SOCKET, FIONBIO, AF_INET6 ...). The host's fd_set and
// timeval are always in scope, so the Windows shapes of those two are
// winsock::fd_set and winsock::timeval, named FD_SET and TIMEVAL here.
//
// Also: the port settings through which every port that the system fixes can
// be moved (platform::net::fixedPort), so that tests run devices beside each
// other, and the layer's "ping" program (bin/ping).
#pragma once

#include "platform/base/base.h"

#if defined(SOL_SOCKET) || defined(FIONBIO) || defined(INADDR_ANY) || defined(IFF_UP)
#error "platform/net/net.h and the host's socket headers cannot be used in one file"
#endif

#define WSAAPI

// ------------------------------------------------------------------ sockets

// A socket handle: a pointer-sized value that the layer issues. Values are
// never reused within a process, so a value kept after closesocket names no
// socket (WSAENOTSOCK) rather than another one.
using SOCKET = UINT_PTR;
inline constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int AF_UNSPEC = 0;
inline constexpr int AF_INET = 2;
inline constexpr int AF_INET6 = 23;  // refused: WSAEAFNOSUPPORT
inline constexpr int PF_INET = AF_INET;

inline constexpr int SOCK_STREAM = 1;
inline constexpr int SOCK_DGRAM = 2;
inline constexpr int SOCK_RAW = 3;

inline constexpr int IPPROTO_IP = 0;
inline constexpr int IPPROTO_ICMP = 1;
inline constexpr int IPPROTO_TCP = 6;
inline constexpr int IPPROTO_UDP = 17;

// Addresses in network byte order (as in_addr holds them).
inline constexpr ULONG INADDR_ANY = 0x00000000;
inline constexpr ULONG INADDR_BROADCAST = 0xFFFFFFFFu;
inline constexpr ULONG INADDR_NONE = 0xFFFFFFFFu;
// In host order; htonl it for a sockaddr_in.
inline constexpr ULONG INADDR_LOOPBACK = 0x7F000001;

// Flags of send, sendto, recv, recvfrom.
inline constexpr int MSG_OOB = 0x1;
inline constexpr int MSG_PEEK = 0x2;
inline constexpr int MSG_DONTROUTE = 0x4;
inline constexpr int MSG_WAITALL = 0x8;

// shutdown
inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

// setsockopt and getsockopt: the options the layer knows. Any other level or
// option fails with WSAENOPROTOOPT.
inline constexpr int SOL_SOCKET = 0xFFFF;
inline constexpr int SO_REUSEADDR = 0x0004;   // BOOL
inline constexpr int SO_BROADCAST = 0x0020;   // BOOL; sending to a broadcast address needs it
inline constexpr int SO_LINGER = 0x0080;      // LINGER
inline constexpr int SO_SNDTIMEO = 0x1005;    // DWORD milliseconds, 0 = wait without limit
inline constexpr int SO_RCVTIMEO = 0x1006;    // DWORD milliseconds, 0 = wait without limit
inline constexpr int SO_ERROR = 0x1007;       // int, getsockopt only: the pending error, then cleared
inline constexpr int TCP_NODELAY = 0x0001;    // BOOL at level IPPROTO_TCP

// ioctlsocket
inline constexpr LONG FIONBIO = static_cast<LONG>(0x8004667Eu);  // ULONG: non-zero = non-blocking

// WSAIoctl control codes.
// Out: an array of INTERFACE_INFO, one per IPv4 address of this computer
// (loopback included). In: nothing.
inline constexpr DWORD SIO_GET_INTERFACE_LIST = 0x4004747F;
// In: a sockaddr (the destination). Out: a sockaddr_in, the local address
// through which that destination is reached. Nothing is sent.
inline constexpr DWORD SIO_ROUTING_INTERFACE_QUERY = 0xC8000014u;

// INTERFACE_INFO flags.
inline constexpr ULONG IFF_UP = 0x01;  // up and connected (a link without carrier is not up)
inline constexpr ULONG IFF_BROADCAST = 0x02;
inline constexpr ULONG IFF_LOOPBACK = 0x04;
inline constexpr ULONG IFF_POINTTOPOINT = 0x08;
inline constexpr ULONG IFF_MULTICAST = 0x10;

inline constexpr WORD WSADESCRIPTION_LEN = 256;
inline constexpr WORD WSASYS_STATUS_LEN = 128;

// ------------------------------------------------------------ WSA errors

inline constexpr int WSAEINTR = 10004;         // a blocking call ended by closesocket
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;        // broadcast without SO_BROADCAST
inline constexpr int WSAEFAULT = 10014;        // null pointer or a length too small
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;   // non-blocking socket: nothing to do now
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;      // a non-blocking connect is under way
inline constexpr int WSAENOTSOCK = 10038;      // no such socket (never issued or closed)
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;      // datagram longer than the buffer (the buffer is filled)
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;    // TCP reset; UDP: a datagram refused by the host
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;     // connect or SO_RCVTIMEO/SO_SNDTIMEO expired
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSASYSNOTREADY = 10091;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;  // a call before WSAStartup or after the last WSACleanup
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;
inline constexpr int WSANO_RECOVERY = 11003;
inline constexpr int WSANO_DATA = 11004;

// ---------------------------------------------------------------- records

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// An IPv4 address in network byte order.
struct in_addr {
  ULONG s_addr;
};
using IN_ADDR = in_addr;
static_assert(sizeof(in_addr) == 4);

struct sockaddr {
  USHORT sa_family;
  char sa_data[14];
};
using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
static_assert(sizeof(sockaddr) == 16);

// Port and address in network byte order.
struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;
  in_addr sin_addr;
  char sin_zero[8];
};
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
static_assert(sizeof(sockaddr_in) == 16);

// The old 24-byte IPv6 address record; only its size matters here (it sets
// the size of sockaddr_gen).
struct sockaddr_in6_old {
  SHORT sin6_family;
  USHORT sin6_port;
  ULONG sin6_flowinfo;
  BYTE sin6_addr[16];
};
static_assert(sizeof(sockaddr_in6_old) == 24);

union sockaddr_gen {
  sockaddr Address;
  sockaddr_in AddressIn;
  sockaddr_in6_old AddressIn6;
};
static_assert(sizeof(sockaddr_gen) == 24);

// One IPv4 address of an interface, as SIO_GET_INTERFACE_LIST lists them: 76
// bytes, which callers count on ("bytes returned / 76").
struct INTERFACE_INFO {
  ULONG iiFlags;
  sockaddr_gen iiAddress;
  sockaddr_gen iiBroadcastAddress;  // the directed broadcast of the subnet, 0 when none
  sockaddr_gen iiNetmask;
};
using LPINTERFACE_INFO = INTERFACE_INFO*;
static_assert(sizeof(INTERFACE_INFO) == 76);

// A host entry; the layer keeps one per thread, overwritten by the thread's
// next gethostbyname or gethostbyaddr (at most 35 addresses, a name of at
// most 255 characters).
struct hostent {
  char* h_name;
  char** h_aliases;  // always an empty list
  SHORT h_addrtype;  // AF_INET
  SHORT h_length;    // 4
  char** h_addr_list;  // addresses (network order), ended by a null pointer
};
using HOSTENT = hostent;
using PHOSTENT = hostent*;
using LPHOSTENT = hostent*;

struct linger {
  USHORT l_onoff;
  USHORT l_linger;  // seconds
};
using LINGER = linger;

namespace winsock {

// The Windows select set: a count and the sockets themselves (not a bit
// mask of descriptors as on the host).
inline constexpr UINT kFdSetCapacity = 64;
struct fd_set {
  UINT fd_count;
  SOCKET fd_array[kFdSetCapacity];
};

struct timeval {
  LONG tv_sec;
  LONG tv_usec;
};

// The set operations (the system's FD_ZERO, FD_SET, FD_CLR, FD_ISSET
// macros, which the host's headers take for their own sets).
inline void fdZero(fd_set& set) { set.fd_count = 0; }
inline bool fdIsSet(SOCKET socket, const fd_set& set) {
  for (UINT i = 0; i < set.fd_count && i < kFdSetCapacity; ++i)
    if (set.fd_array[i] == socket) return true;
  return false;
}
// A full set stays unchanged, as the system's macro leaves it.
inline void fdSet(SOCKET socket, fd_set& set) {
  if (!fdIsSet(socket, set) && set.fd_count < kFdSetCapacity) set.fd_array[set.fd_count++] = socket;
}
inline void fdClear(SOCKET socket, fd_set& set) {
  for (UINT i = 0; i < set.fd_count; ++i) {
    if (set.fd_array[i] != socket) continue;
    for (UINT j = i + 1; j < set.fd_count; ++j) set.fd_array[j - 1] = set.fd_array[j];
    --set.fd_count;
    return;
  }
}

}  // namespace winsock

using FD_SET = winsock::fd_set;
using PFD_SET = winsock::fd_set*;
using LPFD_SET = winsock::fd_set*;
using TIMEVAL = winsock::timeval;
using PTIMEVAL = winsock::timeval*;
using LPTIMEVAL = winsock::timeval*;

struct WSAOVERLAPPED;
using LPWSAOVERLAPPED = WSAOVERLAPPED*;
using LPWSAOVERLAPPED_COMPLETION_ROUTINE = void(WSAAPI*)(DWORD error, DWORD transferred,
                                                          LPWSAOVERLAPPED overlapped, DWORD flags);

// ------------------------------------------------ exports of "ws2_32.dll"
//
// Calls on sockets need a WSAStartup first (WSANOTINITIALISED); the byte
// order and address text functions do not. A SOCKET that was never issued
// or was closed fails with WSAENOTSOCK. A call blocked in one thread (recv,
// recvfrom, send, connect, select) while another thread closes its socket
// ends with SOCKET_ERROR and WSAEINTR.

// version: major in the low byte. Answers 0 and fills *data (wVersion = the
// smaller of the version asked for and 2.2, wHighVersion = 2.2), or the
// error itself (not through the last error): WSAVERNOTSUPPORTED for a major
// version 0, WSAEFAULT for a null data. Calls are counted.
using LPFN_WSASTARTUP = int(WSAAPI*)(WORD version, LPWSADATA data);
// Undoes one WSAStartup; the last one closes every socket of the process.
// Without a WSAStartup: SOCKET_ERROR, WSANOTINITIALISED.
using LPFN_WSACLEANUP = int(WSAAPI*)();
// The thread's last error (GetLastError), and setting it.
using LPFN_WSAGETLASTERROR = int(WSAAPI*)();
using LPFN_WSASETLASTERROR = void(WSAAPI*)(int error);
// The control codes SIO_GET_INTERFACE_LIST and SIO_ROUTING_INTERFACE_QUERY
// (above), answered for the calling thread's network (its namespace).
// *bytesReturned receives the bytes written. An output buffer too small for
// the answer, or a null bytesReturned: WSAEFAULT. Overlapped calls:
// WSAEOPNOTSUPP; other codes: WSAEINVAL. No route to the destination of
// SIO_ROUTING_INTERFACE_QUERY: WSAENETUNREACH or WSAEHOSTUNREACH.
using LPFN_WSAIOCTL = int(WSAAPI*)(SOCKET socket, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                   LPDWORD bytesReturned, LPWSAOVERLAPPED overlapped,
                                   LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);
// af AF_INET only (else WSAEAFNOSUPPORT); SOCK_STREAM with protocol 0 or
// IPPROTO_TCP, SOCK_DGRAM with 0 or IPPROTO_UDP, SOCK_RAW with any protocol
// (the host may refuse it: WSAEACCES). A new socket blocks.
using LPFN_SOCKET = SOCKET(WSAAPI*)(int af, int type, int protocol);
// Closes the socket at once for every later call; a call of another thread
// blocked on it ends with WSAEINTR (the host socket is shut down to wake it,
// and closed when the last such call has returned). With SO_LINGER on and a
// time of 0 the connection is reset instead of ended in order; a send then
// blocked in another thread (no room at the peer) waits until it has room.
using LPFN_CLOSESOCKET = int(WSAAPI*)(SOCKET socket);
// name: a sockaddr_in of at least 16 bytes (WSAEFAULT), family AF_INET
// (WSAEAFNOSUPPORT). Taken: WSAEADDRINUSE; not an address of this computer:
// WSAEADDRNOTAVAIL; bound already: WSAEINVAL.
using LPFN_BIND = int(WSAAPI*)(SOCKET socket, const sockaddr* name, int nameSize);
// As bind for name. A blocking TCP connect gives up after 21 s (WSAETIMEDOUT),
// as the system's does; refused: WSAECONNREFUSED; no route:
// WSAENETUNREACH/WSAEHOSTUNREACH. Non-blocking: WSAEWOULDBLOCK, then the
// socket turns writable in select (or appears in the exception set when the
// connect failed; SO_ERROR tells why); WSAEALREADY while under way,
// WSAEISCONN once connected. A datagram socket only records the peer: its
// later recv gets datagrams from that peer only.
using LPFN_CONNECT = int(WSAAPI*)(SOCKET socket, const sockaddr* name, int nameSize);
// The bytes sent (a blocking socket sends all of them), or SOCKET_ERROR:
// WSAENOTCONN, WSAESHUTDOWN after shutdown(SD_SEND), WSAECONNRESET when the
// peer reset the connection, WSAEWOULDBLOCK, WSAETIMEDOUT (SO_SNDTIMEO),
// WSAEACCES to a broadcast address without SO_BROADCAST, WSAEMSGSIZE for a
// datagram too long. A broken connection never raises a signal.
using LPFN_SEND = int(WSAAPI*)(SOCKET socket, const char* buffer, int size, int flags);
using LPFN_SENDTO = int(WSAAPI*)(SOCKET socket, const char* buffer, int size, int flags, const sockaddr* to,
                                 int toSize);
// The bytes received; 0 when the peer ended a TCP connection in order (and
// for an empty datagram). A datagram longer than the buffer fills it and
// fails with WSAEMSGSIZE; the rest is lost. A datagram socket answers
// WSAECONNRESET when the host refused an earlier datagram (ICMP port
// unreachable). SO_RCVTIMEO expired: WSAETIMEDOUT; non-blocking without
// data: WSAEWOULDBLOCK. from (may be null) receives the sender; *fromSize
// must be at least 16 (WSAEFAULT).
using LPFN_RECV = int(WSAAPI*)(SOCKET socket, char* buffer, int size, int flags);
using LPFN_RECVFROM = int(WSAAPI*)(SOCKET socket, char* buffer, int size, int flags, sockaddr* from,
                                   int* fromSize);
// count is ignored. Each set that is given keeps only its ready sockets; the
// answer is their total (a socket in two sets counts twice), 0 when the
// time ran out. Readable: data, an ended or reset connection, or a pending
// error; writable: room to send, a non-blocking connect completed;
// exception: a non-blocking connect failed. timeout null: wait without
// limit. No socket in any set: WSAEINVAL.
using LPFN_SELECT = int(WSAAPI*)(int count, LPFD_SET readSet, LPFD_SET writeSet, LPFD_SET exceptSet,
                                 const TIMEVAL* timeout);
// FIONBIO only (else WSAEINVAL); argument: non-zero for non-blocking.
using LPFN_IOCTLSOCKET = int(WSAAPI*)(SOCKET socket, LONG command, ULONG* argument);
// "a.b.c.d", "a.b.c" (c 16 bits), "a.b" (b 24 bits) or "a" (32 bits), each
// part decimal, octal (leading 0) or hexadecimal (0x); text after a blank is
// ignored. Network order; INADDR_NONE for anything else (and for the text
// "255.255.255.255").
using LPFN_INET_ADDR = ULONG(WSAAPI*)(const char* text);
// "a.b.c.d" in a buffer of the calling thread, valid until its next call.
using LPFN_INET_NTOA = char*(WSAAPI*)(in_addr address);
using LPFN_NTOHL = ULONG(WSAAPI*)(ULONG value);
using LPFN_NTOHS = USHORT(WSAAPI*)(USHORT value);
using LPFN_HTONL = ULONG(WSAAPI*)(ULONG value);
using LPFN_HTONS = USHORT(WSAAPI*)(USHORT value);
// The bound address and port. A socket never bound (nor connected, nor
// sent from): WSAEINVAL; *nameSize below 16: WSAEFAULT.
using LPFN_GETSOCKNAME = int(WSAAPI*)(SOCKET socket, sockaddr* name, int* nameSize);
// This computer's host name; a buffer too small for it and its NUL: WSAEFAULT.
using LPFN_GETHOSTNAME = int(WSAAPI*)(char* name, int size);
// The computer's own name (as gethostname gives it, or its computer name;
// any case), a null or empty name: the IPv4 addresses of the interfaces
// that are up, loopback left out (127.0.0.1 when there is no other);
// "localhost": 127.0.0.1; a dotted address: itself. Other names go to the
// host's resolver. Unknown: null, WSAHOST_NOT_FOUND.
using LPFN_GETHOSTBYNAME = hostent*(WSAAPI*)(const char* name);
// type AF_INET and size 4 (else WSAEAFNOSUPPORT / WSAEFAULT). An address of
// this computer gives its host name, 127.0.0.1 "localhost"; others go to
// the host's resolver. Unknown: null, WSAHOST_NOT_FOUND.
using LPFN_GETHOSTBYADDR = hostent*(WSAAPI*)(const char* address, int size, int type);
// The options above; a value shorter than the option needs: WSAEFAULT
// (getsockopt: *size then receives what was written).
using LPFN_SETSOCKOPT = int(WSAAPI*)(SOCKET socket, int level, int option, const char* value, int size);
using LPFN_GETSOCKOPT = int(WSAAPI*)(SOCKET socket, int level, int option, char* value, int* size);
// how: SD_RECEIVE, SD_SEND, SD_BOTH (else WSAEINVAL); a TCP socket not
// connected: WSAENOTCONN.
using LPFN_SHUTDOWN = int(WSAAPI*)(SOCKET socket, int how);

// --------------------------------------------- exports of "iphlpapi.dll"

inline constexpr DWORD MAX_ADAPTER_NAME_LENGTH = 256;
inline constexpr DWORD MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
inline constexpr DWORD MAX_ADAPTER_ADDRESS_LENGTH = 8;
inline constexpr UINT MIB_IF_TYPE_OTHER = 1;
inline constexpr UINT MIB_IF_TYPE_ETHERNET = 6;

struct IP_ADDRESS_STRING {
  char String[16];
};
using IP_MASK_STRING = IP_ADDRESS_STRING;

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  IP_ADDRESS_STRING IpAddress;
  IP_MASK_STRING IpMask;
  DWORD Context;
};
using PIP_ADDR_STRING = IP_ADDR_STRING*;

// One network adapter, in this build's layout (it holds pointers and never
// leaves the process). Strings are dotted addresses; "0.0.0.0" stands for
// none.
struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];                // the interface name ("eth0")
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];         // the same
  UINT AddressLength;                                           // 6 for Ethernet
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];                     // the MAC address
  DWORD Index;                                                  // the interface index
  UINT Type;                                                    // MIB_IF_TYPE_*
  UINT DhcpEnabled;                                             // 0
  PIP_ADDR_STRING CurrentIpAddress;                             // null
  IP_ADDR_STRING IpAddressList;                                 // the IPv4 addresses with their masks
  IP_ADDR_STRING GatewayList;                                   // the default gateway through it
  IP_ADDR_STRING DhcpServer;
  BOOL HaveWins;
  IP_ADDR_STRING PrimaryWinsServer;
  IP_ADDR_STRING SecondaryWinsServer;
  std::int64_t LeaseObtained;
  std::int64_t LeaseExpires;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO*;

// The adapters of this computer's network (the caller thread's namespace),
// loopback left out, by interface index, chained through Next inside
// `adapters`. *size too small (or adapters null): ERROR_BUFFER_OVERFLOW
// with *size = the size needed; size null: ERROR_INVALID_PARAMETER; no
// adapter: ERROR_NO_DATA. The answer is the error itself.
using LPFN_GETADAPTERSINFO = DWORD(WINAPI*)(PIP_ADAPTER_INFO adapters, ULONG* size);

// ------------------------------------------------- exports of "NetApi32"

inline constexpr int NCBNAMSZ = 16;
inline constexpr UCHAR NCBRESET = 0x32;
inline constexpr UCHAR NCBASTAT = 0x33;
inline constexpr UCHAR ASYNCH = 0x80;

inline constexpr UCHAR NRC_GOODRET = 0x00;
inline constexpr UCHAR NRC_BUFLEN = 0x01;    // no buffer
inline constexpr UCHAR NRC_ILLCMD = 0x03;    // a command (or a flag, or a remote name) not supported
inline constexpr UCHAR NRC_INCOMP = 0x06;    // the buffer held only part of the answer
inline constexpr UCHAR NRC_BRIDGE = 0x23;    // no such LAN adapter
inline constexpr UCHAR NRC_ENVNOTDEF = 0x34; // NCBASTAT before NCBRESET of that adapter

// A network control block, in this build's layout (pointers and a handle
// inside: it never leaves the process).
struct NCB {
  UCHAR ncb_command;
  UCHAR ncb_retcode;  // the answer again
  UCHAR ncb_lsn;
  UCHAR ncb_num;
  UCHAR* ncb_buffer;
  WORD ncb_length;    // in: the buffer's size; out: the bytes written
  UCHAR ncb_callname[NCBNAMSZ];
  UCHAR ncb_name[NCBNAMSZ];
  UCHAR ncb_rto;
  UCHAR ncb_sto;
  void(WINAPI* ncb_post)(NCB* ncb);
  UCHAR ncb_lana_num;
  UCHAR ncb_cmd_cplt;
  UCHAR ncb_reserve[18];
  HANDLE ncb_event;
};
using PNCB = NCB*;

// The status of a LAN adapter: its MAC address first; 60 bytes, followed
// by name_count NAME_BUFFER records (none here).
struct ADAPTER_STATUS {
  UCHAR adapter_address[6];
  UCHAR rev_major;
  UCHAR reserved0;
  UCHAR adapter_type;
  UCHAR rev_minor;
  WORD duration;
  WORD frmr_recv;
  WORD frmr_xmit;
  WORD iframe_recv_err;
  WORD xmit_aborts;
  DWORD xmit_success;
  DWORD recv_success;
  WORD iframe_xmit_err;
  WORD recv_buff_unavail;
  WORD t1_timeouts;
  WORD ti_timeouts;
  DWORD reserved1;
  WORD free_ncbs;
  WORD max_cfg_ncbs;
  WORD max_ncbs;
  WORD xmit_buf_unavail;
  WORD max_dgram_size;
  WORD pending_sess;
  WORD max_cfg_sess;
  WORD max_sess;
  WORD max_sess_pkt_size;
  WORD name_count;
};
static_assert(sizeof(ADAPTER_STATUS) == 60);

// Runs one command synchronously and answers its return code (also in
// ncb_retcode). LAN adapter n is the n-th adapter of GetAdaptersInfo with a
// 6-byte address. NCBRESET readies an adapter for this process; NCBASTAT
// with the name "*" (then blanks or NULs) writes the adapter's
// ADAPTER_STATUS into ncb_buffer (ncb_length bytes at most; fewer than 60:
// NRC_INCOMP with the part that fits). Any other name would ask another
// computer: NRC_ILLCMD, nothing is sent. ASYNCH and other commands:
// NRC_ILLCMD; a null ncb: NRC_BUFLEN.
using LPFN_NETBIOS = UCHAR(WINAPI*)(PNCB ncb);

// ------------------------------------------------- the layer's own calls

namespace platform::net {

// A port that the system fixes (the DOV3 channels 9100 to 9103, host
// configuration 5353 and 9580, DAZ1 38184 ...) as the root's settings
// choose it: the setting "Port" followed by the default's decimal number
// ("Port9100=19100" in the root's platform.conf), else the default. The same
// number serves TCP and UDP. A setting that is no number from 1 to 65535
// counts as absent. Read at every call; never fails.
WORD fixedPort(WORD defaultPort);

// The same for a setting of any name.
WORD portSetting(const std::string& name, WORD defaultPort);

}  // namespace platform::net
