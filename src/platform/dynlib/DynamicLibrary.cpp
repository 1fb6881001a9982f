/*
 * Wraps one dlopen handle, keeping the text of the last failure for the caller.
 */
#include "platform/dynlib/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

DynamicLibrary::~DynamicLibrary() { close(); }

bool DynamicLibrary::open(const std::string& path) {
  close();
  error_.clear();
  // RTLD_LOCAL: a plug-in's own symbols never replace the program's.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = dlerror();
    error_ = e ? e : "unknown error";
  }
  return handle_ != nullptr;
}

void DynamicLibrary::close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::symbol(const std::string& name) const {
  if (!handle_) return nullptr;
  // Clears an error left by an earlier call, so that the text read below belongs to this lookup.
  dlerror();
  void* s = dlsym(handle_, name.c_str());
  if (!s) {
    const char* e = dlerror();
    // A symbol whose address is null leaves no dlerror text, hence the fallback.
    error_ = e ? e : "symbol not found: " + name;
  }
  return s;
}

}  // namespace platform
