/*
 * Puts the bounds in order, then draws from a distribution built for that call, so only the
 * caller's generator carries state between draws.
 */
#include "infrastructure/BoundedDraw.h"

#include <utility>

double DrawBetween(std::mt19937& generator, double a, double b)
{
    if (a > b)
    {
        std::swap(a, b);
    }
    return std::uniform_real_distribution<double>(a, b)(generator);
}

int DrawIntBetween(std::mt19937& generator, int a, int b)
{
    if (a > b)
    {
        std::swap(a, b);
    }
    return std::uniform_int_distribution<int>(a, b)(generator);
}
