/*
 * Both calls cast their argument to void and return without touching it.
 */
#include "panel/finger.h"

#include "core/engine.h"

namespace tillview {

void BuildFingerTable(MirrorState& state) {
  (void)state;
}

void PointFinger(Engine& engine) {
  (void)engine;
}

}  // namespace tillview
