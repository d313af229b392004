#include "test_engine.h"

#include "core/engine.h"

namespace tillview::testing {

// StartUp runs before OpenLink, as in the first activation.
void TestEngine::Start() {
  StartUp(engine);
  OpenLink(engine);
}

}  // namespace tillview::testing
