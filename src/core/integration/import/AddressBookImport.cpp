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
    if (!partialError.empty()) {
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

bool ImportFromAddressBook(ImportTarget& target, UserDialogs& dialogs)
{
    std::vector<std::string> vcards;
    std::string error;
    if (!ReadDesktopAddressBook(vcards, error)) {
        dialogs.ShowError(AddressBookUnreadableText(target.languageCode, error), target.caption);
        return false;
    }
    return ImportFromSource(target, dialogs,
                            AddressBookSource(std::move(vcards), error, target.languageCode));
}

} // namespace natalium
