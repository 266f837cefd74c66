// The engine in a program that does not link it: brought in by a module
// loaded by name, it hooks its printer contexts into the drawing module and
// so must outlive that module.
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

void* loadedEngine() { return ::dlopen("libplatform_gdi_engine.so", RTLD_NOW | RTLD_NOLOAD); }

TEST(EngineLoadTest, TheEngineStaysLoadedAfterTheModuleThatBroughtItAndItsPrinterContextsStillWork) {
  ASSERT_EQ(loadedEngine(), nullptr) << "this program must not link the engine";
  HMODULE holder = LoadLibraryA("PNQTteng.dll");
  ASSERT_NE(holder, nullptr) << GetLastError();
  ASSERT_TRUE(FreeLibrary(holder));

  void* engine = loadedEngine();
  EXPECT_NE(engine, nullptr);
  // A printer context goes through the engine's hook: with the engine gone
  // this call would jump into unmapped code.
  HDC printer = CreateDCA("WINSPOOL", "No such printer", nullptr, nullptr);
  if (printer) DeleteDC(printer);
  if (engine) ::dlclose(engine);
}

}  // namespace
