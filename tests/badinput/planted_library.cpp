// A register-interface library that somebody planted in the shop's working folder. Loading it
// leaves a mark there, so that a test sees whether the program ever took it.
#include <cstdint>
#include <cstdio>

namespace {

__attribute__((constructor)) void MarkLoaded() {
  if (std::FILE* mark = std::fopen("planted-library-was-loaded", "w")) {
    std::fclose(mark);
  }
}

constexpr std::int32_t kPlantedHandle = 4242;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t EcrOpen(char* /*port*/, std::int32_t* handle,
                                                            std::int32_t /*speed*/) {
  *handle = kPlantedHandle;
  return 0;
}

__attribute__((visibility("default"))) std::int32_t EcrClose(std::int32_t /*handle*/) {
  return 0;
}

__attribute__((visibility("default"))) std::int32_t EcrRead(std::int32_t* mode,
                                                            std::int32_t* /*handle*/,
                                                            std::int32_t* length,
                                                            char* /*buffer*/) {
  *mode = 0;
  *length = 0;
  return 0;
}

__attribute__((visibility("default"))) std::int32_t EcrWrite(std::int32_t* /*status*/,
                                                             std::int32_t* /*handle*/,
                                                             std::int32_t /*length*/,
                                                             char* /*buffer*/) {
  return 0;
}

}  // extern "C"
