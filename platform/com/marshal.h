// The proxy libraries' side of COM: how an interface's calls travel between
// processes. A proxy library describes each method of an interface once, as
// a list of parameter kinds (numbers, texts, byte blocks with their sizes,
// interface pointers), and from that one description come the interface
// declaration, the client's proxy and the server's stub, so that the two
// ends cannot read a call differently.
//
// A proxy library exports "PnqtGetInterfaceMarshaller" (GetMarshallerExport)
// that answers the marshaller of an interface id it serves.
//
// Limits (a peer is not trusted): a byte block of more than kMaxBlock
// bytes, a text of more than kMaxText, a size argument that does not match
// the block sent, a negative size or a truncated request fail the call with
// RPC_X_BAD_STUB_DATA before the method runs. An out-block is made no
// larger than what its method can answer (its Room), whatever size the
// peer asks for. Every block a stub makes (out-blocks, the copies of texts
// and in-out blocks) is counted against the connection's memory budget
// until the call's answer has been sent (holdCallMemory): the call fails
// with E_OUTOFMEMORY when the budget has no room for it, with E_INVALIDARG
// when the call alone would pass its connection's bound. The answer takes
// the blocks over instead of copying them.
#pragma once

#include "platform/com/com.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::com {

inline constexpr DWORD kMaxBlock = 64u * 1024u * 1024u;
inline constexpr DWORD kMaxText = 1024u * 1024u;
// The most an out-block of our interfaces carries back unless its kind
// says otherwise: lists, property values and device replies are far
// smaller.
inline constexpr DWORD kMaxOutBlock = 1024u * 1024u;
// A marshalled interface pointer: a presence byte and an object id.
inline constexpr DWORD kMaxInterfaceBytes = 16;

// Thrown by a stub whose bytes the call cannot hold (holdCallMemory's
// failure); the call's edge answers it with `hr`.
struct CallMemoryRefused {
  HRESULT hr;
};

// Counts `size` more bytes against the call served on this thread, as
// holdCallMemory does, and throws CallMemoryRefused when it refuses.
inline void holdStubMemory(std::size_t size) {
  const HRESULT hr = holdCallMemory(size);
  if (FAILED(hr)) throw CallMemoryRefused{hr};
}

// The bytes of a request or reply being built. A large block of the
// caller's may be borrowed instead of copied: the frame is then sent from
// its pieces (owned and borrowed, in order), and the borrowed bytes must
// stay as they are until the frame has gone (a call's own arguments do).
class Writer {
 public:
  // Blocks from this size on are borrowed by putBlockBorrowed; smaller
  // ones cost less copied than as a piece of their own.
  static constexpr std::size_t kBorrowFrom = 1024;

  Writer() = default;
  // Not copied: borrowed pieces may point into the writer's own blocks.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  Writer(Writer&&) = default;
  Writer& operator=(Writer&&) = default;

