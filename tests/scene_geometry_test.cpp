// The scene toolkit's routines that need no GL context: the ray/triangle test,
// plane projection, the basis matrix, packed colours and the red/blue swap.
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/scene/gl_state.h"
#include "toolkit/scene/picking.h"

namespace {

TEST(RayHitsTriangle, WholeLineBothFacesEdgesCount)
{
    // With this unit right triangle in the plane z = 0, a hit's u and v equal its x and y, so for
    // rays along z the expected result can be read off the origin. The slanted row meets the plane
    // at (-1, -1, -1) + 1 x (1.2, 1.2, 1) = (0.2, 0.2, 0), which is inside.
    const Float3 a = {0, 0, 0};
    const Float3 b = {1, 0, 0};
    const Float3 c = {0, 1, 0};
    struct Case {
        Float3 origin;
        Float3 direction;
        bool hit;
        const char* what;
    };
    // The direction is not normalised before the test, so its length scales the determinant: (0,
    // 0, 0.000001) gives -0.000001 and counts as parallel, although its line would cross the
    // triangle at (0.2, 0.2).
    const Case cases[] = {
        {{0.2f, 0.2f, -5}, {0, 0, 1}, true, "in front"},
        {{0.2f, 0.2f, 5}, {0, 0, 1}, true, "behind the origin: no distance test"},
        {{0.2f, 0.2f, 5}, {0, 0, -1}, true, "from the other face"},
        {{0.2f, 0.2f, -5}, {1, 0, 0}, false, "parallel"},
        {{0.2f, 0.2f, -5}, {0, 0, 0.000001f}, false, "too short to tell from parallel"},
        {{0, 0, -5}, {0, 0, 1}, true, "corner a"},
        {{1, 0, -5}, {0, 0, 1}, true, "corner b (u = 1)"},
        {{0, 1, -5}, {0, 0, 1}, true, "corner c (v = 1)"},
        {{0.5f, 0, -5}, {0, 0, 1}, true, "edge ab (v = 0)"},
        {{0, 0.5f, -5}, {0, 0, 1}, true, "edge ac (u = 0)"},
        {{0.5f, 0.5f, -5}, {0, 0, 1}, true, "edge bc (u + v = 1)"},
        {{0.51f, 0.5f, -5}, {0, 0, 1}, false, "just past bc"},
        {{-0.01f, 0.5f, -5}, {0, 0, 1}, false, "just left of ac"},
        {{0.5f, -0.01f, -5}, {0, 0, 1}, false, "just below ab"},
        {{1.5f, 0.2f, -5}, {0, 0, 1}, false, "u > 1"},
        {{-1, -1, -1}, {1.2f, 1.2f, 1}, true, "slanted"},
    };
    for (const Case& c2 : cases) {
        EXPECT_EQ(rayHitsTriangle(c2.origin, c2.direction, a, b, c), c2.hit) << c2.what;
    }
}

// The parallel test is on the determinant alone, |det| < 0.00001: a small
// triangle of side a, met straight on, has det = -a x a.
TEST(RayHitsTriangle, ParallelOnlyBelowTheEpsilon)
{
    struct Case {
        float side;
        bool hit;
    };
    const Case cases[] = {
        {0.007f, true},   // det -4.9e-5
        {0.004f, true},   // det -1.6e-5
        {0.0031f, false}, // det -9.6e-6
        {0.002f, false},  // det -4e-6
    };
    for (const Case& c : cases) {
        const Float3 a = {0, 0, 0};
        const Float3 b = {c.side, 0, 0};
        const Float3 d = {0, c.side, 0};
        // A quarter of the side along both axes keeps u = v = 0.25 at each size, well inside, so
        // the determinant alone decides the result.
        const Float3 origin = {c.side / 4, c.side / 4, -5};
        EXPECT_EQ(rayHitsTriangle(origin, {0, 0, 1}, a, b, d), c.hit) << "side " << c.side;
    }
}

// The quad is split along the diagonal from a to c: points with x > y fall in (a, b, c), points
// with y > x in (a, c, d).
TEST(RayHitsQuad, TriesTheSecondTriangle)
{
    const Float3 a = {0, 0, 0};
    const Float3 b = {1, 0, 0};
    const Float3 c = {1, 1, 0};
    const Float3 d = {0, 1, 0};
    const Float3 down = {0, 0, 1};
    EXPECT_TRUE(rayHitsQuad({0.8f, 0.2f, -1}, down, a, b, c, d)) << "in (a, b, c)";
    EXPECT_TRUE(rayHitsQuad({0.2f, 0.8f, -1}, down, a, b, c, d)) << "in (a, c, d) only";
    // Missing the first triangle here proves that the hit just above came from the second one.
    EXPECT_FALSE(rayHitsTriangle({0.2f, 0.8f, -1}, down, a, b, c));
    EXPECT_FALSE(rayHitsQuad({1.2f, 0.5f, -1}, down, a, b, c, d));
}

TEST(ProjectOntoPlane, DropsTheNormalPart)
{
    // Both axes have length 1 and are perpendicular, so plain dot products give the distances
    // along them.
    const PlaneAxes xy = {{1, 0, 0}, {0, 1, 0}};
    Float3 out{};
    // The offset from the plane's point is (3, 4, 7); its 7 along the normal is dropped and z
    // comes from the plane's point.
    projectOntoPlane({3, 4, 9}, {0, 0, 2}, xy, out);
    EXPECT_FLOAT_EQ(out.x, 3);
    EXPECT_FLOAT_EQ(out.y, 4);
    EXPECT_FLOAT_EQ(out.z, 2);

    // A slanted plane through (1, 1, 1) spanned by x and (0, 0.6, 0.8).
    const PlaneAxes slanted = {{1, 0, 0}, {0, 0.6f, 0.8f}};
    projectOntoPlane({2, 1, 6}, {1, 1, 1}, slanted, out);
    // d = (1, 0, 5): d.u = 1, d.v = 4, out = (1, 1, 1) + (1, 0, 0) + 4 (0, 0.6, 0.8).
    EXPECT_FLOAT_EQ(out.x, 2);
    EXPECT_FLOAT_EQ(out.y, 3.4f);
    EXPECT_FLOAT_EQ(out.z, 4.2f);
}

TEST(BasisToMatrix, RowsBecomeColumns)
{
    ViewBasis basis{};
    basis.rows[0] = {1, 2, 3};
    basis.rows[1] = {4, 5, 6};
    basis.rows[2] = {7, 8, 9};
    double matrix[16];
    // Filling with -1 first shows that the zeros and the final 1 are written too, not left over
    // from the caller's array.
    for (double& m : matrix) m = -1;
    basisToMatrix(basis, matrix);
    const double expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], expected[i]) << i;
}

