#include "export/Common/TransportDllHandler.h"

#include "export/Common/testing/CommonTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The transport double's counters, read through a load of our own.
class Double {
 public:
  Double() : module(common_testing::loadModule("PNQTctst")) {}
  ~Double() { FreeLibrary(module); }
  int call(const char* name) {
    return reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))();
  }
  void setInitializeResult(int result) {
    reinterpret_cast<void (*)(int)>(reinterpret_cast<void (*)()>(GetProcAddress(module, "TestSetInitializeResult")))(
        result);
  }
  HMODULE module;
};

TEST(BasicDllTest, InitialisesOnceAndUninitialisesWithTheLastUser) {
  Double probe;
  ASSERT_NE(probe.module, nullptr);
  // The module may have been loaded before (other tests of this program):
  // count from here.
  const int initialized = probe.call("TestInitializeCalls");
  const int uninitialized = probe.call("TestUninitializeCalls");
  {
    auto first = std::make_unique<BasicDll<TransportDllHandler>>("PNQTctst.dll");
    EXPECT_EQ(first->getModule(), probe.module);
    EXPECT_EQ(probe.call("TestInitializeCalls"), initialized + 1);
    // The same module by another name is only counted.
    BasicDll<TransportDllHandler> second("pnqtctst");
    EXPECT_EQ(probe.call("TestInitializeCalls"), initialized + 1);
    EXPECT_NE(second.getProcAddress("TransportInitialize"), nullptr);
  }
  EXPECT_EQ(probe.call("TestUninitializeCalls"), uninitialized + 1);
}

TEST(BasicDllTest, FailedInitialisationFailsTheLoad) {
  Double probe;
  const int initialized = probe.call("TestInitializeCalls");
  const int uninitialized = probe.call("TestUninitializeCalls");
  probe.setInitializeResult(1);
  try {
    BasicDll<TransportDllHandler> dll("PNQTctst.dll");
    FAIL() << "loaded although TransportInitialize failed";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "Unable to initialize DLL=");
    EXPECT_EQ(e.getSourceFile(), "TransportDllHandler.cpp");
  }
  // Not counted as loaded: the next handle initialises again.
  probe.setInitializeResult(0);
  {
    BasicDll<TransportDllHandler> dll("PNQTctst.dll");
    EXPECT_EQ(probe.call("TestInitializeCalls"), initialized + 2);
  }
  EXPECT_EQ(probe.call("TestUninitializeCalls"), uninitialized + 1);
}

TEST(BasicDllTest, MissingLibraryAndMissingExport) {
  try {
    BasicDll<TransportDllHandler> dll("PNQTnone.dll");
    FAIL() << "loaded a missing library";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "BasicDll<Handler>::init() Unable to load DLL=PNQTnone.dll");
    EXPECT_EQ(e.getCode(), ERROR_MOD_NOT_FOUND);
  }
  BasicDll<TransportDllHandler> dll("PNQTctst.dll");
  try {
    dll.getProcAddress("TransportGetName");
    FAIL() << "found a missing export";
  } catch (const Win32Exception& e) {
    EXPECT_EQ(e.getMessage(), "BasicDll<Handler>::getProcAddress() Unable to get proc address=TransportGetName");
    EXPECT_EQ(e.getCode(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(e.getSourceFile(), "BasicDll.h");
  }
}

}  // namespace
