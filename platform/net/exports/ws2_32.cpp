// The exports of "ws2_32.dll": ws2_32.so in the program folder, loaded by
// name. Each export is the layer's call of the same name; the symbols carry
// the Windows names (the C library's functions of those names stay apart:
// this module never calls them). Never link this library: load it.
#include "platform/net/calls.h"

#include <type_traits>

namespace calls = platform::net::calls;

extern "C" {
// Each asm label sets the linker symbol, so a lookup of "WSAStartup" finds ws2_32_WSAStartup. The
// prefixed C++ names keep these functions from clashing with host declarations such as socket(int,
// int, int), whose types differ. The labels stand on separate declarations because GCC takes none
// on a definition; the definitions below inherit both the label and the C linkage. A new export
// needs its label here before its definition.
int WSAAPI ws2_32_WSAStartup(WORD version, LPWSADATA data) __asm__("WSAStartup");
int WSAAPI ws2_32_WSACleanup() __asm__("WSACleanup");
int WSAAPI ws2_32_WSAGetLastError() __asm__("WSAGetLastError");
void WSAAPI ws2_32_WSASetLastError(int error) __asm__("WSASetLastError");
int WSAAPI ws2_32_WSAIoctl(SOCKET socket, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                           LPDWORD bytesReturned, LPWSAOVERLAPPED overlapped,
                           LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) __asm__("WSAIoctl");
SOCKET WSAAPI ws2_32_socket(int af, int type, int protocol) __asm__("socket");
int WSAAPI ws2_32_closesocket(SOCKET socket) __asm__("closesocket");
int WSAAPI ws2_32_bind(SOCKET socket, const sockaddr* name, int nameSize) __asm__("bind");
int WSAAPI ws2_32_connect(SOCKET socket, const sockaddr* name, int nameSize) __asm__("connect");
int WSAAPI ws2_32_send(SOCKET socket, const char* buffer, int size, int flags) __asm__("send");
int WSAAPI ws2_32_sendto(SOCKET socket, const char* buffer, int size, int flags, const sockaddr* to,
                         int toSize) __asm__("sendto");
int WSAAPI ws2_32_recv(SOCKET socket, char* buffer, int size, int flags) __asm__("recv");
int WSAAPI ws2_32_recvfrom(SOCKET socket, char* buffer, int size, int flags, sockaddr* from,
                           int* fromSize) __asm__("recvfrom");
int WSAAPI ws2_32_select(int count, LPFD_SET readSet, LPFD_SET writeSet, LPFD_SET exceptSet,
                         const TIMEVAL* timeout) __asm__("select");
int WSAAPI ws2_32_ioctlsocket(SOCKET socket, LONG command, ULONG* argument) __asm__("ioctlsocket");
// A label is the exact text callers look up, and nothing checks its spelling at build time: the
// assertions below compare types, not symbol names.
ULONG WSAAPI ws2_32_inet_addr(const char* text) __asm__("inet_addr");
char* WSAAPI ws2_32_inet_ntoa(in_addr address) __asm__("inet_ntoa");
ULONG WSAAPI ws2_32_ntohl(ULONG value) __asm__("ntohl");
USHORT WSAAPI ws2_32_ntohs(USHORT value) __asm__("ntohs");
ULONG WSAAPI ws2_32_htonl(ULONG value) __asm__("htonl");
USHORT WSAAPI ws2_32_htons(USHORT value) __asm__("htons");
int WSAAPI ws2_32_getsockname(SOCKET socket, sockaddr* name, int* nameSize) __asm__("getsockname");
int WSAAPI ws2_32_gethostname(char* name, int size) __asm__("gethostname");
hostent* WSAAPI ws2_32_gethostbyname(const char* name) __asm__("gethostbyname");
hostent* WSAAPI ws2_32_gethostbyaddr(const char* address, int size, int type) __asm__("gethostbyaddr");
int WSAAPI ws2_32_setsockopt(SOCKET socket, int level, int option, const char* value, int size) __asm__("setsockopt");
int WSAAPI ws2_32_getsockopt(SOCKET socket, int level, int option, char* value, int* size) __asm__("getsockopt");
int WSAAPI ws2_32_shutdown(SOCKET socket, int how) __asm__("shutdown");
}

