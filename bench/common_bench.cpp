// Log call costs: a guarded call whose level is disabled (by "startLog" 0,
// and by the channel masks), an enabled line as the logger writes it (named
// mutex, open, seek, write, close), and the raw append of the same line to a
// file through the layer and on the host.
#include "export/Common/BasicLogger.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

const std::string kLine = "+CpdPrinter::doOpen() handle=1234 rc=0";

void setLogger(DWORD startLog, DWORD all, DWORD server) {
  Localize::createInstance(nullptr);
  RegistryKey key(Localize::getInstance()->getRegistryPath(0) + "Logger", true);
  key.setValue("startLog", startLog);
  key.setValue("All", all);
  key.setValue("Server", server);
  BasicLogger::destroyInstance();
  BasicLogger::createInstance();
}

void guardedCall(benchmark::State& state) {
  BasicLogger* logger = BasicLogger::getInstance();
  std::size_t written = 0;
  for (auto _ : state) {
    if (isLogEnabled(logChannelServer, 8)) {
      logger->log(logChannelServer, 8, kLine);
      ++written;
    }
  }
  if (written != 0) state.SkipWithError("the level was enabled");
}

void BM_DisabledLogCall_StartLogOff(benchmark::State& state) {
  setLogger(0, 0xFFFFFFFFu, 0);
  guardedCall(state);
}
BENCHMARK(BM_DisabledLogCall_StartLogOff);

void BM_DisabledLogCall_ChannelMasked(benchmark::State& state) {
  setLogger(1, 0, 0);
  guardedCall(state);
}
BENCHMARK(BM_DisabledLogCall_ChannelMasked);

void BM_EnabledLogLine(benchmark::State& state) {
  setLogger(1, 0xFFFFFFFFu, 0);
  BasicLogger* logger = BasicLogger::getInstance();
  logger->deleteLogFile();
  for (auto _ : state) logger->log(logChannelServer, 1, kLine);
  logger->deleteLogFile();
}
BENCHMARK(BM_EnabledLogLine);

// The same bytes the logger writes per line (time, channel column, text).
const std::string& fullLine() {
  static const std::string line = "2007/03/05-14:02:09.071 Server                    " + kLine + "\r\n";
  return line;
}

void BM_RawAppendThroughLayer(benchmark::State& state) {
  const char* path = "C:\\raw.log";
  for (auto _ : state) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(file, fullLine().data(), static_cast<DWORD>(fullLine().size()), &written, nullptr);
    CloseHandle(file);
  }
  DeleteFileA(path);
}
BENCHMARK(BM_RawAppendThroughLayer);

void BM_RawAppendOnHost(benchmark::State& state) {
  std::string host;
  platform::toHostPath("C:\\host.log", host);
  for (auto _ : state) {
    std::FILE* file = std::fopen(host.c_str(), "ab");
    std::fwrite(fullLine().data(), 1, fullLine().size(), file);
    std::fclose(file);
  }
  std::remove(host.c_str());
}
BENCHMARK(BM_RawAppendOnHost);

}  // namespace
