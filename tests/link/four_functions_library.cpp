// Another vendor's register-interface library: the four functions and no extension. It answers
// every read with nothing ready.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) std::int32_t EcrOpen(char* /*port*/, std::int32_t* handle,
                                                            std::int32_t /*speed*/) {
  *handle = 1;
  return 0;
}

__attribute__((visibility("default"))) std::int32_t EcrClose(std::int32_t /*handle*/) {
  return 0;
}

__attribute__((visibility("default"))) std::int32_t EcrRead(std::int32_t* /*mode*/,
                                                            std::int32_t* /*handle*/,
                                                            std::int32_t* length,
                                                            char* /*buffer*/) {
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
