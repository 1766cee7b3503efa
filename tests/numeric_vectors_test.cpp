// Vector arithmetic, normalisation, labels and the plane predicates.
#include <gtest/gtest.h>

#include "toolkit/numeric/vectors.h"

namespace {

// EXPECT_FLOAT_EQ allows four units in the last place, so rounded results such as 0.6f pass. A
// failure is reported inside this helper, not at the calling line.
void expectFloat3(const Float3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(Float3Ops, ArithmeticComponentByComponent)
{
    const Float3 a = {1, 2, 3};
    const Float3 b = {4, -5, 0.5f};
    expectFloat3(addFloat3(a, b), 5, -3, 3.5f);
    expectFloat3(subFloat3(a, b), -3, 7, 2.5f);
    expectFloat3(scaleFloat3(a, -2), -2, -4, -6);
    expectFloat3(crossFloat3({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    expectFloat3(crossFloat3({0, 1, 0}, {1, 0, 0}), 0, 0, -1);
    // x = 2 * 0.5 - 3 * -5 = 16, y = 3 * 4 - 1 * 0.5 = 11.5, z = 1 * -5 - 2 * 4 = -13.
    expectFloat3(crossFloat3(a, b), 16, 11.5f, -13);
    EXPECT_FLOAT_EQ(dotFloat3(a, 4, -5, 0.5f), 4 - 10 + 1.5f);

    Float3 v = {9, 9, 9};
    Float3& same = setFloat3(v, 7, 8, 9.5f);
    EXPECT_EQ(&same, &v);
    expectFloat3(v, 7, 8, 9.5f);
}

// A double holds 16777217 exactly, so taking 16777216 away leaves 1, and EXPECT_EQ demands exactly
// that.
TEST(Float3Ops, DotIsSummedInDoubleThenRounded)
{
    // In float, 16777216 + 1 rounds back to 16777216 and the sum ends at 0.
    EXPECT_EQ(dotFloat3({16777216.0f, 1.0f, -16777216.0f}, 1, 1, 1), 1.0f);
}

TEST(Float3Ops, Normalize3)
{
    // Dividing by a length of 0 would give NaN, which equals nothing, so the zero vector has to
    // come back unchanged.
    Float3 zero = {0, 0, 0};
    normalize3(zero);
    expectFloat3(zero, 0, 0, 0);

    Float3 v = {3, 4, 0};
    normalize3(v);
    expectFloat3(v, 0.6f, 0.8f, 0);

    Float3 w = {0, 0, -0.25f};
    normalize3(w);
    expectFloat3(w, 0, 0, -1);

    // The square 1e-60 is below float range but the length is taken in double.
    Float3 tiny = {1e-30f, 0, 0};
    normalize3(tiny);
    expectFloat3(tiny, 1, 0, 0);
}

TEST(Float3Ops, LabelPrintsTwoDecimals)
{
    EXPECT_EQ(float3Label({1.5f, -2, 0.333f}), "x=1.50 y=-2.00 z=0.33");
    EXPECT_EQ(float3Label({0, 0, 0}), "x=0.00 y=0.00 z=0.00");
}

TEST(Float2Ops, ArithmeticLengthAndNormalize)
{
    Float2 v;
    setFloat2(v, 3, 4);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.y, 4);
    EXPECT_FLOAT_EQ(lengthFloat2(v), 5);
    const Float2 sum = addFloat2(v, {1, -1});
    EXPECT_FLOAT_EQ(sum.x, 4);
    EXPECT_FLOAT_EQ(sum.y, 3);
    const Float2 difference = subFloat2(v, {1, -1});
    EXPECT_FLOAT_EQ(difference.x, 2);
    EXPECT_FLOAT_EQ(difference.y, 5);
    const Float2 scaled = scaleFloat2(v, 0.5f);
    EXPECT_FLOAT_EQ(scaled.x, 1.5f);
    EXPECT_FLOAT_EQ(scaled.y, 2);
    EXPECT_FLOAT_EQ(dotFloat2(v, 2, -1), 2);

    normalizeFloat2(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    Float2 zero = {0, 0};
    normalizeFloat2(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST(PlanePredicates, IsLeftOfCountsTheLineAsLeft)
{
    struct Case {
        float px, py;
        bool left;
    };
    // The line runs from (0, 0) to (1, 0), so left is the side of positive y. (2, 0) and (-3, 0)
    // lie beyond its ends and still count: the line is endless, not a segment.
    const Case cases[] = {{0.5f, 1, true}, {0.5f, -1, false}, {2, 0, true}, {-3, 0, true}, {0, 0, true},
                          {1, 0, true}, {0.5f, -0.0001f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isLeftOf(0, 0, 1, 0, c.px, c.py), c.left) << c.px << ", " << c.py;
    }
    // Reversing the line turns left into right, but the line itself stays "left".
    EXPECT_FALSE(isLeftOf(1, 0, 0, 0, 0.5f, 1));
    EXPECT_TRUE(isLeftOf(1, 0, 0, 0, 0.5f, -1));
    EXPECT_TRUE(isLeftOf(1, 0, 0, 0, 2, 0));
}

TEST(PlanePredicates, InsideTriangleEitherWinding)
{
    struct Case {
        float px, py;
        bool inside;
    };
    // (0.5, 0.5) lies on the slanted edge x + y = 1 and counts as inside; (0.6, 0.6) sums to 1.2
    // and lies beyond it.
    const Case cases[] = {{0.25f, 0.25f, true}, {0, 0, true}, {0.5f, 0.5f, true}, {0.5f, 0, true},
                          {0.6f, 0.6f, false}, {-0.1f, 0.2f, false}, {0.2f, -0.1f, false}, {2, 2, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isInsideTriangle2D(c.px, c.py, 0, 0, 1, 0, 0, 1), c.inside) << "counter-clockwise " << c.px;
        // Swapping the last two corners reverses the winding; the answer must stay the same.
        EXPECT_EQ(isInsideTriangle2D(c.px, c.py, 0, 0, 0, 1, 1, 0), c.inside) << "clockwise " << c.px;
    }
    // No area, nothing inside, not even the corners.
    EXPECT_FALSE(isInsideTriangle2D(0.5f, 0.5f, 0, 0, 1, 1, 2, 2));
    // With all corners at one point every edge has zero length, so any point gives a cross product
    // of 0, which counts as left. Edge tests alone would accept (3, 3).
    EXPECT_FALSE(isInsideTriangle2D(3, 3, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(isInsideTriangle2D(1, 1, 1, 1, 1, 1, 1, 1));
}

}  // namespace
