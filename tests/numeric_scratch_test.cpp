// Scratch arrays that cannot be had: the sorts end the program through the
// fatal exit with a message naming the routine, never write through null.
// This binary is linked with --wrap=malloc so a test can make the C allocator
// fail for the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>  // Required for: size_t
#include <string>

#include <unistd.h>  // Required for: chdir()

#include "tests/returning_handler.h"
#include "toolkit/numeric/sorting.h"

extern "C" void* __real_malloc(size_t size);

static bool failAllocations = false;
// Allocations still served before failAllocations takes effect.
static int allocationsBeforeFailing = 0;

extern "C" void* __wrap_malloc(size_t size)
{
    if (failAllocations && allocationsBeforeFailing-- <= 0) return nullptr;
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

// The allocator fails from its (served + 1)th call on, for the one call of fails.
bool withFailingAllocator(int served, bool (*fails)())
{
    allocationsBeforeFailing = served;
    failAllocations = true;
    bool result = fails();
    failAllocations = false;
    allocationsBeforeFailing = 0;
    return result;
}

const float VALUES[] = {3, 1, 2, 0};
const float KEYS_5[] = {5, 4, 3, 2, 1};
const int32_t INDICES_5[] = {0, 1, 2, 3, 4};
int32_t orderOf5[5];
const int32_t INTEGERS[] = {3, 1, 2, 0};
const int32_t INDICES[] = {0, 1, 2, 3};
// Outputs filled with -7 before each call: a failed sort writes none of them.
float sortedOut[4];
int32_t orderOut[4];
int32_t rankOut[4];
void fillOutputs()
{
    for (int i = 0; i < 4; i++) sortedOut[i] = -7, orderOut[i] = -7, rankOut[i] = -7;
}
bool untouched()
{
    for (int i = 0; i < 4; i++)
        if (sortedOut[i] != -7 || orderOut[i] != -7 || rankOut[i] != -7) return false;
    return true;
}

// With a handler that returns, a scratch array that cannot be had gives false,
// no output written, and no scratch array left behind (the leak checker of the
// sanitizer build sees one).
TEST(ScratchArrays, AFailedAllocationReturnsFalseWithTheOutputsUntouched)
{
    const std::vector<returning::FailureCase> cases = {
        {"the first half of a float sort",
         [] {
             fillOutputs();
             return withFailingAllocator(0, [] { return !mergeSortFloats(VALUES, 4, sortedOut); }) && untouched();
         },
         {"mergeSortFloats: out of memory for a scratch array of 2 elements"}},
        {"the second half of a float sort",
         [] {
             fillOutputs();
             return withFailingAllocator(1, [] { return !mergeSortFloats(VALUES, 4, sortedOut); }) && untouched();
         },
         {"mergeSortFloats: out of memory for a scratch array of 2 elements"}},
        {"a run inside an index sort of five",
         [] {
             // Halves of 2 and 3 are had; the 3's own run of 1 is not.
             for (int32_t& entry : orderOf5) entry = -7;
             bool refused = withFailingAllocator(2, [] { return !mergeSortIndices(KEYS_5, INDICES_5, 5, orderOf5); });
             for (int32_t entry : orderOf5)
                 if (entry != -7) return false;
             return refused;
         },
         {"mergeSortIndices: out of memory for a scratch array of 1 elements"}},
        {"the copy of a float ranking",
         [] {
             fillOutputs();
             return withFailingAllocator(0, [] { return !rankFloats(VALUES, sortedOut, orderOut, rankOut, 4); }) &&
                    untouched();
         },
         {"rankFloats: out of memory for a scratch array of 4 elements"}},
        {"the flags of an int ranking",
         [] {
             fillOutputs();
             return withFailingAllocator(1, [] { return !rankInts(INTEGERS, orderOut, orderOut, rankOut, 4); }) &&
                    untouched();
         },
         {"rankInts: out of memory for a scratch array of 4 elements"}},
    };
    returning::expectFailuresReturn(cases);
    // And with memory again, the same calls sort.
    EXPECT_TRUE(mergeSortIndices(VALUES, INDICES, 4, orderOut));
    EXPECT_EQ(orderOut[0], 3);
    EXPECT_TRUE(rankInts(INTEGERS, nullptr, orderOut, rankOut, 4));
    EXPECT_EQ(rankOut[0], 3);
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
