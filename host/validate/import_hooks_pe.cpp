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

#define VELMORA_HOOK(kind, convention, name, result, params, args)        \
    void* real_##name = nullptr;                                          \
    result convention Counting_##name params                              \
    {                                                                     \
        using Fn = result(convention*) params;                            \
        counting::kind(#name);                                            \
        return reinterpret_cast<Fn>(real_##name) args;                    \
    }

VELMORA_HOOK(CountHeap, __cdecl, malloc, void*, (size_t size), (size))
VELMORA_HOOK(CountHeap, __cdecl, calloc, void*, (size_t count, size_t size), (count, size))
VELMORA_HOOK(CountHeap, __cdecl, realloc, void*, (void* pointer, size_t size), (pointer, size))
// Freeing null is no heap work: the C library returns before any lock.
void* real_free = nullptr;
void __cdecl Counting_free(void* pointer)
{
    if (pointer != nullptr)
        counting::CountHeap("free");
    reinterpret_cast<void(__cdecl*)(void*)>(real_free)(pointer);
}
VELMORA_HOOK(CountHeap, __cdecl, _aligned_malloc, void*, (size_t size, size_t alignment), (size, alignment))
VELMORA_HOOK(CountHeap, __cdecl, _aligned_free, void, (void* pointer), (pointer))
VELMORA_HOOK(CountHeap, WINAPI, HeapAlloc, LPVOID, (HANDLE heap, DWORD flags, SIZE_T size), (heap, flags, size))
VELMORA_HOOK(CountHeap, WINAPI, HeapReAlloc, LPVOID, (HANDLE heap, DWORD flags, LPVOID pointer, SIZE_T size),
             (heap, flags, pointer, size))
VELMORA_HOOK(CountHeap, WINAPI, HeapFree, BOOL, (HANDLE heap, DWORD flags, LPVOID pointer), (heap, flags, pointer))
VELMORA_HOOK(CountHeap, WINAPI, VirtualAlloc, LPVOID, (LPVOID address, SIZE_T size, DWORD type, DWORD protect),
             (address, size, type, protect))
VELMORA_HOOK(CountHeap, WINAPI, LocalAlloc, HLOCAL, (UINT flags, SIZE_T size), (flags, size))
VELMORA_HOOK(CountHeap, WINAPI, GlobalAlloc, HGLOBAL, (UINT flags, SIZE_T size), (flags, size))
VELMORA_HOOK(CountLock, WINAPI, EnterCriticalSection, void, (LPCRITICAL_SECTION section), (section))
VELMORA_HOOK(CountLock, WINAPI, TryEnterCriticalSection, BOOL, (LPCRITICAL_SECTION section), (section))
VELMORA_HOOK(CountLock, WINAPI, AcquireSRWLockExclusive, void, (PSRWLOCK lock), (lock))
VELMORA_HOOK(CountLock, WINAPI, AcquireSRWLockShared, void, (PSRWLOCK lock), (lock))
VELMORA_HOOK(CountLock, WINAPI, WaitForSingleObject, DWORD, (HANDLE handle, DWORD milliseconds),
             (handle, milliseconds))
VELMORA_HOOK(CountLock, WINAPI, WaitForMultipleObjects, DWORD,
             (DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds), (count, handles, all, milliseconds))

#undef VELMORA_HOOK

#define VELMORA_ENTRY(name) {#name, reinterpret_cast<void*>(&Counting_##name), &real_##name}
const HookEntry kHooks[] = {
    VELMORA_ENTRY(malloc),         VELMORA_ENTRY(calloc),
    VELMORA_ENTRY(realloc),        VELMORA_ENTRY(free),
    VELMORA_ENTRY(_aligned_malloc), VELMORA_ENTRY(_aligned_free),
    VELMORA_ENTRY(HeapAlloc),      VELMORA_ENTRY(HeapReAlloc),
    VELMORA_ENTRY(HeapFree),       VELMORA_ENTRY(VirtualAlloc),
    VELMORA_ENTRY(LocalAlloc),     VELMORA_ENTRY(GlobalAlloc),
    VELMORA_ENTRY(EnterCriticalSection), VELMORA_ENTRY(TryEnterCriticalSection),
    VELMORA_ENTRY(AcquireSRWLockExclusive), VELMORA_ENTRY(AcquireSRWLockShared),
    VELMORA_ENTRY(WaitForSingleObject), VELMORA_ENTRY(WaitForMultipleObjects),
};
#undef VELMORA_ENTRY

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
        const auto* names = At<IMAGE_THUNK_DATA>(base, descriptor->OriginalFirstThunk != 0
                                                           ? descriptor->OriginalFirstThunk
                                                           : descriptor->FirstThunk);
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
