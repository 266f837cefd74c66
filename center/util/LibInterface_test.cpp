// Where the center finds the libraries and files beside its modules.
#include "center/util/LibInterface.h"

#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The base as the loaders use it.
class Loader : public CLibInterface {
 public:
  // Init is protected; this forwards to it so that the tests can call it directly.
  HMODULE Load(CString& name) { return Init(name); }
  HMODULE Module() const { return m_hModule; }
};

TEST(LibInterfaceTest, PathsArePutInTheFolderOfALoadedModuleOrOfTheProgram) {
  struct Case {
    const char* module;
    const char* path;
  };
  // The second row differs from the first in letter case alone, which module lookup ignores. In
  // the third, GetModuleHandleA gives null, and a null module stands for the running program,
  // whose folder is the same here.
  const Case cases[] = {
      {"pnqtautl.dll", "C:\\Program Files\\PNQT\\iptk.dll"},
      {"PNQTautl.dll", "C:\\Program Files\\PNQT\\iptk.dll"},
      {"notloaded.dll", "C:\\Program Files\\PNQT\\iptk.dll"},  // the running program's folder
  };
  for (const Case& c : cases) {
    CString name("iptk.dll");
    EXPECT_EQ(CLibInterface::GetDLLPath(CString(c.module), name), 1) << c.module;
    EXPECT_EQ(std::string(name), c.path) << c.module;
  }
  Loader loader;
  CString name("help.chm");
  EXPECT_EQ(loader.GetExecutablePath(name), 1);
  EXPECT_EQ(name, CString("C:\\Program Files\\PNQT\\help.chm"));
  // Nothing has failed yet, so the code still has its initial 0.
  EXPECT_EQ(loader.GetErrorCode(), 0u);
}

TEST(LibInterfaceTest, ALibraryIsLoadedOnceByItsFullPathBesideTheUtilitiesAndOnlyByABareName) {
  {
    Loader loader;
    CString name("3D.dll");
    HMODULE module = loader.Load(name);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(name, CString("C:\\Program Files\\PNQT\\3D.dll"));
    // Init returns the held handle before it checks or rewrites the name, so this one stays bare.
    CString again("other.dll");
    EXPECT_EQ(loader.Load(again), module) << "the library it holds";
    EXPECT_EQ(again, CString("other.dll"));
    EXPECT_EQ(GetModuleHandleA("3D.dll"), module);
  }
  EXPECT_EQ(GetModuleHandleA("3D.dll"), nullptr) << "freed with the object";
  const struct {
    const char* name;
    DWORD error;
  } refused[] = {{"..\\3D.dll", ERROR_INVALID_NAME},
                 {"C:\\Program Files\\PNQT\\3D.dll", ERROR_INVALID_NAME},
                 {"sub\\3D.dll", ERROR_INVALID_NAME},
                 {"missing.dll", ERROR_MOD_NOT_FOUND}};
  // Init does not reset an old error, so each row gets a new Loader. The first three names are
  // refused before any load; the last passes the name check and fails in LoadLibraryA.
  for (const auto& c : refused) {
    Loader loader;
    CString name(c.name);
    EXPECT_EQ(loader.Load(name), nullptr) << c.name;
    EXPECT_EQ(loader.GetErrorCode(), c.error) << c.name;
  }
}

}  // namespace
