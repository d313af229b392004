#include "mirror/mirror.h"

#include "core/engine.h"

namespace tillview {

void InterpretKey(Engine& engine) {
  (void)engine;
}
void RefreshDisplay(Engine& engine) {
  (void)engine;
}
void ExtractLineAmount(Engine& engine) {
  (void)engine;
}
void TakePrintLine(Engine& engine) {
  engine.state.RxText.clear();
}
void TakeMessage(Engine& engine) {
  engine.state.RxText.clear();
}

}  // namespace tillview
