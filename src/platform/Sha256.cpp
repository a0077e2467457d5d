#include "platform/Sha256.h"

#include "platform/ServicesModule.h"

namespace natalium {

struct Sha256::State {
    const ServicesTable* services = nullptr;
    void* running = nullptr; // nullptr once the digest is given, or when it could not start
    ~State()
    {
        if (running != nullptr)
            services->sha256Finish(running);
    }
};

Sha256::Sha256() : state_(std::make_unique<State>())
{
    std::string ignored; // the digest comes out empty, which matches no expected checksum
    state_->services = Services(ignored);
    if (state_->services != nullptr)
        state_->running = state_->services->sha256Begin();
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view block)
{
    if (state_->running != nullptr)
        state_->services->sha256Add(state_->running, block);
}

std::string Sha256::HexDigest()
{
    if (state_->running == nullptr)
        return {};
    void* running = state_->running;
    state_->running = nullptr;
    return state_->services->sha256Finish(running);
}

} // namespace natalium
