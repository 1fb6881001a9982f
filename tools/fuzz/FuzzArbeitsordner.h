#pragma once
// The folder a fuzz driver writes its input files to, made once per run and
// removed at exit. Held on the heap so it outlives the exit handlers.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzArbeitsordner(const char* name) {
  static std::filesystem::path* ordner = nullptr;
  if (!ordner) {
    ordner = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                       ("rovu-" + std::string(name) + "-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*ordner);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*ordner, ec);
    });
  }
  return *ordner;
}
