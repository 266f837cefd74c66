// The marshalling of the layer: identities as texts, BSTRs, apartments,
// the stub's checks of what a peer sends (a peer is not trusted) and the
// frames of a connection.
#include "platform/com/Connection.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(ComGuidText, ParsesTheBracedFormAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}", true},
      {"{5a1e7c10-2b3d-4e5f-8091-a2b3c4d5e6f7}", true},
      {"5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7", false},
      {"{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F}", false},
      {"{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6FG}", false},
      {"{5A1E7C10+2B3D-4E5F-8091-A2B3C4D5E6F7}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The guid starts out as non-null rubbish, so the GUID_NULL check for refused texts proves
    // that a failed parse clears its output and does not just leave it alone.
    GUID guid{1, 2, 3, {4}};
    EXPECT_EQ(platform::com::guidFromText(c.text, guid), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(guid.Data1, 0x5A1E7C10u);
      EXPECT_EQ(guid.Data4[7], 0xF7);
      // The lower-case text is expected back in capitals too: parsing takes both cases, formatting
      // yields one.
      EXPECT_EQ(platform::com::textFromGuid(guid), "{5A1E7C10-2B3D-4E5F-8091-A2B3C4D5E6F7}");
    } else {
      EXPECT_EQ(guid, GUID_NULL) << c.text;
    }
  }
  // 39 units are the 38 characters of the braced form (32 digits, 4 hyphens, 2 braces) plus the
  // NUL. One unit less must give 0, not a text cut short.
  WCHAR wide[39];
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, wide, 38), 0);
  // An ASSERT, since `wide` has no defined content until this call succeeds and CLSIDFromString
  // reads it next.
  ASSERT_EQ(StringFromGUID2(IID_IUnknown, wide, 39), 39);
  CLSID back{};
  EXPECT_EQ(CLSIDFromString(wide, &back), S_OK);
  EXPECT_EQ(back, IID_IUnknown);
}

TEST(ComBstr, KeepsItsLengthAndEndsWithANul) {
  // The NUL in the middle tells a stored length from a scanned one: a scan would stop at 2, the
  // stored length says 4.
  const OLECHAR text[] = {u'a', u'b', 0, u'c'};
  BSTR bstr = SysAllocStringLen(text, 4);
  ASSERT_NE(bstr, nullptr);
  EXPECT_EQ(SysStringLen(bstr), 4u);
  EXPECT_EQ(SysStringByteLen(bstr), 8u);
  EXPECT_EQ(bstr[3], u'c');
  // Index 4 lies just past the counted units. The allocation adds this terminator, and neither
  // length above includes it.
  EXPECT_EQ(bstr[4], 0);
  SysFreeString(bstr);
  // A null BSTR counts as an empty string, so callers may ask for its length without a check.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

TEST(ComApartment, CountsPerThreadAndRefusesTheOtherKind) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  // S_FALSE is still a success and adds to this thread's count, so it needs its own
  // CoUninitialize. The refused call after it adds nothing, which is why two calls and not three
  // undo the block.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
  CoUninitialize();
  CoUninitialize();
  IUnknown* object = nullptr;
  // With the count back at zero, the missing apartment is reported before anything is said about
  // the class. This holds only if the tests run earlier on this thread balanced their own calls.
  EXPECT_EQ(CoCreateInstance(GUID_NULL, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
}

TEST(ComSecurity, IsRecordedOnce) {
  // Expects to be the first call in the process: an earlier one from anywhere would turn this S_OK
  // into RPC_E_TOO_LATE.
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_CONNECT, RPC_C_IMP_LEVEL_IDENTIFY,
                                 nullptr, EOAC_NONE, nullptr),
            S_OK);
  // Both levels differ from those of the first call, so the checks below would notice if a refused
  // call overwrote the record.
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IMPERSONATE,
                                 nullptr, EOAC_NONE, nullptr),
            RPC_E_TOO_LATE);
  const auto recorded = platform::com::recordedSecurity();
  EXPECT_TRUE(recorded.set);
  EXPECT_EQ(recorded.authnLevel, RPC_C_AUTHN_LEVEL_CONNECT);
  EXPECT_EQ(recorded.impLevel, RPC_C_IMP_LEVEL_IDENTIFY);
}

