#pragma once
// The desktop's sound for a new message, through the sound theme of the desktop (libcanberra).
// Without a sound service, or without the services module, nothing is heard and nothing is said.

namespace natalium {

void PlayMessageSound();

} // namespace natalium
