// Server passwords in the desktop's Secret Service, against the real GNOME Keyring on a private
// session bus, and a desktop without any Secret Service (run_with_keyring.sh sets both up).
#include "core/integration/sync/AccountPassword.h"
#include "core/support/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace natalium {
namespace {

const std::string kServer = "https://dav.example.org/";
const std::string kPassword = "correct horse battery staple";

TEST(SecretStore, APasswordIsStoredFoundAndForgottenPerAccount)
{
    // The store must hold nothing for this account when the test starts, so it needs a fresh
    // keyring.
    ASSERT_EQ(SecretStatus::Missing,
              LoadAccountPassword(std::string(kEnglish), kServer, "alice").status);
    const PasswordOutcome saved =
        SaveAccountPassword(std::string(kEnglish), kServer, "alice", kPassword);
    // Streaming `saved.text` puts the store's own message into the failure report.
    ASSERT_EQ(SecretStatus::Done, saved.status) << saved.text;
    // A second account on the same server lets the later checks show that changing or forgetting
    // alice's password leaves bob's intact.
    ASSERT_EQ(SecretStatus::Done,
              SaveAccountPassword(std::string(kEnglish), kServer, "bob", "another").status);

    PasswordOutcome found = LoadAccountPassword(std::string(kEnglish), kServer, "alice");
    ASSERT_EQ(SecretStatus::Done, found.status) << found.text;
    EXPECT_EQ(kPassword, found.password);
    EXPECT_EQ("another", LoadAccountPassword(std::string(kEnglish), kServer, "bob").password);
    EXPECT_EQ(
        SecretStatus::Missing,
        LoadAccountPassword(std::string(kEnglish), "https://other.example.org/", "alice").status);

    // A new password replaces the old one rather than standing beside it.
    ASSERT_EQ(SecretStatus::Done,
              SaveAccountPassword(std::string(kEnglish), kServer, "alice", "changed").status);
    EXPECT_EQ("changed", LoadAccountPassword(std::string(kEnglish), kServer, "alice").password);

    EXPECT_EQ(SecretStatus::Done,
              ForgetAccountPassword(std::string(kEnglish), kServer, "alice").status);
    EXPECT_EQ(SecretStatus::Missing,
              LoadAccountPassword(std::string(kEnglish), kServer, "alice").status);
    EXPECT_EQ("another", LoadAccountPassword(std::string(kEnglish), kServer, "bob").password);

    // Nothing of it in the program's own files.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr) {
        // The settings file is read only when XDG_CONFIG_HOME is set; bob's password is still
        // stored at that point.
        std::ifstream settings(std::string(config) + "/Natalium.conf");
        const std::string text(std::istreambuf_iterator<char>(settings), {});
        EXPECT_EQ(std::string::npos, text.find("another"));
    }
}

TEST(SecretStore, NoSecretServiceIsToldInWords)
{
    // Both languages must report the missing service in their own words.
    for (const std::string_view language : {kEnglish, kDutch}) {
        const PasswordOutcome saved =
            SaveAccountPassword(std::string(language), kServer, "alice", kPassword);
        EXPECT_EQ(SecretStatus::NoService, saved.status) << saved.text;
        EXPECT_NE(std::string::npos,
                  saved.text.find(language == kDutch ? "alleen in het geheugen" : "memory only"))
            << saved.text;
        // The message shown to the user must never repeat the password it was given.
        EXPECT_EQ(std::string::npos, saved.text.find(kPassword));
        const PasswordOutcome found = LoadAccountPassword(std::string(language), kServer, "alice");
        EXPECT_EQ(SecretStatus::NoService, found.status) << found.text;
        // Without a service, loading returns no password.
        EXPECT_TRUE(found.password.empty());
    }
}

} // namespace
} // namespace natalium
