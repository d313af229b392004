#include "test_engine.h"

#include "link/link.h"

namespace tillview::testing {

void TestEngine::Start() {
  StartUp(engine);
  OpenLink(engine);
}

}  // namespace tillview::testing
