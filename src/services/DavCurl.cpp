// One WebDAV exchange with libcurl: no redirect followed here (the platform follows them by its
// own rules), no proxy, no cache, the answer's size bounded, deadlines on the connection, on a
// stall and on the whole. The password goes to libcurl as a credential of its own; libcurl's
// error texts never contain it.
#include "services/Services.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace natalium::services {

namespace {

struct Exchange {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    std::string etag;
    std::string location;
    std::string contentType;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    const std::size_t total = size * count;
    if (exchange.body.size() + total > exchange.limit) {
        exchange.tooLarge = true;
        return 0; // anything short of `total` ends the transfer
    }
    exchange.body.append(data, total);
    return total;
}

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool NameIs(std::string_view line, std::string_view name)
{
    if (line.size() <= name.size() || line[name.size()] != ':')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
            return false;
    return true;
}

std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    const std::size_t total = size * count;
    const std::string_view line(data, total);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a 100 Continue): only the final one's headers count.
        exchange.etag.clear();
        exchange.location.clear();
        exchange.contentType.clear();
    } else if (NameIs(line, "etag")) {
        exchange.etag = Trimmed(line.substr(5));
    } else if (NameIs(line, "location")) {
        exchange.location = Trimmed(line.substr(9));
    } else if (NameIs(line, "content-type")) {
        exchange.contentType = Trimmed(line.substr(13));
    }
    return total;
}

DavProblem ProblemOf(CURLcode code, CURL* handle)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verify = X509_V_OK;
        curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verify);
        return verify == X509_V_OK || verify == X509_V_ERR_UNSPECIFIED ||
                       verify == X509_V_ERR_HOSTNAME_MISMATCH ||
                       verify == X509_V_ERR_IP_ADDRESS_MISMATCH
                   ? DavProblem::CertificateOtherName
                   : DavProblem::CertificateNotTrusted;
    }
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return DavProblem::CertificateNotTrusted;
    case CURLE_OPERATION_TIMEDOUT:
        return DavProblem::TimedOut;
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &osError);
        return osError == ECONNREFUSED ? DavProblem::ConnectionRefused : DavProblem::Unreachable;
    }
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PARTIAL_FILE:
        return DavProblem::Unreachable;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return DavProblem::AddressNotAllowed;
    default:
        return DavProblem::Other;
    }
}

// How long the transfer waits for its sockets before it looks at the cancel signal again: a
// called-off exchange ends within this, also while it connects or waits for an answer.
constexpr int kCancelLookMilliseconds = 100;

// Runs the transfer of `handle` to its end, or until `cancel` says stop (then false). The multi
// interface, rather than curl_easy_perform, so that the wait between two looks is ours to
// bound: a progress callback is called only as often as libcurl wakes up, up to a second apart.
bool Perform(CURL* handle, const DavCancel* cancel, CURLcode& code)
{
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                      &curl_multi_cleanup);
    if (!multi) {
        code = CURLE_OUT_OF_MEMORY;
        return true;
    }
    curl_multi_add_handle(multi.get(), handle);
    code = CURLE_OK;
    bool ended = false;
    while (!ended) {
        if (cancel != nullptr && cancel->Cancelled())
            break;
        int running = 0;
        CURLMcode state = curl_multi_perform(multi.get(), &running);
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE) {
                code = message->data.result;
                ended = true;
            }
        }
        if (state == CURLM_OK && !ended && running > 0)
            state = curl_multi_poll(multi.get(), nullptr, 0, kCancelLookMilliseconds, nullptr);
        if (state != CURLM_OK && !ended) {
            code = CURLE_FAILED_INIT;
            ended = true;
        }
        ended = ended || running == 0;
    }
    // Taken out before the multi handle goes (and closes the connection with it).
    curl_multi_remove_handle(multi.get(), handle);
    return ended;
}

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

DavResponse CurlDavSend(const DavRequest& request)
{
    DavResponse response;
    InitialiseOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl) {
        response.problem = DavProblem::Other;
        response.error = "the HTTP library could not be set up";
        return response;
    }
    curl_slist* headers = nullptr;
    for (const DavHeader& header : request.headers)
        headers = curl_slist_append(headers, (header.name + ": " + header.value).c_str());
    // A server may keep a body waiting for "100 Continue"; none of these bodies is large.
    headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(
        headers, &curl_slist_free_all);

    Exchange exchange;
    exchange.limit = request.maxResponseBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD")
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    if (!request.body.empty() || request.method == "PUT") {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.user.empty()) {
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (const char* certificates = std::getenv("SSL_CERT_FILE");
        certificates != nullptr && *certificates != '\0')
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificates);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request.connectSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, request.idleSeconds);
    if (request.totalMilliseconds > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.totalMilliseconds);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    CURLcode code = CURLE_OK;
    if (!Perform(handle, request.cancel.get(), code)) {
        response.problem = DavProblem::Cancelled;
        response.error = "called off";
        return response;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.problem = DavProblem::TooLarge;
        response.error =
            "the answer is larger than " + std::to_string(request.maxResponseBytes >> 10) + " KiB";
        return response;
    }
    if (code != CURLE_OK) {
        response.problem = ProblemOf(code, handle);
        response.error = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        return response;
    }
    response.body = std::move(exchange.body);
    response.etag = std::move(exchange.etag);
    response.location = std::move(exchange.location);
    response.contentType = std::move(exchange.contentType);
    return response;
}

} // namespace natalium::services
