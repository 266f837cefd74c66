// How long a process of the project's own programs lives beside the ones
// that started it: for the peers and drivers that scripts and tests start,
// which must not outlive them.
#pragma once

namespace platform {

// The process gets `signalNumber` when the one that started it ends
// (strictly, the thread that started it), and at once when that has
// already happened. False when the host cannot arrange it.
bool endWithParent(int signalNumber);

// For a program that drives the system's processes (the demo): it leads a
// process group of its own, which every process it starts joins (the
// services it has started too), and SIGINT, SIGTERM or SIGHUP to it ends
// the whole group with SIGTERM. False when the group cannot be made.
bool leadProcessGroup();

}  // namespace platform
