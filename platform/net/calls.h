// The calls behind the exports of ws2_32.so, iphlpapi.so and NetApi32.so,
// under their Windows names in a namespace of their own (the host's C
// library has functions of the same names). Each module of the program
// folder is a thin table of exports over these, so that one socket table
// serves the process whichever module a caller went through. Internal to
// platform/net; net.h states what each call does.
#pragma once

#include "platform/net/net.h"

namespace platform::net::calls {

int WSAAPI WSAStartup(WORD version, LPWSADATA data);
int WSAAPI WSACleanup();
int WSAAPI WSAGetLastError();
void WSAAPI WSASetLastError(int error);
int WSAAPI WSAIoctl(SOCKET socket, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                    LPDWORD bytesReturned, LPWSAOVERLAPPED overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE completion);
SOCKET WSAAPI socket(int af, int type, int protocol);
int WSAAPI closesocket(SOCKET socket);
int WSAAPI bind(SOCKET socket, const sockaddr* name, int nameSize);
int WSAAPI connect(SOCKET socket, const sockaddr* name, int nameSize);
int WSAAPI send(SOCKET socket, const char* buffer, int size, int flags);
int WSAAPI sendto(SOCKET socket, const char* buffer, int size, int flags, const sockaddr* to, int toSize);
int WSAAPI recv(SOCKET socket, char* buffer, int size, int flags);
int WSAAPI recvfrom(SOCKET socket, char* buffer, int size, int flags, sockaddr* from, int* fromSize);
int WSAAPI select(int count, LPFD_SET readSet, LPFD_SET writeSet, LPFD_SET exceptSet, const TIMEVAL* timeout);
int WSAAPI ioctlsocket(SOCKET socket, LONG command, ULONG* argument);
ULONG WSAAPI inet_addr(const char* text);
char* WSAAPI inet_ntoa(in_addr address);
ULONG WSAAPI ntohl(ULONG value);
USHORT WSAAPI ntohs(USHORT value);
ULONG WSAAPI htonl(ULONG value);
USHORT WSAAPI htons(USHORT value);
int WSAAPI getsockname(SOCKET socket, sockaddr* name, int* nameSize);
int WSAAPI gethostname(char* name, int size);
hostent* WSAAPI gethostbyname(const char* name);
hostent* WSAAPI gethostbyaddr(const char* address, int size, int type);
int WSAAPI setsockopt(SOCKET socket, int level, int option, const char* value, int size);
int WSAAPI getsockopt(SOCKET socket, int level, int option, char* value, int* size);
int WSAAPI shutdown(SOCKET socket, int how);

DWORD WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO adapters, ULONG* size);

UCHAR WINAPI Netbios(PNCB ncb);

}  // namespace platform::net::calls
