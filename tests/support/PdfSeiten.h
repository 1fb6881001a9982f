#pragma once
// The number of pages of a PDF file Qt wrote; -1 when the file is no PDF.
#include <iterator>
#include <regex>
#include <string>

#include "TempDir.h"

inline int PdfSeiten(const std::string& pfad) {
  const std::string pdf = testsupport::readFile(pfad);
  if (pdf.rfind("%PDF", 0) != 0) return -1;
  const std::regex seite(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), seite), std::sregex_iterator()));
}
