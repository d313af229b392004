/*
 * Resets the panel, catalogue and demo, rereads the data files into the settings, then starts the
 * mirror, before OpenLink needs settings.PortNumber.
 */
#include "articles/articles.h"
#include "core/engine.h"
#include "core/main_loop.h"

namespace tillview {

void StartUp(Engine& engine) {
  engine.panel.VideoNormalState = true;
  engine.catalogue.ForgetLastArticle();
  engine.demo.Stop();
  engine.settings = ReadDataFiles(engine.workFolder, engine.catalogue);
  engine.mirror.StartUp();
}

}  // namespace tillview
