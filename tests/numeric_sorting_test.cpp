// Merge sorts and the selection ranking: order against a brute-force sort, and
// the tie rules, which are part of the contract (the merge sort puts equal keys
// of the later half first; the ranking keeps input order).
#include <gtest/gtest.h>

#include <algorithm>  // Required for: std::sort()
#include <cmath>      // Required for: signbit(), isnan(), INFINITY, NAN
#include <cstdint>
#include <random>
#include <vector>

#include "toolkit/numeric/sorting.h"

namespace {

// count distinct floats in random order.
std::vector<float> distinctRandomValues(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<float> values;
    // Steps of 1.5 from -700 are exact in float at these counts, so no two values are equal. None
    // is zero either: the values next to it are -1 and 0.5.
    for (int i = 0; i < count; ++i) values.push_back(float(i) * 1.5f - 700.0f);
    std::shuffle(values.begin(), values.end(), random);
    return values;
}

TEST(MergeSortFloats, RandomArraysWithoutTiesMatchBruteForce)
{
    // Odd counts and the neighbours of powers of two make the halves uneven at different depths of
    // the recursion.
    for (int count : {3, 4, 5, 7, 8, 31, 64, 257, 1000}) {
        // The count is also the seed, so each size has its own order and a failure can be
        // repeated.
        const std::vector<float> values = distinctRandomValues(count, unsigned(count));
        std::vector<float> expected = values;
        std::sort(expected.begin(), expected.end());
        std::vector<float> out(count, -1.0f);
        const std::vector<float> before = values;
        mergeSortFloats(values.data(), count, out.data());
        EXPECT_EQ(out, expected) << "count " << count;
        EXPECT_EQ(values, before) << "the input stays as it was";
    }
}

TEST(MergeSortFloats, SmallCounts)
{
    const float three[] = {3, 1, 2};
    float out[3] = {0, 0, 0};
    mergeSortFloats(three, 3, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);

    const float one[] = {42};
    // The second element is a guard: a count of 1 may write only the first.
    float single[2] = {0, -7};
    mergeSortFloats(one, 1, single);
    EXPECT_EQ(single[0], 42);
    EXPECT_EQ(single[1], -7) << "nothing written past count";

    // Zero and negative counts are allowed and leave the output alone.
    float untouched[1] = {-7};
    mergeSortFloats(one, 0, untouched);
    mergeSortFloats(one, -5, untouched);
    EXPECT_EQ(untouched[0], -7);
}

TEST(MergeSortFloats, EqualValuesOfTheLaterHalfComeFirst)
{
    // +0 and -0 compare equal but can be told apart.
    const float pair[] = {0.0f, -0.0f};
    float out[2];
    mergeSortFloats(pair, 2, out);
    // Comparing with EXPECT_EQ would prove nothing here, as +0 equals -0; only the sign bit shows
    // which of the two came first.
    EXPECT_TRUE(std::signbit(out[0])) << "two equal values are swapped";
    EXPECT_FALSE(std::signbit(out[1]));

    // The same pair the other way round. Without it, a sort that simply put -0 before +0 would
    // pass as well.
    const float reversed[] = {-0.0f, 0.0f};
    mergeSortFloats(reversed, 2, out);
    EXPECT_FALSE(std::signbit(out[0]));
    EXPECT_TRUE(std::signbit(out[1]));

    // Halves (+0) and (+0, -0), swapped to (-0, +0); the merge then takes the
    // right run first on every tie. A stable sort would keep (+0, +0, -0).
    const float three[] = {0.0f, 0.0f, -0.0f};
    float out3[3];
    mergeSortFloats(three, 3, out3);
    EXPECT_TRUE(std::signbit(out3[0]));
    EXPECT_FALSE(std::signbit(out3[1]));
    EXPECT_FALSE(std::signbit(out3[2]));
}

TEST(MergeFloats, RightGoesFirstOnTiesAndWhenValuesDoNotCompare)
{
    const float left[] = {1, 3, 3};
    const float right[] = {-0.0f, 3, 5, 6};
    float out[7];
    // Traced: -0 from the right, 1 from the left, then the right 3 before both left ones, then the
    // remaining 5 and 6. The threes look alike, so the zeros below are what proves the tie rule.
    mergeFloats(left, 3, right, 4, out);
    const float expected[] = {-0.0f, 1, 3, 3, 3, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], expected[i]) << i;

    const float zeroLeft[] = {0.0f};
    const float zeroRight[] = {-0.0f};
    mergeFloats(zeroLeft, 1, zeroRight, 1, out);
    EXPECT_TRUE(std::signbit(out[0]));

