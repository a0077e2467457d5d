// The birthday data file reader on any bytes: line splitting, the line reader, date-format
// detection and the whole ReadDataFile on a real file. Every line that is an entry is read, the
// file is left as it was, the list holds valid UTF-8 only, and what the list writes reads back
// the same.
#include "../RecordingDialogs.h"
#include "FuzzCheck.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/DataFileFormat.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"
#include "platform/Utf8Text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace natalium;
using natalium::fuzz::Check;

namespace {

namespace fs = std::filesystem;

std::string MakeFolder()
{
    // Memory-backed when the system has it: the file is written twice for every input.
    std::error_code code;
    const fs::path base =
        fs::is_directory("/dev/shm", code) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "natalium-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        fuzz::Fail("cannot create a temporary folder");
    return pattern + "/";
}

// A private folder for the data file, removed when the fuzzer ends.
const std::string& Folder()
{
    static const std::string folder = MakeFolder();
    // Registered once the folder is made, so it runs before the string is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          fs::remove_all(Folder(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void CheckSplitLines(std::string_view text)
{
    // The lines and their breaks (CR LF, LF or CR) put together give the text again.
    std::size_t at = 0;
    for (const std::string_view line : SplitLines(text)) {
        Check(line.data() == text.data() + at, "lines follow one another", text);
        Check(line.find_first_of("\r\n") == std::string_view::npos, "no line break in a line",
              line);
        at += line.size();
        if (at == text.size())
            break;
        Check(text[at] == '\r' || text[at] == '\n', "a line ends at a line break", text);
        at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    }
    Check(at == text.size(), "the lines cover the whole text", text);
}

void CheckParseDataLine(std::string_view line)
{
    const std::optional<DataLine> parsed = ParseDataLine(line);
    std::string mapped(line);
    for (char& c : mapped)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    Check(parsed.has_value() == (!mapped.empty() && IsDigit(mapped.front())),
          "a line is an entry exactly when it starts with a digit", line);
    if (!parsed)
        return;
    Check(mapped.starts_with(parsed->date), "the date starts the line", line);
    const bool semicolons = mapped.find(';') != std::string::npos;
    Check(parsed->date.find(semicolons ? ';' : ' ') == std::string::npos,
          "the date ends at the separator", line);
    const std::string& name = parsed->name;
    Check(name.empty() || (name.front() != ' ' && name.back() != ' '), "the name is trimmed", line);
    Check(!semicolons || name.find(';') == std::string::npos, "the name ends at a semicolon", line);
    for (const std::string* part : {&parsed->date, &name})
        for (const char c : *part)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                  "control characters are read as blanks", line);
}

void CheckDetection(const std::vector<std::string>& dates)
{
    const DateFormatDetection detection = DetectDateFormat(dates);
    Check(detection.format >= 0 && detection.format <= 2, "format 0..2");
    const bool yearLast = !dates.empty() && dates.front().size() >= 3 && dates.front()[2] == '-';
    if (!yearLast)
        Check(detection.format == 0, "a first date without '-' third means year first");
    else
        Check(detection.format != 0, "a year-last first date never gives year first");
    if (detection.badDate) {
        Check(yearLast && *detection.badDate < dates.size() && *detection.badDate < 50,
              "a bad date is one of the voting dates");
        const std::string& bad = dates[*detection.badDate];
        const bool numeric = bad.size() >= 5 && IsDigit(bad[0]) && IsDigit(bad[1]) &&
                             IsDigit(bad[3]) && IsDigit(bad[4]);
        Check(!bad.empty() && !numeric, "a date with numeric fields is never bad", bad);
    }
}

std::vector<std::pair<std::string, std::string>> Entries(const EntryList& entries)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
        out.emplace_back(entries.Cell(kDateColumn, row), entries.Cell(kNameColumn, row));
    return out;
}

struct Reading {
    ReadOutcome outcome;
    AppState state;
    EditState edits;
    EntryList entries;
    test::RecordingDialogs dialogs;
};

void Read(Reading& r)
{
    r.state.columnTitles = {"Name", "Date", "Age"};
    DataFileContext context(r.state, r.edits, r.entries, r.dialogs);
    context.dataFolder = Folder();
    r.outcome = ReadDataFile(context, Folder() + "Natalium.dat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);
    CheckSplitLines(bytes);

    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t entryLines = 0;
    std::vector<std::string> dates;
    for (const std::string_view raw : SplitLines(text)) {
        const std::string line = IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
        CheckParseDataLine(line);
        if (const auto parsed = ParseDataLine(line)) {
            ++entryLines;
            dates.push_back(parsed->date);
        }
    }
    CheckDetection(dates);

    // The whole reader on a real file.
    const std::string path = Folder() + "Natalium.dat";
    WriteFile(path, bytes);
    Reading first;
    Read(first);
    Check(first.outcome.found, "an existing file is found");
    Check(ReadFile(path) == bytes, "reading leaves the file as it was");
    Check(first.outcome.entryCount == entryLines && first.entries.EntryCount() == entryLines,
          "every line that is an entry is read");
    Check(first.entries.RowCount() >= 2 &&
              first.entries.Row(first.entries.RowCount() - 1) == EntryRow{},
          "the list ends in an empty row");
    Check(first.outcome.dateFormat == ShortDateFormatIndex(first.state.shortDateFormat),
          "the detected format becomes the short date format");
    for (std::size_t row = 1; row < first.entries.RowCount(); ++row)
        for (const std::string& cell : first.entries.Row(row))
            Check(IsValidUtf8(cell), "the list holds valid UTF-8 only", cell);
    Check(first.dialogs.questions.empty() && first.dialogs.textRequests.empty() &&
              first.dialogs.timed.empty() && first.dialogs.messages.size() <= 1,
          "reading asks nothing and reports at most one bad date");

    // What the list writes reads back as the same entries, for entries whose line holds them
    // whole: a date without blanks (read from a line split at semicolons a date may hold
    // blanks, which the written line would split) and no cut at 40 characters.
    const auto entries = Entries(first.entries);
    for (const auto& [date, name] : entries)
        if (date.find(' ') != std::string::npos ||
            Utf8Length(date) + 1 + Utf8Length(name) > kDataLineLength)
            return 0;
    const std::string saved = DataFileText(first.entries);
    for (const std::string_view line : SplitLines(saved))
        Check(Utf8Length(line) == kDataLineLength, "every written line is 40 characters", line);
    WriteFile(path, saved);
    Reading second;
    Read(second);
    Check(Entries(second.entries) == entries, "the written list reads back the same", saved);
    return 0;
}
