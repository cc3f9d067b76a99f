// Appends numbers to a text exactly as the C library's printf prints them
// with "%f" and "%d": the save writer's formats. Floats of the range a city
// uses are rounded to six decimals by exact integer arithmetic, the way
// printf rounds the exact binary value (half to even); the rest, and
// doubles, go to snprintf.
#pragma once
#include <string>

// printf("%f", double(v)), appended.
void appendFixed6(std::string& out, float v);
// printf("%f", v), appended.
void appendFixed6(std::string& out, double v);
// printf("%d", v), appended.
void appendInt(std::string& out, int v);
