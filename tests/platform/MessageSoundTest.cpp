// The message sound on a machine without a sound device (as here): it is left out without a
// word on standard error, where the sound library would otherwise report every device it tried.
#include "platform/MessageSound.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace natalium::test {

TEST(MessageSound, NoSoundDeviceSaysNothing)
{
    const fs::path captured = NewFolder("sound") / "stderr";
    const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_NE(file, -1);
    const int saved = dup(STDERR_FILENO);
    ASSERT_NE(saved, -1);
    dup2(file, STDERR_FILENO);
    close(file);
    PlayMessageSound();
    PlayMessageSound();
    // The sound library plays on a thread of its own; give it time to try the devices.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    dup2(saved, STDERR_FILENO);
    close(saved);
    const std::string said = ReadAll(captured);
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

} // namespace natalium::test
