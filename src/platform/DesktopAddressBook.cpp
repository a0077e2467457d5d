/*
 * Loads the services table and hands the read to it, turning a failed load into the caller's error
 * message; the error is cleared before reading.
 */
#include "platform/DesktopAddressBook.h"

#include "platform/ServicesModule.h"

namespace natalium {

bool ReadDesktopAddressBook(std::vector<std::string>& vcards, std::string& error)
{
    std::string reason;
    const ServicesTable* services = Services(reason);
    if (services == nullptr) {
        error = "the address-book part of the program cannot be loaded (" + reason + ")";
        return false;
    }
    error.clear();
    return services->readAddressBooks(vcards, error);
}

} // namespace natalium
