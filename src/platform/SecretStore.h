#pragma once
// The password of a server account in the desktop's Secret Service (GNOME Keyring, KWallet, ...)
// through libsecret, in the services module. The program's own files never hold it.
//
// An account is named by the server's address and the user name. Where no Secret Service
// answers (no session bus, none running, none that can be started), the answer says so
// (SecretStatus::NoService) and the caller keeps the password in memory only, asking for it
// at each run. The calls block while the service answers (a locked keyring may show its own
// unlock prompt first): call them where waiting is expected.
#include <string>

namespace natalium {

enum class SecretStatus {
    Done,      // stored, found or removed
    Missing,   // the service answered, but holds no password for this account
    NoService, // no Secret Service answers on this desktop
    Failed,    // the service answered with an error (see `error`), or the module is missing
};

struct SecretAnswer {
    SecretStatus status = SecretStatus::Failed;
    std::string password; // LookUpPassword's find
    std::string error;    // the library's words; never holds the password
};

SecretAnswer StorePassword(const std::string& server, const std::string& user,
                           const std::string& password);
SecretAnswer LookUpPassword(const std::string& server, const std::string& user);
SecretAnswer ForgetPassword(const std::string& server, const std::string& user);

} // namespace natalium
