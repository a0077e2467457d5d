/*
 * Fetches one HTTPS address with libcurl and hands the body to the caller in blocks. CurlHttpsGet
 * configures an easy handle, points both callbacks at one Transfer on its stack and runs
 * curl_easy_perform. WriteBody passes each chunk on in pieces of at most kHttpsBlockSize, Progress
 * lets `idle` call the transfer off, and ProblemOf turns a failing CURLcode into an HttpsProblem.
 */
#include "services/Services.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace natalium::services {

namespace {

// Shared by WriteBody and Progress for a single call; its pointers refer to the caller's functions
// and are valid only while CurlHttpsGet runs.
struct Transfer {
    const std::function<bool(std::string_view)>* receive = nullptr;
    const std::function<bool()>* idle = nullptr;
    // Counts only the bytes `receive` accepted; a refused block is not added.
    std::uint64_t received = 0;
    bool stopped = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    const std::size_t total = size * count;
    // A chunk larger than a block is split; with a block size of 4, for example, 10 bytes go out
    // as 4, 4 and 2.
    for (std::size_t offset = 0; offset < total; offset += kHttpsBlockSize) {
        const std::size_t length = std::min(kHttpsBlockSize, total - offset);
        if (!(*transfer.receive)(std::string_view(data + offset, length))) {
            transfer.stopped = true;
            return 0; // anything short of `total` ends the transfer
        }
        transfer.received += length;
    }
    return total;
}

int Progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(context);
    // An empty `idle` never stops the transfer; a non-zero return makes libcurl abort it.
    if (transfer.idle != nullptr && *transfer.idle && !(*transfer.idle)()) {
        transfer.stopped = true;
        return 1;
    }
    return 0;
}

HttpsProblem ProblemOf(CURLcode code, CURL* handle, long status, bool stopped)
{
    // A stop by either callback surfaces as a write or callback-abort code, so it is tested before
    // the code itself.
    if (stopped)
        return HttpsProblem::Stopped;
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION: {
        // A chain that failed leaves OpenSSL's reason behind. The host name is checked by curl
        // itself after a chain that passed, and its failure leaves "unspecified" (or, with
        // OpenSSL doing the check, the mismatch codes).
        long verify = X509_V_OK;
        curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verify);
        return verify == X509_V_OK || verify == X509_V_ERR_UNSPECIFIED ||
                       verify == X509_V_ERR_HOSTNAME_MISMATCH ||
                       verify == X509_V_ERR_IP_ADDRESS_MISMATCH
                   ? HttpsProblem::CertificateOtherName
                   : HttpsProblem::CertificateNotTrusted;
    }
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return HttpsProblem::CertificateNotTrusted;
    case CURLE_OPERATION_TIMEDOUT: {
        // A time-out before the connection stood means the server cannot be reached at all.
        curl_off_t connected = 0;
        // The connect time is 0 when no connection was made, so a time-out then counts as
        // Unreachable.
        curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connected);
        return connected > 0 ? HttpsProblem::TooSlow : HttpsProblem::Unreachable;
    }
    case CURLE_HTTP_RETURNED_ERROR:
        // With CURLOPT_FAILONERROR set, a status of 400 or more ends the transfer with this code.
        return status >= 400 ? HttpsProblem::ErrorStatus : HttpsProblem::Other;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PARTIAL_FILE:
        return HttpsProblem::Unreachable;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpsProblem::NotHttps; // a redirect to an address that is not https://
    default:
        return HttpsProblem::Other;
    }
}

void InitialiseOnce()
{
    static std::once_flag once;
    // curl_global_init must run before the first handle and must not run from several threads at
    // once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpsResult CurlHttpsGet(const HttpsRequest& request,
                         const std::function<bool(std::string_view block)>& receive,
                         const std::function<bool()>& idle)
{
    HttpsResult result;
    InitialiseOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl) {
        result.failed = true;
        result.error = "the HTTPS library could not be set up";
        return result;
    }
    curl_slist* headers = nullptr;
    // Bypass any cache on the way: the list must be the one on the server now.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(
        headers, &curl_slist_free_all);

    Transfer transfer;
    transfer.receive = &receive;
    transfer.idle = &idle;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Both the first request and every redirect are limited to https, with at most 5 redirects.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // SSL_CERT_FILE, when set and not empty, replaces libcurl's default certificate bundle.
    if (const char* certificates = std::getenv("SSL_CERT_FILE");
        certificates != nullptr && *certificates != '\0')
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificates);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its time-outs, as it requires when used from threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request.connectSeconds);
    // libcurl checks for a stall only when both limit and time are non-zero, so the limit is at
    // least 1; with 0 and idleSeconds 30, a transfer under 1 byte per second for 30 s fails.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, request.minimumBytesPerSecond));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, request.idleSeconds);
    // A total of 0 or less leaves the whole transfer without a time limit.
    if (request.totalMilliseconds > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.totalMilliseconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Without this the progress callback, and so `idle`, is never called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    // Read even after a failure: 0 when no answer arrived, otherwise the last status, such as 404
    // under FAILONERROR.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.received = transfer.received;
    result.stopped = transfer.stopped;
    if (code != CURLE_OK) {
        result.failed = true;
        result.problem = ProblemOf(code, handle, status, transfer.stopped);
        // errorBuffer starts zeroed, so an empty first byte means libcurl left no message and the
        // generic text for the code is used.
        result.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    }
    return result;
}

} // namespace natalium::services
