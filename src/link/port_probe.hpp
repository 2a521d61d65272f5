#pragma once

#include <string>

#include "link/link_settings.hpp"
#include "program/language.hpp"

namespace tesmara::link {

// What the operator's "test the connection" finds: whether the port opens
// and takes the settings, and whether anything arrives while it listens for
// `listenMs` milliseconds. `ok` is false when the port failed.
struct PortProbe {
    bool ok = false;
    std::string text;
};

PortProbe probePort(const LinkSettings& settings, int listenMs, Language language);

}  // namespace tesmara::link
