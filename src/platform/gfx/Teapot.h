#pragma once
// A teapot mesh: the stand-in shape shown where a model file is missing.
// Y is up, the spout points to +x; about 3 units tall from y = 0. Position
// and normal per vertex, every face turned outwards.
#include <memory>

#include "platform/gfx/Mesh.h"

namespace platform::gfx {

Result createTeapot(std::unique_ptr<Mesh>& out);

}  // namespace platform::gfx
