/*
 * Keeps only byte counters; taking and releasing memory is left to derived classes.
 */
#include "math/Allocator.h"

Allocator::Allocator(size_t totalSize)
    : totalSize(totalSize), used(0), peak(0)
{
}

Allocator::~Allocator()
{
    totalSize = 0;
}
