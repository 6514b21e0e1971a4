// The version converters allocate nothing: every operator new of this
// program is counted while a conversion runs, the first one included.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "console/library/mem_lib_convert.h"
#include "console/model/mem_desc_types.h"

namespace {

// Off except around the conversion itself, so allocations by the test framework and the vectors
// are not counted.
std::atomic<bool> g_counting {false};
std::atomic<int> g_allocations {0};

void* Allocate(std::size_t size)
{
    if (g_counting.load())
        g_allocations.fetch_add(1);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Allocate reports failure by throwing, but this form must return null and may not let an
    // exception out.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// The memory comes from malloc, so every delete form here has to hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(ConvertAllocation, EveryConverterRunsWithoutAllocating)
{
    const struct {
        unsigned kind, version;
    } cases[] = {{0, 0}, {0, 1}, {3, 0}, {20, 0}, {20, 1}, {42, 0}, {43, 0}, {44, 0}};
    for (const auto& c : cases) {
        const BlockConverterFn convert = LibraryConverterOf(c.kind, c.version);
        ASSERT_NE(convert, nullptr) << c.kind << " v" << c.version;
        // Versions count from 0, so the current one is the version count less one.
        const unsigned current = kQarnLayoutGroups[c.kind].versionCount - 1u;
        std::vector<uint8_t> source(QarnLayoutDataSize(c.kind, c.version), 0);
        std::vector<uint8_t> destination(QarnLayoutDataSize(c.kind, current), 0);
        ASSERT_FALSE(source.empty() || destination.empty());
        // Both buffers exist by now; the counter restarts for each case so that one failure does
        // not spill into the next.
        g_allocations = 0;
        g_counting = true;
        const int result =
            convert(source.data(), uint32_t(source.size()), destination.data(), uint32_t(destination.size()));
        // Counting stops before the checks, whose failure messages may allocate.
        g_counting = false;
        EXPECT_EQ(result, 0) << c.kind << " v" << c.version;
        EXPECT_EQ(g_allocations.load(), 0) << c.kind << " v" << c.version;
    }
}

} // namespace
