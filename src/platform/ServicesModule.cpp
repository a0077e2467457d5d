/*
 * Loads the services module once and hands out its function table: ModuleEntry opens a module and
 * finds its entry function, Load checks the table that function returns, and Services keeps the
 * outcome.
 */
#include "platform/ServicesModule.h"

#include "platform/SystemInfo.h"

#include <dlfcn.h>

namespace natalium {

namespace {

struct LoadedServices {
    const ServicesTable* table = nullptr;
    std::string error;
};

LoadedServices Load()
{
    LoadedServices loaded;
    auto entry = reinterpret_cast<ServicesEntry>(
        ModuleEntry(kServicesModuleName, kServicesEntryName, loaded.error));
    if (entry == nullptr)
        return loaded;
    const ServicesTable* table = entry();
    // A different size means the slots would not line up with this build's, so the table is
    // refused.
    if (table == nullptr || table->size != sizeof(ServicesTable)) {
        loaded.error =
            ProgramFolder() + kServicesModuleName + " belongs to another version of the program";
        return loaded;
    }
    loaded.table = table;
    return loaded;
}

} // namespace

void* ModuleEntry(const char* moduleName, const char* entryName, std::string& error)
{
    const std::string path = ProgramFolder() + moduleName;
    // Never closed: a sound may still be playing from it when the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : path;
        return nullptr;
    }
    void* entry = dlsym(module, entryName);
    if (entry == nullptr)
        error = path + " belongs to another version of the program";
    return entry;
}

const ServicesTable* Services(std::string& error)
{
    // Load runs at the first call only; a failure is kept too, so later calls repeat its reason
    // without a retry.
    static const LoadedServices loaded = Load();
    if (loaded.table == nullptr)
        error = loaded.error;
    return loaded.table;
}

} // namespace natalium
