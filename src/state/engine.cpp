/*
 * Builds an Engine by binding its register channel to the link, keeping a reference to the host,
 * and taking the data folder as its working folder.
 */
#include "state/engine.h"

#include <utility>

namespace tillview {

Engine::Engine(RegisterLink& registerLink, Host& hostProgram, std::filesystem::path dataFolder)
    : channel(registerLink), host(hostProgram), workFolder(std::move(dataFolder)) {}

}  // namespace tillview