TEST(ComActivation, AClassWithoutRegistrationIsNotRegistered) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const CLSID unknown = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  // Leaves the thread without an apartment again, as ComApartment expects S_OK from its first
  // CoInitializeEx on the same thread.
  CoUninitialize();
}

// A toy interface whose stub is fed what a hostile peer could send.
class IToy : public IUnknown {
 public:
  virtual HRESULT put(LONG* result, const unsigned char* data, LONG size, const char* name) = 0;
  virtual HRESULT get(LONG* result, unsigned char* out, LONG size, LONG* length) = 0;

 protected:
  // Protected and not virtual: nobody can delete an object through the interface, its lifetime
  // belongs to the implementation.
  ~IToy() = default;
};

// Lives on the stack of each test, so the reference counts are constants and Release deletes
// nothing. `calls` lets a test prove that the stub turned a request down before reaching the
// method, which the returned code alone would not show.
class Toy final : public IToy {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT put(LONG* result, const unsigned char* data, LONG size, const char* name) override {
    ++calls;
    // Without a block the size is ignored and `seen` becomes empty; otherwise exactly `size` bytes
    // are read, so the stub must have matched it to the block beforehand.
    seen.assign(data ? reinterpret_cast<const char*>(data) : "", data ? static_cast<std::size_t>(size) : 0);
    // Keeps an absent name apart from an empty one.
    seenName = name ? name : "(null)";
    *result = size;
    return S_OK;
  }
  HRESULT get(LONG* result, unsigned char* out, LONG size, LONG* length) override {
    ++calls;
    // Relies on the stub for the range of `size`: a negative one would become a huge std::size_t
    // here and write far past the buffer.
    std::memset(out, 'x', static_cast<std::size_t>(size));
    *length = size;
    *result = 0;
    return S_OK;
  }
  int calls = 0;
  std::string seen, seenName;
};

using namespace platform::com::kinds;
using PutStub = platform::com::StubCall<IToy, &IToy::put, LongOut, BytesIn<2>, Long, Text>;
using GetStub = platform::com::StubCall<IToy, &IToy::get, LongOut, BytesOut<2>, Long, LongOut>;

