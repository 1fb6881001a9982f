/*
 * Loads the OpenAL library once per process and resolves its functions into one table. openAl
 * triggers the load and reports its result; al hands out the same table without loading, so openAl
 * must have succeeded before. The library name can be replaced only until that first load.
 */
#include "platform/sound/OpenAl.h"

#include <mutex>
#include <type_traits>

#include "platform/dynlib/DynamicLibrary.h"
#include "platform/sound/Device.h"

namespace platform::sound {

namespace {

// The run-time name the development package's link name points to.
std::string& libraryName() {
  static std::string name = "libopenal.so.1";
  return name;
}

// A library that does not open ends the attempt at once, whereas missing functions are collected,
// so that the error lists them all, as in "alGenBuffers, alGetError".
bool load(DynamicLibrary& library, OpenAlApi& api, std::string& error) {
  if (!library.open(libraryName())) {
    error = "OpenAL lässt sich nicht laden (" + library.error() + ")";
    return false;
  }
  std::string missing;
  const auto take = [&](auto& function, const char* name) {
    // decltype gives a reference to the pointer here; it is stripped to ask for the plain function
    // pointer type.
    function = library.function<std::remove_reference_t<decltype(function)>>(name);
    if (!function) missing += missing.empty() ? name : std::string(", ") + name;
  };
  take(api.BufferData, "alBufferData");
  take(api.DeleteBuffers, "alDeleteBuffers");
  take(api.DeleteSources, "alDeleteSources");
  take(api.DistanceModel, "alDistanceModel");
  take(api.GenBuffers, "alGenBuffers");
  take(api.GenSources, "alGenSources");
  take(api.GetEnumValue, "alGetEnumValue");
  take(api.GetError, "alGetError");
  take(api.GetSourcei, "alGetSourcei");
  take(api.IsExtensionPresent, "alIsExtensionPresent");
  take(api.Listener3f, "alListener3f");
  take(api.Listenerfv, "alListenerfv");
  take(api.Source3f, "alSource3f");
  take(api.SourcePlay, "alSourcePlay");
  take(api.SourceQueueBuffers, "alSourceQueueBuffers");
  take(api.SourceStop, "alSourceStop");
  take(api.SourceUnqueueBuffers, "alSourceUnqueueBuffers");
  take(api.Sourcef, "alSourcef");
  take(api.Sourcei, "alSourcei");
  take(api.CloseDevice, "alcCloseDevice");
  take(api.CreateContext, "alcCreateContext");
  take(api.DestroyContext, "alcDestroyContext");
  take(api.GetCurrentContext, "alcGetCurrentContext");
  take(api.GetIntegerv, "alcGetIntegerv");
  take(api.GetProcAddress, "alcGetProcAddress");
  take(api.IsContextExtensionPresent, "alcIsExtensionPresent");
  take(api.MakeContextCurrent, "alcMakeContextCurrent");
  take(api.OpenDevice, "alcOpenDevice");
  if (!missing.empty()) {
    error = "OpenAL (" + libraryName() + ") fehlt: " + missing;
    return false;
  }
  return true;
}

// Everything after `once` is written inside the call_once and only read afterwards.
struct Loaded {
  std::once_flag once;
  DynamicLibrary library;
  OpenAlApi api{};
  bool ok = false;
  std::string error;
};

Loaded& loaded() {
  // Never freed: the service threads may call into the library until the
  // process ends.
  static auto* g = new Loaded;
  return *g;
}

}  // namespace

const OpenAlApi* openAl(std::string& error) {
  Loaded& g = loaded();
  // A failed load also counts as done: it is not tried again, and later callers get the stored
  // error. Threads arriving during the load wait for it.
  std::call_once(g.once, [&g] { g.ok = load(g.library, g.api, g.error); });
  if (g.ok) return &g.api;
  error = g.error;
  return nullptr;
}

// Before a load the pointers are null, and after a failed one some may still be.
const OpenAlApi& al() { return loaded().api; }

void chooseOpenAlLibrary(const std::string& name) { libraryName() = name; }

}  // namespace platform::sound