  void put(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    firstRoom(size);
    buffer.insert(buffer.end(), bytes, bytes + size);
  }
  void putLong(LONG value) { put(&value, sizeof value); }
  void putByte(BYTE value) {
    firstRoom(1);
    buffer.push_back(value);
  }
  // A block that may be null: a presence byte, the length, the bytes.
  void putBlock(const void* data, DWORD size) {
    putByte(data ? 1 : 0);
    if (!data) return;
    putLong(static_cast<LONG>(size));
    put(data, size);
  }
  // The same block on the wire, its bytes borrowed when it is large.
  void putBlockBorrowed(const void* data, DWORD size) {
    if (!data || size < kBorrowFrom) {
      putBlock(data, size);
      return;
    }
    putByte(1);
    putLong(static_cast<LONG>(size));
    borrowed.push_back({buffer.size(), static_cast<const BYTE*>(data), size});
    borrowedBytes += size;
  }
  // The first `count` bytes of `block` as a block on the wire; the writer
  // takes the block over and sends them from where they are.
  void putBlockKept(std::vector<BYTE>&& block, std::size_t count) {
    count = std::min(count, block.size());
    if (count < kBorrowFrom) {
      putBlock(block.data(), static_cast<DWORD>(count));
      return;
    }
    kept.push_back(std::move(block));
    putBlockBorrowed(kept.back().data(), static_cast<DWORD>(count));
  }
  // Every byte of the frame.
  std::size_t size() const { return buffer.size() + borrowedBytes; }
  // Calls `piece(data, size)` for each non-empty piece of the frame, in order.
  template <class Piece>
  void eachPiece(Piece&& piece) const {
    std::size_t at = 0;
    for (const Borrowed& block : borrowed) {
      if (block.at > at) piece(buffer.data() + at, block.at - at);
      piece(block.data, block.size);
      at = block.at;
    }
    if (buffer.size() > at) piece(buffer.data() + at, buffer.size() - at);
  }
  // The pieces that eachPiece gives.
  std::size_t pieceCount() const { return 2 * borrowed.size() + 1; }
  // All bytes in one vector (borrowed blocks are copied in first).
  std::vector<BYTE>& bytes() {
    if (!borrowed.empty()) {
      std::vector<BYTE> whole;
      whole.reserve(size());
      eachPiece([&](const BYTE* data, std::size_t length) { whole.insert(whole.end(), data, data + length); });
      buffer.swap(whole);
      borrowed.clear();
      borrowedBytes = 0;
      kept.clear();
    }
    return buffer;
  }

 private:
  // A call's numbers fit in the first allocation: grown from empty, the
  // buffer would be reallocated at almost every number put.
  static constexpr std::size_t kFirstRoom = 64;
  void firstRoom(std::size_t size) {
    if (buffer.capacity() == 0) buffer.reserve(std::max(kFirstRoom, size));
  }
  struct Borrowed {
    std::size_t at;  // the owned bytes before it
    const BYTE* data;
    std::size_t size;
  };
  std::vector<BYTE> buffer;
  std::vector<Borrowed> borrowed;
  std::size_t borrowedBytes = 0;
  // Blocks taken over by putBlockKept (a moved vector keeps its bytes where
  // they are, so the borrowed pieces stay valid).
  std::vector<std::vector<BYTE>> kept;
};

// The bytes of a request or reply being read; every read past the end
// marks the reader bad and answers zeros.
class Reader {
 public:
  Reader() = default;
  explicit Reader(std::vector<BYTE> data) : buffer(std::move(data)) {}
  bool get(void* out, std::size_t size) {
    if (bad || buffer.size() - at < size) {
      bad = true;
      std::memset(out, 0, size);
      return false;
    }
    std::memcpy(out, buffer.data() + at, size);
    at += size;
    return true;
  }
  LONG getLong() {
    LONG value = 0;
    get(&value, sizeof value);
    return value;
  }
  BYTE getByte() {
    BYTE value = 0;
    get(&value, 1);
    return value;
  }
  // A block written by putBlock; false when it was null (or unreadable,
  // or longer than `limit`).
  bool getBlock(std::vector<BYTE>& out, DWORD limit = kMaxBlock) {
    out.clear();
    if (getByte() == 0) return false;
    const LONG size = getLong();
    if (size < 0 || static_cast<DWORD>(size) > limit || buffer.size() - at < static_cast<std::size_t>(size)) {
      bad = true;
      return false;
    }
    out.assign(buffer.begin() + static_cast<std::ptrdiff_t>(at),
               buffer.begin() + static_cast<std::ptrdiff_t>(at) + size);
    at += static_cast<std::size_t>(size);
    return true;
  }
  // The same block seen in place, without a copy: valid while the reader
  // and its bytes live (a stub's whole call).
  bool viewBlock(const BYTE*& data, std::size_t& size, DWORD limit = kMaxBlock) {
    data = nullptr;
    size = 0;
    if (getByte() == 0) return false;
    const LONG length = getLong();
    if (length < 0 || static_cast<DWORD>(length) > limit || buffer.size() - at < static_cast<std::size_t>(length)) {
      bad = true;
      return false;
    }
    data = buffer.data() + at;
    size = static_cast<std::size_t>(length);
    at += size;
    return true;
  }
  bool isBad() const { return bad; }
  void markBad() { bad = true; }
  std::vector<BYTE>& bytes() { return buffer; }

