// The plug-in's global offset table: every relocation of its dynamic
// section that binds one of the counted functions gets a counting function.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "host/validate/import_counting.h"
#include "host/validate/import_hooks.h"

namespace velmora::host::validate {

namespace {

template <typename Fn>
Fn Real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// One counting function per import, calling the function the process
// would have called.
#define VELMORA_HEAP_HOOK(name, result, params, args)                     \
    result Counting_##name params                                         \
    {                                                                     \
        using Fn = result(*) params;                                      \
        static const Fn real = Real<Fn>(#name);                           \
        counting::CountHeap(#name);                                       \
        return real args;                                                 \
    }
#define VELMORA_LOCK_HOOK(name, params, args)                             \
    int Counting_##name params                                            \
    {                                                                     \
        using Fn = int(*) params;                                         \
        static const Fn real = Real<Fn>(#name);                           \
        counting::CountLock(#name);                                       \
        return real args;                                                 \
    }

VELMORA_HEAP_HOOK(malloc, void*, (size_t size), (size))
VELMORA_HEAP_HOOK(calloc, void*, (size_t count, size_t size), (count, size))
VELMORA_HEAP_HOOK(realloc, void*, (void* pointer, size_t size), (pointer, size))
// Freeing null is no heap work: the C library returns before any lock.
void Counting_free(void* pointer)
{
    static const auto real = Real<void (*)(void*)>("free");
    if (pointer != nullptr)
        counting::CountHeap("free");
    real(pointer);
}
VELMORA_HEAP_HOOK(aligned_alloc, void*, (size_t alignment, size_t size), (alignment, size))
VELMORA_HEAP_HOOK(posix_memalign, int, (void** out, size_t alignment, size_t size), (out, alignment, size))
VELMORA_HEAP_HOOK(_Znwm, void*, (size_t size), (size))
VELMORA_HEAP_HOOK(_Znam, void*, (size_t size), (size))
VELMORA_HEAP_HOOK(_ZnwmRKSt9nothrow_t, void*, (size_t size, const std::nothrow_t& tag), (size, tag))
VELMORA_HEAP_HOOK(_ZnamRKSt9nothrow_t, void*, (size_t size, const std::nothrow_t& tag), (size, tag))
VELMORA_HEAP_HOOK(_ZdlPv, void, (void* pointer), (pointer))
VELMORA_HEAP_HOOK(_ZdaPv, void, (void* pointer), (pointer))
VELMORA_HEAP_HOOK(_ZdlPvm, void, (void* pointer, size_t size), (pointer, size))
VELMORA_LOCK_HOOK(pthread_mutex_lock, (pthread_mutex_t * mutex), (mutex))
VELMORA_LOCK_HOOK(pthread_mutex_trylock, (pthread_mutex_t * mutex), (mutex))
VELMORA_LOCK_HOOK(pthread_rwlock_rdlock, (pthread_rwlock_t * lock), (lock))
VELMORA_LOCK_HOOK(pthread_rwlock_wrlock, (pthread_rwlock_t * lock), (lock))
VELMORA_LOCK_HOOK(pthread_spin_lock, (pthread_spinlock_t * lock), (lock))
VELMORA_LOCK_HOOK(pthread_cond_wait, (pthread_cond_t * condition, pthread_mutex_t* mutex), (condition, mutex))
VELMORA_LOCK_HOOK(sem_wait, (sem_t * semaphore), (semaphore))

#undef VELMORA_HEAP_HOOK
#undef VELMORA_LOCK_HOOK

struct HookEntry {
    const char* name;
    void* counting;
};

#define VELMORA_ENTRY(name) {#name, reinterpret_cast<void*>(&Counting_##name)}
const HookEntry kHooks[] = {
    VELMORA_ENTRY(malloc),        VELMORA_ENTRY(calloc),
    VELMORA_ENTRY(realloc),       VELMORA_ENTRY(free),
    VELMORA_ENTRY(aligned_alloc), VELMORA_ENTRY(posix_memalign),
    VELMORA_ENTRY(_Znwm),         VELMORA_ENTRY(_Znam),
    VELMORA_ENTRY(_ZnwmRKSt9nothrow_t), VELMORA_ENTRY(_ZnamRKSt9nothrow_t),
    VELMORA_ENTRY(_ZdlPv),        VELMORA_ENTRY(_ZdaPv),
    VELMORA_ENTRY(_ZdlPvm),       VELMORA_ENTRY(pthread_mutex_lock),
    VELMORA_ENTRY(pthread_mutex_trylock), VELMORA_ENTRY(pthread_rwlock_rdlock),
    VELMORA_ENTRY(pthread_rwlock_wrlock), VELMORA_ENTRY(pthread_spin_lock),
    VELMORA_ENTRY(pthread_cond_wait),     VELMORA_ENTRY(sem_wait),
};
#undef VELMORA_ENTRY

const HookEntry* FindHook(const char* name)
{
    for (const HookEntry& hook : kHooks)
        if (std::strcmp(hook.name, name) == 0)
            return &hook;
    return nullptr;
}

struct Search {
    std::string fileName;
    const ElfW(Phdr) * phdrs = nullptr;
    int phdrCount = 0;
    ElfW(Addr) base = 0;
};

int FindObject(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<Search*>(data);
    if (info->dlpi_name == nullptr || search->fileName != info->dlpi_name)
        return 0;
    search->phdrs = info->dlpi_phdr;
    search->phdrCount = info->dlpi_phnum;
    search->base = info->dlpi_addr;
    return 1;
}

// The loader rewrites most address entries of the dynamic section to
// absolute addresses; one that still looks relative is taken from the base.
uintptr_t Address(ElfW(Addr) value, ElfW(Addr) base)
{
    return value < base ? base + value : value;
}

struct DynamicTables {
    const ElfW(Sym) * symbols = nullptr;
    const char* strings = nullptr;
    const ElfW(Rela) * plt = nullptr;
    size_t pltBytes = 0;
    const ElfW(Rela) * data = nullptr;
    size_t dataBytes = 0;
};

bool ReadDynamic(const Search& object, DynamicTables* tables)
{
    for (int i = 0; i < object.phdrCount; ++i) {
        if (object.phdrs[i].p_type != PT_DYNAMIC)
            continue;
        const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(object.base + object.phdrs[i].p_vaddr);
        for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
            const uintptr_t at = Address(entry->d_un.d_ptr, object.base);
            switch (entry->d_tag) {
            case DT_SYMTAB: tables->symbols = reinterpret_cast<const ElfW(Sym)*>(at); break;
            case DT_STRTAB: tables->strings = reinterpret_cast<const char*>(at); break;
            case DT_JMPREL: tables->plt = reinterpret_cast<const ElfW(Rela)*>(at); break;
            case DT_PLTRELSZ: tables->pltBytes = entry->d_un.d_val; break;
            case DT_RELA: tables->data = reinterpret_cast<const ElfW(Rela)*>(at); break;
            case DT_RELASZ: tables->dataBytes = entry->d_un.d_val; break;
            default: break;
            }
        }
        return tables->symbols != nullptr && tables->strings != nullptr;
    }
    return false;
}

bool MakeWritable(void* slot)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(slot) & ~(page - 1);
    return mprotect(reinterpret_cast<void*>(start), page, PROT_READ | PROT_WRITE) == 0;
}

}  // namespace

bool ImportHooks::Install(const PluginModule& module, std::string* error)
{
#if !defined(__x86_64__)
    *error = "import hooks are made for x86-64 only";
    return false;
#else
    Dl_info info{};
    if (module.loadEffect == nullptr || dladdr(reinterpret_cast<void*>(module.loadEffect), &info) == 0 ||
        info.dli_fname == nullptr) {
        *error = "the plug-in is not a loaded library";
        return false;
    }
    Search object;
    object.fileName = info.dli_fname;
    DynamicTables tables;
    if (dl_iterate_phdr(FindObject, &object) == 0 || !ReadDynamic(object, &tables)) {
        *error = "the plug-in's dynamic section is out of reach";
        return false;
    }
    for (const auto& [relocations, bytes] : {std::pair{tables.plt, tables.pltBytes},
                                             std::pair{tables.data, tables.dataBytes}}) {
        for (size_t i = 0; relocations != nullptr && i < bytes / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& relocation = relocations[i];
            const auto type = ELF64_R_TYPE(relocation.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
                continue;
            const char* name = tables.strings + tables.symbols[ELF64_R_SYM(relocation.r_info)].st_name;
            const HookEntry* hook = FindHook(name);
            if (hook == nullptr)
                continue;
            auto** slot = reinterpret_cast<void**>(object.base + relocation.r_offset);
            if (!MakeWritable(slot))
                continue;
            patched_.push_back({slot, *slot});
            *slot = hook->counting;
            hookedNames_.emplace_back(name);
        }
    }
    return true;
#endif
}

ImportHooks::~ImportHooks()
{
    for (const Patched& patched : patched_)
        *patched.slot = patched.original;
}

}  // namespace velmora::host::validate
