#pragma once
// The password of a server account: kept in the desktop's Secret Service where there is one,
// else only in memory for as long as the program runs (the caller asks again at the next run).
// Never written to the program's own files, never put into a message.
#include "platform/SecretStore.h"

#include <string>

namespace natalium {

struct PasswordOutcome {
    SecretStatus status = SecretStatus::Failed;
    std::string password; // LoadAccountPassword's find
    std::string text;     // for the user: empty when all went well
};

// Keeps `password` for `server`/`user` in the Secret Service.
PasswordOutcome SaveAccountPassword(const std::string& languageCode, const std::string& server,
                                    const std::string& user, const std::string& password);
// The kept password; Missing when none is kept, NoService without a Secret Service.
PasswordOutcome LoadAccountPassword(const std::string& languageCode, const std::string& server,
                                    const std::string& user);
PasswordOutcome ForgetAccountPassword(const std::string& languageCode, const std::string& server,
                                      const std::string& user);

} // namespace natalium
