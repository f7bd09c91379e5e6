#pragma once

namespace MathLib
{

// The one random sequence of gameplay: sound variants, AI draws, debris.
// Every run draws the same numbers, as a program that never seeds does;
// tests seed it again to start from the same point.
const int cRandMax = 32767;

// The next number, 0 to cRandMax.
int  Rand();
// The next number reduced below n (Rand() % n); 0, drawing nothing, when n is
// 0 or less.
int  RandBelow(int n);
// Starts the sequence again from seed; 1 is the start-up seed.
void SeedRand(unsigned seed);

}
