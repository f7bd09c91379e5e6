#pragma once

#include "math/Allocator.h"

#include <cstdint>

// Allocations come from an address-ordered list of free regions kept inside
// the block itself. A free region starts with a 16-byte node: its size (node
// included), then the address of the next free region. Every allocation has a
// 16-byte header just below it: the size of the whole region taken, then one
// signed byte, the distance from the start of that region to the header.
// Nodes and headers may sit at any address, so they are read and written
// bytewise.
class FreeListAllocator : public Allocator
{
public:
    enum Policy : int32_t
    {
        FIRST_FIT = 0,
        BEST_FIT = 1
    };

    static constexpr size_t NODE_SIZE = 16;
    static constexpr size_t HEADER_SIZE = 16;

                    FreeListAllocator(size_t totalSize, Policy policy);
                    ~FreeListAllocator() override;

                    FreeListAllocator(const FreeListAllocator&) = delete;
    FreeListAllocator& operator=(const FreeListAllocator&) = delete;

    // Null when no free region fits or the alignment is 0. A region whose
    // alignment gap would not fit the header's signed byte does not fit.
    void*           Allocate(size_t size, size_t alignment) override;
    // Null is ignored, and so is an address that cannot have come from Allocate.
    void            Free(void* pointer) override;
    void            Init() override;
    virtual void    Reset();

    const char*     GetStart() const { return start; }
    Policy          GetPolicy() const { return policy; }
    const char*     GetFreeList() const { return freeList; }

    static size_t   RegionSize(const char* region);
    static char*    NextRegion(const char* region);

private:
    friend FreeListAllocator& GetGlobalAllocator();

    // Takes ownership of a block of totalSize bytes made with new char[].
                    FreeListAllocator(size_t totalSize, Policy policy, char* block);

    char*           start;
    Policy          policy;
    char*           freeList;

    static void     WriteNode(char* region, size_t size, char* next);
    static void     SetNext(char* region, char* next);
    void            Link(char* previous, char* region);
    bool            IsOurs(const char* pointer, size_t blockSize, int gap) const;
};

// The engine's one free-list allocator: 1000000000 bytes, first fit, made
// while the library loads.
FreeListAllocator&  GetGlobalAllocator();
