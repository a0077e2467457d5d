#pragma once
// The functions of the services module (see platform/ServicesModule.h), each on the library it
// exists for.
#include "platform/ServicesModule.h"

namespace natalium::services {

HttpsResult CurlHttpsGet(const HttpsRequest& request,
                         const std::function<bool(std::string_view block)>& receive,
                         const std::function<bool()>& idle);

void* Sha256Begin();
void Sha256Add(void* state, std::string_view block);
std::string Sha256Finish(void* state);

void PlayMessageSound();

bool ReadAddressBooks(std::vector<std::string>& vcards, std::string& error);

DavResponse CurlDavSend(const DavRequest& request);
bool ParseDavXmlBody(std::string_view body, DavMultistatus& result, std::string& error);

SecretAnswer SecretCall(int operation, const std::string& server, const std::string& user,
                        const std::string& password);

} // namespace natalium::services