// The call is qualified with calls:: here and in the other exports. A global call of the bare name
// would aim at the very symbol this module exports, not at the layer.
int WSAAPI ws2_32_WSAStartup(WORD version, LPWSADATA data) { return calls::WSAStartup(version, data); }
// Compares the export's full type with the pointer type a caller casts the looked-up symbol to. A
// changed return or parameter type stops the build here, where a lookup by name would notice
// nothing.
static_assert(std::is_same_v<decltype(&ws2_32_WSAStartup), LPFN_WSASTARTUP>);

int WSAAPI ws2_32_WSACleanup() { return calls::WSACleanup(); }
static_assert(std::is_same_v<decltype(&ws2_32_WSACleanup), LPFN_WSACLEANUP>);

// No error value is kept in this module: reading and setting both go to the layer, which the other
// modules' calls also reach.
int WSAAPI ws2_32_WSAGetLastError() { return calls::WSAGetLastError(); }
static_assert(std::is_same_v<decltype(&ws2_32_WSAGetLastError), LPFN_WSAGETLASTERROR>);

void WSAAPI ws2_32_WSASetLastError(int error) { calls::WSASetLastError(error); }
static_assert(std::is_same_v<decltype(&ws2_32_WSASetLastError), LPFN_WSASETLASTERROR>);

// All nine arguments go on untouched and in order. The in and out pairs have the same types
// (LPVOID, DWORD), so exchanging them would still compile and pass the assertion.
int WSAAPI ws2_32_WSAIoctl(SOCKET socket, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                           LPDWORD bytesReturned, LPWSAOVERLAPPED overlapped,
                           LPWSAOVERLAPPED_COMPLETION_ROUTINE completion) {
  return calls::WSAIoctl(socket, code, in, inSize, out, outSize, bytesReturned, overlapped, completion);
}
static_assert(std::is_same_v<decltype(&ws2_32_WSAIoctl), LPFN_WSAIOCTL>);

// The result is a SOCKET as the layer hands it out, not a host descriptor to be used with the C
// library.
SOCKET WSAAPI ws2_32_socket(int af, int type, int protocol) { return calls::socket(af, type, protocol); }
static_assert(std::is_same_v<decltype(&ws2_32_socket), LPFN_SOCKET>);

// The parameter named socket hides any function of that name inside the body, another reason for
// the calls:: prefix.
int WSAAPI ws2_32_closesocket(SOCKET socket) { return calls::closesocket(socket); }
static_assert(std::is_same_v<decltype(&ws2_32_closesocket), LPFN_CLOSESOCKET>);

// The size goes in by value, since the address is only read; getsockname and recvfrom take a
// pointer to it instead.
int WSAAPI ws2_32_bind(SOCKET socket, const sockaddr* name, int nameSize) {
  return calls::bind(socket, name, nameSize);
}
static_assert(std::is_same_v<decltype(&ws2_32_bind), LPFN_BIND>);

int WSAAPI ws2_32_connect(SOCKET socket, const sockaddr* name, int nameSize) {
  return calls::connect(socket, name, nameSize);
}
static_assert(std::is_same_v<decltype(&ws2_32_connect), LPFN_CONNECT>);

// Size and flags are both int, so their order matters and the compiler cannot check it.
int WSAAPI ws2_32_send(SOCKET socket, const char* buffer, int size, int flags) {
  return calls::send(socket, buffer, size, flags);
}
static_assert(std::is_same_v<decltype(&ws2_32_send), LPFN_SEND>);

int WSAAPI ws2_32_sendto(SOCKET socket, const char* buffer, int size, int flags, const sockaddr* to, int toSize) {
  return calls::sendto(socket, buffer, size, flags, to, toSize);
}
static_assert(std::is_same_v<decltype(&ws2_32_sendto), LPFN_SENDTO>);

// The caller's buffer goes straight to the layer without a copy, so it must hold at least size
// bytes.
int WSAAPI ws2_32_recv(SOCKET socket, char* buffer, int size, int flags) {
  return calls::recv(socket, buffer, size, flags);
}
static_assert(std::is_same_v<decltype(&ws2_32_recv), LPFN_RECV>);

// Both from and fromSize are passed as the caller's own pointers, so whatever the layer writes
// there reaches the caller directly.
int WSAAPI ws2_32_recvfrom(SOCKET socket, char* buffer, int size, int flags, sockaddr* from, int* fromSize) {
  return calls::recvfrom(socket, buffer, size, flags, from, fromSize);
}
static_assert(std::is_same_v<decltype(&ws2_32_recvfrom), LPFN_RECVFROM>);