 private:
  std::vector<BYTE> buffer;
  std::size_t at = 0;
  bool bad = false;
};

// The connection a call travels on, for the interface pointers among its
// arguments. Opaque to proxy libraries.
class Connection;

// A reference held by a proxy to an object in the peer process.
class RemoteObject;

// Sends a call of `slot` with the marshalled arguments and waits for its
// reply. The answer is the method's HRESULT, or a channel failure
// (HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) when the peer is gone).
HRESULT invokeRemote(RemoteObject& remote, DWORD slot, Writer& request, Reader& reply);
Connection& connectionOf(RemoteObject& remote);
// Gives the proxy's reference back to the peer (once, from the proxy's
// destructor).
void releaseRemote(RemoteObject* remote);

// An interface pointer as an argument: the object stays where it is and the
// peer receives a proxy of `iid` for it. A null pointer travels as null.
HRESULT marshalInterface(Connection& connection, Writer& writer, IUnknown* object, REFIID iid);
// Answers a proxy (one reference, the caller's) or null.
HRESULT unmarshalInterface(Connection& connection, Reader& reader, REFIID iid, IUnknown** object);

class InterfaceMarshaller {
 public:
  // A proxy of the interface that owns `remote`; one reference, the caller's.
  virtual IUnknown* createProxy(RemoteObject* remote) = 0;
  // Reads the arguments of `slot` from `request`, calls the method of
  // `object` (the interface pointer itself) and writes the out-arguments to
  // `reply`; answers the method's HRESULT or a marshalling failure.
  virtual HRESULT invoke(IUnknown* object, DWORD slot, Connection& connection, Reader& request, Writer& reply) = 0;

 protected:
  ~InterfaceMarshaller() = default;
};

// Asked of a proxy, answers its RemoteObject (without a reference).
extern const IID IID_IRemoteObject;
// The QueryInterface of a proxy: IUnknown and its own interface.
HRESULT proxyQueryInterface(IUnknown* self, RemoteObject* remote, REFIID riid, void** object);

// The common part of a proxy of Itf: reference count and remote object.
template <class Itf>
class Proxy : public Itf {
 public:
  explicit Proxy(RemoteObject* remote) : remote(remote) {}
  virtual ~Proxy() { releaseRemote(remote); }
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    return proxyQueryInterface(this, remote, riid, object);
  }
  ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }
  ULONG Release() override {
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  RemoteObject* remote;
  volatile LONG references = 1;
};

// ------------------------------------------------------ parameter kinds
//
// Each kind names the C++ type of its parameter and how it travels:
//   proxyRequest / proxyReply: the client's side, on the caller's arguments;
//   stubRead / stubPrepare / stubArgument / stubReply: the server's side, on
//   a storage of its own (stubPrepare runs once every argument was read,
//   so that sizes given after their block are known).
// Size references are parameter positions, `result` being 0.

namespace kinds {

// long: a 32-bit number by value.
struct Long {
  using type = LONG;
  using storage = LONG;
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A&, type v) {
    w.putLong(v);
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader&, const A&, type) {}
  static void stubRead(Reader& r, Connection&, storage& s) { s = r.getLong(); }
  template <class S>
  static bool stubPrepare(storage&, const S&) {
    return true;
  }
  static type stubArgument(storage& s) { return s; }
  template <class S>
  static void stubReply(Writer&, storage&, const S&) {}
};

