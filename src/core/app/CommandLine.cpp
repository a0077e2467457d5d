/*
 * Turns the program's arguments, without the program name, into a CommandLine of flags and file
 * names, and gives the text of --help. ParseCommandLine reads the arguments once, left to right.
 * FileOf tells which options take a FILE and where it goes, and the argument after such an option
 * is taken as its FILE. Arguments that are neither known nor begin with "--" are passed over
 * without a word.
 */
#include "core/app/CommandLine.h"

#include "core/model/ProgramIdentity.h"

namespace natalium {
namespace {

// Where the FILE of an option that takes one goes; nullptr for every other argument.
std::string* FileOf(CommandLine& result, const std::string& option)
{
    // These four options make the parser consume the next argument as their FILE; an option added
    // here must also get a field in CommandLine.
    if (option == "--import")
        return &result.importFile;
    if (option == "--export-ics")
        return &result.exportIcsFile;
    if (option == "--year-calendar")
        return &result.yearCalendarFile;
    if (option == "--name-list")
        return &result.nameListFile;
    return nullptr;
}

} // namespace

// A repeated flag simply stays set, and a repeated FILE option keeps its last FILE: ["--import",
// "x.vcf", "--import", "y.vcf"] gives importFile "y.vcf".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    // A FILE is consumed before the loop looks at it as an option, so in ["--import", "a"] the "a"
    // is the file to import and does not turn on automatic mode.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The start-up entry passes a bare "a"; only the first three positions count, and "A"
        // or "-a" do not, so a user's own shortcut with other arguments never exits silently.
        if (argument == "a" && i < 3)
            result.autoMode = true;
        else if (argument == "--reminders")
            result.reminders = true;
        else if (argument == "--check-update")
            result.checkUpdate = true;
        else if (argument == "--version")
            result.version = true;
        else if (argument == "--sync")
            result.sync = true;
        else if (argument == "--remove-deleted")
            result.removeDeleted = true;
        else if (std::string* file = FileOf(result, argument)) {
            // An empty FILE would silently do nothing, or start the windows in its place.
            if (i + 1 < arguments.size() && !arguments[i + 1].empty())
                *file = arguments[++i];
            else {
                // A present but empty FILE is stepped over so it is not read as an argument of its
                // own; at the end of the list there is nothing to step over. ["--name-list", "",
                // "--sync"] sets missingFile to "--name-list" and still sets sync.
                if (i + 1 < arguments.size())
                    ++i;
                // Only the first such option is kept, so the caller reports one problem, as with
                // unknown.
                if (result.missingFile.empty())
                    result.missingFile = argument;
            }
        } else if (argument == "--help" || argument == "-h")
            result.help = true;
        else if (argument.rfind("--", 0) == 0 && result.unknown.empty())
            result.unknown = argument;
    }
    // Several commands may be set at once; which of them wins is left to the caller.
    return result;
}

std::string CommandLineHelp()
{
    // This text lists the options by hand; an option added to ParseCommandLine or FileOf must be
    // added here as well. "-h" is accepted but not listed.
    return "Usage: natalium [a] [--reminders] [--year-calendar FILE] [--name-list FILE]\n"
           "                [--check-update] [--import FILE] [--export-ics FILE]\n"
           "                [--sync] [--remove-deleted] [--version] [--help]\n"
           "\n"
           "Shows the birthdays that fall a few days back or ahead of today.\n"
           "\n"
           "  a             automatic mode, as started at log-on: ends at once when no\n"
           "                birthday is due\n"
           "  --reminders   print the reminder lines to standard output and end\n"
           "  --year-calendar FILE\n"
           "                write the year calendar as RTF to FILE (- for standard output)\n"
           "                and end\n"
           "  --name-list FILE\n"
           "                write the list of all names as RTF to FILE (- for standard\n"
           "                output) and end\n"
           "  --check-update\n"
           "                ask the update server whether a newer version exists, print\n"
           "                the answer and end: status 0 when none is needed, 1 when an\n"
           "                update is advised, 2 when the check could not be made\n"
           "  --import FILE bring the list in step with FILE (vCard .vcf, a folder of .vcf\n"
           "                files, or a birthday(1) file such as ~/.birthdays): new people\n"
           "                are added, changed birthdays updated; saves only on a change\n"
           "  --export-ics FILE\n"
           "                write the list as an iCalendar file (- for standard output),\n"
           "                one yearly event per person\n"
           "  --sync        synchronise with the server account set up in the Synchronise\n"
           "                window: read its address books into the list as --import does,\n"
           "                then publish the birthday calendar; prints the counts, status 0\n"
           "                when all was done, 1 with the reason (the password comes from\n"
           "                the desktop's Secret Service)\n"
           "  --remove-deleted\n"
           "                with --import or --sync: also remove the people whose contact\n"
           "                was deleted from the address book (kept without it)\n"
           "  --version     print the version and end\n"
           "  --help        print this text and end\n"
           "\n"
           "Without a display Natalium prints the reminders as text.\n";
}

} // namespace natalium
