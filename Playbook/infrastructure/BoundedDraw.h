#pragma once

#include <random>

// Uniform draws between two bounds given in either order. The standard
// distributions are undefined for a minimum above the maximum, so a reversed
// pair is swapped first.
double DrawBetween(std::mt19937& generator, double a, double b);
// Inclusive of both bounds.
int    DrawIntBetween(std::mt19937& generator, int a, int b);
