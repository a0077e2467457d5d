// The least program that writes the calendar `natalium --export-ics` writes for the benchmark's
// lists: it streams Natalium.dat (dd-mm-yyyy dates, short names, no one twice, as the
// generated lists are) and writes one yearly all-day event per person, the same bytes but for
// the DTSTAMP. Usage: ics_floor NATALIUM_DAT OUTPUT [DAYS_AHEAD]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

// Each byte, taken as unsigned so that bytes above 127 are not sign-extended, is xored into the
// hash, and the hash is then multiplied by the prime; the product wraps modulo 2^64. These are the
// 64-bit FNV-1a offset basis and prime, so the same name and date always give the same UID.
std::uint64_t Fingerprint(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ics_floor NATALIUM_DAT OUTPUT [DAYS_AHEAD]\n");
        return 2;
    }
    // Without a third argument the alarm comes 30 days ahead. atoi gives 0 for text that is not a
    // number, which puts the alarm on the day itself, and a negative value writes no alarm at all.
    const int daysAhead = argc > 3 ? std::atoi(argv[3]) : 30;
    FILE* in = std::fopen(argv[1], "rb");
    FILE* out = std::fopen(argv[2], "wb");
    if (in == nullptr || out == nullptr) {
        std::perror("ics_floor");
        return 1;
    }
    // DTSTAMP holds the moment of this run in UTC, which makes it the only part of the output that
    // changes from one run to the next.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::fputs("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Natalium//Natalium 2.34a//EN\r\n"
               "CALSCALE:GREGORIAN\r\n",
               out);
    char line[512];
    std::string event;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        std::string_view text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.remove_suffix(1);
        // Lines shorter than "dd-mm-yyyy x" (12 characters), or not starting with a digit, are
        // skipped. The fields are then read by fixed position: the day at 0, the month at 3, the
        // year at 6 and the name from 11.
        if (text.size() < 12 || text[0] < '0' || text[0] > '9')
            continue;
        const std::string_view day = text.substr(0, 2), month = text.substr(3, 2),
                               year = text.substr(6, 4), name = text.substr(11);
        // The UID key is "name\nyyyy-mm-dd", so two people differ in UID as long as their name or
        // their date differs.
        std::string key(name);
        key += '\n';
        key.append(year).append("-").append(month).append("-").append(day);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(Fingerprint(key)));
        // A 29 February birth repeats on day 60 of each year, which is 29 February in a leap year
        // and 1 March in a common one.
        const bool leapDay = month == "02" && day == "29";
        event = "BEGIN:VEVENT\r\nUID:";
        event.append(hex).append("-birthday@natalium\r\nDTSTAMP:").append(stamp);
        event.append("\r\nDTSTART;VALUE=DATE:").append(year).append(month).append(day);
        event.append(leapDay ? "\r\nRRULE:FREQ=YEARLY;BYYEARDAY=60\r\nSUMMARY:"
                             : "\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:");
        event.append(name).append("\r\nDESCRIPTION:Born in ").append(year);
        event.append("\r\nCATEGORIES:BIRTHDAY\r\nTRANSP:TRANSPARENT\r\n");
        if (daysAhead >= 0) {
            event.append("BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;RELATED=START:");
            // With 30 the trigger is "-P30D", 30 days before the start. With 0 it is "P0D", at the
            // start itself.
            event.append(daysAhead > 0 ? "-P" + std::to_string(daysAhead) + "D" : "P0D");
            event.append("\r\nDESCRIPTION:Birthday of ").append(name);
            event.append(daysAhead > 0 ? " in " + std::to_string(daysAhead) + " days" : " today");
            event.append("\r\nEND:VALARM\r\n");
        }
        event.append("END:VEVENT\r\n");
        // The event string is reused for each person, so it keeps its capacity and does not grow
        // again for every line.
        std::fwrite(event.data(), 1, event.size(), out);
    }
    std::fputs("END:VCALENDAR\r\n", out);
    std::fclose(in);
    // The exit code is 1 if the final close fails, because buffered output is only flushed at that
    // point.
    return std::fclose(out) == 0 ? 0 : 1;
}
