/*
 * Turns the desktop's address books into one import source and hands it to the editor's import.
 * ImportFromAddressBook reads the contacts as vCards, builds the source with AddressBookSource and
 * passes it to ImportFromSource, which asks before the list changes. A total read failure stops
 * everything with a message; a partial one still imports, but the source is marked incomplete.
 */
#include "core/integration/import/AddressBookImport.h"

#include "core/support/Language.h"
#include "platform/DesktopAddressBook.h"

#include <utility>

namespace natalium {

ImportSource AddressBookSource(std::vector<std::string> vcards, const std::string& partialError,
                               std::string_view languageCode)
{
    ImportSource source;
    source.displayName =
        EnNl(languageCode, "the desktop's address book", "het adresboek van de desktop");
    source.texts = std::move(vcards);
    source.vCardsOnly = true;
    // The desktop's address books are read together, as one source.
    source.origin = kDesktopAddressBookOrigin;
    // A book that could not be read would have all its people taken for removed.
    source.complete = partialError.empty();
    if (!partialError.empty()) {
        // However many books failed, the reason text counts as one unreadable part.
        ++source.unreadable;
        source.reasons.push_back(partialError);
    }
    return source;
}

std::string AddressBookUnreadableText(std::string_view languageCode, const std::string& reason)
{
    return EnNl(languageCode, "The desktop's address book could not be read:\n",
                "Het adresboek van de desktop kon niet worden gelezen:\n") +
           reason;
}

bool ImportFromAddressBook(ListEditing& list, UserDialogs& dialogs, const std::string& caption,
                           int today)
{
    const std::string& code = list.Settings().LanguageCode;
    std::vector<std::string> vcards;
    std::string error;
    // On failure `error` holds the reason and nothing is imported. On success it may still name
    // books that failed, and it goes on to AddressBookSource as the partial error.
    if (!ReadDesktopAddressBook(vcards, error)) {
        dialogs.ShowError(AddressBookUnreadableText(code, error), caption);
        return false;
    }
    ImportInDialogs conversation(dialogs, code, caption);
    return ImportFromSource(list, conversation, today,
                            AddressBookSource(std::move(vcards), error, code));
}

} // namespace natalium
