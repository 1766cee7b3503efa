/// @file
/// Two- and three-component float vectors, their arithmetic and a plane
/// orientation test. Pure functions: no state, no GL, safe from any thread.
/// Arithmetic runs in double and each component is rounded to float when stored.
#pragma once
#include <string>

/// A point or direction in the scene, or a colour (r, g, b in x, y, z).
struct Float3 {
    float x;  ///< first component
    float y;  ///< second component
    float z;  ///< third component
};

/// A point or direction in a plane.
struct Float2 {
    float x;  ///< first component
    float y;  ///< second component
};

/// The same arithmetic kept in double between the steps of a computation that
/// must not round to float on the way (the ray and triangle test).
struct Double3 {
    double x;  ///< x component
    double y;  ///< y component
    double z;  ///< z component
};

/// pi to the precision of a double.
constexpr double PI = 3.14159265358979323846;

/// v = (x, y, z); returns v.
Float3& setFloat3(Float3& v, float x, float y, float z);
Float3 addFloat3(const Float3& a, const Float3& b);   ///< a + b
Float3 subFloat3(const Float3& a, const Float3& b);   ///< a - b
Float3 scaleFloat3(const Float3& a, float s);         ///< a times s
Float3 crossFloat3(const Float3& a, const Float3& b); ///< The cross product a x b.
/// a . (x, y, z): the second operand as three numbers.
float dotFloat3(const Float3& a, float x, float y, float z);
/// Scales v to unit length in place; a zero vector (or one whose length rounds
/// to 0) is left as it is.
void normalize3(Float3& v);
/// "x=1.00 y=2.00 z=3.00", each number with "%.2f".
std::string float3Label(const Float3& v);

Double3 toDouble3(const Float3& v);                       ///< v in double precision
Double3 subDouble3(const Double3& a, const Double3& b);   ///< a - b
Double3 crossDouble3(const Double3& a, const Double3& b); ///< a x b
double dotDouble3(const Double3& a, const Double3& b);    ///< a . b

void setFloat2(Float2& v, float x, float y);          ///< v = (x, y).
Float2 addFloat2(const Float2& a, const Float2& b);   ///< a + b
Float2 subFloat2(const Float2& a, const Float2& b);   ///< a - b
Float2 scaleFloat2(const Float2& a, float s);         ///< a times s
float dotFloat2(const Float2& a, float x, float y);   ///< a . (x, y)
float lengthFloat2(const Float2& a);                  ///< The length of a.
/// Scales a to unit length in place; a zero vector is left as it is.
void normalizeFloat2(Float2& a);

/// True when p lies left of the directed line a -> b, or on it.
bool isLeftOf(float ax, float ay, float bx, float by, float px, float py);
/// True when p lies inside the triangle a, b, c or on its edges, whichever way
/// the corners turn. A triangle of no area (corners on one line) contains nothing.
bool isInsideTriangle2D(float px, float py, float ax, float ay, float bx, float by, float cx, float cy);
