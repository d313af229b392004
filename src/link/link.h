#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tillview {

struct Engine;

// The register-interface boundary, and nothing else: what the register sends is classified and
// interpreted by the mirror. Each of the library's functions is called from one function here:
// Open and the wait descriptor from OpenLink, Close from CloseLink, Write from WriteKeys and Read
// from ReadOnce.

// Opens the link to the register on "COM" + PortNumber. When the library leaves a negative
// handle, shows "<port>Device Error !" and, unless the user set another port there (then opened
// in its place), ends the program and returns false; otherwise leaves LoopState 2 for the first
// pass, takes the link's wait descriptor when the library offers one and returns true.
bool OpenLink(Engine& engine);

// The link lamp. The library's return codes say whether the register's device is there: the
// lamp turns red at REGILINK_EHANGUP from EcrRead or EcrWrite and green again at REGILINK_OK;
// other codes say nothing of the device. A library that always returns 0 leaves it green. Each
// change notes its time of day.

// The link is open on `port` ("COM2"): the lamp names the port and its device and turns green.
void ShowLinkOpened(Engine& engine, std::string_view port);

// Takes what a return code of EcrRead or EcrWrite says of the device.
void NoteLinkStatus(Engine& engine, std::int32_t status);

// Whether the register's device is away, as the lamp shows it.
bool RegisterAway(const Engine& engine);

// Keys struck on the PC (the panel's keys, the demonstration's) go into the key queue, unless the
// register's device is away: then they are refused and the lamp blinks.
void QueueStruckKeys(Engine& engine, std::string_view keys);

// Forgets the handle and the wait descriptor and closes every link of the library (EcrClose with
// 0), as before an open and when the program ends.
void CloseLink(Engine& engine);

// Writes `keys` to the register (EcrWrite, in pieces of at most one buffer), and takes what each
// return code says of the device.
void WriteKeys(Engine& engine, std::string_view keys);

// One call of EcrRead, asking with the mode that ends the wait at once while keys are pending.
// True when the library ended the wait.
bool ReadOnce(Engine& engine);

// The text brought by the read that ended the wait, for the classification.
std::string TakeReceivedText(const Engine& engine);

}  // namespace tillview
