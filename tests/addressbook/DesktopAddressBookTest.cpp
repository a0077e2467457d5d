// The desktop's address books read through the services module, against the real
// evolution-data-server services on a private session bus (run_with_services.sh starts and
// stops them). The contacts are put in the way any address-book program puts them: through
// libebook, into the built-in personal address book.
#include "platform/DesktopAddressBook.h"
#include "core/integration/import/AddressBookImport.h"
#include "core/model/EditState.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>
#include <libebook/libebook.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct GErrorText {
    GError* error = nullptr;
    ~GErrorText() { g_clear_error(&error); }
    std::string Text() const { return error != nullptr ? error->message : ""; }
};

// Adds a contact given as a vCard to the built-in address book; "" or the reason it failed.
std::string AddContact(const char* vcard)
{
    GErrorText failure;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &failure.error);
    if (registry == nullptr)
        return "no source registry: " + failure.Text();
    ESource* source = e_source_registry_ref_builtin_address_book(registry);
    EClient* client =
        e_book_client_connect_sync(source, static_cast<guint32>(-1), nullptr, &failure.error);
    std::string outcome;
    if (client == nullptr) {
        outcome = "the built-in address book: " + failure.Text();
    } else {
        EContact* contact = e_contact_new_from_vcard(vcard);
        if (!e_book_client_add_contact_sync(E_BOOK_CLIENT(client), contact,
                                            E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr,
                                            &failure.error))
            outcome = "adding the contact: " + failure.Text();
        g_object_unref(contact);
        g_object_unref(client);
    }
    g_object_unref(source);
    g_object_unref(registry);
    return outcome;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(DesktopAddressBook, ReadsEveryContactAsAVCard)
{
    ASSERT_EQ(AddContact("BEGIN:VCARD\r\nVERSION:3.0\r\nN:de Vries;Peter;;;\r\nFN:Peter de "
                         "Vries\r\nBDAY:1986-12-10\r\nEND:VCARD"),
              "");
    ASSERT_EQ(AddContact("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:natalium-leap-day\r\nN:Jansen;Anna;;;"
                         "\r\nFN:Anna Jansen\r\nBDAY:2000-02-29\r\nEND:VCARD"),
              "");

    std::vector<std::string> vcards = {"kept"};
    std::string error = "stale";
    ASSERT_TRUE(natalium::ReadDesktopAddressBook(vcards, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(vcards.size(), 3u); // appended to what was there
    EXPECT_EQ(vcards[0], "kept");
    vcards.erase(vcards.begin());
    std::sort(vcards.begin(), vcards.end(), [](const std::string& a, const std::string& b) {
        return Has(a, "FN:Anna") && !Has(b, "FN:Anna");
    });
    for (const std::string& vcard : vcards) {
        EXPECT_EQ(vcard.rfind("BEGIN:VCARD\r\nVERSION:3.0\r\n", 0), 0u) << vcard;
        EXPECT_TRUE(Has(vcard, "\r\nEND:VCARD")) << vcard;
    }
    EXPECT_TRUE(Has(vcards[0], "\r\nUID:natalium-leap-day\r\n")) << vcards[0];
    EXPECT_TRUE(Has(vcards[0], "\r\nFN:Anna Jansen\r\n")) << vcards[0];
    EXPECT_TRUE(Has(vcards[0], "\r\nBDAY:2000-02-29\r\n")) << vcards[0];
    EXPECT_TRUE(Has(vcards[1], "\r\nFN:Peter de Vries\r\n")) << vcards[1];
    EXPECT_TRUE(Has(vcards[1], "\r\nBDAY:1986-12-10\r\n")) << vcards[1];
}

// The editor's import from the address book the test above filled: the counts are asked first,
// Yes takes both people in (29 February included, with its UID kept), and a second import has
// nothing to ask.
TEST(AddressBookImport, TakesTheContactsInOnceAndThenHasNothingToChange)
{
    using namespace natalium;
    EntryList entries;
    AppState state;
    EditState edits;
    entries.Reset({"Name", "Date", "Age"});
    entries.EnsureEmptyLastRow();
    edits.ListRead();
    state.shortDateFormat = "dd-mm-yyyy";
    TSettings settings;
    settings.LanguageCode = "ENU";
    SettingsControls controls;
    ListEditing list(entries, state, edits, settings, controls);
    const int today = DayNumberFromCivil(2026, 12, 13);

    test::RecordingDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    ASSERT_TRUE(ImportFromAddressBook(list, dialogs, "Natalium - Edit", today));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].message.starts_with(
        "Import from the desktop's address book:\n\n2 new, 0 changed, 0 unchanged, 0 unreadable"))
        << dialogs.questions[0].message;
    std::vector<std::string> people;
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
        people.push_back(entries.Cell(kNameColumn, row) + " " + entries.Cell(kDateColumn, row));
    std::sort(people.begin(), people.end());
    EXPECT_EQ(people,
              (std::vector<std::string>{"Anna Jansen 29-02-2000", "Peter de Vries 10-12-1986"}));
    EXPECT_TRUE(edits.Changed());

    ASSERT_TRUE(ImportFromAddressBook(list, dialogs, "Natalium - Edit", today));
    EXPECT_EQ(dialogs.questions.size(), 1u); // nothing new to ask about
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].starts_with(
        "Import from the desktop's address book:\n\n0 new, 0 changed, 2 unchanged, 0 unreadable"))
        << dialogs.messages[0];
}

// Without address-book services (no session bus at all, or a bus without them), and without
// the services module: false and a reason, quickly, nothing appended.
TEST(DesktopAddressBook, NoServiceIsReported)
{
    // The editor's import tells the user why, in the interface language, and changes nothing.
    natalium::EntryList entries;
    natalium::AppState state;
    natalium::EditState edits;
    natalium::TSettings settings;
    settings.LanguageCode = "NLD";
    natalium::SettingsControls controls;
    natalium::ListEditing list(entries, state, edits, settings, controls);
    entries.Reset({"Naam", "Datum", "Leeftijd"});
    entries.EnsureEmptyLastRow();
    natalium::test::RecordingDialogs dialogs;
    EXPECT_FALSE(natalium::ImportFromAddressBook(list, dialogs, "Natalium - Edit", 0));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].starts_with("Het adresboek van de desktop kon niet worden "
                                                "gelezen:\nNo address-book service answered: "))
        << dialogs.messages[0];
    EXPECT_EQ(entries.EntryCount(), 0u);

    std::vector<std::string> vcards;
    std::string error;
    EXPECT_FALSE(natalium::ReadDesktopAddressBook(vcards, error));
    EXPECT_TRUE(vcards.empty());
    EXPECT_TRUE(Has(error, "No address-book service answered: ")) << error;
}

TEST(DesktopAddressBook, MissingModuleIsReported)
{
    std::vector<std::string> vcards;
    std::string error;
    EXPECT_FALSE(natalium::ReadDesktopAddressBook(vcards, error));
    EXPECT_TRUE(vcards.empty());
    EXPECT_TRUE(Has(error, "the address-book part of the program cannot be loaded")) << error;
    EXPECT_TRUE(Has(error, "libnatalium_services.so")) << error;
}

} // namespace
