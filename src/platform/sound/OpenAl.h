#pragma once
// The OpenAL entry points the sound layer calls, taken from the library at
// run time: a program that plays no sound (or not yet) does not load the
// library nor the sound server's libraries it pulls in. Internal to the
// sound layer.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace platform::sound {

struct OpenAlApi {
  decltype(&::alBufferData) BufferData;
  decltype(&::alDeleteBuffers) DeleteBuffers;
  decltype(&::alDeleteSources) DeleteSources;
  decltype(&::alDistanceModel) DistanceModel;
  decltype(&::alGenBuffers) GenBuffers;
  decltype(&::alGenSources) GenSources;
  decltype(&::alGetEnumValue) GetEnumValue;
  decltype(&::alGetError) GetError;
  decltype(&::alGetSourcei) GetSourcei;
  decltype(&::alIsExtensionPresent) IsExtensionPresent;
  decltype(&::alListener3f) Listener3f;
  decltype(&::alListenerfv) Listenerfv;
  decltype(&::alSource3f) Source3f;
  decltype(&::alSourcePlay) SourcePlay;
  decltype(&::alSourceQueueBuffers) SourceQueueBuffers;
  decltype(&::alSourceStop) SourceStop;
  decltype(&::alSourceUnqueueBuffers) SourceUnqueueBuffers;
  decltype(&::alSourcef) Sourcef;
  decltype(&::alSourcei) Sourcei;
  decltype(&::alcCloseDevice) CloseDevice;
  decltype(&::alcCreateContext) CreateContext;
  decltype(&::alcDestroyContext) DestroyContext;
  decltype(&::alcGetCurrentContext) GetCurrentContext;
  decltype(&::alcGetIntegerv) GetIntegerv;
  decltype(&::alcGetProcAddress) GetProcAddress;
  decltype(&::alcIsExtensionPresent) IsContextExtensionPresent;
  decltype(&::alcMakeContextCurrent) MakeContextCurrent;
  decltype(&::alcOpenDevice) OpenDevice;
};

// The entry points, loaded on the first call and kept until the process
// ends (a context may outlive every static object). None when the library
// cannot be loaded or lacks one of them; `error` then says why, the same
// text on every call.
const OpenAlApi* openAl(std::string& error);

// The entry points once openAl has returned them (every device and buffer
// exists only then).
const OpenAlApi& al();

}  // namespace platform::sound
