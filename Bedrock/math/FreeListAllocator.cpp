/*
 * Hands out aligned pieces of one block and keeps the free regions in a list whose nodes are
 * written into the free memory itself. Allocate cuts a piece from a region and puts a header with
 * its full size and gap just before the returned address. Free reads that header, returns the
 * region to the list and merges it with free neighbours. The list stays in address order, which
 * merging and the checks in IsOurs depend on. Nothing here locks, so calls on one allocator must
 * not overlap.
 */
#include "math/FreeListAllocator.h"

#include <cstdio>
#include <cstring>

namespace
{
    constexpr size_t GLOBAL_SIZE = 1000000000;

    // Built during the library's static initialisation rather than on first use.
    [[maybe_unused]] FreeListAllocator& globalAtLoad = GetGlobalAllocator();

    // Addresses are compared as integers because ordering pointers into unrelated memory is not
    // defined by the language, and Free may be handed such a pointer.
    uintptr_t AddressOf(const char* pointer)
    {
        return reinterpret_cast<uintptr_t>(pointer);
    }

    // Distance from the start of a region to the allocation: a multiple of the
    // alignment past the start's remainder, never 0, and at least a header's
    // worth. False when the header's signed byte could not hold it.
    bool AlignmentGap(const char* region, size_t alignment, size_t& gap)
    {
        // Taking a header of 9 bytes, alignment 8 and a region on a multiple of 8: the candidate
        // is 8, one byte is missing, and one more step makes it 16.
        size_t candidate = alignment - AddressOf(region) % alignment;
        if (candidate < FreeListAllocator::HEADER_SIZE)
        {
            const size_t missing = FreeListAllocator::HEADER_SIZE - candidate;
            candidate += alignment * ((missing + alignment - 1) / alignment);
        }
        if (candidate - FreeListAllocator::HEADER_SIZE > INT8_MAX)
        {
            return false;
        }
        gap = candidate;
        return true;
    }
}

// Holds no memory until Init; before that the list is empty and Allocate returns null.
FreeListAllocator::FreeListAllocator(size_t totalSize, Policy policy)
    : Allocator(totalSize), start(nullptr), policy(policy), freeList(nullptr)
{
}

// Takes ownership of the block, which must come from new char[] and hold totalSize bytes.
FreeListAllocator::FreeListAllocator(size_t totalSize, Policy policy, char* block)
    : Allocator(totalSize), start(block), policy(policy), freeList(nullptr)
{
    FreeListAllocator::Reset();
}

FreeListAllocator::~FreeListAllocator()
{
    delete[] start;
}

void FreeListAllocator::Init()
{
    delete[] start;
    // Cleared before the new request: if that throws, the destructor must not delete the old block
    // again.
    start = nullptr;
    freeList = nullptr;
    start = new char[totalSize];
    Reset();
}

// Forgets every allocation and turns the whole block into one free region. A block too small for a
// node leaves the list empty.
void FreeListAllocator::Reset()
{
    used = 0;
    peak = 0;
    freeList = nullptr;
    if (start != nullptr && totalSize >= NODE_SIZE)
    {
        WriteNode(start, totalSize, nullptr);
        freeList = start;
    }
}

void* FreeListAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
    {
        return nullptr;
    }

    char* chosen = nullptr;
    char* chosenPrevious = nullptr;
    size_t chosenGap = 0;
    size_t chosenLeftover = 0;
    char* previous = nullptr;
    // The step expression also runs on continue, so previous stays directly behind region even
    // when a region is skipped.
    for (char* region = freeList; region != nullptr; previous = region, region = NextRegion(region))
    {
        size_t gap = 0;
        if (!AlignmentGap(region, alignment, gap))
        {
            continue;
        }
        const size_t regionSize = RegionSize(region);
        // The first test keeps the subtraction in the second from wrapping around. A region of 64
        // with a gap of 16 takes 48 bytes but not 49.
        if (regionSize < gap || regionSize - gap < size)
        {
            continue;
        }
        const size_t leftover = regionSize - gap - size;
        // Strictly smaller, so among equal fits the lowest address wins.
        if (chosen == nullptr || leftover < chosenLeftover)
        {
            chosen = region;
            chosenPrevious = previous;
            chosenGap = gap;
            chosenLeftover = leftover;
        }
        if (policy != BEST_FIT)
        {
            break;
        }
    }
    if (chosen == nullptr)
    {
        return nullptr;
    }

    const size_t regionSize = RegionSize(chosen);
    size_t required = size + chosenGap;
    // Read before anything is written, because the header may overlay this node.
    char* successor = NextRegion(chosen);
    if (regionSize - required >= NODE_SIZE)
    {
        char* const rest = chosen + required;
        WriteNode(rest, regionSize - required, successor);
        successor = rest;
    }
    else
    {
        // Too small to hold a node: it goes out with the allocation and comes back with it.
        required = regionSize;
    }
    Link(chosenPrevious, successor);

    char* const header = chosen + chosenGap - HEADER_SIZE;
    const int8_t gapByte = static_cast<int8_t>(chosenGap - HEADER_SIZE);
    std::memcpy(header, &required, sizeof(required));
    std::memcpy(header + sizeof(required), &gapByte, sizeof(gapByte));

    // Counts the whole piece, gap and header included, so Free can subtract the stored size
    // exactly.
    used += required;
    if (used > peak)
    {
        peak = used;
    }
    return chosen + chosenGap;
}