    const float nan[] = {NAN};
    const float one[] = {1};
    // The left value goes first only when it is less than the right one. A comparison with NaN is
    // false, so the right value is taken whichever side holds the NaN: here 1 comes first, in the
    // next call NaN does. A NaN therefore gets no fixed place in a merge.
    mergeFloats(nan, 1, one, 1, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_TRUE(std::isnan(out[1]));
    mergeFloats(one, 1, nan, 1, out);
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(out[1], 1);

    const float rest[] = {4, 5};
    // With an empty right run the left one is copied as it is, and the right pointer must not be
    // read.
    mergeFloats(rest, 2, rest, 0, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
}

TEST(MergeSortIndices, RandomKeysWithoutTiesMatchBruteForce)
{
    for (int count : {3, 6, 17, 100, 513}) {
        // The added 99 gives other seeds than the float test uses.
        const std::vector<float> keys = distinctRandomValues(count, unsigned(count) + 99);
        // Indices in a shuffled order of their own, so the output is not just a sort of 0..n-1.
        std::vector<int32_t> indices(count);
        // Descending, so for count 3 the input is 2, 1, 0. A routine that ignored the indices and
        // sorted 0 to n - 1 would still pass, since the keys have no ties; the checks are on key
        // order and on the input staying unchanged.
        for (int i = 0; i < count; ++i) indices[i] = count - 1 - i;
        std::vector<int32_t> expected = indices;
        // Orders the indices by the keys they point to, not by their own value. The keys are
        // distinct, so there is only one right answer.
        std::sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
        std::vector<int32_t> out(count, -1);
        mergeSortIndices(keys.data(), indices.data(), count, out.data());
        EXPECT_EQ(out, expected) << "count " << count;
        for (int i = 0; i < count; ++i) ASSERT_EQ(indices[i], count - 1 - i);
    }
}

TEST(MergeSortIndices, TieOrderIsTheMergeSortsNotAStableOne)
{
    struct Case {
        std::vector<float> keys;
        std::vector<int32_t> expected;
    };
    // Keys 1, 2, 1, 2 split into indices (0, 1) and (2, 3), both already in order. The merge takes
    // 2 before 0 on the tie of ones, then 0, then 3 before 1 on the tie of twos, giving 2, 0, 3,
    // 1. A stable sort would give 0, 2, 1, 3. With all keys equal the order comes out fully
    // reversed.
    const Case cases[] = {
        {{5, 5}, {1, 0}},
        {{1, 2}, {0, 1}},
        {{2, 1}, {1, 0}},
        {{7, 7, 7}, {2, 1, 0}},
        {{1, 2, 1, 2}, {2, 0, 3, 1}},
        {{4}, {0}},
    };
    for (const Case& c : cases) {
        const int32_t count = int32_t(c.keys.size());
        std::vector<int32_t> indices(count);
        // Each index is its own position, so the output shows directly where every key came from.
        for (int i = 0; i < count; ++i) indices[i] = i;
        std::vector<int32_t> out(count, -1);
        mergeSortIndices(c.keys.data(), indices.data(), count, out.data());
        EXPECT_EQ(out, c.expected) << "keys of count " << count;
    }
}

TEST(MergeIndices, SecondRunFirstOnEqualKeys)
{
    const float keys[] = {1, 2, 2, 1, 3};
    const int32_t left[] = {0, 1};
    const int32_t right[] = {3, 2, 4};
    int32_t out[5];
    // Both runs must already be in key order: left has keys 1, 2 and right has 1, 2, 3. Index 3
    // goes before 0 and 2 before 1, because the right run wins each tie.
    mergeIndices(keys, left, 2, right, 3, out);
    const int32_t expected[] = {3, 0, 2, 1, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

namespace {

// The ranking of (2, 1, 2): sorted (1, 2, 2), the tie kept in input order.
template <typename T>
void expectRankingOfTwoOneTwo(const T* sorted, const int32_t* order, const int32_t* rank)
{
    EXPECT_EQ(sorted[0], 1);
    EXPECT_EQ(sorted[1], 2);
    EXPECT_EQ(sorted[2], 2);
    // order[j] is the input position of the j-th smallest value, and rank[i] is the sorted place
    // of input i, so each is the inverse of the other. For (2, 1, 2) both are 1, 0, 2, and this
    // example cannot tell them apart; the four values in AnyOutputMayBeNull can.
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(rank[0], 1);
    EXPECT_EQ(rank[1], 0);
    EXPECT_EQ(rank[2], 2);
}

}  // namespace

TEST(RankFloats, SortedValuesOrderAndRank)
{
    const float values[] = {2, 1, 2};
    float sorted[3];
    int32_t order[3];
    int32_t rank[3];
    rankFloats(values, sorted, order, rank, 3);
    expectRankingOfTwoOneTwo(sorted, order, rank);
    EXPECT_EQ(values[0], 2) << "input unchanged";
}

TEST(RankFloats, AnyOutputMayBeNull)
{
    const float values[] = {3, -1, 2, -1};
    // Filled with -9, which is no valid position, so an element left unwritten shows up.
    int32_t order[4] = {-9, -9, -9, -9};
    // The two -1 values keep their input order, 1 before 3, unlike in the merge sorts. The order
    // is 1, 3, 2, 0 while the rank below is 3, 0, 2, 1, so mixing up the two outputs would fail.
    rankFloats(values, nullptr, order, nullptr, 4);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(order[3], 0);

    int32_t rank[4] = {-9, -9, -9, -9};
    rankFloats(values, nullptr, nullptr, rank, 4);
    EXPECT_EQ(rank[0], 3);
    EXPECT_EQ(rank[1], 0);
    EXPECT_EQ(rank[2], 2);
    EXPECT_EQ(rank[3], 1);

    float sorted[4] = {9, 9, 9, 9};
    rankFloats(values, sorted, nullptr, nullptr, 4);
    EXPECT_EQ(sorted[0], -1);
    EXPECT_EQ(sorted[3], 3);
    // With no output at all the call must simply return without writing.
    rankFloats(values, nullptr, nullptr, nullptr, 4);
    // sorted[0] still holds the -1 of the earlier call, which is what the check below relies on.
    rankFloats(values, sorted, order, rank, 0);
    EXPECT_EQ(sorted[0], -1) << "count 0 writes nothing";
}

TEST(RankFloats, SortedValuesMayOverwriteTheInput)
{
    float values[] = {5, 4, 3, 2, 1};
    int32_t order[5];
    // Input and sorted output are one array, so no input value may be lost before it has been
    // ranked. The order still refers to the positions before the call: 1 was last, so order[0] is
    // 4.
    rankFloats(values, values, order, nullptr, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(values[i], float(i + 1));
        EXPECT_EQ(order[i], 4 - i);
    }
}

TEST(RankFloats, HugeValuesInfinitiesAndNan)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        std::vector<int32_t> order;
    };
    // NaN goes after everything else, even infinity, and several NaNs keep their input order: NAN,
    // 1, NAN, 0, INFINITY gives 3, 1, 4, 0, 2. Equal infinities follow input order too.
    const Case cases[] = {
        // largest + 1 == largest in float: a sentinel could not tell taken from untaken.
        {"huge", {1e30f, 5, 1e30f}, {1, 0, 2}},
        {"2^24", {16777216.0f, 16777216.0f, -3}, {2, 0, 1}},
        {"infinity", {INFINITY, -INFINITY, INFINITY, 0}, {1, 3, 0, 2}},
        {"nan last", {NAN, 1, NAN, 0, INFINITY}, {3, 1, 4, 0, 2}},
        {"all nan", {NAN, NAN}, {0, 1}},
    };
    for (const Case& c : cases) {
        const int32_t count = int32_t(c.values.size());
        std::vector<float> sorted(count);
        std::vector<int32_t> order(count, -1);
        std::vector<int32_t> rank(count, -1);
        rankFloats(c.values.data(), sorted.data(), order.data(), rank.data(), count);
        EXPECT_EQ(order, c.order) << c.name;
        for (int j = 0; j < count; ++j) {
            // Checks that rank undoes order: the value in sorted place j must have rank j.
            EXPECT_EQ(rank[order[j]], j) << c.name;
            // Looked up through the expected order, so a wrong order from the routine cannot hide
            // a wrong sorted value.
            const float expected = c.values[c.order[j]];
            // NaN does not equal itself, so an equality check would fail even on a correct result.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(sorted[j])) << c.name << " " << j;
            } else {
                EXPECT_EQ(sorted[j], expected) << c.name << " " << j;
            }
        }
    }
}

TEST(RankInts, RanksAndKeepsValuesExactBeyondFloatPrecision)
{
    const int32_t small[] = {2, 1, 2};
    int32_t sorted[3];
    int32_t order[3];
    int32_t rank[3];
    rankInts(small, sorted, order, rank, 3);
    expectRankingOfTwoOneTwo(sorted, order, rank);

    // 16777217 and 16777216 are one float; as integers they still differ.
    const int32_t large[] = {16777217, 16777216, INT32_MAX, INT32_MIN};
    int32_t sortedLarge[4];
    int32_t orderLarge[4];
    // If the values were compared as floats, the first two would tie and keep their input order, 0
    // before 1; the expected order has 1 before 0. INT32_MIN and INT32_MAX together also rule out
    // comparing by subtraction, which would overflow.
    rankInts(large, sortedLarge, orderLarge, nullptr, 4);
    EXPECT_EQ(sortedLarge[0], INT32_MIN);
    EXPECT_EQ(sortedLarge[1], 16777216);
    EXPECT_EQ(sortedLarge[2], 16777217);
    EXPECT_EQ(sortedLarge[3], INT32_MAX);
    EXPECT_EQ(orderLarge[0], 3);
    EXPECT_EQ(orderLarge[1], 1);
    EXPECT_EQ(orderLarge[2], 0);
    EXPECT_EQ(orderLarge[3], 2);
}

}  // namespace
