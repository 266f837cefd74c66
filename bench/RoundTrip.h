// Round-trip timing shared by the call benchmarks: each call is timed on its
// own, and the state reports the median and the 99th percentile (counters
// p50_us and p99_us); the raw baseline sends and answers the same byte
// counts as a call over an AF_UNIX socket between this process and a child.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

inline void reportLatency(benchmark::State& state, std::vector<double>& samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
}

inline bool readFully(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, data, size);
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The raw baseline: a request of `requestBytes` written to a child process,
// which answers each with `replyBytes`.
inline void rawUnixPingPong(benchmark::State& state, std::size_t requestBytes, std::size_t replyBytes) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pair[0]);
    std::vector<char> request(requestBytes);
    const std::vector<char> reply(replyBytes);
    while (readFully(pair[1], request.data(), request.size())) {
      if (::write(pair[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) break;
    }
    ::_exit(0);
  }
  ::close(pair[1]);
  const std::vector<char> request(requestBytes);
  std::vector<char> reply(replyBytes);
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = Clock::now();
    if (::write(pair[0], request.data(), request.size()) != static_cast<ssize_t>(request.size()) ||
        !readFully(pair[0], reply.data(), reply.size())) {
      state.SkipWithError("ping-pong failed");
      break;
    }
    samples.push_back(microsecondsSince(start));
  }
  ::close(pair[0]);
  ::waitpid(child, nullptr, 0);
  reportLatency(state, samples);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace bench
