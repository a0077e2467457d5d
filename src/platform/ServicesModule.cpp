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
    const std::string path = ProgramFolder() + kServicesModuleName;
    // Never closed: a sound may still be playing from it when the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        loaded.error = reason != nullptr ? reason : path;
        return loaded;
    }
    auto entry = reinterpret_cast<ServicesEntry>(dlsym(module, kServicesEntryName));
    const ServicesTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || table->size != sizeof(ServicesTable)) {
        loaded.error = path + " belongs to another version of the program";
        return loaded;
    }
    loaded.table = table;
    return loaded;
}

} // namespace

const ServicesTable* Services(std::string& error)
{
    static const LoadedServices loaded = Load();
    if (loaded.table == nullptr)
        error = loaded.error;
    return loaded.table;
}

} // namespace natalium
