#include "math/Random.h"

namespace MathLib
{

namespace
{

// A linear congruential generator whose 15-bit results keep the 0..32767
// range every caller reduces from.
unsigned randState = 1;

}

int Rand()
{
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFFu);
}

int RandBelow(const int n)
{
    return n > 0 ? Rand() % n : 0;
}

void SeedRand(unsigned seed)
{
    randState = seed;
}

}
