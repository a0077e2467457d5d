#pragma once
// The version list "versions.dat" on the update server and what it says about this program.
// The list is plain text; the program's line is the first "Natalium," anywhere in it, read up to
// the end of its line and split at commas:
//     Natalium,Natalium235.deb,b,1450,<sha-256 or empty>,<Dutch text>,<English text>
// Field 1 is the download's file name, whose digits before the first "." are the version;
// field 2 the version letter; field 3 the size in KiB; field 4, when it holds 64 hexadecimal
// digits, the download's SHA-256.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// Result codes of an update check.
enum UpdateResult : int {
    kNoUpdateNeeded = 0,
    kNoReaction = 1,      // nothing came back from the server
    kListNotReceived = 2, // the list is too short, an error page, or its line is damaged
    kProgramNotFound = 3, // the list has no line for this program
    kUpdateAdvised = 4,
    kPingTimeOut = 5, // the ping failed and nothing came back either
    kCertificateNotTrusted = 6,
    kCertificateOtherName = 7, // the certificate is made out to another host
    kNotHttpsAddress = 8,      // the server address does not begin with https://
    kNoAnswerInTime = 9,       // the server was reached but the list did not come in time
    kCheckCancelled = 10,      // the user stopped the check; nothing is shown
};

// Version digits of a text: its first "." removed, then only digits, dots and commas kept
// ("version 2.34a" gives "234").
std::string VersionDigits(std::string_view text);

// The last character of the version text when it is a lower-case letter, else '\0' (lower than
// any letter).
char VersionLetter(std::string_view versionText);

// A name that can only mean a file in the folder it is put in: letters, digits, ".", "-" and
// "_", not starting with ".", at most 255 characters.
bool IsPlainFileName(std::string_view name);

// The fields of a comma-separated line: two commas in a row give an empty field, a trailing
// comma adds none.
std::vector<std::string> SplitListLine(std::string_view line);

struct VersionListVerdict {
    int code = kProgramNotFound;
    std::string downloadName;
    std::string latestDigits;
    char latestLetter = '\0';
    std::string shownLatestVersion; // "2.35b": first digit, ".", the next two, the letter
    std::uint64_t sizeKiB = 0;
    std::string sha256; // lower case; empty when the list gives none
};

// Judges a fetched list text (the whole text, or the one-character results "1" and "2") for
// the program `productName` at `versionText`. A program line with fewer than five fields, a
// download name that is not a plain file name or has no version digits, or a size that is not
// a whole number above 0, makes the list a damaged one (code 2).
VersionListVerdict ReadVersionList(std::string_view fetched, std::string_view productName,
                                   std::string_view versionText);

} // namespace natalium