// The three sets share one type and are told apart by position alone: read, write, except.
int WSAAPI ws2_32_select(int count, LPFD_SET readSet, LPFD_SET writeSet, LPFD_SET exceptSet, const TIMEVAL* timeout) {
  return calls::select(count, readSet, writeSet, exceptSet, timeout);
}
static_assert(std::is_same_v<decltype(&ws2_32_select), LPFN_SELECT>);

// The argument is a pointer, so one signature serves commands that read a value and those that
// answer one.
int WSAAPI ws2_32_ioctlsocket(SOCKET socket, LONG command, ULONG* argument) {
  return calls::ioctlsocket(socket, command, argument);
}
static_assert(std::is_same_v<decltype(&ws2_32_ioctlsocket), LPFN_IOCTLSOCKET>);

// INADDR_NONE is the answer for a refused text; the address fuzzer relies on that to tell refusals
// from addresses.
ULONG WSAAPI ws2_32_inet_addr(const char* text) { return calls::inet_addr(text); }
static_assert(std::is_same_v<decltype(&ws2_32_inet_addr), LPFN_INET_ADDR>);

// The pointer is the layer's, handed on without a copy, and nothing here frees it.
char* WSAAPI ws2_32_inet_ntoa(in_addr address) { return calls::inet_ntoa(address); }
static_assert(std::is_same_v<decltype(&ws2_32_inet_ntoa), LPFN_INET_NTOA>);

// In optimised builds glibc's netinet/in.h can define ntohl and its three siblings as macros,
// which would rewrite the qualified call. Keep that header out of this file.
ULONG WSAAPI ws2_32_ntohl(ULONG value) { return calls::ntohl(value); }
static_assert(std::is_same_v<decltype(&ws2_32_ntohl), LPFN_NTOHL>);

USHORT WSAAPI ws2_32_ntohs(USHORT value) { return calls::ntohs(value); }
static_assert(std::is_same_v<decltype(&ws2_32_ntohs), LPFN_NTOHS>);

ULONG WSAAPI ws2_32_htonl(ULONG value) { return calls::htonl(value); }
static_assert(std::is_same_v<decltype(&ws2_32_htonl), LPFN_HTONL>);

USHORT WSAAPI ws2_32_htons(USHORT value) { return calls::htons(value); }
static_assert(std::is_same_v<decltype(&ws2_32_htons), LPFN_HTONS>);

int WSAAPI ws2_32_getsockname(SOCKET socket, sockaddr* name, int* nameSize) {
  return calls::getsockname(socket, name, nameSize);
}
static_assert(std::is_same_v<decltype(&ws2_32_getsockname), LPFN_GETSOCKNAME>);

int WSAAPI ws2_32_gethostname(char* name, int size) { return calls::gethostname(name, size); }
static_assert(std::is_same_v<decltype(&ws2_32_gethostname), LPFN_GETHOSTNAME>);

// The hostent is likewise the layer's own record; this module neither copies nor releases it.
hostent* WSAAPI ws2_32_gethostbyname(const char* name) { return calls::gethostbyname(name); }
static_assert(std::is_same_v<decltype(&ws2_32_gethostbyname), LPFN_GETHOSTBYNAME>);

// The address is raw bytes with a length, not text, so a zero byte does not end it.
hostent* WSAAPI ws2_32_gethostbyaddr(const char* address, int size, int type) {
  return calls::gethostbyaddr(address, size, type);
}
static_assert(std::is_same_v<decltype(&ws2_32_gethostbyaddr), LPFN_GETHOSTBYADDR>);

// Level, option and size are all int, so a wrong order here would pass the compiler.
int WSAAPI ws2_32_setsockopt(SOCKET socket, int level, int option, const char* value, int size) {
  return calls::setsockopt(socket, level, option, value, size);
}
static_assert(std::is_same_v<decltype(&ws2_32_setsockopt), LPFN_SETSOCKOPT>);

// Unlike setsockopt, size is a pointer: the caller's variable itself goes to the layer.
int WSAAPI ws2_32_getsockopt(SOCKET socket, int level, int option, char* value, int* size) {
  return calls::getsockopt(socket, level, option, value, size);
}
static_assert(std::is_same_v<decltype(&ws2_32_getsockopt), LPFN_GETSOCKOPT>);

// The direction goes through untranslated; host.h gives its values as 0 for receive, 1 for send
// and 2 for both.
int WSAAPI ws2_32_shutdown(SOCKET socket, int how) { return calls::shutdown(socket, how); }
static_assert(std::is_same_v<decltype(&ws2_32_shutdown), LPFN_SHUTDOWN>);
