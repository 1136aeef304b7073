#pragma once

#include <cstdint>

namespace memvane {

// libasound (ALSA), which libcanberra's ALSA driver plays through, prints
// its complaints straight onto standard error, as lines that begin "ALSA
// lib": eight of them for every sound on a machine without a sound card.
// They are the library's chatter, not the program's output: once caught,
// they are counted instead, and the sound player says in plain words what
// failed. Catching them changes nothing where libasound is not installed.
// Safe to call from any thread, as often as wanted.
void catchAlsaMessages();

// How many of libasound's complaints were caught so far: a sound that
// failed while the count rose failed at the sound device.
std::uint64_t caughtAlsaMessages();

}  // namespace memvane
