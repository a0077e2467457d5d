#include "platform/HttpsClient.h"

#include "platform/ServicesModule.h"

#include <algorithm>
#include <cctype>

namespace natalium {

bool IsHttpsAddress(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size())
        return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

HttpsResult HttpsGet(const HttpsRequest& request,
                     const std::function<bool(std::string_view block)>& receive,
                     const std::function<bool()>& idle)
{
    HttpsResult result;
    if (!IsHttpsAddress(request.url)) {
        result.refused = true;
        result.failed = true;
        result.problem = HttpsProblem::NotHttps;
        result.error = "only https:// addresses are used";
        return result;
    }
    std::string error;
    // On a null table, `error` holds the reason and goes into the result's message.
    const ServicesTable* services = Services(error);
    if (services == nullptr) {
        result.failed = true;
        result.problem = HttpsProblem::Other;
        result.error = "the network part of the program cannot be loaded (" + error + ")";
        return result;
    }
    return services->httpsGet(request, receive, idle);
}

} // namespace natalium
