#pragma once
// Capabilities of the GL context current on this thread, in the device's terms.
#include <string>

#include "platform/gfx/Caps.h"

namespace platform::gfx {

Caps queryGlCaps();

// Renderer and vendor strings of the current context.
void queryGlNames(std::string& renderer, std::string& vendor, std::string& version);

}  // namespace platform::gfx