// long out: written by the server only.
struct LongOut {
  using type = LONG*;
  using storage = LONG;
  template <class A>
  static HRESULT proxyRequest(Writer&, const A&, type v) {
    return v ? S_OK : RPC_X_NULL_REF_POINTER;
  }
  template <class A>
  static void proxyReply(Reader& r, const A&, type v) {
    *v = r.getLong();
  }
  static void stubRead(Reader&, Connection&, storage& s) { s = 0; }
  template <class S>
  static bool stubPrepare(storage&, const S&) {
    return true;
  }
  static type stubArgument(storage& s) { return &s; }
  template <class S>
  static void stubReply(Writer& w, storage& s, const S&) {
    w.putLong(s);
  }
};

// long in-out: sent and returned.
struct LongInOut {
  using type = LONG*;
  using storage = LONG;
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A&, type v) {
    if (!v) return RPC_X_NULL_REF_POINTER;
    w.putLong(*v);
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader& r, const A&, type v) {
    *v = r.getLong();
  }
  static void stubRead(Reader& r, Connection&, storage& s) { s = r.getLong(); }
  template <class S>
  static bool stubPrepare(storage&, const S&) {
    return true;
  }
  static type stubArgument(storage& s) { return &s; }
  template <class S>
  static void stubReply(Writer& w, storage& s, const S&) {
    w.putLong(s);
  }
};

// text: a NUL-terminated 8-bit text that may be null.
struct Text {
  using type = const char*;
  struct storage {
    std::vector<BYTE> bytes;
    bool present = false;
  };
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A&, type v) {
    const std::size_t length = v ? std::strlen(v) : 0;
    if (length > kMaxText) return E_INVALIDARG;
    w.putBlock(v, static_cast<DWORD>(length));
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader&, const A&, type) {}
  static void stubRead(Reader& r, Connection&, storage& s) {
    const BYTE* data = nullptr;
    std::size_t size = 0;
    s.present = r.viewBlock(data, size, kMaxText);
    holdStubMemory(size + 1);
    s.bytes.reserve(size + 1);
    s.bytes.assign(data, data + size);
    s.bytes.push_back(0);
  }
  template <class S>
  static bool stubPrepare(storage& s, const S&) {
    // A NUL inside would cut the text short unnoticed.
    return std::memchr(s.bytes.data(), 0, s.bytes.size() - 1) == nullptr;
  }
  static type stubArgument(storage& s) { return s.present ? reinterpret_cast<const char*>(s.bytes.data()) : nullptr; }
  template <class S>
  static void stubReply(Writer&, storage&, const S&) {}
};

// text!: never null.
struct TextRef : Text {
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A& a, type v) {
    return v ? Text::proxyRequest(w, a, v) : RPC_X_NULL_REF_POINTER;
  }
  template <class S>
  static bool stubPrepare(storage& s, const S& all) {
    return s.present && Text::stubPrepare(s, all);
  }
};

namespace detail {
template <std::size_t I, class T>
LONG sizeAt(const T& tuple) {
  using Element = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, T>>>;
  static_assert(std::is_same_v<Element, LONG>, "a size refers to a long parameter");
  return std::get<I>(tuple);
}
template <std::size_t I, class T>
LONG sizeAtPointer(const T& tuple) {
  using Element = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<I, T>>>;
  if constexpr (std::is_same_v<Element, LONG*>) {
    return std::get<I>(tuple) ? *std::get<I>(tuple) : 0;
  } else {
    static_assert(std::is_same_v<Element, LONG>, "a length refers to a long parameter");
    return std::get<I>(tuple);
  }
}
}  // namespace detail

