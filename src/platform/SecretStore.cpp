/*
 * Each of the three password calls goes through Call to the services module's secret function, and
 * the operation code tells them apart; when the module cannot be loaded, the answer is built here
 * instead.
 */
#include "platform/SecretStore.h"

#include "platform/ServicesModule.h"

namespace natalium {

namespace {

SecretAnswer Call(int operation, const std::string& server, const std::string& user,
                  const std::string& password)
{
    std::string error;
    const ServicesTable* services = Services(error);
    if (services == nullptr) {
        // Its status stays at the default, Failed, so callers see a missing module as a failure,
        // not as NoService.
        SecretAnswer answer;
        answer.error =
            "the part of the program that reaches the Secret Service cannot be loaded (" + error +
            ")";
        return answer;
    }
    return services->secret(operation, server, user, password);
}

} // namespace

SecretAnswer StorePassword(const std::string& server, const std::string& user,
                           const std::string& password)
{
    return Call(kSecretStore, server, user, password);
}

SecretAnswer LookUpPassword(const std::string& server, const std::string& user)
{
    return Call(kSecretLookUp, server, user, {});
}

SecretAnswer ForgetPassword(const std::string& server, const std::string& user)
{
    return Call(kSecretForget, server, user, {});
}

} // namespace natalium