void FreeListAllocator::Free(void* pointer)
{
    if (pointer == nullptr)
    {
        return;
    }
    char* const allocation = static_cast<char*>(pointer);
    // Checked before the header is read, which could otherwise lie outside the block. The end
    // address itself is allowed, since an allocation of size 0 can sit there.
    if (start == nullptr || AddressOf(allocation) < AddressOf(start) + HEADER_SIZE
        || AddressOf(allocation) > AddressOf(start) + totalSize)
    {
        std::fprintf(stderr, "FreeListAllocator: %p is not inside the block; not freed\n", pointer);
        return;
    }

    size_t blockSize = 0;
    int8_t gapByte = 0;
    std::memcpy(&blockSize, allocation - HEADER_SIZE, sizeof(blockSize));
    std::memcpy(&gapByte, allocation - HEADER_SIZE + sizeof(blockSize), sizeof(gapByte));
    if (!IsOurs(allocation, blockSize, gapByte))
    {
        std::fprintf(stderr, "FreeListAllocator: %p is not a live allocation; not freed\n", pointer);
        return;
    }
    char* const region = allocation - HEADER_SIZE - gapByte;

    char* previous = nullptr;
    char* next = freeList;
    while (next != nullptr && next <= region)
    {
        previous = next;
        next = NextRegion(next);
    }
    WriteNode(region, blockSize, next);
    Link(previous, region);
    used -= blockSize;

    // Merging with the next region first lets the step below pick up the enlarged size. Regions of
    // 64, 32 and 32 bytes in a row thus become one of 128.
    if (next != nullptr && region + blockSize == next)
    {
        WriteNode(region, blockSize + RegionSize(next), NextRegion(next));
    }
    if (previous != nullptr && previous + RegionSize(previous) == region)
    {
        WriteNode(previous, RegionSize(previous) + RegionSize(region), NextRegion(region));
    }
}

// The header must describe a region inside the block that overlaps no free
// region; a second Free of the same address fails this, since its header then
// lies inside a free region.
bool FreeListAllocator::IsOurs(const char* pointer, size_t blockSize, int gap) const
{
    // The sign is tested first, because a negative gap would turn into a huge value in the
    // unsigned sum.
    if (gap < 0 || AddressOf(pointer) - AddressOf(start) < HEADER_SIZE + gap)
    {
        return false;
    }
    const uintptr_t region = AddressOf(pointer) - HEADER_SIZE - gap;
    const uintptr_t end = AddressOf(start) + totalSize;
    // Comparing with the space left avoids an overflow that region + blockSize could have with a
    // garbage size. A size above used would make the counter wrap.
    if (blockSize < HEADER_SIZE + gap || blockSize > end - region || blockSize > used)
    {
        return false;
    }
    for (const char* other = freeList; other != nullptr; other = NextRegion(other))
    {
        const uintptr_t freeStart = AddressOf(other);
        if (freeStart < region + blockSize && region < freeStart + RegionSize(other))
        {
            return false;
        }
        // The list is sorted, so no later region can overlap.
        if (freeStart >= region + blockSize)
        {
            break;
        }
    }
    return true;
}

size_t FreeListAllocator::RegionSize(const char* region)
{
    size_t size = 0;
    // Copied bytewise because a region can start at any address: an odd-sized allocation leaves
    // its remainder unaligned.
    std::memcpy(&size, region, sizeof(size));
    return size;
}

char* FreeListAllocator::NextRegion(const char* region)
{
    char* next = nullptr;
    std::memcpy(&next, region + sizeof(size_t), sizeof(next));
    return next;
}

void FreeListAllocator::WriteNode(char* region, size_t size, char* next)
{
    std::memcpy(region, &size, sizeof(size));
    SetNext(region, next);
}

void FreeListAllocator::SetNext(char* region, char* next)
{
    std::memcpy(region + sizeof(size_t), &next, sizeof(next));
}

// Makes region the successor of previous, or the head of the list when previous is null. Allocate
// also uses it to unlink a region by passing its successor.
void FreeListAllocator::Link(char* previous, char* region)
{
    if (previous == nullptr)
    {
        freeList = region;
    }
    else
    {
        SetNext(previous, region);
    }
}

FreeListAllocator& GetGlobalAllocator()
{
    // Built once, on the first call, even if another static initialiser makes it. The allocator
    // owns the array and deletes it when it is destroyed at exit.
    static FreeListAllocator global(GLOBAL_SIZE, FreeListAllocator::FIRST_FIT, new char[GLOBAL_SIZE]);
    return global;
}