// bytes in[n]: n bytes sent (n = parameter N); null allowed (sent as null).
template <std::size_t N>
struct BytesIn {
  using type = const unsigned char*;
  // The bytes stay in the request frame, which outlives the call: a print
  // block is not copied once more on its way to the method.
  struct storage {
    const BYTE* data = nullptr;
    std::size_t size = 0;
    bool present = false;
  };
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A& a, type v) {
    const LONG size = detail::sizeAt<N>(a);
    if (size < 0 || static_cast<DWORD>(size) > kMaxBlock) return E_INVALIDARG;
    if (!v && size > 0) return RPC_X_NULL_REF_POINTER;
    // The caller's bytes stay put while the call runs: a print block goes
    // out without a copy into the request.
    w.putBlockBorrowed(v, static_cast<DWORD>(size));
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader&, const A&, type) {}
  static void stubRead(Reader& r, Connection&, storage& s) { s.present = r.viewBlock(s.data, s.size); }
  // The size argument must describe exactly the bytes that came.
  template <class S>
  static bool stubPrepare(storage& s, const S& all) {
    const LONG size = std::get<N>(all);
    return s.present ? size >= 0 && static_cast<std::size_t>(size) == s.size : size == 0;
  }
  static type stubArgument(storage& s) { return s.present ? s.data : nullptr; }
  template <class S>
  static void stubReply(Writer&, storage&, const S&) {}
};

// bytes out[n]: n bytes made by the stub and returned; the stub makes at
// most Room bytes (what the method can answer) and hands the method that
// size in parameter N.
template <std::size_t N, DWORD Room = kMaxOutBlock>
struct BytesOut {
  using type = unsigned char*;
  using storage = std::vector<BYTE>;
  template <class A>
  static HRESULT proxyRequest(Writer&, const A& a, type v) {
    const LONG size = detail::sizeAt<N>(a);
    if (size < 0 || static_cast<DWORD>(size) > kMaxBlock) return E_INVALIDARG;
    return v || size == 0 ? S_OK : RPC_X_NULL_REF_POINTER;
  }
  template <class A>
  static void proxyReply(Reader& r, const A& a, type v) {
    std::vector<BYTE> bytes;
    r.getBlock(bytes);
    const std::size_t room = static_cast<std::size_t>(detail::sizeAt<N>(a));
    if (bytes.size() > room) {
      r.markBad();
      return;
    }
    if (!bytes.empty()) std::memcpy(v, bytes.data(), bytes.size());
  }
  static void stubRead(Reader&, Connection&, storage&) {}
  // Throws CallMemoryRefused when the call cannot hold the block.
  template <class S>
  static bool stubPrepare(storage& s, S& all) {
    LONG& size = std::get<N>(all);
    if (size < 0 || static_cast<DWORD>(size) > kMaxBlock) return false;
    const std::size_t room = std::min<std::size_t>(static_cast<std::size_t>(size), Room);
    holdStubMemory(room);
    s.assign(room, 0);
    size = static_cast<LONG>(room);
    return true;
  }
  static type stubArgument(storage& s) { return s.data(); }
  template <class S>
  static void stubReply(Writer& w, storage& s, const S&) {
    const std::size_t size = s.size();
    w.putBlockKept(std::move(s), size);
  }
};

// bytes in-out[n]: sent and returned.
template <std::size_t N>
struct BytesInOut {
  using type = unsigned char*;
  using storage = std::vector<BYTE>;
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A& a, type v) {
    const LONG size = detail::sizeAt<N>(a);
    if (size < 0 || static_cast<DWORD>(size) > kMaxBlock) return E_INVALIDARG;
    if (!v && size > 0) return RPC_X_NULL_REF_POINTER;
    w.putBlock(v ? v : reinterpret_cast<const unsigned char*>(""), static_cast<DWORD>(size));
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader& r, const A& a, type v) {
    BytesOut<N>::proxyReply(r, a, v);
  }
  static void stubRead(Reader& r, Connection&, storage& s) {
    const BYTE* data = nullptr;
    std::size_t size = 0;
    r.viewBlock(data, size);
    holdStubMemory(size);
    s.assign(data, data + size);
  }
  template <class S>
  static bool stubPrepare(storage& s, const S& all) {
    const LONG size = std::get<N>(all);
    return size >= 0 && static_cast<std::size_t>(size) == s.size();
  }
  static type stubArgument(storage& s) { return s.data(); }
  template <class S>
  static void stubReply(Writer& w, storage& s, const S&) {
    const std::size_t size = s.size();
    w.putBlockKept(std::move(s), size);
  }
};

