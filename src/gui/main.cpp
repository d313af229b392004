/*
 * Passes the command line to RunTillview and exits with its result.
 */
#include "gui/tillview_app.h"

int main(int argc, char** argv) {
  return tillview::RunTillview(argc, argv);
}
