#include "services/Services.h"

#include <canberra.h>

namespace natalium::services {

namespace {

// The sound goes on after the call returns, so the connection to the sound service stays open
// while the program runs.
struct SoundContext {
    ca_context* context = nullptr;
    SoundContext()
    {
        if (ca_context_create(&context) != CA_SUCCESS)
            context = nullptr;
    }
    ~SoundContext()
    {
        if (context != nullptr)
            ca_context_destroy(context);
    }
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;
};

} // namespace

void PlayMessageSound()
{
    static SoundContext sound;
    if (sound.context == nullptr)
        return;
    ca_context_play(sound.context, 0, CA_PROP_EVENT_ID, "message-new-instant",
                    CA_PROP_EVENT_DESCRIPTION, "Birthday today", CA_PROP_APPLICATION_NAME,
                    "Natalium", nullptr);
}

} // namespace natalium::services