// bytes out[*len]: a block of room n (parameter N) returned with the
// length that the in-out parameter after it holds after the call (at most
// n).
template <std::size_t N>
struct BytesOutLength {
  static constexpr std::size_t L = N + 1;
  using type = unsigned char*;
  using storage = std::vector<BYTE>;
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A& a, type v) {
    return BytesOut<N>::proxyRequest(w, a, v);
  }
  template <class A>
  static void proxyReply(Reader& r, const A& a, type v) {
    BytesOut<N>::proxyReply(r, a, v);
  }
  static void stubRead(Reader& r, Connection& connection, storage& s) { BytesOut<N>::stubRead(r, connection, s); }
  template <class S>
  static bool stubPrepare(storage& s, S& all) {
    return BytesOut<N>::stubPrepare(s, all);
  }
  static type stubArgument(storage& s) { return s.data(); }
  template <class S>
  static void stubReply(Writer& w, storage& s, const S& all) {
    LONG length = std::get<L>(all);
    if (length < 0) length = 0;
    w.putBlockKept(std::move(s), static_cast<std::size_t>(length));
  }
};

// riid: a GUID by reference.
struct Riid {
  using type = REFIID;
  using storage = GUID;
  template <class A>
  static HRESULT proxyRequest(Writer& w, const A&, type v) {
    w.put(&v, sizeof v);
    return S_OK;
  }
  template <class A>
  static void proxyReply(Reader&, const A&, type) {}
  static void stubRead(Reader& r, Connection&, storage& s) { r.get(&s, sizeof s); }
  template <class S>
  static bool stubPrepare(storage&, const S&) {
    return true;
  }
  static type stubArgument(storage& s) { return s; }
  template <class S>
  static void stubReply(Writer&, storage&, const S&) {}
};

// sink: an interface pointer of the interface that parameter N (a riid)
// names; the callee gets a proxy valid for the call (AddRef to keep it).
template <std::size_t N>
struct Interface {
  using type = IUnknown*;
  struct storage {
    std::vector<BYTE> bytes;  // read once the riid is known
    IUnknown* proxy = nullptr;
    storage() = default;
    storage(const storage&) = delete;
    storage& operator=(const storage&) = delete;
    ~storage() {
      if (proxy) proxy->Release();
    }
  };
  static constexpr std::size_t riid = N;
  template <class A>
  static void proxyReply(Reader&, const A&, type) {}
  // The pointer is unmarshalled in stubPrepare, when the riid is known.
  static void stubRead(Reader& r, Connection&, storage& s) { r.getBlock(s.bytes, kMaxInterfaceBytes); }
  template <class S>
  static bool stubPrepare(storage&, const S&) {
    return true;
  }
  static type stubArgument(storage& s) { return s.proxy; }
  template <class S>
  static void stubReply(Writer&, storage&, const S&) {}
};

}  // namespace kinds

// ------------------------------------------------------ the call engine

