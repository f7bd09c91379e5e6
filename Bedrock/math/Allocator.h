#pragma once

#include <cstddef>

// An allocator that carves its allocations out of one large block of memory.
class Allocator
{
public:
    explicit        Allocator(size_t totalSize);
    virtual         ~Allocator();

    virtual void*   Allocate(size_t size, size_t alignment) = 0;
    virtual void    Free(void* pointer) = 0;
    virtual void    Init() = 0;

    size_t          GetTotalSize() const { return totalSize; }
    size_t          GetUsed() const { return used; }
    size_t          GetPeak() const { return peak; }

protected:
    size_t          totalSize;
    size_t          used;
    size_t          peak;
};