TEST(PackedColours, RedInTheLowestByte)
{
    // Starting from all bits set shows that the old value is replaced, not merged with the new
    // channels.
    int32_t packed = -1;
    colourToPacked({1, 0, 0}, packed);
    EXPECT_EQ(packed, 0x0000FF);
    colourToPacked({0, 0, 1}, packed);
    EXPECT_EQ(packed, 0xFF0000);
    colourToPacked({0.5f, 0.25f, 0.999f}, packed);  // 127.5, 63.75, 254.7 truncated
    // The truncated channels are 127 = 0x7F, 63 = 0x3F and 254 = 0xFE, from the lowest byte up;
    // rounding would have given 0xFF4080.
    EXPECT_EQ(packed, 0xFE3F7F);
    // A wild component is held at the int32 limit before the packing: 0x7FFFFFFF
    // in the low channel's place, nothing of it spilling over the conversion.
    colourToPacked({1e30f, 0, 0}, packed);
    EXPECT_EQ(packed, 0x7FFFFFFF);

    Float3 colour{};
    colourFromPacked(0x00FF0000, colour);
    EXPECT_FLOAT_EQ(colour.x, 0);
    EXPECT_FLOAT_EQ(colour.y, 0);
    EXPECT_FLOAT_EQ(colour.z, 1);
    // The three bytes differ, so a mixed-up channel order would show.
    colourFromPacked(0x00336699, colour);
    EXPECT_FLOAT_EQ(colour.x, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(colour.y, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(colour.z, 0x33 / 255.0f);
    // Signed remainders of arithmetic shifts: -1 gives -1/255 everywhere.
    colourFromPacked(-1, colour);
    EXPECT_FLOAT_EQ(colour.x, -1 / 255.0f);
    EXPECT_FLOAT_EQ(colour.z, -1 / 255.0f);
}

TEST(SwapRedBlue, ExchangesBytesZeroAndTwoAtEachStride)
{
    uint8_t rgba[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Three pixels of four bytes: the fourth byte of each, 4, 8 and 12, stays in place.
    swapRedBlue(rgba, 3, 4);
    const uint8_t expected[] = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rgba[i], expected[i]) << i;

    // Two pixels of three bytes end at the sixth byte; the seventh is a guard that must stay 7.
    uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7};
    swapRedBlue(rgb, 2, 3);
    const uint8_t expectedRgb[] = {3, 2, 1, 6, 5, 4, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rgb[i], expectedRgb[i]) << i;

    // A zero or negative pixel count must change nothing. Bytes 0 and 2 are checked because a swap
    // would exchange them.
    uint8_t untouched[] = {1, 2, 3};
    swapRedBlue(untouched, 0, 3);
    swapRedBlue(untouched, -2, 3);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(untouched[2], 3);
}

}  // namespace
