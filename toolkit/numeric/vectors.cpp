// Vector arithmetic in double, rounded to float per component on the way out.
#include "toolkit/numeric/vectors.h"

#include <cmath>  // Required for: exp(), log(), sqrt()

#include "ground/helpers/number_text.h"

// Most routines here widen their float operands to double, do the sums and products there, and
// round once to float as the result is stored. The Double3 functions skip that last rounding so
// that longer computations can chain them. The Float3 difference and cross product are built on
// them and round through toFloat3. The two normalizing functions change their argument in place
// and leave it alone when its length is zero. The tests at the end share one signed cross product,
// whose sign tells on which side of a line a point lies.
Float3& setFloat3(Float3& v, float x, float y, float z)
{
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

Float3 addFloat3(const Float3& a, const Float3& b)
{
    return {float(double(a.x) + b.x), float(double(a.y) + b.y), float(double(a.z) + b.z)};
}

Double3 toDouble3(const Float3& v) { return {v.x, v.y, v.z}; }

Double3 subDouble3(const Double3& a, const Double3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Double3 crossDouble3(const Double3& a, const Double3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dotDouble3(const Double3& a, const Double3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

static Float3 toFloat3(const Double3& v) { return {float(v.x), float(v.y), float(v.z)}; }

Float3 subFloat3(const Float3& a, const Float3& b) { return toFloat3(subDouble3(toDouble3(a), toDouble3(b))); }

Float3 scaleFloat3(const Float3& a, float s)
{
    return {float(double(s) * a.x), float(double(s) * a.y), float(double(s) * a.z)};
}

Float3 crossFloat3(const Float3& a, const Float3& b)
{
    return toFloat3(crossDouble3(toDouble3(a), toDouble3(b)));
}

float dotFloat3(const Float3& a, float x, float y, float z)
{
    return float(double(a.x) * x + double(a.y) * y + double(a.z) * z);
}

void normalize3(Float3& v)
{
    // Squares of finite floats neither overflow nor vanish in double, so for finite input d is 0
    // only when all three components are 0.
    const double d = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
    if (d == 0.0) return;
    // This is the square root of d taken through logarithms: for (3, 4, 0), d is 25, half its
    // logarithm is about 1.609, and exp gives about 5. A zero d has to be turned away first, as
    // its logarithm is minus infinity.
    const float length = float(std::exp(std::log(d) * 0.5));
    if (length == 0.0f) return;
    const double inverse = 1.0 / length;
    v.x = float(v.x * inverse);
    v.y = float(v.y * inverse);
    v.z = float(v.z * inverse);
}

std::string float3Label(const Float3& v)
{
    return "x=" + formatFloat2(v.x) + " y=" + formatFloat2(v.y) + " z=" + formatFloat2(v.z);
}

void setFloat2(Float2& v, float x, float y)
{
    v.x = x;
    v.y = y;
}

Float2 addFloat2(const Float2& a, const Float2& b) { return {float(double(a.x) + b.x), float(double(a.y) + b.y)}; }
Float2 subFloat2(const Float2& a, const Float2& b) { return {float(double(a.x) - b.x), float(double(a.y) - b.y)}; }
Float2 scaleFloat2(const Float2& a, float s) { return {float(double(s) * a.x), float(double(s) * a.y)}; }

float dotFloat2(const Float2& a, float x, float y) { return float(double(a.x) * x + double(a.y) * y); }

float lengthFloat2(const Float2& a) { return float(std::sqrt(double(a.x) * a.x + double(a.y) * a.y)); }

void normalizeFloat2(Float2& a)
{
    const float length = lengthFloat2(a);
    if (length == 0.0f) return;
    const double inverse = 1.0 / length;
    a.x = float(a.x * inverse);
    a.y = float(a.y * inverse);
}

bool isLeftOf(float ax, float ay, float bx, float by, float px, float py)
{
    // The value is the cross product of b - a and p - a. With a = (0, 0) and b = (1, 0), the point
    // (0, 1) gives 1 and counts as left, while (0, -1) gives -1 and does not.
    return (double(bx) - ax) * (double(py) - ay) - (double(by) - ay) * (double(px) - ax) >= 0.0;
}

bool isInsideTriangle2D(float px, float py, float ax, float ay, float bx, float by, float cx, float cy)
{
    const double doubledArea = (double(bx) - ax) * (double(cy) - ay) - (double(by) - ay) * (double(cx) - ax);
    // Without this exit, three equal corners would make every edge test 0 >= 0 and so accept any
    // finite point.
    if (doubledArea == 0.0) return false;
    // This passes for inner points when the corners turn counterclockwise; clockwise corners need
    // the reversed edges below.
    const bool leftOfAll = isLeftOf(ax, ay, bx, by, px, py) && isLeftOf(bx, by, cx, cy, px, py) &&
                           isLeftOf(cx, cy, ax, ay, px, py);
    // The same edges walked backwards: p is left of them when it is right of (or on) the forward ones.
    const bool rightOfAll = isLeftOf(bx, by, ax, ay, px, py) && isLeftOf(cx, cy, bx, by, px, py) &&
                            isLeftOf(ax, ay, cx, cy, px, py);
    return leftOfAll || rightOfAll;
}
