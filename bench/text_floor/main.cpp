// The least program that does what `natalium --reminders` does on the benchmark's lists: it
// reads Natalium.dat (dd-mm-yyyy dates, as the generated lists hold them) and the words and word
// order of one message language from Natalium.ini, and prints the same sentences in the same
// order. It streams the list and keeps only the birthdays inside the window, as a hand-written
// tool would. What the program does beyond that (other date formats, Windows-1252 lines,
// messages about bad dates, colours) is left out: the lists measured need none of it.
// Usage: text_floor DATA_FOLDER [Trans_nl]   (DATA_FOLDER holds Natalium.dat and Natalium.ini)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Days since 1 January 1970 of a Gregorian date.
int DaysFromCivil(int y, int m, int d)
{
    // Shifts the year so that it starts in March, which leaves the leap day at the end. It counts
    // 400-year eras of 146097 days plus days within the era, then subtracts the days between 1
    // March of year 0 and 1970. Example for 1 January 1970: y=1969, era=4, yoe=369, doy=306,
    // doe=134685+92-3+306=135080, and 584388+135080-719468=0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must lie in 1..12. February of a leap year returns 29.
int DaysIn(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// 29 February falls on 1 March in a common year.
int BirthdayIn(int y, int m, int d)
{
    // Example: (2023, 2, 29) gets DaysIn 28, so the result is the day number of 1 March 2023.
    return d > DaysIn(y, m) ? DaysFromCivil(y, 3, 1) : DaysFromCivil(y, m, d);
}

// The order is relied on. The five words around kToday sit in sequence, so kToday+offset picks one
// for offsets -2..2. kSunday..kSaturday are indexed by weekday, and kOne..kNine by n-1.
enum Word {
    kIn,
    kDayBeforeYesterday,
    kYesterday,
    kToday,
    kTomorrow,
    kDayAfterTomorrow,
    kAgo,
    kSunday,
    kMonday,
    kTuesday,
    kWednesday,
    kThursday,
    kFriday,
    kSaturday,
    kHas,
    kHad,
    kTurns,
    kTurned,
    kDay,
    kDays,
    kYear,
    kBirthday,
    kOne,
    kTwo,
    kThree,
    kFour,
    kFive,
    kSix,
    kSeven,
    kEight,
    kNine,
    kNoBirthDays,
    kWordCount
};
// One key per Word, in the same order. Each key is lowercased before lookup and used exactly as
// spelled here.
constexpr std::array<const char*, kWordCount> kWordKeys = {"In",        "The day before yesterday",
                                                           "Yesterday", "Today",
                                                           "Tomorrow",  "The day after tomorrow",
                                                           "Ago",       "Sunday",
                                                           "Monday",    "Tuesday",
                                                           "Wednesday", "Thursday",
                                                           "Friday",    "Saterday",
                                                           "Has",       "Had",
                                                           "Turns",     "Turned",
                                                           "Day",       "Days",
                                                           "Year",      "Birthday",
                                                           "One",       "Two",
                                                           "Three",     "Four",
                                                           "Five",      "Six",
                                                           "Seven",     "Eight",
                                                           "Nine",      "No BirthDays"};

// What one entry of an Order section asks to be written at its place in the sentence.
enum Token {
    kNothing,
    kPeriod,
    kDayOfWeek,
    kAge,
    kName,
    kHasToken,
    kTurnsToken,
    kYearToken,
    kBirthdayToken
};

Token TokenOf(std::string_view text)
{
    // Each token has an English and a Dutch spelling. Trailing spaces are dropped first. Unknown
    // or empty text gives kNothing, which writes nothing.
    static const std::unordered_map<std::string_view, Token> kTokens = {
        {"#Period", kPeriod},     {"#Periode", kPeriod},  {"#DayOfWeek", kDayOfWeek},
        {"#Weekdag", kDayOfWeek}, {"#Age", kAge},         {"#Leeftijd", kAge},
        {"#Name", kName},         {"#Naam", kName},       {"has", kHasToken},
        {"is", kHasToken},        {"turns", kTurnsToken}, {"wordt", kTurnsToken},
        {"year", kYearToken},     {"jaar", kYearToken},   {"birthday", kBirthdayToken},
        {"jarig", kBirthdayToken}};
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const auto found = kTokens.find(text);
    return found == kTokens.end() ? kNothing : found->second;
}

std::string ReadWhole(const std::string& path)
{
    std::string text;
    // A file that cannot be opened gives an empty string. Then every word is empty and every token
    // is kNothing.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        std::size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0)
            text.append(block, n);
        std::fclose(file);
    }
    return text;
}

// key=value of one section (section names without regard to case, as the program reads them).
std::unordered_map<std::string, std::string> Section(const std::string& ini, std::string_view name)
{
    std::unordered_map<std::string, std::string> values;
    bool inside = false;
    std::size_t start = 0;
    const auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    };
    while (start < ini.size()) {
        std::size_t end = ini.find('\n', start);
        if (end == std::string::npos)
            end = ini.size();
        std::string_view line(ini.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A '[' line opens a section and closes the previous one. The name is compared in
        // lowercase.
        if (!line.empty() && line.front() == '[')
            inside = lower(line.substr(1, line.find(']') - 1)) == lower(name);
        else if (inside && line.find('=') != std::string_view::npos) {
            const std::size_t eq = line.find('=');
            // Keys are lowercased and values are kept as written. emplace keeps the first of any
            // duplicate keys.
            values.emplace(lower(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        }
        start = end + 1;
    }
    return values;
}

// One birthday inside the window: its offset in days from today, the age used to choose the word
// order, and the name.
struct Due {
    int offset;
    int age;
    std::string name;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_floor DATA_FOLDER [Trans_nl]\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::string wordsSection = argc > 2 ? argv[2] : "Trans_nl";
    // "Trans_nl" gives "Order_nl". Without '_' find returns npos, npos+1 is 0, and the whole name
    // is used, e.g. "Order_xyz".
    const std::string orderSection = "Order_" + wordsSection.substr(wordsSection.find('_') + 1);

    const std::string ini = ReadWhole(folder + "Natalium.ini");
    auto wordValues = Section(ini, wordsSection);
    std::array<std::string, kWordCount> words;
    for (std::size_t i = 0; i < kWordCount; ++i) {
        std::string key = kWordKeys[i];
        for (char& c : key)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // operator[] inserts an empty value for a missing key, so a missing word comes out as
        // empty text.
        words[i] = wordValues[key];
    }
    // Only the first character of the no-birthdays message is capitalised, and only if it is an
    // ASCII lowercase letter.
    if (!words[kNoBirthDays].empty() && words[kNoBirthDays][0] >= 'a' &&
        words[kNoBirthDays][0] <= 'z')
        words[kNoBirthDays][0] = static_cast<char>(words[kNoBirthDays][0] - 'a' + 'A');
    auto orderValues = Section(ini, orderSection);
    std::vector<Token> unknownAge, knownAge;
    // textu1..textu8 order a sentence whose age is 0; textk1..textk9 order one with a known age.
    for (int i = 1; i <= 8; ++i)
        unknownAge.push_back(TokenOf(orderValues["textu" + std::to_string(i)]));
    for (int i = 1; i <= 9; ++i)
        knownAge.push_back(TokenOf(orderValues["textk" + std::to_string(i)]));

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900;
    const int today = DaysFromCivil(year, local.tm_mon + 1, local.tm_mday);
    // Day 0 gives (0+4)%7=4, Thursday counted from Sunday. The second modulo keeps days before
    // 1970 non-negative.
    const int todayWeekday = ((today + 4) % 7 + 7) % 7; // 0 = Sunday (1 January 1970: Thursday)

    // The window, by month and day of birth: the offset and the year of the birthday it is.
    struct Near {
        int offset = 0;
        int year = 0;
        bool inside = false;
    };
    // Indexed [month][day] from 1, so row 0 and column 0 stay unused.
    static Near near[13][32];
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= DaysIn(2000, m); ++d) {
            // Takes whichever birthday lies nearest to today. Example: today 28 December and a
            // birth on 2 January: this year's offset is about -360, below -333, so next year's is
            // used, giving +5.
            Near n{BirthdayIn(year, m, d) - today, year};
            if (n.offset > 333)
                n = {BirthdayIn(year - 1, m, d) - today, year - 1};
            if (n.offset < -333)
                n = {BirthdayIn(year + 1, m, d) - today, year + 1};
            // The window runs from 10 days back to 30 days ahead.
            n.inside = n.offset >= -10 && n.offset <= 30;
            near[m][d] = n;
        }

    std::vector<Due> due;
    FILE* file = std::fopen((folder + "Natalium.dat").c_str(), "rb");
    if (file == nullptr) {
        std::perror("Natalium.dat");
        return 1;
    }
    std::string pending;
    std::vector<char> block(1 << 16);
    const auto take = [&](std::string_view line) {
        // Only the first digit and the two dashes are checked; the other digits are used as they
        // come.
        if (line.size() < 10 || line[0] < '0' || line[0] > '9' || line[2] != '-' || line[5] != '-')
            return;
        const int d = (line[0] - '0') * 10 + (line[1] - '0');
        const int m = (line[3] - '0') * 10 + (line[4] - '0');
        const int y =
            (line[6] - '0') * 1000 + (line[7] - '0') * 100 + (line[8] - '0') * 10 + (line[9] - '0');
        // The day is checked against the birth year, so 29 February in a common birth year is
        // dropped.
        if (m < 1 || m > 12 || d < 1 || d > DaysIn(y, m) || !near[m][d].inside)
            return;
        std::string_view name = line.substr(std::min<std::size_t>(11, line.size()));
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        const Near& n = near[m][d];
        // For a coming birthday the count is lowered and then raised again after the 8-bit wrap,
        // which leaves the same number unless it drops to 0. A first birthday still to come
        // therefore gets age 0, as does a birth year after this year or equal to 3000. Age 0
        // selects the unknown-age order.
        int years = std::max(n.year - y, 0);
        if (n.offset > 0 && years > 0)
            --years;
        auto age = static_cast<std::uint8_t>(y > year || y == 3000 ? 0 : years & 0xFF);
        if (n.offset > 0 && age != 0)
            ++age;
        due.push_back({n.offset, age, std::string(name)});
    };
    std::size_t got;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        std::string_view text(block.data(), got);
        std::size_t start = 0;
        for (;;) {
            // A line ends at '\r' or '\n'. "\r\n" also yields an empty line between the two, and
            // take rejects it because it is too short.
            const std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos) {
                // A line cut off at the end of a block is carried in pending and completed by the
                // next block.
                pending.append(text.substr(start));
                break;
            }
            if (pending.empty()) {
                take(text.substr(start, end - start));
            } else {
                pending.append(text.substr(start, end - start));
                take(pending);
                pending.clear();
            }
            start = end + 1;
        }
    }
    // The last line may have no line break.
    if (!pending.empty())
        take(pending);
    std::fclose(file);

    // 1..9 become number words and other values stay in digits.
    const auto count = [&](int n) -> std::string {
        if (n == 0)
            return words[kToday];
        if (n >= 1 && n <= 9)
            return words[kOne + n - 1];
        return std::to_string(n);
    };
    // "key sentence" per birthday; the key (offset + 20, two characters) sorts past, today, coming.
    std::vector<std::string> lines;
    lines.reserve(due.size());
    for (Due& entry : due) {
        // Offsets -10..30 become keys 10..50, always two digits, so sorting the text orders the
        // lines by offset first.
        std::string s = std::to_string(entry.offset + 20).substr(0, 2);
        const std::size_t sentenceStart = s.size();
        const bool past = entry.offset < 0;
        const auto word = [&](Word w) {
            s += words[w];
            s += ' ';
        };
        // Each token appends text followed by one space, so every sentence ends in a space.
        for (const Token token : entry.age != 0 ? knownAge : unknownAge) {
            switch (token) {
            case kNothing:
                break;
            case kPeriod:
                if (entry.offset >= -10 && entry.offset <= -3) {
                    s += count(-entry.offset);
                    s += ' ';
                    word(kDays);
                    word(kAgo);
                } else if (entry.offset >= 3) {
                    word(kIn);
                    s += count(entry.offset);
                    s += ' ';
                    word(kDays);
                } else {
                    // -2 .. 2: the day before yesterday .. the day after tomorrow
                    word(static_cast<Word>(kToday + entry.offset));
                }
                break;
            case kDayOfWeek:
                s += '(';
                // The weekday of the birthday, reached from today's weekday by the offset.
                s += words[kSunday + ((todayWeekday + entry.offset) % 7 + 7) % 7];
                s += ") ";
                break;
            case kAge:
                s += count(entry.age);
                s += ' ';
                break;
            case kName:
                s += entry.name;
                s += ' ';
                break;
            case kHasToken:
                word(past ? kHad : kHas);
                break;
            case kTurnsToken:
                word(past ? kTurned : kTurns);
                break;
            case kYearToken:
                word(kYear);
                break;
            case kBirthdayToken:
                word(kBirthday);
                break;
            }
        }
        // Capitalises the first letter of the sentence, which follows the key and not the key
        // itself.
        if (s.size() > sentenceStart && s[sentenceStart] >= 'a' && s[sentenceStart] <= 'z')
            s[sentenceStart] = static_cast<char>(s[sentenceStart] - 'a' + 'A');
        lines.push_back(std::move(s));
        // Each name is released once its sentence exists, and the whole list after the loop, to
        // keep memory low on long lists.
        std::string().swap(entry.name);
    }
    std::vector<Due>().swap(due);

    // Whole lines without regard to case, equal ones in list order.
    const auto lowerLess = [](const std::string& a, const std::string& b) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]);
            unsigned char y = static_cast<unsigned char>(b[i]);
            x = static_cast<unsigned char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x);
            y = static_cast<unsigned char>(y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    };
    // stable_sort keeps lines that compare equal in list order.
    std::stable_sort(lines.begin(), lines.end(), lowerLess);

    std::string out;
    out.reserve(1 << 16);
    const auto flush = [&] {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    };
    // At most 79 characters of a sentence (UTF-8: never inside a character).
    const auto put = [&](std::string_view sentence) {
        std::size_t pos = 0;
        // Counts characters, not bytes: each step also skips the UTF-8 continuation bytes
        // (10xxxxxx), so "é" takes two bytes but counts as one of the 79.
        for (std::size_t taken = 0; pos < sentence.size() && taken < 79; ++taken) {
            ++pos;
            while (pos < sentence.size() &&
                   (static_cast<unsigned char>(sentence[pos]) & 0xC0) == 0x80)
                ++pos;
        }
        out.append(sentence.substr(0, pos));
        out += '\n';
        // The buffer is written out once it comes within 256 bytes of 64 KiB.
        if (out.size() > (1 << 16) - 256)
            flush();
    };
    if (lines.empty())
        put(words[kNoBirthDays]);
    for (const std::string& line : lines)
        put(std::string_view(line).substr(std::min<std::size_t>(2, line.size())));
    flush();
    return 0;
}
