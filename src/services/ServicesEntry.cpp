// Entry of the services module: the one exported symbol, giving the program the table of the
// module's functions.
#include "services/Services.h"

namespace {

const natalium::ServicesTable kTable = [] {
    using namespace natalium::services;
    natalium::ServicesTable table;
    table.httpsGet = &CurlHttpsGet;
    table.sha256Begin = &Sha256Begin;
    table.sha256Add = &Sha256Add;
    table.sha256Finish = &Sha256Finish;
    table.playMessageSound = &PlayMessageSound;
    table.readAddressBooks = &ReadAddressBooks;
    table.davSend = &CurlDavSend;
    table.davParseXml = &ParseDavXmlBody;
    table.secret = &SecretCall;
    return table;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) const natalium::ServicesTable* NataliumServices()
{
    return &kTable;
}
