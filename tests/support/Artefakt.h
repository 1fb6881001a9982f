#pragma once
// Where window tests keep their pictures: $ROVU_ARTEFAKTE (the test script
// points it into the build folder), else the build folder's "artefakte".
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path Artefakt(const std::string& name) {
  const char* ordner = std::getenv("ROVU_ARTEFAKTE");
  const std::filesystem::path p = ordner && *ordner ? std::filesystem::path(ordner)
                                                     : std::filesystem::path(ROVU_ARTEFAKTE_STANDARD);
  std::filesystem::create_directories(p);
  return p / name;
}

}  // namespace testsupport
