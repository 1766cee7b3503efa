// Scratch arrays that cannot be had: the sorts end the program through the
// fatal exit with a message naming the routine, never write through null.
// This binary is linked with --wrap=malloc so a test can make the C allocator
// fail for the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>  // Required for: size_t
#include <string>

#include <unistd.h>  // Required for: chdir()

#include "toolkit/numeric/sorting.h"

extern "C" void* __real_malloc(size_t size);

static bool failAllocations = false;

extern "C" void* __wrap_malloc(size_t size)
{
    if (failAllocations) return nullptr;
    return __real_malloc(size);
}

namespace {

// The fatal exit leaves ERROR.txt in the working folder; keep it out of the build.
void failFromNowOn()
{
    if (chdir("/tmp") != 0) std::abort();
    failAllocations = true;
}

TEST(ScratchArrays, AllocatorStillServesWhenNotFailing)
{
    const float values[] = {3, 1, 2, 0};
    float out[4];
    mergeSortFloats(values, 4, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 3);
}

TEST(ScratchArraysDeathTest, FailedAllocationIsAFatalErrorNamingTheRoutine)
{
    const float values[] = {3, 1, 2, 0};
    const int32_t integers[] = {3, 1, 2, 0};
    const int32_t indices[] = {0, 1, 2, 3};
    float out[4];
    int32_t order[4];
    EXPECT_EXIT((failFromNowOn(), mergeSortFloats(values, 4, out)), ::testing::ExitedWithCode(1),
                "mergeSortFloats: out of memory");
    EXPECT_EXIT((failFromNowOn(), mergeSortIndices(values, indices, 3, order)), ::testing::ExitedWithCode(1),
                "mergeSortIndices: out of memory");
    EXPECT_EXIT((failFromNowOn(), rankFloats(values, out, order, nullptr, 4)), ::testing::ExitedWithCode(1),
                "rankFloats: out of memory");
    EXPECT_EXIT((failFromNowOn(), rankInts(integers, nullptr, order, nullptr, 4)), ::testing::ExitedWithCode(1),
                "rankInts: out of memory");
}

TEST(ScratchArrays, SmallSortsNeedNoScratch)
{
    failAllocations = true;
    const float values[] = {2, 1};
    float out[2];
    mergeSortFloats(values, 2, out);
    failAllocations = false;
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
}

}  // namespace
