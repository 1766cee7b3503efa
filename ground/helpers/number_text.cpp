#include "ground/helpers/number_text.h"

#include <cstdio>  // Required for: snprintf()

// A float printed with "%f" stays well below 100 bytes (FLT_MAX has 39 digits).
static std::string formatWith(const char* format, double value)
{
    char text[100];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatInt(int value)
{
    char text[100];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

std::string formatFloat(float value) { return formatWith("%f", value); }
std::string formatFloat2(float value) { return formatWith("%.2f", value); }
