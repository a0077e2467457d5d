// A multistatus (RFC 4918) or DAV:error body read with libxml2 into plain structures. The parser
// never reaches the network, never loads a document type, and a body that has one is refused:
// no DAV server sends one, and entities defined there are how an answer could make the reader
// expand text without end.
#include "services/Services.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>

namespace natalium::services {

namespace {

// The namespace URI that `Is` compares against. Only the URI counts, so `<d:href xmlns:d="DAV:">`
// and `<href xmlns="DAV:">` both match, while an element in any other namespace never does.
constexpr const char* kDav = "DAV:";

// Builds Clark notation, "{namespace}local". For example, `<d:href xmlns:d="DAV:">` gives
// "{DAV:}href", and an element with no namespace gives "{}name".
std::string NameOf(const xmlNode* node)
{
    const char* space = node->ns != nullptr && node->ns->href != nullptr
                            ? reinterpret_cast<const char*>(node->ns->href)
                            : "";
    return std::string("{") + space + "}" + reinterpret_cast<const char*>(node->name);
}

// True only for an element node, so text and comment nodes passed in from the child loops are
// rejected here.
bool Is(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           xmlStrEqual(node->ns->href, BAD_CAST kDav) && xmlStrEqual(node->name, BAD_CAST name);
}

// The text directly inside `node` (text and CDATA), as a DAV value is written.
std::string TextOf(const xmlNode* node)
{
    std::string text;
    // Only direct children are read: `<a>x<b>y</b>z</a>` gives "xz", and text inside nested
    // elements is left out.
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content != nullptr)
            text += reinterpret_cast<const char*>(child->content);
    return text;
}

std::string Trimmed(const std::string& text)
{
    // Text that is all whitespace, or empty, gives an empty string instead of reaching `substr`
    // with `npos`.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "HTTP/1.1 404 Not Found" -> 404
long StatusOf(const std::string& line)
{
    // Takes the three characters after the first space, which `stol` reads as the code. "HTTP/1.1
    // 404 Not Found" has its space at 8, so `substr(9, 3)` is "404". No space, or no digits there,
    // gives 0.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos)
        return 0;
    try {
        return std::stol(line.substr(space + 1, 3));
    } catch (...) {
        return 0;
    }
}

DavProperty PropertyOf(const xmlNode* node, long status)
{
    DavProperty property;
    property.name = NameOf(node);
    property.status = status;
    property.text = TextOf(node);
    // Values that are addresses or names are read trimmed; card and event data keep their form.
    if (property.name.rfind("{DAV:}", 0) == 0)
        property.text = Trimmed(property.text);
    // A DAV `href` child goes to `hrefs`. Any other child element is kept by name, with its `name`
    // attribute after '#': `<C:comp name="VEVENT"/>` becomes
    // "{urn:ietf:params:xml:ns:caldav}comp#VEVENT".
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (Is(child, "href")) {
            property.hrefs.push_back(Trimmed(TextOf(child)));
            continue;
        }
        std::string name = NameOf(child);
        if (xmlChar* attribute = xmlGetProp(child, BAD_CAST "name"); attribute != nullptr) {
            name += "#" + std::string(reinterpret_cast<const char*>(attribute));
            xmlFree(attribute);
        }
        property.children.push_back(std::move(name));
    }
    return property;
}

DavEntry EntryOf(const xmlNode* response)
{
    DavEntry entry;
    // A later `href` or `status` in the same response replaces an earlier one.
    for (const xmlNode* child = response->children; child != nullptr; child = child->next) {
        if (Is(child, "href")) {
            entry.href = Trimmed(TextOf(child));
        } else if (Is(child, "status")) {
            entry.status = StatusOf(Trimmed(TextOf(child)));
        } else if (Is(child, "propstat")) {
            long status = 0;
            const xmlNode* prop = nullptr;
            // The propstat is scanned whole before any property is made, so each property gets the
            // propstat's status even when `status` comes after `prop`. When there are several
            // `prop` elements, the last one is used.
            for (const xmlNode* part = child->children; part != nullptr; part = part->next) {
                if (Is(part, "status"))
                    status = StatusOf(Trimmed(TextOf(part)));
                else if (Is(part, "prop"))
                    prop = part;
            }
            if (prop != nullptr)
                for (const xmlNode* item = prop->children; item != nullptr; item = item->next)
                    if (item->type == XML_ELEMENT_NODE)
                        entry.properties.push_back(PropertyOf(item, status));
        }
    }
    return entry;
}

// `call_once` makes sure that threads which parse at the same moment initialise libxml2 only once.
void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

} // namespace

bool ParseDavXmlBody(std::string_view body, DavMultistatus& result, std::string& error)
{
    // Cleared first, so every failure return leaves an empty result and no part of an earlier
    // parse.
    result = DavMultistatus{};
    InitialiseOnce();
    // `xmlReadMemory` takes its length as an int, so a longer body could not be passed in whole.
    if (body.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the answer is too large to read";
        return false;
    }
    // `NONET` stops the parser fetching anything over the network. The other two flags keep
    // libxml2 from printing errors, which are instead read back below.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, options),
        &xmlFreeDoc);
    if (!document) {
        // The thread's last libxml2 error supplies the detail. It is trimmed because its message
        // carries surrounding whitespace.
        const xmlError* last = xmlGetLastError();
        error = "the server's answer is not readable XML";
        if (last != nullptr && last->message != nullptr)
            error += std::string(" (") + Trimmed(last->message) + ")";
        return false;
    }
    // A document type is refused after parsing whether it was declared inline or as an external
    // reference.
    if (document->intSubset != nullptr || document->extSubset != nullptr) {
        error = "the server's answer declares a document type, which a DAV answer never has";
        return false;
    }
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr) {
        error = "the server's answer is empty";
        return false;
    }
    result.root = NameOf(root);
    // Under `multistatus`, each `response` and the `sync-token` are read. Under `error`, each
    // child element name becomes a condition, such as "{DAV:}need-privileges". Under any other
    // root, only the root name is recorded, and the call still succeeds.
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (Is(root, "multistatus") && Is(child, "response"))
            result.entries.push_back(EntryOf(child));
        else if (Is(root, "multistatus") && Is(child, "sync-token"))
            result.syncToken = Trimmed(TextOf(child));
        else if (Is(root, "error"))
            result.conditions.push_back(NameOf(child));
    }
    return true;
}

} // namespace natalium::services
