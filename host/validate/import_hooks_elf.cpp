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

struct HookEntry {
    const char* name;
    void* counting;
};

enum class Counted { kHeap, kLock };

// One counting function per import: it counts, then calls the function the
// process would have called.
template <const char* Name, Counted What, typename Result, typename... Args>
Result Counting(Args... args)
{
    static const auto real = Real<Result (*)(Args...)>(Name);
    if constexpr (What == Counted::kHeap)
        counting::CountHeap(Name);
    else
        counting::CountLock(Name);
    return real(args...);
}

// The entry of an import, its signature taken from the declaration.
template <const char* Name, Counted What, typename Result, typename... Args>
HookEntry Hook(Result (*)(Args...))
{
    return {Name, reinterpret_cast<void*>(&Counting<Name, What, Result, Args...>)};
}

constexpr char kFree[] = "free";

// Freeing null is no heap work: the C library returns before any lock.
void CountingFree(void* pointer)
{
    static const auto real = Real<void (*)(void*)>(kFree);
    if (pointer != nullptr)
        counting::CountHeap(kFree);
    real(pointer);
}

constexpr char kMalloc[] = "malloc";
constexpr char kCalloc[] = "calloc";
constexpr char kRealloc[] = "realloc";
constexpr char kAlignedAlloc[] = "aligned_alloc";
constexpr char kPosixMemalign[] = "posix_memalign";
constexpr char kNew[] = "_Znwm";
constexpr char kNewArray[] = "_Znam";
constexpr char kNewNothrow[] = "_ZnwmRKSt9nothrow_t";
constexpr char kNewArrayNothrow[] = "_ZnamRKSt9nothrow_t";
constexpr char kDelete[] = "_ZdlPv";
constexpr char kDeleteArray[] = "_ZdaPv";
constexpr char kDeleteSized[] = "_ZdlPvm";
constexpr char kMutexLock[] = "pthread_mutex_lock";
constexpr char kMutexTryLock[] = "pthread_mutex_trylock";
constexpr char kReadLock[] = "pthread_rwlock_rdlock";
constexpr char kWriteLock[] = "pthread_rwlock_wrlock";
constexpr char kSpinLock[] = "pthread_spin_lock";
constexpr char kConditionWait[] = "pthread_cond_wait";
constexpr char kSemaphoreWait[] = "sem_wait";

using NewFn = void* (*)(size_t);
using NewNothrowFn = void* (*)(size_t, const std::nothrow_t&);
using DeleteFn = void (*)(void*);
using DeleteSizedFn = void (*)(void*, size_t);

const HookEntry kHooks[] = {
    Hook<kMalloc, Counted::kHeap>(&malloc),
    Hook<kCalloc, Counted::kHeap>(&calloc),
    Hook<kRealloc, Counted::kHeap>(&realloc),
    {kFree, reinterpret_cast<void*>(&CountingFree)},
    Hook<kAlignedAlloc, Counted::kHeap>(&aligned_alloc),
    Hook<kPosixMemalign, Counted::kHeap>(&posix_memalign),
    Hook<kNew, Counted::kHeap>(static_cast<NewFn>(&::operator new)),
    Hook<kNewArray, Counted::kHeap>(static_cast<NewFn>(&::operator new[])),
    Hook<kNewNothrow, Counted::kHeap>(static_cast<NewNothrowFn>(&::operator new)),
    Hook<kNewArrayNothrow, Counted::kHeap>(static_cast<NewNothrowFn>(&::operator new[])),
    Hook<kDelete, Counted::kHeap>(static_cast<DeleteFn>(&::operator delete)),
    Hook<kDeleteArray, Counted::kHeap>(static_cast<DeleteFn>(&::operator delete[])),
    // Only the type matters: not every compiler declares the sized form.
    Hook<kDeleteSized, Counted::kHeap>(static_cast<DeleteSizedFn>(nullptr)),
    Hook<kMutexLock, Counted::kLock>(&pthread_mutex_lock),
    Hook<kMutexTryLock, Counted::kLock>(&pthread_mutex_trylock),
    Hook<kReadLock, Counted::kLock>(&pthread_rwlock_rdlock),
    Hook<kWriteLock, Counted::kLock>(&pthread_rwlock_wrlock),
    Hook<kSpinLock, Counted::kLock>(&pthread_spin_lock),
    Hook<kConditionWait, Counted::kLock>(&pthread_cond_wait),
    Hook<kSemaphoreWait, Counted::kLock>(&sem_wait),
};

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
            case DT_SYMTAB:
                tables->symbols = reinterpret_cast<const ElfW(Sym)*>(at);
                break;
            case DT_STRTAB:
                tables->strings = reinterpret_cast<const char*>(at);
                break;
            case DT_JMPREL:
                tables->plt = reinterpret_cast<const ElfW(Rela)*>(at);
                break;
            case DT_PLTRELSZ:
                tables->pltBytes = entry->d_un.d_val;
                break;
            case DT_RELA:
                tables->data = reinterpret_cast<const ElfW(Rela)*>(at);
                break;
            case DT_RELASZ:
                tables->dataBytes = entry->d_un.d_val;
                break;
            default:
                break;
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
    for (const auto& [relocations, bytes] :
         {std::pair{tables.plt, tables.pltBytes}, std::pair{tables.data, tables.dataBytes}}) {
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
