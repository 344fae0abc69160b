#pragma once

// Counts the plug-in's own calls of the heap and lock functions it imports,
// made on a thread while that thread has armed the counter. The plug-in's
// import slots (the ELF global offset table natively, the PE import address
// table on Windows) are pointed at counting functions that then call the
// real ones; the slots are given back when the hooks go.

#include <cstdint>
#include <string>
#include <vector>

#include "host/plugin_module.h"

namespace velmora::host::validate {

struct ImportCounts {
    int64_t heapCalls = 0;
    int64_t lockCalls = 0;
    std::string firstName;  // the first function counted
};

class ImportHooks {
public:
    ImportHooks() = default;
    ImportHooks(const ImportHooks&) = delete;
    ImportHooks& operator=(const ImportHooks&) = delete;
    ~ImportHooks();

    // False with a reason where the plug-in's imports cannot be reached.
    bool Install(const PluginModule& module, std::string* error);
    // The imported functions now counted, by name.
    const std::vector<std::string>& Hooked() const { return hookedNames_; }

private:
    struct Patched {
        void** slot;
        void* original;
    };
    std::vector<Patched> patched_;
    std::vector<std::string> hookedNames_;
};

// Counting on the calling thread, between the two calls.
void ArmImportCounting();
ImportCounts DisarmImportCounting();

}  // namespace velmora::host::validate