namespace detail {

// Interface pointers need the connection: handled apart from the others.
template <class K>
struct IsInterface : std::false_type {};
template <std::size_t N>
struct IsInterface<kinds::Interface<N>> : std::true_type {};

template <class K, std::size_t I, class Args>
HRESULT requestOne(Connection& connection, Writer& w, const Args& args) {
  if constexpr (IsInterface<K>::value) {
    constexpr std::size_t riid = K::riid;
    Writer inner;
    HRESULT hr = marshalInterface(connection, inner, std::get<I>(args), std::get<riid>(args));
    if (FAILED(hr)) return hr;
    w.putBlock(inner.bytes().data(), static_cast<DWORD>(inner.bytes().size()));
    return S_OK;
  } else {
    (void)connection;
    return K::proxyRequest(w, args, std::get<I>(args));
  }
}

template <class K, std::size_t I, class Storage>
bool prepareOne(Connection& connection, Storage& all) {
  auto& s = std::get<I>(all);
  if constexpr (IsInterface<K>::value) {
    constexpr std::size_t riid = K::riid;
    Reader inner(std::move(s.bytes));
    if (FAILED(unmarshalInterface(connection, inner, std::get<riid>(all), &s.proxy))) return false;
    return !inner.isBad();
  } else {
    (void)connection;
    return K::stubPrepare(s, all);
  }
}

}  // namespace detail

// The proxy side of one method: marshal, call, unmarshal.
template <class... Kinds>
struct ProxyCall {
  template <class... T>
  static HRESULT run(RemoteObject& remote, DWORD slot, T... values) {
    static_assert(sizeof...(Kinds) == sizeof...(T));
    const std::tuple<T...> args(values...);
    Writer request;
    HRESULT hr = requestAll(remote, request, args, std::index_sequence_for<T...>{});
    if (FAILED(hr)) return hr;
    Reader reply;
    hr = invokeRemote(remote, slot, request, reply);
    // The out-arguments come back whatever the method answered; a channel
    // failure brings none.
    if (reply.bytes().empty()) return hr;
    replyAll(reply, args, std::index_sequence_for<T...>{});
    return reply.isBad() ? RPC_X_BAD_STUB_DATA : hr;
  }

 private:
  template <class Args, std::size_t... I>
  static HRESULT requestAll(RemoteObject& remote, Writer& w, const Args& args, std::index_sequence<I...>) {
    HRESULT hr = S_OK;
    ((SUCCEEDED(hr) ? (hr = detail::requestOne<Kinds, I>(connectionOf(remote), w, args)) : hr), ...);
    return hr;
  }
  template <class Args, std::size_t... I>
  static void replyAll(Reader& r, const Args& args, std::index_sequence<I...>) {
    (Kinds::proxyReply(r, args, std::get<I>(args)), ...);
  }
};

// The stub side of one method of interface Itf.
template <class Itf, auto Method, class... Kinds>
struct StubCall {
  // The table's kinds give exactly the declared parameter types.
  static_assert(std::is_same_v<decltype(Method), HRESULT (Itf::*)(typename Kinds::type...)>);
  static HRESULT run(IUnknown* object, Connection& connection, Reader& request, Writer& reply) {
    std::tuple<typename Kinds::storage...> all;
    return runWith(static_cast<Itf*>(object), connection, request, reply, all, std::index_sequence_for<Kinds...>{});
  }

 private:
  template <class Storage, std::size_t... I>
  static HRESULT runWith(Itf* object, Connection& connection, Reader& request, Writer& reply, Storage& all,
                         std::index_sequence<I...>) {
    (Kinds::stubRead(request, connection, std::get<I>(all)), ...);
    if (request.isBad()) return RPC_X_BAD_STUB_DATA;
    bool ok = true;
    ((ok = ok && detail::prepareOne<Kinds, I>(connection, all)), ...);
    if (!ok) return RPC_X_BAD_STUB_DATA;
    const HRESULT hr = (object->*Method)(Kinds::stubArgument(std::get<I>(all))...);
    (Kinds::stubReply(reply, std::get<I>(all), all), ...);
    return hr;
  }
};

}  // namespace platform::com

// The export of a proxy library.
extern "C" {
using GetMarshallerExport = HRESULT (*)(const GUID* iid, platform::com::InterfaceMarshaller** marshaller);
}
inline constexpr const char* kGetMarshallerExport = "PnqtGetInterfaceMarshaller";

