#pragma once
// The folder a fuzz driver writes its input files to, made once per run and
// removed at exit. Held on the heap so it outlives the exit handlers.
#include <unistd.h>

#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The fuzzer's input as a file of its own, replacing what was there.
inline void FuzzDateiSchreiben(const std::filesystem::path& pfad, const void* daten, size_t laenge) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc)
      .write(static_cast<const char*>(daten), static_cast<std::streamsize>(laenge));
}

// A whole file as bytes; empty when it cannot be read.
inline std::string FuzzDateiLesen(const std::filesystem::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What a data-file object saves as `name`, as a plain file in `ordner` for
// the driver to load again: the bytes come from memory, so no input waits
// for a save's flush to the disk.
template <class Objekt>
std::string FuzzSpeichern(Objekt& objekt, const std::string& ordner, const std::string& name) {
  std::string inhalt = objekt.DateiInhalt(name, nullptr);
  FuzzDateiSchreiben(ordner + name, inhalt.data(), inhalt.size());
  return inhalt;
}
