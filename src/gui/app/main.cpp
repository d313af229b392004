/*
 * Loads the program's language and parses the arguments after the program's name. RunWithoutPanel
 * gets the picture and PDF functions; a status it returns becomes the exit code, otherwise the Qt
 * panel runs.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/run_without_panel.h"
#include "gui/app/tillview_app.h"
#include "gui/desktop/program_language.h"
#include "gui/journal/printing.h"
#include "gui/panel/shop_picture.h"

int main(int argc, char** argv) {
  tillview::LoadProgramLanguage();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const tillview::CommandLine line = tillview::ParseCommandLine(arguments);
  if (const std::optional<int> status = tillview::RunWithoutPanel(
          line, std::cout, std::cerr, {tillview::PictureProblem, tillview::WriteReportPdf})) {
    return *status;
  }
  return tillview::RunTillview(argv[0], line);
}
