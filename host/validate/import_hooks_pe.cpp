// The plug-in's import address table: every entry of the DLL's imports that
// names one of the counted functions gets a counting function. The DLL's
// own C++ runtime is linked in, so its operator new reaches the C library's
// malloc through this table, and its threads library the kernel's locks.
#include <windows.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "host/validate/import_counting.h"
#include "host/validate/import_hooks.h"

namespace velmora::host::validate {

namespace {

struct HookEntry {
    const char* name;
    void* counting;
    void** real;
};

enum class Counted { kHeap, kLock };

// What the table held for each import before the hooks; the counting
// functions call it.
template <const char* Name>
void* realOf = nullptr;

template <const char* Name, Counted What>
void Count()
{
    if constexpr (What == Counted::kHeap)
        counting::CountHeap(Name);
    else
        counting::CountLock(Name);
}

// One counting function per import and calling convention: the C library's
// are cdecl, the kernel's stdcall.
template <const char* Name, Counted What, typename Result, typename... Args>
Result __cdecl CountingC(Args... args)
{
    Count<Name, What>();
    return reinterpret_cast<Result(__cdecl*)(Args...)>(realOf<Name>)(args...);
}

template <const char* Name, Counted What, typename Result, typename... Args>
Result WINAPI CountingStd(Args... args)
{
    Count<Name, What>();
    return reinterpret_cast<Result(WINAPI*)(Args...)>(realOf<Name>)(args...);
}

// The entry of an import, its signature and convention taken from the
// declaration.
template <const char* Name, Counted What, typename Result, typename... Args>
HookEntry Hook(Result(__cdecl*)(Args...))
{
    return {Name, reinterpret_cast<void*>(&CountingC<Name, What, Result, Args...>), &realOf<Name>};
}

template <const char* Name, Counted What, typename Result, typename... Args>
HookEntry Hook(Result(WINAPI*)(Args...))
{
    return {Name, reinterpret_cast<void*>(&CountingStd<Name, What, Result, Args...>), &realOf<Name>};
}

constexpr char kFree[] = "free";

// Freeing null is no heap work: the C library returns before any lock.
void __cdecl CountingFree(void* pointer)
{
    if (pointer != nullptr)
        counting::CountHeap(kFree);
    reinterpret_cast<void(__cdecl*)(void*)>(realOf<kFree>)(pointer);
}

constexpr char kMalloc[] = "malloc";
constexpr char kCalloc[] = "calloc";
constexpr char kRealloc[] = "realloc";
constexpr char kAlignedMalloc[] = "_aligned_malloc";
constexpr char kAlignedFree[] = "_aligned_free";
constexpr char kHeapAlloc[] = "HeapAlloc";
constexpr char kHeapReAlloc[] = "HeapReAlloc";
constexpr char kHeapFree[] = "HeapFree";
constexpr char kVirtualAlloc[] = "VirtualAlloc";
constexpr char kLocalAlloc[] = "LocalAlloc";
constexpr char kGlobalAlloc[] = "GlobalAlloc";
constexpr char kEnterSection[] = "EnterCriticalSection";
constexpr char kTryEnterSection[] = "TryEnterCriticalSection";
constexpr char kAcquireExclusive[] = "AcquireSRWLockExclusive";
constexpr char kAcquireShared[] = "AcquireSRWLockShared";
constexpr char kWaitOne[] = "WaitForSingleObject";
constexpr char kWaitMany[] = "WaitForMultipleObjects";

const HookEntry kHooks[] = {
    Hook<kMalloc, Counted::kHeap>(&malloc),
    Hook<kCalloc, Counted::kHeap>(&calloc),
    Hook<kRealloc, Counted::kHeap>(&realloc),
    {kFree, reinterpret_cast<void*>(&CountingFree), &realOf<kFree>},
    Hook<kAlignedMalloc, Counted::kHeap>(&_aligned_malloc),
    Hook<kAlignedFree, Counted::kHeap>(&_aligned_free),
    Hook<kHeapAlloc, Counted::kHeap>(&HeapAlloc),
    Hook<kHeapReAlloc, Counted::kHeap>(&HeapReAlloc),
    Hook<kHeapFree, Counted::kHeap>(&HeapFree),
    Hook<kVirtualAlloc, Counted::kHeap>(&VirtualAlloc),
    Hook<kLocalAlloc, Counted::kHeap>(&LocalAlloc),
    Hook<kGlobalAlloc, Counted::kHeap>(&GlobalAlloc),
    Hook<kEnterSection, Counted::kLock>(&EnterCriticalSection),
    Hook<kTryEnterSection, Counted::kLock>(&TryEnterCriticalSection),
    Hook<kAcquireExclusive, Counted::kLock>(&AcquireSRWLockExclusive),
    Hook<kAcquireShared, Counted::kLock>(&AcquireSRWLockShared),
    Hook<kWaitOne, Counted::kLock>(&WaitForSingleObject),
    Hook<kWaitMany, Counted::kLock>(&WaitForMultipleObjects),
};

const HookEntry* FindHook(const char* name)
{
    for (const HookEntry& hook : kHooks)
        if (std::strcmp(hook.name, name) == 0)
            return &hook;
    return nullptr;
}

template <typename T>
const T* At(const uint8_t* base, DWORD offset)
{
    return reinterpret_cast<const T*>(base + offset);
}

}  // namespace

bool ImportHooks::Install(const PluginModule& module, std::string* error)
{
    HMODULE library = nullptr;
    if (module.loadEffect == nullptr ||
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(module.loadEffect), &library)) {
        *error = "the plug-in is not a loaded library";
        return false;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(library);
    const auto* dos = At<IMAGE_DOS_HEADER>(base, 0);
    const auto* nt = At<IMAGE_NT_HEADERS>(base, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        *error = "the plug-in imports nothing";
        return false;
    }
    for (const auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); descriptor->Name != 0;
         ++descriptor) {
        const auto* names = At<IMAGE_THUNK_DATA>(
            base, descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk : descriptor->FirstThunk);
        auto* slots = const_cast<IMAGE_THUNK_DATA*>(At<IMAGE_THUNK_DATA>(base, descriptor->FirstThunk));
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = At<IMAGE_IMPORT_BY_NAME>(base, static_cast<DWORD>(names->u1.AddressOfData));
            const HookEntry* hook = FindHook(reinterpret_cast<const char*>(byName->Name));
            if (hook == nullptr)
                continue;
            auto** slot = reinterpret_cast<void**>(&slots->u1.Function);
            DWORD previous = 0;
            if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous))
                continue;
            *hook->real = *slot;
            patched_.push_back({slot, *slot});
            *slot = hook->counting;
            hookedNames_.emplace_back(hook->name);
        }
    }
    return true;
}

ImportHooks::~ImportHooks()
{
    for (const Patched& patched : patched_)
        *patched.slot = patched.original;
}

}  // namespace velmora::host::validate
