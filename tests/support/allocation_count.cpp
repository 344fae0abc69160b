/*
 * Puts a counting step in front of the program's allocation functions and then passes the request
 * on, to glibc's own entry points or from operator new to malloc. The step does nothing until
 * counting is switched on, so the replacements can stay in place for the whole run. Freeing is not
 * counted.
 */
#include "tests/support/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// Both variables have constant initial values, so they are ready even for allocations made before
// main or during other static initialisation.
bool counting = false;
long allocations = 0;

void Count()
{
    if (counting)
        ++allocations;
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Limited to glibc because the replacements rely on its __libc_ functions to do the work.
#define VELMORA_COUNT_MALLOC 1
#endif

#if defined(VELMORA_COUNT_MALLOC)
extern "C" {
// glibc's own entry points, which the replacements hand the work to.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t size)
{
    Count();
    // Calling malloc by its own name here would come straight back into this function.
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    Count();
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** pointer, size_t alignment, size_t size)
{
    Count();
    *pointer = __libc_memalign(alignment, size);
    return *pointer != nullptr ? 0 : 12;
}
}
#endif

void* operator new(size_t size)
{
    Count();
    // malloc may answer a size of 0 with null, which would be mistaken for failure, while operator
    // new must return a valid pointer; hence at least one byte.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    Count();
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* pointer) noexcept
{
    // The memory came from malloc in the operators above, so it has to go back through free.
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    std::free(pointer);
}

namespace velmora::testing {

void StartCountingAllocations()
{
    // Cleared before counting is switched on, so each run starts from zero.
    allocations = 0;
    counting = true;
}

long StopCountingAllocations()
{
    counting = false;
    return allocations;
}

bool CountsMalloc()
{
#if defined(VELMORA_COUNT_MALLOC)
    return true;
#else
    return false;
#endif
}

}  // namespace velmora::testing
