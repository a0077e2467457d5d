#include "core/integration/sync/SyncAccount.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

namespace natalium {
namespace {

using test::NewFolder;
using test::ReadAll;

TEST(SyncAccount, WhatIsStoredIsLoadedBackAndAShorterListLeavesNoBookBehind)
{
    const std::filesystem::path folder = NewFolder("sync-account");
    ConfigStore store((folder / "Natalium.conf").string());
    EXPECT_EQ(LoadSyncAccount(store), SyncAccount{});
    EXPECT_FALSE(LoadSyncAccount(store).Configured());

    SyncAccount account;
    account.server = "https://dav.example.org";
    account.user = "anna";
    account.addressBooks = {{"https://dav.example.org/anna/contacts/", "Contacts"},
                            {"https://dav.example.org/anna/family/", "Family; and = friends"}};
    account.calendar = {"https://dav.example.org/anna/birthdays/", "Birthdays"};
    std::string error;
    ASSERT_TRUE(StoreSyncAccount(store, account, error)) << error;
    EXPECT_EQ(LoadSyncAccount(ConfigStore(store.FilePath())), account);
    EXPECT_TRUE(account.Configured());

    account.addressBooks.pop_back();
    account.calendar = {};
    ASSERT_TRUE(StoreSyncAccount(store, account, error)) << error;
    EXPECT_EQ(LoadSyncAccount(ConfigStore(store.FilePath())), account);
    EXPECT_EQ(ReadAll(store.FilePath()).find("family"), std::string::npos);
    // The password is never among the settings.
    EXPECT_EQ(ReadAll(store.FilePath()).find("assword"), std::string::npos);
}

} // namespace
} // namespace natalium
