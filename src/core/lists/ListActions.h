#pragma once
// What the lists window's three actions do with its document outside the window: the working
// file they all write first, the printer choice, the word processor and the mail program.
#include "core/lists/RichText.h"
#include "core/model/OwnFiles.h"
#include "platform/ChildProcess.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace natalium {

// The working file is WorkingFilePath (core/model/OwnFiles.h).

// Writes `document` as RTF to the working file, replacing the earlier one; the folder Temp is
// created when missing, private to the user like the data folder. On failure returns false
// with `error` set to the message for the user.
bool SaveListToTemp(const std::string& dataFolder, const RichDocument& document,
                    std::string_view languageCode, std::string& error);

// Makes `printerName` the user's default printer (lpoptions -d). True when that succeeded.
bool MakeDefaultPrinter(const std::string& printerName);

// Hands `file` (PDF) to CUPS as one job on `printerName` titled `title` (lp). True when the
// printer accepted the job.
bool SubmitPrintJob(const std::string& printerName, const std::string& title,
                    const std::string& file);

// Result codes of printing, in the manner of the shell's print verb: above 32 is success.
inline constexpr int kPrintNotDone = 32;   // nothing was printed (zero copies)
inline constexpr int kPrintJobFailed = 31; // the printer did not accept the job (or is unknown)
inline constexpr int kPrintJobDone = 42;

// Prints once per copy through `printOnce` (true when the job was accepted) and returns the
// code of the last attempt; kPrintNotDone when `copies` is zero or less.
int PrintCopies(int copies, const std::function<bool()>& printOnce);

// The two lines of the failure message for `code`, or two empty texts when the code means
// success. English in both interface languages.
std::pair<std::string, std::string> PrintFailureMessage(int code);

// The user's default application for RTF documents, as a desktop file name; empty when none.
std::string DefaultRtfApplication();

// Opens `file` with the user's default application for RTF documents (xdg-open). Returns
// what went wrong, in words for the user, or an empty text when the application was started.
std::string OpenInWordProcessor(const std::string& file, std::string_view languageCode);

// The log in the data folder that takes what helper programs (the mail helper) say on their
// standard error, which would otherwise land on a terminal nobody reads.
std::string HelperLogPath(const std::string& dataFolder);

inline constexpr const char* kSendMailName = "SendMail";
inline constexpr const char* kWorkingFileVariable = "NATALIUM_WORKING_FILE";

// Starts the mail helper of the program folder with the product name as its parameter and the
// working file in NATALIUM_WORKING_FILE, without waiting for it: the helper's exit status is
// xdg-email's, collected later with ProgramEnded (platform/ChildProcess.h). What it says on
// standard error is appended to `logFile`.
WatchedStart StartSendMail(const std::string& programFolder, const std::string& productName,
                           const std::string& workingFile, const std::string& logFile);

// What went wrong with the mail, in words, for the second line of the failure message: the
// helper could not be started (`started` false), or it ended with `exitStatus` (not 0). Empty
// when the list was handed over (status 0).
std::string MailFailureReason(bool started, int exitStatus, std::string_view languageCode);

// "Er is iets fout gegaan bij het versturen van de e-mail" (Dutch in both languages).
inline constexpr const char* kMailFailedMessage =
    "Er is iets fout gegaan bij het versturen van de e-mail";

} // namespace natalium
