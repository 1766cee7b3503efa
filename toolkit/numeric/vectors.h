// Two- and three-component float vectors, their arithmetic and a plane
// orientation test. Pure functions: no state, no GL, safe from any thread.
// Arithmetic runs in double and each component is rounded to float when stored.
#pragma once
#include <string>

struct Float3 {
    float x;
    float y;
    float z;
};

struct Float2 {
    float x;
    float y;
};

// The same arithmetic kept in double between the steps of a computation that
// must not round to float on the way (the ray and triangle test).
struct Double3 {
    double x;
    double y;
    double z;
};

// pi to the precision of a double.
constexpr double PI = 3.14159265358979323846;

// v = (x, y, z); returns v.
Float3& setFloat3(Float3& v, float x, float y, float z);
Float3 addFloat3(const Float3& a, const Float3& b);
Float3 subFloat3(const Float3& a, const Float3& b);   // a - b
Float3 scaleFloat3(const Float3& a, float s);
Float3 crossFloat3(const Float3& a, const Float3& b);
// a . (x, y, z): the second operand as three numbers.
float dotFloat3(const Float3& a, float x, float y, float z);
// Scales v to unit length in place; a zero vector (or one whose length rounds
// to 0) is left as it is.
void normalize3(Float3& v);
// "x=1.00 y=2.00 z=3.00", each number with "%.2f".
std::string float3Label(const Float3& v);

Double3 toDouble3(const Float3& v);
Double3 subDouble3(const Double3& a, const Double3& b);  // a - b
Double3 crossDouble3(const Double3& a, const Double3& b);
double dotDouble3(const Double3& a, const Double3& b);

void setFloat2(Float2& v, float x, float y);
Float2 addFloat2(const Float2& a, const Float2& b);
Float2 subFloat2(const Float2& a, const Float2& b);   // a - b
Float2 scaleFloat2(const Float2& a, float s);
float dotFloat2(const Float2& a, float x, float y);
float lengthFloat2(const Float2& a);
// Scales a to unit length in place; a zero vector is left as it is.
void normalizeFloat2(Float2& a);

// True when p lies left of the directed line a -> b, or on it.
bool isLeftOf(float ax, float ay, float bx, float by, float px, float py);
// True when p lies inside the triangle a, b, c or on its edges, whichever way
// the corners turn. A triangle of no area (corners on one line) contains nothing.
bool isInsideTriangle2D(float px, float py, float ax, float ay, float bx, float by, float cx, float cy);