// A client's connection on one end of a socket pair: the stubs below need
// one only for interface pointers, which these methods have none of.
platform::com::Connection& noConnection() {
  // Made at the first use and shared by the stub tests. Only pair[0] is handed over; pair[1] stays
  // open, so the connection does not see its peer hang up.
  static std::shared_ptr<platform::com::Connection> connection = [] {
    int pair[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    return platform::com::Connection::start(pair[0], nullptr, 0);
  }();
  return *connection;
}

TEST(ComStub, RunsAWellFormedRequest) {
  Toy toy;
  platform::com::Writer request;
  // The request holds the in parameters in the order of the method: data, size, name. `result` is
  // an out parameter and takes no room. The 2 in BytesIn<2> is the zero-based position of `size`
  // in put(), the parameter that must agree with the block.
  request.putBlock("abc", 3);
  request.putLong(3);
  request.putBlock("name", 4);
  platform::com::Reader in(request.bytes());
  platform::com::Writer out;
  EXPECT_EQ(PutStub::run(&toy, noConnection(), in, out), S_OK);
  EXPECT_EQ(toy.seen, "abc");
  EXPECT_EQ(toy.seenName, "name");
  platform::com::Reader reply(out.bytes());
  // Toy::put stores the size in `result`, so the 3 sent comes back as the first value of the
  // reply.
  EXPECT_EQ(reply.getLong(), 3);
}

TEST(ComStub, RefusesRequestsThatDoNotFitTheMethod) {
  struct Case {
    const char* what;
    std::vector<BYTE> request;
  };
  // Writes the block by hand as a presence byte, a length and the bytes, so that length and `size`
  // can contradict each other. `cut` drops bytes from the end: with 2, a name announced as 4 bytes
  // long arrives as "na".
  auto make = [](const void* block, LONG blockSize, LONG size, const char* name, std::size_t cut = 0) {
    platform::com::Writer w;
    if (block) {
      w.putByte(1);
      w.putLong(blockSize);
      // A negative length has to become 0 before the cast, or it would ask for a huge number of
      // bytes.
      w.put(block, static_cast<std::size_t>(std::max<LONG>(blockSize, 0)));
    } else {
      w.putByte(0);
    }
    w.putLong(size);
    w.putBlock(name, name ? static_cast<DWORD>(std::strlen(name)) : 0);
    auto bytes = w.bytes();
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  // The size must equal the block's length, not merely stay within it: for a block of 3 bytes, 2
  // is refused just as 1000 is.
  const Case cases[] = {
      {"a size beyond the block", make("abc", 3, 1000, "n")},
      {"a size below the block", make("abc", 3, 2, "n")},
      {"a negative size", make("abc", 3, -1, "n")},
      {"a size without a block", make(nullptr, 0, 10, "n")},
      {"a truncated request", make("abc", 3, 3, "name", 2)},
  };
  // A text with a NUL inside would reach the method cut short.
  std::vector<BYTE> inner = make("abc", 3, 3, nullptr);
  // An absent name is a single closing byte. Taking it off leaves block and size, to which a
  // counted name can be added; `make` measures names with strlen and could not carry a NUL.
  inner.pop_back();
  platform::com::Writer w;
  w.put(inner.data(), inner.size());
  w.putBlock("a\0b", 3);
  for (const Case& c : cases) {
    Toy toy;
    platform::com::Reader in(c.request);
    platform::com::Writer out;
    EXPECT_EQ(PutStub::run(&toy, noConnection(), in, out), RPC_X_BAD_STUB_DATA) << c.what;
    // The refusal must come before the call, since the method would already have acted on the bad
    // arguments.
    EXPECT_EQ(toy.calls, 0) << c.what;
  }
  Toy toy;
  platform::com::Reader in(w.bytes());
  platform::com::Writer out;
  EXPECT_EQ(PutStub::run(&toy, noConnection(), in, out), RPC_X_BAD_STUB_DATA);
  EXPECT_EQ(toy.calls, 0);
}

TEST(ComStub, BoundsTheBufferItMakesForAnOutBlock) {
  for (LONG size : {LONG{-5}, static_cast<LONG>(platform::com::kMaxBlock + 1)}) {
    Toy toy;
    platform::com::Writer request;
    // The size is the whole request: get() has only out parameters besides it, and the stub makes
    // their storage itself.
    request.putLong(size);
    platform::com::Reader in(request.bytes());
    platform::com::Writer out;
    EXPECT_EQ(GetStub::run(&toy, noConnection(), in, out), RPC_X_BAD_STUB_DATA) << size;
    EXPECT_EQ(toy.calls, 0);
  }
}

// Blocks a writer takes over travel as copied ones, their first `count`
// bytes only, small or large.
TEST(ComWriter, KeptBlocksTravelAsCopiedOnesWould) {
  const std::vector<BYTE> large(5000, 0xA5), small(10, 0x3C);
  platform::com::Writer kept, copied;
  // The counts cover a whole block, the front part of one, a small one and a count beyond the end:
  // 9000 of a 5000-byte block must come out as 5000, hence the std::min for the copying writer.
  for (const auto& [block, count] : {std::pair{large, std::size_t{5000}}, std::pair{large, std::size_t{3000}},
                                     std::pair{small, std::size_t{10}}, std::pair{large, std::size_t{9000}}}) {
    // A number before each block puts the writer's own bytes between the kept ones, so pieces
    // given in the wrong order would show.
    kept.putLong(1);
    copied.putLong(1);
    kept.putBlockKept(std::vector<BYTE>(block), count);
    copied.putBlock(block.data(), static_cast<DWORD>(std::min(count, block.size())));
  }
  std::vector<BYTE> pieces;
  kept.eachPiece([&](const BYTE* data, std::size_t size) { pieces.insert(pieces.end(), data, data + size); });
  EXPECT_EQ(kept.size(), copied.size());
  EXPECT_EQ(pieces, copied.bytes());
  // Moved, the writer's borrowed pieces still find the blocks.
  platform::com::Writer moved(std::move(kept));
  EXPECT_EQ(moved.bytes(), copied.bytes());
}

// A request with borrowed blocks is the same on the wire as one with its
// blocks copied: the pieces in order, and bytes() in one vector.
TEST(ComWriter, BorrowedBlocksTravelAsCopiedOnesWould) {
  // `edge` is exactly kBorrowFrom bytes long, to try the limit itself. All three vectors must
  // outlive the writers `build` returns, because borrowed blocks still point into them.
  const std::vector<BYTE> large(5000, 0xA5), small(10, 0x3C), edge(platform::com::Writer::kBorrowFrom, 0x77);
  auto build = [&](bool borrow) {
    platform::com::Writer w;
    auto block = [&](const std::vector<BYTE>& bytes) {
      if (borrow) {
        w.putBlockBorrowed(bytes.data(), static_cast<DWORD>(bytes.size()));
      } else {
        w.putBlock(bytes.data(), static_cast<DWORD>(bytes.size()));
      }
    };
    w.putLong(7);
    block(large);
    block(small);
    w.putByte(9);
    block(edge);
    block(large);
    if (borrow) {
      w.putBlockBorrowed(nullptr, 0);
    } else {
      w.putBlock(nullptr, 0);
    }
    return w;
  };
  platform::com::Writer copied = build(false), borrowed = build(true);
  std::vector<BYTE> pieces;
  std::size_t count = 0;
  borrowed.eachPiece([&](const BYTE* data, std::size_t size) {
    ++count;
    pieces.insert(pieces.end(), data, data + size);
  });
  // pieceCount() is only held to be an upper bound; fewer pieces may be handed out.
  EXPECT_LE(count, borrowed.pieceCount());
  EXPECT_EQ(borrowed.size(), copied.size());
  EXPECT_EQ(pieces, copied.bytes());
  EXPECT_EQ(borrowed.bytes(), copied.bytes());
  // Asked again because bytes() has run in between: gathering everything into one vector must not
  // change the size.
  EXPECT_EQ(borrowed.size(), copied.size());
}

// The server side of the frame test: answers each activation with a
// failure that names the class asked for.
class NamingActivator final : public platform::com::Activator {
 public:
  // Puts the low 16 bits of the index into a failure code, for example 1039 (0x40F) gives
  // 0x8004040F. The test's indices run from 0 to 1039, so the mask loses nothing and no two calls
  // share an answer.
  static HRESULT answerFor(DWORD index) { return static_cast<HRESULT>(0x80040000u | (index & 0xFFFFu)); }
  HRESULT activate(const CLSID& clsid, const IID&, IUnknown** object) override {
    *object = nullptr;
    return answerFor(clsid.Data1);
  }
  void ended(platform::com::Connection&) override {}
};

// Frames of every size, from several callers at once, come whole and to
// their own callers: small ones read ahead together with the next, large
// ones partly ahead and the rest straight, borrowed blocks sent in place.
TEST(ComConnection, FramesOfEverySizeReachTheirCallersWhole) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  NamingActivator activator;
  auto server = platform::com::Connection::start(pair[1], &activator, 0);
  auto client = platform::com::Connection::start(pair[0], nullptr, 0);
  const std::size_t sizes[] = {0, 1, 100, 1023, 1024, 4040, 4044, 4045, 4096, 5000, 65536, 131072, 300000};
  const std::vector<BYTE> filler(300000, 0x5A);
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  // Sized before the threads start, so each caller counts in its own element without a lock.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    callers.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
          // Unique over all callers, rounds and sizes: caller 1, round 2, size 3 gives (20 + 2) *
          // 13 + 3 = 289.
          const DWORD index = static_cast<DWORD>((t * kRounds + round) * std::size(sizes) + i);
          CLSID clsid{};
          clsid.Data1 = index;
          platform::com::Writer request;
          request.put(&clsid, sizeof clsid);
          request.put(&IID_IUnknown, sizeof(IID));
          // The block only gives the frame its size; the activator is not handed it. `filler` is
          // borrowed by all callers at once, which works as nobody writes to it and it outlives
          // the joined threads.
          request.putBlockBorrowed(filler.data(), static_cast<DWORD>(sizes[i]));
          platform::com::Reader reply;
          const HRESULT hr = client->call(platform::com::FrameKind::Activate, 0, 0, request, reply);
          // A reply delivered to the wrong caller carries another index's code and is counted
          // here.
          if (hr != NamingActivator::answerFor(index)) ++wrong[t];
        }
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "caller " << t;
  // Asked before close(), so that it speaks of the traffic and not of the shutdown.
  EXPECT_FALSE(client->isBroken());
  client->close();
  server->close();
}

}  // namespace
