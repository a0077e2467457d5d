/*
 * Turns the bytes of a vCard export into an ImportReading. ForEachLogicalLine joins folded lines
 * and quoted-printable soft breaks, and ReadVCards splits each logical line with SplitContentLine.
 * ReadVCards also tracks the open card and how deeply other cards are nested inside it. FinishCard
 * then turns each closed card into a birthday, a count of contacts without one, or an unreadable
 * entry with a reason. TextValue decodes every value kept from a card, and ParseBirthday accepts
 * only the date forms it lists. LooksLikeVCard is a separate quick check on the raw bytes.
 */
#include "core/integration/import/VCardReader.h"

#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/Charset.h"
#include "platform/PrintableText.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <optional>
#include <string>
#include <vector>

namespace natalium {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Tries each start position in turn, comparing case-insensitively; a part longer than the text can
// never match.
bool ContainsNoCase(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (EqualNoCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

// One content line: "[group.]NAME;PARAM=VALUE;...:value".
struct ContentLine {
    std::string_view name;
    std::vector<std::string_view> parameters; // "TYPE=x", "CHARSET=y", or a bare "QUOTED-PRINTABLE"
    std::string_view value;
};

// Gives nullopt when no colon lies outside quotes, and ReadVCards skips such a line. The group
// prefix is cut at the last dot of the name, so "item1.BDAY" gives "BDAY". Example:
// 'BDAY;VALUE=date:1980-03-05' gives name BDAY, parameters {VALUE=date} and value 1980-03-05.
std::optional<ContentLine> SplitContentLine(std::string_view line)
{
    // The value starts at the first colon outside a quoted parameter value.
    bool quoted = false;
    std::size_t colon = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A quote opens or closes a parameter value, so 'X;LABEL="a:b":v' splits at the colon
        // before v, not at the one inside the label.
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos)
        return std::nullopt;
    ContentLine result;
    result.value = line.substr(colon + 1);
    std::string_view head = line.substr(0, colon);
    std::size_t semicolon = head.find(';');
    std::string_view name = head.substr(0, semicolon);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(dot + 1);
    result.name = TrimBlanksAndTabs(name);
    // Each pass takes the next semicolon-separated parameter; an empty one is kept, so 'N;;X:...'
    // gives the parameters "" and "X".
    while (semicolon != std::string_view::npos) {
        head = head.substr(semicolon + 1);
        semicolon = head.find(';');
        result.parameters.push_back(TrimBlanksAndTabs(head.substr(0, semicolon)));
    }
    return result;
}

// Returns the first parameter whose key matches case-insensitively, with one pair of enclosing
// quotes removed, or an empty view when none matches. Bare parameters such as "QUOTED-PRINTABLE"
// have no '=' and never match here.
std::string_view Parameter(const ContentLine& line, std::string_view key)
{
    for (std::string_view p : line.parameters) {
        const std::size_t equals = p.find('=');
        if (equals != std::string_view::npos &&
            EqualNoCase(TrimBlanksAndTabs(p.substr(0, equals)), key)) {
            std::string_view value = TrimBlanksAndTabs(p.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Both the bare form (version 2.1) and the ENCODING= form count.
bool IsQuotedPrintable(const ContentLine& line)
{
    for (std::string_view p : line.parameters)
        if (EqualNoCase(p, "QUOTED-PRINTABLE") || EqualNoCase(p, "ENCODING=QUOTED-PRINTABLE"))
            return true;
    return false;
}

// An '=' followed by two hex digits becomes that byte, and any other '=' is kept as it is: '=3D'
// gives '=', while '=G1' stays '=G1'. Soft line breaks never reach this function, because
// ForEachLogicalLine has already removed them.
std::string DecodeQuotedPrintable(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            const int high = HexDigitValue(value[i + 1]);
            const int low = HexDigitValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// The text of a value: quoted-printable decoded, its character set made UTF-8 (bytes that are
// not what the card says they are are read as Windows-1252, as files from Windows usually are),
// backslash escapes of versions 3 and 4 undone, line breaks made blanks, other control
// characters made U+FFFD (they would reach a terminal in the report, and the list's file).
std::string TextValue(const ContentLine& line, std::string_view raw)
{
    // Decoding comes before the charset conversion, because the bytes that '=XX' stands for are in
    // the card's charset.
    const std::string bytes =
        IsQuotedPrintable(line) ? DecodeQuotedPrintable(raw) : std::string(raw);
    const std::string charset(Parameter(line, "CHARSET"));
    std::optional<std::string> text = ConvertToUtf8(bytes, charset);
    if (!text)
        text = IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes);
    std::string out;
    out.reserve(text->size());
    for (std::size_t i = 0; i < text->size(); ++i) {
        char c = (*text)[i];
        // A backslash takes the next character as it is, except n or N, which stand for a line
        // break and become a blank. So 'a\,b' gives 'a,b' and 'a\nb' gives 'a b'; a lone backslash
        // at the very end stays.
        if (c == '\\' && i + 1 < text->size()) {
            const char next = (*text)[++i];
            c = (next == 'n' || next == 'N') ? ' ' : next;
        }
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
        out += c;
    }
    // Trimming after the loop also drops blanks that came from a line break at either end.
    return ReplaceControlCharacters(TrimBlanksAndTabs(out));
}

// Splits a structured value at its unescaped semicolons.
std::vector<std::string_view> Components(std::string_view value)
{
    // A backslash skips the character after it, so 'Doe\;Jr;John' gives the parts 'Doe\;Jr' and
    // 'John'; the escape itself is left for TextValue to undo. There is always at least one part,
    // and a trailing semicolon gives an empty last part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == ';') {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(value.substr(std::min(start, value.size())));
    return parts;
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Only called on digits AllDigits accepted, two or four at a time, so the int cannot overflow.
int Number(std::string_view digits)
{
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// "1980-03-05", "19800305", either with a time part, "--0305", "--03-05". False for anything
// else, dates that do not exist included.
bool ParseBirthday(std::string_view text, int omittedYear, int& year, int& month, int& day)
{
    // Everything from a T or t onward is the time part and is dropped, so '19800305T000000' reads
    // as '19800305'.
    text = TrimBlanksAndTabs(text);
    if (const std::size_t t = text.find_first_of("Tt"); t != std::string_view::npos)
        text = text.substr(0, t);
    std::string digits;
    bool noYear = false;
    // A leading '--' marks a date without a year. The dashes after it are dropped along with all
    // others, and the length checks below decide whether they stood where allowed.
    if (text.size() >= 2 && text.substr(0, 2) == "--") {
        noYear = true;
        text.remove_prefix(2);
    }
    for (char c : text) {
        if (c == '-')
            continue;
        digits += c;
    }
    if (!AllDigits(digits))
        return false;
    if (noYear) {
        // Without a year, four digits are needed, written as '--0305' or '--03-05' (leaving four
        // or five characters after the '--').
        if (digits.size() != 4 || (text.size() != 4 && text.size() != 5))
            return false;
        year = kYearUnknown;
        month = Number(std::string_view(digits).substr(0, 2));
        day = Number(std::string_view(digits).substr(2, 2));
    } else {
        // Dashes only where the extended form has them.
        const bool basic = text.size() == 8 && digits.size() == 8;
        const bool extended =
            text.size() == 10 && digits.size() == 8 && text[4] == '-' && text[7] == '-';
        if (!basic && !extended)
            return false;
        year = Number(std::string_view(digits).substr(0, 4));
        month = Number(std::string_view(digits).substr(4, 2));
        day = Number(std::string_view(digits).substr(6, 2));
        // A year that the card marks as left out means no known age. For example, '1900-03-05'
        // with omittedYear 1900 gives year kYearUnknown, month 3, day 5. An omittedYear of 0 means
        // there is no such mark.
        if (omittedYear != 0 && year == omittedYear)
            year = kYearUnknown;
    }
    // A year left out stands for any year, so 29 February is a date there.
    const int checkYear = year == kYearUnknown ? 2000 : year;
    return IsValidCivilDate(checkYear, month, day);
}

// What ReadVCards gathers from one card until its END line, for FinishCard to judge; omittedYear
// stays 0 when the card has no usable mark.
struct Card {
    std::string formattedName;
    std::string structuredName;
    std::optional<std::string> birthday; // the raw text
    int omittedYear = 0;
    std::string uid;
};

// FN wins over the name built from N, whatever their order in the card.
std::string NameOf(const Card& card)
{
    if (!card.formattedName.empty())
        return card.formattedName;
    return card.structuredName;
}

// Each card lands in exactly one place: birthdays, withoutBirthday, or unreadable with a reason.
// Only the last two add the UID to otherUids, since a card that gave a birthday is already known
// by it.
void FinishCard(const Card& card, ImportReading& reading, std::string_view languageCode)
{
    const std::string name = NameOf(card);
    // A contact that gives no birthday is still in its source: its person was not removed.
    const auto stillThere = [&card, &reading] {
        if (!card.uid.empty())
            reading.otherUids.push_back(card.uid);
    };
    if (!card.birthday) {
        ++reading.withoutBirthday;
        stillThere();
        return;
    }
    // The name is checked before the date, so a nameless card with a bad date counts once, with
    // the missing name as its reason.
    if (name.empty()) {
        ++reading.unreadable;
        reading.AddReason(
            EnNl(languageCode, "A contact with birthday " + *card.birthday + " has no name",
                 "Een contact met verjaardag " + *card.birthday + " heeft geen naam"));
        stillThere();
        return;
    }
    ImportedBirthday birthday;
    birthday.name = name;
    birthday.uid = card.uid;
    if (!ParseBirthday(*card.birthday, card.omittedYear, birthday.year, birthday.month,
                       birthday.day)) {
        ++reading.unreadable;
        reading.AddReason(EnNl(languageCode,
                               name + ": '" + *card.birthday + "' is not a valid date",
                               name + ": '" + *card.birthday + "' is geen geldige datum"));
        stillThere();
        return;
    }
    reading.birthdays.push_back(std::move(birthday));
}

// Gives the logical lines of the text: folded lines joined, and version 2.1's quoted-printable
// soft line breaks ("=" at the end of a line) joined too.
template <typename LineFunction> void ForEachLogicalLine(std::string_view bytes, LineFunction&& use)
{
    // current holds the logical line being built; it goes to `use` only when a line arrives that
    // continues nothing, or at the end of the text.
    std::string current;
    bool have = false;
    // Soft breaks are joined only on lines whose part before the first colon mentions
    // QUOTED-PRINTABLE. This keeps an '=' that ends an ordinary value, such as base64 padding,
    // from swallowing the next line.
    auto isSoftBroken = [&current] {
        if (current.empty() || current.back() != '=')
            return false;
        const std::size_t colon = current.find(':');
        return colon != std::string::npos &&
               ContainsNoCase(std::string_view(current).substr(0, colon), "QUOTED-PRINTABLE");
    };
    std::size_t start = 0;
    // CR, LF and CRLF each end a line. After a final line break the loop runs once more on the
    // empty tail, which hands `use` an empty line; ReadVCards skips it because it has no colon.
    while (start <= bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const std::string_view line = bytes.substr(start, end - start);
        // A line starting with a blank or a tab continues the previous one, with that first
        // character dropped: 'NOTE:ab' followed by ' cd' gives 'NOTE:abcd'.
        if (have && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            current.append(line.substr(1));
        } else if (have && isSoftBroken()) {
            // The trailing '=' is the soft break and goes; the next line is joined as it is,
            // leading blanks included.
            current.pop_back();
            current.append(line);
        } else {
            if (have)
                use(std::string_view(current));
            current.assign(line);
            have = true;
        }
        if (end >= bytes.size())
            break;
        start = end + 1;
        // CRLF counts as one break. Otherwise the empty line between CR and LF would end the
        // logical line, and a folded continuation after it would no longer be joined.
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    if (have)
        use(std::string_view(current));
}

} // namespace

// Looks at the start of every line, after blanks and tabs, for BEGIN:VCARD in any case; the three
// leading bytes are removed only from the first line.
bool LooksLikeVCard(std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (start == 0 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        if (StartsWithNoCase(TrimBlanksAndTabs(line), "BEGIN:VCARD"))
            return true;
        start = end + 1;
    }
    return false;
}

// Only one card is open at a time. A BEGIN inside it only raises `nested`, and content lines are
// taken only while nested is 0, so an embedded card's FN or BDAY never overwrites the outer
// card's. An END with no card open is ignored.
ImportReading ReadVCards(std::string_view bytes, std::string_view languageCode)
{
    ImportReading reading;
    std::optional<Card> card;
    int nested = 0; // cards inside a card (version 2.1's AGENT) belong to it
    ForEachLogicalLine(bytes, [&](std::string_view raw) {
        if (raw.substr(0, 3) == "\xEF\xBB\xBF")
            raw.remove_prefix(3);
        const std::optional<ContentLine> line = SplitContentLine(raw);
        if (!line)
            return;
        if (EqualNoCase(line->name, "BEGIN") &&
            EqualNoCase(TrimBlanksAndTabs(line->value), "VCARD")) {
            if (card)
                ++nested;
            else
                card.emplace();
            return;
        }
        if (EqualNoCase(line->name, "END") &&
            EqualNoCase(TrimBlanksAndTabs(line->value), "VCARD")) {
            if (nested > 0) {
                --nested;
            } else if (card) {
                FinishCard(*card, reading, languageCode);
                card.reset();
            }
            return;
        }
        // Lines before the first BEGIN, between cards, or inside an embedded card are skipped.
        if (!card || nested > 0)
            return;
        // A later FN or N line overwrites an earlier one, while only the first UID and the first
        // BDAY are kept.
        if (EqualNoCase(line->name, "FN")) {
            card->formattedName = TextValue(*line, line->value);
        } else if (EqualNoCase(line->name, "N")) {
            // Family; given; additional; prefixes; suffixes: "Given Additional Family".
            const std::vector<std::string_view> parts = Components(line->value);
            std::string name;
            for (std::size_t index : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
                if (index >= parts.size())
                    continue;
                // Each part is decoded on its own, so escaped semicolons inside a part are undone
                // only now, after the split.
                const std::string part = TextValue(*line, parts[index]);
                if (part.empty())
                    continue;
                if (!name.empty())
                    name += ' ';
                name += part;
            }
            card->structuredName = name;
        } else if (EqualNoCase(line->name, "UID") && card->uid.empty()) {
            card->uid = TextValue(*line, line->value);
        } else if (EqualNoCase(line->name, "BDAY") && !card->birthday) {
            card->birthday = TextValue(*line, line->value);
            // Read only from the first BDAY line. A four-digit value becomes the year
            // ParseBirthday treats as left out; anything else leaves omittedYear at 0.
            const std::string_view omitted = Parameter(*line, "X-APPLE-OMIT-YEAR");
            if (AllDigits(omitted) && omitted.size() == 4)
                card->omittedYear = Number(omitted);
        }
    });
    // A last card without its END line still counts.
    if (card && nested == 0)
        FinishCard(*card, reading, languageCode);
    return reading;
}

} // namespace natalium
