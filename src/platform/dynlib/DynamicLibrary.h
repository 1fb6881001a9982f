#pragma once
// A shared library loaded at run time: opened by path, asked for exports by
// name, and closed with the object. Plug-in libraries of the program are
// loaded through it.
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Loads the library at `path` (closing one held before); false with the
  // reason in error() when it cannot be loaded.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return handle_ != nullptr; }
  // The export `name`; none when the library lacks it or is not open.
  void* symbol(const std::string& name) const;
  // The export as a function pointer of type F.
  template <class F>
  F function(const std::string& name) const {
    return reinterpret_cast<F>(symbol(name));
  }
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  mutable std::string error_;
};

}  // namespace platform
