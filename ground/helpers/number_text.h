// Numbers turned into text for drawing.
#pragma once
#include <string>

std::string formatInt(int value);        // "%d"
std::string formatFloat(float value);    // "%f", six decimals
std::string formatFloat2(float value);   // "%.2f"
