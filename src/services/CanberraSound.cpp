#include "services/Services.h"

#include <canberra.h>
#include <dlfcn.h>

namespace natalium::services {

namespace {

// ALSA reports a machine without a sound card on standard error, several lines for every
// device it tries. A reminder without its sound is no error, so those reports are dropped.
// ALSA is reached through libcanberra's backend; its error hook is set in the one copy of the
// library every user in the process shares (the headers are not needed for that one call).
void IgnoreAlsaReport(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaReports()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Never closed: libcanberra's backend keeps using the library.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr)
        return; // no ALSA, so nothing to silence
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaReport);
}

// The sound goes on after the call returns, so the connection to the sound service stays open
// while the program runs.
struct SoundContext {
    ca_context* context = nullptr;
    SoundContext()
    {
        SilenceAlsaReports();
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
