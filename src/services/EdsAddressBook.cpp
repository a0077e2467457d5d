// The desktop's address books through evolution-data-server: every enabled address book is
// opened and each of its contacts written out as a vCard 3.0 text.
#include "services/Services.h"

#include <libebook/libebook.h>

namespace natalium::services {

namespace {

// Not waiting for a book to come on line (-1; 0 would wait without end): a book that lives on a
// server answers from the copy its backend keeps, and one kept on this computer would spend any
// wait whole, as it never reports itself connected.
constexpr auto kNoWait = static_cast<guint32>(-1);

// The message of a failure, which is freed.
std::string TakeMessage(GError* failure)
{
    std::string message =
        failure != nullptr && failure->message != nullptr ? failure->message : "unknown error";
    g_clear_error(&failure);
    return message;
}

// Appends the contacts of one address book; false with the reason when it cannot be read.
bool ReadBook(ESource* source, std::vector<std::string>& vcards, std::string& reason)
{
    GError* failure = nullptr;
    EClient* client = e_book_client_connect_sync(source, kNoWait, nullptr, &failure);
    if (client == nullptr) {
        reason = TakeMessage(failure);
        return false;
    }
    // A query that every contact matches: an empty expression is not understood by every
    // kind of book.
    EBookQuery* query = e_book_query_any_field_contains("");
    gchar* expression = e_book_query_to_string(query);
    e_book_query_unref(query);
    GSList* contacts = nullptr;
    const gboolean read = e_book_client_get_contacts_sync(E_BOOK_CLIENT(client), expression,
                                                          &contacts, nullptr, &failure);
    g_free(expression);
    if (read) {
        for (GSList* item = contacts; item != nullptr; item = item->next) {
            gchar* text = e_vcard_to_string(E_VCARD(item->data), EVC_FORMAT_VCARD_30);
            vcards.emplace_back(text != nullptr ? text : "");
            g_free(text);
        }
    } else {
        reason = TakeMessage(failure);
    }
    g_slist_free_full(contacts, g_object_unref);
    g_object_unref(client);
    return read != FALSE;
}

} // namespace

bool ReadAddressBooks(std::vector<std::string>& vcards, std::string& error)
{
    GError* failure = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &failure);
    if (registry == nullptr) {
        error = "No address-book service answered: " + TakeMessage(failure);
        return false;
    }
    GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_ADDRESS_BOOK);
    int answered = 0;
    std::string unread;
    for (GList* item = sources; item != nullptr; item = item->next) {
        ESource* source = E_SOURCE(item->data);
        std::string reason;
        if (ReadBook(source, vcards, reason)) {
            ++answered;
            continue;
        }
        const gchar* name = e_source_get_display_name(source);
        unread += std::string(unread.empty() ? "" : "; ") + "the address book \"" +
                  (name != nullptr ? name : e_source_get_uid(source)) +
                  "\" could not be read: " + reason;
    }
    const bool any = sources != nullptr;
    g_list_free_full(sources, g_object_unref);
    g_object_unref(registry);
    if (!any) {
        error = "The desktop has no address book.";
        return false;
    }
    error = unread;
    return answered > 0;
}

} // namespace natalium::services
