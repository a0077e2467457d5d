/*
 * Wraps the Secret Service calls for one server account so that each returns a PasswordOutcome
 * with a message in the interface language. RunPasswords keeps a fallback for the current run, for
 * when no Secret Service keeps the password. PasswordForThisRun asks the Secret Service first, and
 * falls back to the password remembered for this run only when that lookup did not end with Done.
 * RunPasswords guards its map with one mutex, so Remember, Find and Forget may be called from
 * different threads.
 */
#include "core/integration/sync/AccountPassword.h"

#include "core/support/Language.h"

namespace natalium {

namespace {

// Done and Missing carry no text, so an empty text tells the caller there is nothing to show.
// NoService explains the fallback to memory, and Failed appends the service's own error.
PasswordOutcome Told(const std::string& lang, SecretAnswer answer)
{
    PasswordOutcome outcome;
    outcome.status = answer.status;
    outcome.password = std::move(answer.password);
    switch (answer.status) {
    case SecretStatus::Done:
    case SecretStatus::Missing:
        break;
    case SecretStatus::NoService:
        outcome.text =
            EnNl(lang,
                 "No Secret Service (such as GNOME Keyring or KWallet) answers on this "
                 "desktop, so the password cannot be kept: it is asked for at each "
                 "start of the program and kept in memory only.",
                 "Op dit bureaublad antwoordt geen Secret Service (zoals GNOME Keyring "
                 "of KWallet), dus het wachtwoord kan niet bewaard worden: het wordt bij "
                 "elke start van het programma gevraagd en alleen in het geheugen "
                 "gehouden.");
        break;
    case SecretStatus::Failed:
        outcome.text =
            EnNl(lang, "The Secret Service gave an error: ", "De Secret Service gaf een fout: ") +
            answer.error;
        break;
    }
    return outcome;
}

} // namespace

PasswordOutcome SaveAccountPassword(const std::string& languageCode, const std::string& server,
                                    const std::string& user, const std::string& password)
{
    return Told(languageCode, StorePassword(server, user, password));
}

PasswordOutcome LoadAccountPassword(const std::string& languageCode, const std::string& server,
                                    const std::string& user)
{
    return Told(languageCode, LookUpPassword(server, user));
}

PasswordOutcome ForgetAccountPassword(const std::string& languageCode, const std::string& server,
                                      const std::string& user)
{
    return Told(languageCode, ForgetPassword(server, user));
}

void RunPasswords::Remember(const std::string& server, const std::string& user,
                            std::string password)
{
    const std::lock_guard lock(mutex_);
    // A second Remember for the same server and user replaces the first.
    passwords_[{server, user}] = std::move(password);
}

std::optional<std::string> RunPasswords::Find(const std::string& server,
                                              const std::string& user) const
{
    const std::lock_guard lock(mutex_);
    const auto found = passwords_.find({server, user});
    if (found == passwords_.end())
        return std::nullopt;
    // Returns a copy, so the caller keeps the password after the lock is released and after a
    // later Forget.
    return found->second;
}

void RunPasswords::Forget(const std::string& server, const std::string& user)
{
    const std::lock_guard lock(mutex_);
    passwords_.erase({server, user});
}

void RememberPasswordForThisRun(RunPasswords& run, const std::string& server,
                                const std::string& user, std::string password)
{
    run.Remember(server, user, std::move(password));
}

PasswordOutcome PasswordForThisRun(const std::string& languageCode, const std::string& server,
                                   const std::string& user, const RunPasswords& run)
{
    // Find takes the lock and copies the password out before the Secret Service is asked, so the
    // lock is not held during that call.
    return PasswordForThisRun(languageCode, server, user, run.Find(server, user));
}

PasswordOutcome PasswordForThisRun(const std::string& languageCode, const std::string& server,
                                   const std::string& user,
                                   const std::optional<std::string>& keptForThisRun)
{
    // The Secret Service is always asked first, so a password it keeps wins over one typed during
    // this run. A Missing, NoService or Failed answer is replaced when this run holds a password.
    // For example, NoService plus a run password gives Done with that password and no text, and
    // the NoService message is dropped.
    PasswordOutcome kept = LoadAccountPassword(languageCode, server, user);
    if (kept.status == SecretStatus::Done || !keptForThisRun)
        return kept;
    // The Secret Service holds none (or there is none): the one the user gave in this run.
    PasswordOutcome outcome;
    outcome.status = SecretStatus::Done;
    outcome.password = *keptForThisRun;
    return outcome;
}

} // namespace natalium