// ------------------------------------------------ tables of methods
//
// A table lists an interface's methods in slot order as
//   M(slot, name, (Kind, parameterName), (Kind, parameterName) ...)
// PNQT_COM_DECLARE_METHOD declares the method of the interface from it;
// PNQT_COM_PROXY_METHOD defines the proxy's; PNQT_COM_STUB_ENTRY gives the
// stub's dispatch entry. Up to 10 parameters.

#define PNQT_COM_PARAM_(kind, name) ::platform::com::kinds::kind::type name
#define PNQT_COM_PARAM(pair) PNQT_COM_PARAM_ pair
#define PNQT_COM_KIND_(kind, name) ::platform::com::kinds::kind
#define PNQT_COM_KIND(pair) PNQT_COM_KIND_ pair
#define PNQT_COM_NAME_(kind, name) name
#define PNQT_COM_NAME(pair) PNQT_COM_NAME_ pair

#define PNQT_COM_MAP1(f, a) f(a)
#define PNQT_COM_MAP2(f, a, ...) f(a), PNQT_COM_MAP1(f, __VA_ARGS__)
#define PNQT_COM_MAP3(f, a, ...) f(a), PNQT_COM_MAP2(f, __VA_ARGS__)
#define PNQT_COM_MAP4(f, a, ...) f(a), PNQT_COM_MAP3(f, __VA_ARGS__)
#define PNQT_COM_MAP5(f, a, ...) f(a), PNQT_COM_MAP4(f, __VA_ARGS__)
#define PNQT_COM_MAP6(f, a, ...) f(a), PNQT_COM_MAP5(f, __VA_ARGS__)
#define PNQT_COM_MAP7(f, a, ...) f(a), PNQT_COM_MAP6(f, __VA_ARGS__)
#define PNQT_COM_MAP8(f, a, ...) f(a), PNQT_COM_MAP7(f, __VA_ARGS__)
#define PNQT_COM_MAP9(f, a, ...) f(a), PNQT_COM_MAP8(f, __VA_ARGS__)
#define PNQT_COM_MAP10(f, a, ...) f(a), PNQT_COM_MAP9(f, __VA_ARGS__)
#define PNQT_COM_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, name, ...) name
#define PNQT_COM_MAP(f, ...)                                                                             \
  PNQT_COM_PICK(__VA_ARGS__, PNQT_COM_MAP10, PNQT_COM_MAP9, PNQT_COM_MAP8, PNQT_COM_MAP7, PNQT_COM_MAP6, \
                PNQT_COM_MAP5, PNQT_COM_MAP4, PNQT_COM_MAP3, PNQT_COM_MAP2, PNQT_COM_MAP1)               \
  (f, __VA_ARGS__)

#define PNQT_COM_DECLARE_METHOD(slot, name, ...) virtual HRESULT name(PNQT_COM_MAP(PNQT_COM_PARAM, __VA_ARGS__)) = 0;
#define PNQT_COM_DECLARE_OVERRIDE(slot, name, ...) HRESULT name(PNQT_COM_MAP(PNQT_COM_PARAM, __VA_ARGS__)) override;

#define PNQT_COM_PROXY_METHOD(slot, name, ...)                                        \
  HRESULT name(PNQT_COM_MAP(PNQT_COM_PARAM, __VA_ARGS__)) override {                  \
    return ::platform::com::ProxyCall<PNQT_COM_MAP(PNQT_COM_KIND, __VA_ARGS__)>::run( \
        *remote, slot, PNQT_COM_MAP(PNQT_COM_NAME, __VA_ARGS__));                     \
  }

#define PNQT_COM_STUB_ENTRY(Itf, slot, name, ...) \
  {slot, &::platform::com::StubCall<Itf, &Itf::name, PNQT_COM_MAP(PNQT_COM_KIND, __VA_ARGS__)>::run},
