/*
 * Turns RTF text into a RichDocument in one pass of a small state machine. ReadRtf hands the text
 * to a Reader, whose Run checks the "{\rtf" start and then lets Parse walk the characters. Braces
 * push and pop copies of GroupState on stack_. Backslashes go through ControlWord to Word or
 * ControlSymbol, and other bytes go through Byte and Text to Emit, which appends to the paragraph
 * being built in the format of the innermost group. The font and colour tables are gathered into
 * fonts_ and colors_ as they are met, so a \cf index refers to the table read before that text.
 * ReadRtfFile reads a file up to kMaxFileSize and passes it to ReadRtf.
 */
#include "core/lists/RtfReader.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace natalium {

namespace {

// Deeper groups than this are read past; no document a person writes comes near it.
constexpr std::size_t kMaxGroupDepth = 200;
// Larger news files or lists are not real; reading stops there.
constexpr std::size_t kMaxFileSize = 32U * 1024U * 1024U;

// The control words that stand for one character.
std::optional<char32_t> SymbolOfWord(std::string_view word)
{
    // Searched linearly and matched exactly; the three space words all give a plain space.
    static constexpr std::pair<std::string_view, char32_t> kSymbols[] = {
        {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", U' '},
        {"enspace", U' '},  {"qmspace", U' '},
    };
    for (const auto& [name, symbol] : kSymbols)
        if (name == word)
            return symbol;
    return std::nullopt;
}

// Set by a group's destination word and copied into every group opened inside it, so a nested
// group of a skipped one is skipped too.
enum class Destination {
    Text,      // shown text
    Skip,      // a group whose contents are not shown
    FontTable, // \fonttbl
    ColorTable // \colortbl
};

// Opening a group copies the enclosing group's state, so a format set inside a group ends when
// that group closes. A fontNumber of -1 means no font entry is open.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 12.0; // RTF's default size is 12 points (\fs24)
    int colorIndex = 0;
    int unicodeSkip = 1; // \ucN: fallback characters that follow a \uN
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    std::vector<double> tabStops;
    int fontNumber = -1; // inside the font table: the entry being read
};

// Destinations a reader that does not know them must not show.
bool IsSkippedDestination(std::string_view word)
{
    // These words skip their group whether or not a "\*" comes before them.
    static constexpr std::string_view kSkipped[] = {"stylesheet",   "info",
                                                    "pict",         "object",
                                                    "header",       "headerl",
                                                    "headerr",      "headerf",
                                                    "footer",       "footerl",
                                                    "footerr",      "footerf",
                                                    "footnote",     "fldinst",
                                                    "listtable",    "listoverridetable",
                                                    "revtbl",       "rsidtbl",
                                                    "filetbl",      "xmlnstbl",
                                                    "themedata",    "colorschememapping",
                                                    "latentstyles", "datastore",
                                                    "nonshppict",   "shpinst",
                                                    "annotation",   "atnid",
                                                    "atnauthor",    "generator",
                                                    "mmathPr",      "pgdsctbl",
                                                    "author",       "title",
                                                    "subject",      "comment",
                                                    "operator",     "company",
                                                    "doccomm",      "keywords",
                                                    "template",     "bkmkstart",
                                                    "bkmkend"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

// Meant for one Run per instance: its members are never reset.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    RtfReadResult Run()
    {
        RtfReadResult result;
        // Leading white space is allowed; any other start returns isRtf false and an empty
        // document, e.g. "{\rt" alone.
        std::size_t start = text_.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos || text_.substr(start, 5) != "{\\rtf")
            return result;
        result.isRtf = true;
        pos_ = start;
        Parse();
        // Keeps a last paragraph that has text but no \par after it; when the text ended in \par
        // nothing is added, so no empty paragraph appears at the end.
        EndParagraph(false);
        result.complete = complete_;
        // A \deffN that names a font with a name wins; a \deff naming a missing font leaves the
        // default name. Without \deff, the lowest font number in the ordered map is taken.
        if (deffont_ >= 0) {
            const auto font = fonts_.find(deffont_);
            if (font != fonts_.end() && !font->second.empty())
                document_.fontName = font->second;
        } else if (!fonts_.empty() && !fonts_.begin()->second.empty()) {
            document_.fontName = fonts_.begin()->second;
        }
        result.document = std::move(document_);
        return result;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // While this is above zero, only braces are counted and no state changes.
    std::size_t unkeptDepth_ = 0; // groups deeper than kMaxGroupDepth still open
    bool complete_ = false;
    bool destinationNext_ = false; // "\*" seen: the group's first word names an ignorable one
    bool groupStart_ = false;      // nothing but "\*" read in the current group yet
    int pendingSkip_ = 0;          // fallback characters of a \uN still to drop
    char16_t highSurrogate_ = 0;
    // Index i is what \cfi selects; nullopt entries mean the default colour.
    std::vector<std::optional<std::uint32_t>> colors_;
    std::optional<std::uint32_t> colorBuilding_;
    // Tells an entry with colour words (even all zero) from an empty one.
    bool colorTouched_ = false;
    std::map<int, std::string> fonts_;
    int deffont_ = -1;
    RichDocument document_;
    Paragraph paragraph_;

    GroupState& State() { return stack_.back(); }

    void Parse()
    {
        // Stops at the end of the text or when the outer group closes; only the latter sets
        // complete_, and text after that brace is ignored.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '{') {
                ++pos_;
                OpenGroup();
            } else if (c == '}') {
                ++pos_;
                if (CloseGroup()) {
                    complete_ = true;
                    return;
                }
            } else if (unkeptDepth_ > 0) {
                ++pos_; // inside groups too deep to keep: only the braces count
            } else if (c == '\\') {
                ++pos_;
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are layout of the RTF file, not text; only \par and its kin end
                // paragraphs.
                ++pos_;
            } else {
                ++pos_;
                if (c == '\t')
                    Text(U'\t');
                else
                    Byte(static_cast<unsigned char>(c));
            }
        }
    }

