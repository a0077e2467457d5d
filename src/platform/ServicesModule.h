#pragma once
// What needs the large libraries (libcurl with its TLS stack, OpenSSL, libcanberra,
// evolution-data-server's libebook) lives in a module beside the program, loaded when it is first
// used: a window start, the text mode and an automatic start with nothing due then never load
// those libraries at all. libical has a module of its own (platform/IcsCalendar.h).
#include "platform/DavClient.h"
#include "platform/HttpsClient.h"
#include "platform/SecretStore.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

inline constexpr const char* kServicesModuleName = "libnatalium_services.so";
inline constexpr const char* kServicesEntryName = "NataliumServices";

// The operations of ServicesTable::secret.
inline constexpr int kSecretStore = 1;
inline constexpr int kSecretLookUp = 2;
inline constexpr int kSecretForget = 3;

// The module's functions. `size` is sizeof(ServicesTable) as the module was built, so that a
// module left from another build is refused rather than called through the wrong slots.
struct ServicesTable {
    std::size_t size = sizeof(ServicesTable);
    HttpsResult (*httpsGet)(const HttpsRequest& request,
                            const std::function<bool(std::string_view)>& receive,
                            const std::function<bool()>& idle) = nullptr;
    // A running SHA-256: begin gives a state (nullptr when OpenSSL fails), add feeds it, and
    // finish gives the digest in hexadecimal (empty on failure) and frees the state.
    void* (*sha256Begin)() = nullptr;
    void (*sha256Add)(void* state, std::string_view block) = nullptr;
    std::string (*sha256Finish)(void* state) = nullptr;
    void (*playMessageSound)() = nullptr;
    // Every contact of the desktop's address books as vCard 3.0 texts (see DesktopAddressBook.h).
    bool (*readAddressBooks)(std::vector<std::string>& vcards, std::string& error) = nullptr;
    // One WebDAV exchange without following redirects (DavSend follows them, see DavClient.h),
    // and the reading of a multistatus or error body.
    DavResponse (*davSend)(const DavRequest& request) = nullptr;
    bool (*davParseXml)(std::string_view body, DavMultistatus& result,
                        std::string& error) = nullptr;
    // The Secret Service (see SecretStore.h); `operation` is one of kSecret*.
    SecretAnswer (*secret)(int operation, const std::string& server, const std::string& user,
                           const std::string& password) = nullptr;
};

using ServicesEntry = const ServicesTable* (*)();

// The module's table, loaded from the program folder at the first call (the outcome is kept);
// nullptr when it cannot be loaded, with the reason in `error`.
const ServicesTable* Services(std::string& error);

// The entry function `entryName` of the module `moduleName` in the program folder, the module
// loaded for good; nullptr with the reason in `error` when it cannot be loaded.
void* ModuleEntry(const char* moduleName, const char* entryName, std::string& error);

} // namespace natalium
