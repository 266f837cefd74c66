// Where the device monitor's parts get their bindings to the communication
// system: the client library by name (QmxClient), or what a test puts in
// its place.
#pragma once

#include "monitor/binding/QmxClient.h"

#include <functional>
#include <memory>
#include <string>

// Makes a binding for the library file name; never null.
using ClientFactory = std::function<std::unique_ptr<QmxClient>(const std::string& library)>;

// The real binding: QmxClient(library, no server name, not kept loaded).
ClientFactory libraryClients();