    void OpenGroup()
    {
        // At 200 open groups, further groups are only counted: their contents are dropped until
        // the count returns to zero.
        if (unkeptDepth_ > 0 || stack_.size() >= kMaxGroupDepth) {
            ++unkeptDepth_;
            return;
        }
        GroupState next = stack_.empty() ? GroupState{} : State();
        stack_.push_back(std::move(next));
        groupStart_ = true;
        destinationNext_ = false;
        // A "\*" or a pending fallback count never carries into a new group.
        pendingSkip_ = 0;
    }

    // True when the outer group closed.
    bool CloseGroup()
    {
        if (unkeptDepth_ > 0) {
            --unkeptDepth_;
            return false;
        }
        if (stack_.empty())
            return true;
        // Keeps a last colour entry whose ";" is missing, provided it had colour words.
        if (State().destination == Destination::ColorTable)
            FinishColor(false);
        stack_.pop_back();
        groupStart_ = false;
        destinationNext_ = false;
        pendingSkip_ = 0;
        return stack_.empty();
    }

    void ControlWord()
    {
        if (pos_ >= text_.size())
            return;
        const char c = text_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const std::size_t wordStart = pos_;
        // A word is cut to its first 32 letters and the rest is passed over; a 40-letter word
        // reads as its first 32.
        while (pos_ < text_.size() && IsLetter(text_[pos_]) && pos_ - wordStart < 32)
            ++pos_;
        const std::string_view word = text_.substr(wordStart, pos_ - wordStart);
        while (pos_ < text_.size() && IsLetter(text_[pos_]))
            ++pos_; // over-long words are cut, not read as text
        bool hasValue = false;
        long long value = 0;
        bool negative = false;
        // A minus counts only before a digit.
        if (pos_ < text_.size() && text_[pos_] == '-' && pos_ + 1 < text_.size() &&
            IsDigit(text_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            hasValue = true;
            // Digits are all consumed, but the value stops growing once it reaches 100000000, so
            // the largest result, 999999999, still fits in an int.
            if (value < 100000000)
                value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        // One space after a control word only ends it; a second space is text.
        if (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
        Word(word, hasValue, static_cast<int>(negative ? -value : value));
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '*':
            // A "\*" counts only as the first thing in a group.
            if (groupStart_)
                destinationNext_ = true;
            return;
        case '\'': {
            int byte = 0;
            int digits = 0;
            // Takes up to two hex digits: "\'4" uses one; with none, nothing is emitted and the
            // following characters are read as text.
            while (digits < 2 && pos_ < text_.size()) {
                const int digit = HexDigit(text_[pos_]);
                if (digit < 0)
                    break;
                byte = byte * 16 + digit;
                ++digits;
                ++pos_;
            }
            if (digits > 0)
                Byte(static_cast<unsigned char>(byte));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Text(static_cast<char32_t>(c));
            return;
        case '~':
            Text(0x00A0);
            return;
        case '_':
            Text(0x2011);
            return;
        case '-':
            return; // optional hyphen
        // A backslash before a line break ends a paragraph, but only in shown text.
        case '\r':
        case '\n':
            EndGroupStart();
            if (InText())
                EndParagraph(true);
            return;
        case '\t':
            Text(U'\t');
            return;
        // Any other control symbol, such as "\|", is dropped but still ends the group's start.
        default:
            EndGroupStart();
            return;
        }
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool InText() const
    {
        return !stack_.empty() && stack_.back().destination == Destination::Text;
    }

    void EndGroupStart()
    {
        groupStart_ = false;
        destinationNext_ = false;
    }

    void Word(std::string_view word, bool hasValue, int value)
    {
        if (stack_.empty())
            return;
        GroupState& state = State();
        const bool first = groupStart_;
        const bool ignorable = destinationNext_;
        EndGroupStart();

        if (word == "fonttbl") {
            state.destination = Destination::FontTable;
            return;
        }
        if (word == "colortbl") {
            state.destination = Destination::ColorTable;
            colors_.clear();
            colorBuilding_.reset();
            colorTouched_ = false;
            return;
        }
        // A word right after "{\*" skips its group whether it is known or not; \fonttbl and
        // \colortbl are matched before, so "{\*\fonttbl" is still read.
        if (IsSkippedDestination(word) || (first && ignorable)) {
            state.destination = Destination::Skip;
            return;
        }
        if (state.destination == Destination::Skip)
            return;
        if (state.destination == Destination::ColorTable) {
            ColorWord(word, value);
            return;
        }
        // Outside the font table \f does nothing: the document keeps one font name.
        if (word == "f") {
            if (state.destination == Destination::FontTable)
                state.fontNumber = value;
            return;
        }
        if (word == "deff") {
            deffont_ = value;
            return;
        }
        if (word == "u" && hasValue) {
            Unicode(value);
            return;
        }
        if (word == "uc") {
            // Clamped to 0..10 and kept per group, so the outer value returns when the group
            // closes.
            state.unicodeSkip = std::clamp(value, 0, 10);
            return;
        }
        if (state.destination == Destination::FontTable)
            return;

        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool on = !hasValue || value != 0;
        // \line, \sect and \page each start a new paragraph, as \par does.
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            EndParagraph(true);
        } else if (word == "tab") {
            Text(U'\t');
        } else if (word == "pard") {
            state.alignment = ParagraphAlignment::Left;
            state.tabStops.clear();
        } else if (word == "plain") {
            // Resets the character format to RTF's defaults; alignment and tab stops stay.
            state.bold = state.italic = state.underline = false;
            state.pointSize = 12.0;
            state.colorIndex = 0;
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "i") {
            state.italic = on;
        } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
                   word == "uldash" || word == "ulth" || word == "ulwave") {
            state.underline = on;
        } else if (word == "ulnone") {
            state.underline = false;
        } else if (word == "fs") {
            // Half-points: \fs24 gives 12 points; values are capped at 3276 (1638 points), and
            // zero or negative values are ignored.
            if (hasValue && value > 0)
                state.pointSize = std::min(value, 3276) / 2.0;
        } else if (word == "cf") {
            state.colorIndex = hasValue ? value : 0;
        } else if (word == "ql") {
            state.alignment = ParagraphAlignment::Left;
        } else if (word == "qc") {
            state.alignment = ParagraphAlignment::Center;
        } else if (word == "qr") {
            state.alignment = ParagraphAlignment::Right;
        } else if (word == "qj") {
            state.alignment = ParagraphAlignment::Justify;
        } else if (word == "tx" || word == "tb") {
            // Twips: \tx720 gives a stop at 36 points. Stops stay sorted without duplicates, at
            // most 64 per group, until \pard clears them.
            if (hasValue && value >= 0 && state.tabStops.size() < 64) {
                const double at = value / 20.0;
                const auto place =
                    std::lower_bound(state.tabStops.begin(), state.tabStops.end(), at);
                if (place == state.tabStops.end() || *place != at)
                    state.tabStops.insert(place, at);
            }
        } else if (const auto symbol = SymbolOfWord(word)) {
            Text(*symbol);
        }
    }

    void ColorWord(std::string_view word, int value)
    {
        // Channels are clamped: \red300 gives 255. Words other than the three channel words leave
        // the entry as it is.
        const auto channel = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
        std::uint32_t color = colorBuilding_.value_or(0);
        if (word == "red")
            color = (color & 0x00FFFFU) | (channel << 16);
        else if (word == "green")
            color = (color & 0xFF00FFU) | (channel << 8);
        else if (word == "blue")
            color = (color & 0xFFFF00U) | channel;
        else
            return;
        colorBuilding_ = color;
        colorTouched_ = true;
    }

    // A ";" in the colour table ends an entry; an entry without colour words is the default.
    void FinishColor(bool semicolon)
    {
        // At a group's close an entry without colour words is dropped; at a ";" it is kept as the
        // default, as in the usual "{\colortbl ;". At most 1024 entries are kept.
        if (!semicolon && !colorTouched_)
            return;
        if (colors_.size() < 1024)
            colors_.push_back(colorTouched_ ? colorBuilding_ : std::nullopt);
        colorBuilding_.reset();
        colorTouched_ = false;
    }

    void Unicode(int value)
    {
        char32_t code = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFFU;
        pendingSkip_ = State().unicodeSkip;
        if (code >= 0xD800 && code <= 0xDBFF) {
            highSurrogate_ = static_cast<char16_t>(code);
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF && highSurrogate_ != 0) {
            code = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                   (code - 0xDC00);
        }
        highSurrogate_ = 0;
        Emit(code);
    }

    // Whether a character that arrives now is read: not outside every group, and not when it
    // is one of the characters to skip after a \u (its stand-in for older readers).
    bool TakeCharacter()
    {
        // Characters outside every group are not read.
        if (stack_.empty())
            return false;
        EndGroupStart();
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return false;
        }
        return true;
    }

    // A byte of text in the document's code page.
    void Byte(unsigned char byte)
    {
        if (!TakeCharacter())
            return;
        GroupState& state = State();
        // Bytes in the font table build the name of the entry opened by \fN; a ";" closes it. A
        // name stops growing once it holds 128 bytes, and at most 1024 fonts are kept.
        if (state.destination == Destination::FontTable) {
            if (byte == ';')
                state.fontNumber = -1;
            else if (state.fontNumber >= 0 && fonts_.size() < 1024) {
                std::string& name = fonts_[state.fontNumber];
                if (name.size() < 128)
                    AppendUtf8(name, Windows1252CodePoint(byte));
            }
            return;
        }
        if (state.destination == Destination::ColorTable) {
            if (byte == ';')
                FinishColor(true);
            return;
        }
        Text(Windows1252CodePoint(byte));
    }

    void Text(char32_t code)
    {
        if (!TakeCharacter())
            return;
        highSurrogate_ = 0;
        Emit(code);
    }

    void Emit(char32_t code)
    {
        const GroupState& state = State();
        // Control characters other than tab, and DEL, are dropped, as is anything outside shown
        // text.
        if (state.destination != Destination::Text || (code < 0x20 && code != U'\t') ||
            code == 0x7F)
            return;
        TextRun format;
        format.bold = state.bold;
        format.italic = state.italic;
        format.underline = state.underline;
        format.pointSize = state.pointSize;
        // An index beyond the table gives the default colour; index 0 takes entry 0 when a table
        // was read.
        if (state.colorIndex > 0 && static_cast<std::size_t>(state.colorIndex) < colors_.size())
            format.color = colors_[static_cast<std::size_t>(state.colorIndex)];
        else if (state.colorIndex == 0 && !colors_.empty())
            format.color = colors_[0];
        if (paragraph_.runs.empty()) {
            // The paragraph's own properties are those in effect where it ends; these stand
            // for a text cut off before that.
            paragraph_.alignment = state.alignment;
            paragraph_.tabStops = state.tabStops;
        }
        // Characters of the same format merge into one run; a change of format opens a new run.
        if (paragraph_.runs.empty() || !paragraph_.runs.back().SameFormat(format))
            paragraph_.runs.push_back(format);
        AppendUtf8(paragraph_.runs.back().text, code);
    }

    // \par passes true, so empty lines stay as empty paragraphs. The alignment and tab stops in
    // effect at the end replace those taken at the first character.
    void EndParagraph(bool always)
    {
        if (!always && paragraph_.runs.empty())
            return;
        if (!stack_.empty()) {
            paragraph_.alignment = State().alignment;
            paragraph_.tabStops = State().tabStops;
        }
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = Paragraph{};
    }
};

} // namespace

RtfReadResult ReadRtf(std::string_view text)
{
    return Reader(text).Run();
}

bool ReadRtfFile(const std::string& path, RichDocument& document)
{
    // Cleared first, so every false return leaves an empty document.
    document = RichDocument{};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    char buffer[65536];
    // Reads 64 KiB at a time until the end of the file or the size limit, which may be passed by
    // less than one chunk; the rest of a larger file is not read.
    while (in && text.size() < kMaxFileSize) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Only a read error fails here; reaching the end of the file also sets the fail state and is
    // expected.
    if (in.bad())
        return false;
    RtfReadResult result = ReadRtf(text);
    // Text that is not RTF gives false; damaged RTF still gives true with what could be read.
    if (!result.isRtf)
        return false;
    document = std::move(result.document);
    return true;
}

} // namespace natalium
