// Server passwords in the desktop's Secret Service through libsecret: stored in the default
// collection (the login keyring), found by the server's address and the user name.
#include "services/Services.h"

#include <libsecret/secret.h>

namespace natalium::services {

namespace {

const SecretSchema* Schema()
{
    static const SecretSchema schema = {
        "org.natalium.Natalium.ServerAccount",
        SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// No session bus, nobody owning org.freedesktop.secrets and nothing the bus could start for it:
// the desktop has no Secret Service, which is an answer, not a failure.
bool NoService(const GError* error)
{
    if (error->domain == G_DBUS_ERROR)
        return error->code == G_DBUS_ERROR_SERVICE_UNKNOWN ||
               error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
               error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND ||
               error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED ||
               error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED ||
               error->code == G_DBUS_ERROR_NO_SERVER || error->code == G_DBUS_ERROR_FILE_NOT_FOUND;
    // Connecting to a session bus that is not there.
    return error->domain == G_IO_ERROR || error->domain == G_SPAWN_ERROR;
}

SecretAnswer Finish(GError* error, SecretStatus done)
{
    SecretAnswer answer;
    if (error == nullptr) {
        answer.status = done;
        return answer;
    }
    answer.status = NoService(error) ? SecretStatus::NoService : SecretStatus::Failed;
    answer.error = error->message != nullptr ? error->message : "unknown error";
    g_error_free(error);
    return answer;
}

} // namespace

SecretAnswer SecretCall(int operation, const std::string& server, const std::string& user,
                        const std::string& password)
{
    GError* error = nullptr;
    switch (operation) {
    case kSecretStore: {
        const std::string label = "Natalium: " + user + " on " + server;
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   password.c_str(), nullptr, &error, "server", server.c_str(),
                                   "user", user.c_str(), nullptr);
        return Finish(error, SecretStatus::Done);
    }
    case kSecretLookUp: {
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "server",
                                                   server.c_str(), "user", user.c_str(), nullptr);
        if (error != nullptr)
            return Finish(error, SecretStatus::Failed);
        SecretAnswer answer;
        answer.status = found != nullptr ? SecretStatus::Done : SecretStatus::Missing;
        if (found != nullptr) {
            answer.password = found;
            secret_password_free(found); // wipes the memory as it frees it
        }
        return answer;
    }
    case kSecretForget: {
        const gboolean removed = secret_password_clear_sync(
            Schema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(), nullptr);
        if (error != nullptr)
            return Finish(error, SecretStatus::Failed);
        SecretAnswer answer;
        answer.status = removed ? SecretStatus::Done : SecretStatus::Missing;
        return answer;
    }
    default: {
        SecretAnswer answer;
        answer.error = "unknown operation";
        return answer;
    }
    }
}

} // namespace natalium::services
