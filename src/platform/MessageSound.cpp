/*
 * Plays the message sound when the services table loads, dropping its error text unread.
 */
#include "platform/MessageSound.h"

#include "platform/ServicesModule.h"

namespace natalium {

void PlayMessageSound()
{
    std::string ignored;
    if (const ServicesTable* services = Services(ignored))
        services->playMessageSound();
}

} // namespace natalium
