#pragma once
// The password of a server account: kept in the desktop's Secret Service where there is one,
// else only in memory for as long as the program runs (the caller asks again at the next run).
// Never written to the program's own files, never put into a message.
#include "platform/SecretStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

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

// The passwords of this run that no Secret Service keeps: in memory only, gone when the program
// ends. One object serves the whole run (ProgramSession holds it), so that the window that took
// a password and the publish that needs it later find the same one; a static could not promise
// that, as the program and its windows module each carry a copy of this library. Safe to use
// from several threads.
class RunPasswords {
public:
    void Remember(const std::string& server, const std::string& user, std::string password);
    std::optional<std::string> Find(const std::string& server, const std::string& user) const;
    void Forget(const std::string& server, const std::string& user);

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> passwords_;
};

// Keeps `password` for `server`/`user` until the program ends (where the Secret Service cannot).
void RememberPasswordForThisRun(RunPasswords& run, const std::string& server,
                                const std::string& user, std::string password);

// The password to use for `server`/`user`: the Secret Service's, else the one kept in memory for
// this run. Done with the password when either has one; otherwise the Secret Service's answer
// (Missing; NoService or Failed with their text), and the caller asks the user.
PasswordOutcome PasswordForThisRun(const std::string& languageCode, const std::string& server,
                                   const std::string& user, const RunPasswords& run);
// The same with this run's password already looked up (by a caller that cannot hand the
// RunPasswords to another thread).
PasswordOutcome PasswordForThisRun(const std::string& languageCode, const std::string& server,
                                   const std::string& user,
                                   const std::optional<std::string>& keptForThisRun);

} // namespace natalium
