#pragma once

#include <filesystem>
#include <string>

#include "program_run.h"

namespace tillview::testing {

// The text of a PDF file as pdftotext reads it, each line of the page on a line of its own
// (-layout), so that a figure stands beside its label; why not, when it cannot be read.
inline std::string PdfText(const std::filesystem::path& file) {
  const std::string pdftotext = TILLVIEW_PDFTOTEXT;
  if (pdftotext.empty() || pdftotext.ends_with("-NOTFOUND")) {
    return "pdftotext not found: scripts/setup installs poppler-utils";
  }
  const ProgramRun run =
      RunProgram(pdftotext, {"-layout", file.string(), "-"}, EnvironmentWithout({}));
  return run.status == 0 ? run.out : "pdftotext failed: " + run.errors;
}

}  // namespace tillview::testing
