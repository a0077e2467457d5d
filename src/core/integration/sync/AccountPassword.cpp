#include "core/integration/sync/AccountPassword.h"

#include "core/support/Language.h"

namespace natalium {

namespace {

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

} // namespace natalium
