/*
 * Tests a free-list allocator: where it places blocks, what it writes in front of them, how
 * released regions merge, and what it refuses. The fixture builds and initialises an allocator,
 * and the tests compare its free list, headers and counters with worked values, using offsets from
 * the block's start so that they don't depend on its address. A long random run then drives the
 * allocator side by side with a simple model built on std::map, and the two must agree at each
 * step. The last test looks at the global allocator.
 */
#include "math/FreeListAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace
{

// (offset from the block's start, size) of every free region, in list order.
using Regions = std::vector<std::pair<size_t, size_t>>;

// A decoded copy of what stands in front of an allocation. The gap is widened to int so that test
// output shows a number, not a character.
struct Header
{
    // Counts the whole block, not just the bytes asked for: 100 bytes behind a 16-byte gap give
    // 116.
    size_t  blockSize;
    int     gap;
};

// Follows the allocator's own links, so comparing the result with an ascending list also checks
// the order of the list. A block that is used up gives an empty result.
Regions FreeRegions(const FreeListAllocator& allocator)
{
    Regions regions;
    for (const char* region = allocator.GetFreeList(); region != nullptr; region = FreeListAllocator::NextRegion(region))
    {
        regions.emplace_back(region - allocator.GetStart(), FreeListAllocator::RegionSize(region));
    }
    return regions;
}

Header HeaderOf(const void* allocation)
{
    const char* const header = static_cast<const char*>(allocation) - FreeListAllocator::HEADER_SIZE;
    Header result = {};
    int8_t gap = 0;
    // Copied with memcpy because a header need not be aligned: an allocation at offset 46 has its
    // header at offset 30.
    std::memcpy(&result.blockSize, header, sizeof(result.blockSize));
    std::memcpy(&gap, header + sizeof(size_t), sizeof(gap));
    result.gap = gap;
    return result;
}

size_t Offset(const FreeListAllocator& allocator, const void* pointer)
{
    return static_cast<const char*>(pointer) - allocator.GetStart();
}

// The smallest distance of at least one header from address to a multiple of alignment.
size_t ExpectedGap(uintptr_t address, size_t alignment)
{
    // Starting at the header size guarantees room for the header. Alignment must not be zero, as
    // the loop divides by it. An address 4 past a multiple of 16 with alignment 8 gives 20, since
    // 4 + 20 = 24.
    size_t gap = FreeListAllocator::HEADER_SIZE;
    while ((address + gap) % alignment != 0)
    {
        ++gap;
    }
    return gap;
}

class FreeListTest : public ::testing::Test
{
protected:
    void Make(size_t size, FreeListAllocator::Policy policy)
    {
        // Replaces any earlier allocator, so a test can call this in a loop and start each case
        // with a fresh block; pointers from the previous one must not be used afterwards.
        allocator = std::make_unique<FreeListAllocator>(size, policy);
        allocator->Init();
        // The literal offsets in the tests hold only for a start that is a multiple of 16. A
        // failure here leaves Make but does not stop the calling test.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(allocator->GetStart()) % 16, 0u);
    }

    std::unique_ptr<FreeListAllocator> allocator;
};

TEST_F(FreeListTest, FirstAllocationOfAFreshBlock)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    void* const p = allocator->Allocate(100, 16);

    // The block takes 16 + 100 = 116 bytes, which leaves 1024 - 116 = 908 free.
    ASSERT_EQ(p, allocator->GetStart() + 16);
    EXPECT_EQ(HeaderOf(p).blockSize, 116u);
    EXPECT_EQ(HeaderOf(p).gap, 0);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{116, 908}}));
    EXPECT_EQ(allocator->GetUsed(), 116u);
    EXPECT_EQ(allocator->GetPeak(), 116u);
}

TEST_F(FreeListTest, GapIsWholeAlignmentsCoveringTheHeader)
{
    // The first allocation moves the free region to offset 'shift' of a 16-aligned block.
    struct Case
    {
        size_t  firstSize;
        size_t  alignment;
        size_t  expectedGap;
    };
    const std::vector<Case> cases = {
        {0, 8, 16},     // aligned region: 8, grown to 16
        {0, 16, 16},
        {0, 1, 16},
        {4, 8, 20},     // region at 20: 4, grown to 20
        {4, 4, 16},
        {8, 16, 24},    // region at 24: 8, grown to 24
        {13, 2, 17},    // region at 29: 1, grown to 17
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "first " << c.firstSize << " alignment " << c.alignment);
        Make(1024, FreeListAllocator::FIRST_FIT);
        allocator->Allocate(c.firstSize, 16);
        // Read before the next allocation, which moves the region on. A first size of 13 plus its
        // 16-byte header puts it at 29.
        const size_t region = FreeRegions(*allocator).front().first;

        void* const p = allocator->Allocate(10, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Offset(*allocator, p), region + c.expectedGap);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
        // The header stores only the part of the gap beyond its own 16 bytes, so a gap of 20 is
        // stored as 4.
        EXPECT_EQ(HeaderOf(p).gap, static_cast<int>(c.expectedGap - 16));
        EXPECT_EQ(HeaderOf(p).blockSize, 10 + c.expectedGap);
    }
}

TEST_F(FreeListTest, LargeAlignmentsAreRefusedWhenTheGapOutgrowsTheHeaderByte)
{
    for (const size_t alignment : {size_t(0), size_t(128), size_t(144), size_t(256), size_t(1000), size_t(4096)})
    {
        SCOPED_TRACE(alignment);
        // Large enough to hold even the gap for alignment 4096, so a refusal cannot come from a
        // lack of space.
        Make(16384, FreeListAllocator::FIRST_FIT);
        void* const p = allocator->Allocate(8, alignment);
        // Zero is tested first because ExpectedGap would divide by it. The rest depends on where
        // the block lands: from a 16-aligned start, alignment 128 needs at most 128 - 16 = 112
        // beyond the header and is accepted, while 256 may need up to 240, more than the 127 a
        // signed byte holds.
        if (alignment == 0 || ExpectedGap(reinterpret_cast<uintptr_t>(allocator->GetStart()), alignment) - 16 > 127)
        {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(allocator->GetUsed(), 0u);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
    }
}

// Free regions of 300, 140 and 200 bytes at multiples of 16, kept apart by
// live allocations; the block is used up exactly.
class FitPolicyTest : public FreeListTest
{
protected:
    void MakeThreeHoles(FreeListAllocator::Policy policy)
    {
        Make(752, policy);
        void* const a = allocator->Allocate(284, 16);   // [0, 300)
        // Offset 300 is 4 short of a multiple of 16, so the gap grows to 20 and this spacer takes
        // 20 + 16 = 36 bytes.
        allocator->Allocate(16, 16);                    // [300, 336)
        void* const b = allocator->Allocate(124, 16);   // [336, 476)
        allocator->Allocate(16, 16);                    // [476, 512)
        void* const c = allocator->Allocate(184, 16);   // [512, 712)
        allocator->Allocate(16, 16);                    // [712, 752)
        // With nothing left over, the free list checked below consists of the three released holes
        // alone.
        ASSERT_EQ(allocator->GetFreeList(), nullptr);
        allocator->Free(a);
        allocator->Free(b);
        allocator->Free(c);
        ASSERT_EQ(FreeRegions(*allocator), (Regions{{0, 300}, {336, 140}, {512, 200}}));
    }
};

TEST_F(FitPolicyTest, BestFitTakesTheTightestRegionFirstFitTheFirst)
{
    struct Case
    {
        FreeListAllocator::Policy   policy;
        size_t                      expectedOffset;
        Regions                     expectedRegions;
    };
    // 100 bytes need 116, leaving 184, 24 or 84 bytes in the three holes. Best fit therefore takes
    // the middle one and keeps 24 bytes at 336 + 116 = 452; first fit takes the hole at 0.
    const std::vector<Case> cases = {
        {FreeListAllocator::BEST_FIT, 336 + 16, {{0, 300}, {452, 24}, {512, 200}}},
        {FreeListAllocator::FIRST_FIT, 16, {{116, 184}, {336, 140}, {512, 200}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.policy);
        MakeThreeHoles(c.policy);
        const size_t usedBefore = allocator->GetUsed();
        void* const p = allocator->Allocate(100, 16);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Offset(*allocator, p), c.expectedOffset);
        EXPECT_EQ(FreeRegions(*allocator), c.expectedRegions);
        EXPECT_EQ(allocator->GetUsed(), usedBefore + 116);
    }
}

TEST_F(FitPolicyTest, BestFitPrefersTheEarlierRegionOnEqualLeftovers)
{
    // Holes of 144, 208 and 144 bytes, each followed by a 32-byte allocation.
    Make(592, FreeListAllocator::BEST_FIT);
    std::vector<void*> holes;
    for (const size_t hole : {144, 208, 144})
    {
        // Offsets stay multiples of 16 here, so the gap is just the header and the block comes out
        // exactly as large as the hole.
        holes.push_back(allocator->Allocate(hole - 16, 16));
        allocator->Allocate(16, 16);
    }
    ASSERT_EQ(allocator->GetFreeList(), nullptr);
    for (void* const hole : holes)
    {
        allocator->Free(hole);
    }
    ASSERT_EQ(FreeRegions(*allocator), (Regions{{0, 144}, {176, 208}, {416, 144}}));

    // The first and last holes would both be left with 144 - 116 = 28 bytes, and the earlier one
    // must win.
    EXPECT_EQ(Offset(*allocator, allocator->Allocate(100, 16)), 16u);
    // The 28 bytes left of the first hole are too few now; the last hole beats the larger middle one.
    EXPECT_EQ(Offset(*allocator, allocator->Allocate(100, 16)), 416u + 16);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{116, 28}, {176, 208}, {532, 28}}));
}

TEST_F(FreeListTest, ReleaseAboveEveryFreeRegionIsAppendedAndReused)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    void* const low = allocator->Allocate(100, 16);         // [0, 116)
    allocator->Allocate(100, 16);                           // [116, 244)
    // Offset 244 is 12 short of 256, so the gap is 28, and 28 + 752 = 780 bytes reach the end of
    // the block exactly.
    void* const high = allocator->Allocate(752, 16);        // [244, 1024)
    ASSERT_EQ(allocator->GetFreeList(), nullptr);

    allocator->Free(low);
    allocator->Free(high);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 116}, {244, 780}}));

    // The region at 0 has only 116 bytes, so the search must go on to the appended one.
    void* const again = allocator->Allocate(500, 16);
    EXPECT_EQ(Offset(*allocator, again), 244u + 28);
}

TEST_F(FreeListTest, ReleaseMergesWithBothNeighbours)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    void* const a = allocator->Allocate(48, 16);    // [0, 64)
    void* const b = allocator->Allocate(48, 16);    // [64, 128)
    void* const c = allocator->Allocate(48, 16);    // [128, 192)
    allocator->Allocate(48, 16);                    // [192, 256)

    allocator->Free(a);
    allocator->Free(c);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 64}, {128, 64}, {256, 768}}));
    // b touches a free region on each side, so the three blocks of 64 bytes must become one region
    // of 192. Until now b kept the other two apart.
    allocator->Free(b);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 192}, {256, 768}}));
}

TEST_F(FreeListTest, RemainderTooSmallForANodeGoesWithTheAllocation)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    void* const p = allocator->Allocate(1000, 16);  // leaves 8 bytes
    ASSERT_NE(p, nullptr);
    // 1000 + 16 = 1016 would leave 8 bytes, too few for a free region. The header has to record
    // the full 1024, or releasing the block would lose those 8 bytes.
    EXPECT_EQ(HeaderOf(p).blockSize, 1024u);
    EXPECT_EQ(allocator->GetFreeList(), nullptr);
    EXPECT_EQ(allocator->GetUsed(), 1024u);

    allocator->Free(p);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 1024}}));
    EXPECT_EQ(allocator->GetUsed(), 0u);
}

TEST_F(FreeListTest, NothingFitsGivesNull)
{
    Make(1024, FreeListAllocator::BEST_FIT);
    // With the 16-byte header this needs 1025 bytes, one too many; 1008 below fits exactly.
    EXPECT_EQ(allocator->Allocate(1009, 16), nullptr);
    // Adding a gap to this size would wrap around to a small number, so it must be refused without
    // relying on that sum.
    EXPECT_EQ(allocator->Allocate(SIZE_MAX, 1), nullptr);
    ASSERT_NE(allocator->Allocate(1008, 16), nullptr);
    // Even an allocation of zero bytes needs room for its header.
    EXPECT_EQ(allocator->Allocate(0, 1), nullptr);
    EXPECT_EQ(allocator->GetUsed(), 1024u);

    // Init is not called on this one, so it has no block to allocate from.
    FreeListAllocator withoutBlock(1024, FreeListAllocator::FIRST_FIT);
    EXPECT_EQ(withoutBlock.Allocate(8, 8), nullptr);
}

TEST_F(FreeListTest, FreeIgnoresWhatItDidNotHandOut)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    void* const a = allocator->Allocate(100, 16);
    void* const b = allocator->Allocate(100, 16);
    allocator->Free(a);
    const Regions before = FreeRegions(*allocator);
    const size_t usedBefore = allocator->GetUsed();

    char outside[32] = {};
    const uintptr_t end = reinterpret_cast<uintptr_t>(allocator->GetStart()) + 1024;
    // Null, a block already released, memory that belongs to someone else, and an address past the
    // end. The last two are shifted by 16, so the place where a header would stand is inside the
    // array or exactly at the end of the block.
    void* const strangers[] = {nullptr, a, outside + 16, reinterpret_cast<void*>(end + 16)};
    for (void* const stranger : strangers)
    {
        allocator->Free(stranger);
        EXPECT_EQ(FreeRegions(*allocator), before);
        EXPECT_EQ(allocator->GetUsed(), usedBefore);
    }

    // b must still be released normally after the ignored calls; it then joins the regions on both
    // sides into the whole block.
    allocator->Free(b);
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 1024}}));
}

TEST_F(FreeListTest, ResetAndInitForgetEveryAllocation)
{
    Make(1024, FreeListAllocator::FIRST_FIT);
    allocator->Allocate(100, 16);
    allocator->Allocate(200, 8);
    allocator->Reset();
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 1024}}));
    EXPECT_EQ(allocator->GetUsed(), 0u);
    // Reset clears the peak too, unlike releasing blocks one by one, which leaves it as it was.
    EXPECT_EQ(allocator->GetPeak(), 0u);

    allocator->Allocate(100, 16);
    // A second Init, after the one in Make, must also start over from an empty block.
    allocator->Init();
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 1024}}));
    EXPECT_EQ(allocator->GetUsed(), 0u);
    EXPECT_EQ(allocator->GetTotalSize(), 1024u);
}

TEST_F(FreeListTest, ReleasingInAnyOrderLeavesOneRegion)
{
    // Forwards, backwards, every other block first, and from the middle outwards, so that merges
    // happen with the region before, the one after and both at once.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
        {1, 3, 5, 7, 0, 2, 4, 6},
        {3, 4, 2, 5, 1, 6, 0, 7},
    };
    for (const std::vector<int>& order : orders)
    {
        Make(1024, FreeListAllocator::FIRST_FIT);
        std::vector<void*> live;
        for (int i = 0; i < 8; ++i)
        {
            // Sizes run from 10 to 73 and alignments cycle through 1, 2, 4, 8 and 16, so the
            // blocks have uneven offsets and gaps.
            live.push_back(allocator->Allocate(10 + 9 * i, size_t(1) << (i % 5)));
        }
        const size_t peak = allocator->GetPeak();
        for (const int i : order)
        {
            allocator->Free(live[i]);
        }
        EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, 1024}}));
        EXPECT_EQ(allocator->GetUsed(), 0u);
        EXPECT_EQ(allocator->GetPeak(), peak);
    }
}

// The same placement rules over a std::map of free regions.
class ReferenceFreeList
{
public:
    // Regions are keyed by offset, but the real start address is kept as well because gaps depend
    // on actual addresses.
    ReferenceFreeList(uintptr_t start, size_t size, FreeListAllocator::Policy policy)
        : start(start), policy(policy)
    {
        regions[0] = size;
    }

    // Offset of the allocation, or SIZE_MAX when nothing fits.
    size_t Allocate(size_t size, size_t alignment)
    {
        auto chosen = regions.end();
        size_t chosenGap = 0;
        for (auto it = regions.begin(); it != regions.end(); ++it)
        {
            const size_t gap = ExpectedGap(start + it->first, alignment);
            // Skips regions whose gap cannot be stored in the header's signed byte, as well as
            // those that are too small. The gap is worked out per region, since it depends on
            // where the region starts.
            if (gap - 16 > 127 || it->second < gap + size)
            {
                continue;
            }
            // Compares the bytes left over. The strict < keeps the earlier region on a tie.
            if (chosen == regions.end() || it->second - gap - size < chosen->second - chosenGap - size)
            {
                chosen = it;
                chosenGap = gap;
            }
            if (policy == FreeListAllocator::FIRST_FIT)
            {
                break;
            }
        }
        if (chosen == regions.end())
        {
            return SIZE_MAX;
        }
        const size_t offset = chosen->first;
        size_t taken = size + chosenGap;
        // A tail of at least 16 bytes stays free; a smaller one goes with the allocation. Taking
        // 116 of 140 keeps a region of 24, while taking 1016 of 1024 hands out all 1024.
        if (chosen->second - taken >= 16)
        {
            regions[offset + taken] = chosen->second - taken;
        }
        else
        {
            taken = chosen->second;
        }
        // Inserting the tail above used a larger key and left this iterator valid, so only the old
        // region is removed.
        regions.erase(chosen);
        blocks[offset + chosenGap] = {offset, taken};
        used += taken;
        peak = std::max(peak, used);
        return offset + chosenGap;
    }

    // Only for offsets of live allocations: at throws for others.
    void Free(size_t allocation)
    {
        // Copies the pair, as the entry it came from is erased on the next line.
        const auto [offset, size] = blocks.at(allocation);
        blocks.erase(allocation);
        used -= size;
        auto it = regions.emplace(offset, size).first;
        const auto next = std::next(it);
        // The following region is merged first, so that its size is already included if the result
        // is then folded into the preceding one. Freeing [64, 128) between two free blocks of 64
        // gives 128, then 192.
        if (next != regions.end() && offset + size == next->first)
        {
            it->second += next->second;
            regions.erase(next);
        }
        if (it != regions.begin())
        {
            const auto previous = std::prev(it);
            if (previous->first + previous->second == it->first)
            {
                previous->second += it->second;
                regions.erase(it);
            }
        }
    }

    // The map is sorted by offset, so a match also shows that the allocator's list is in address
    // order.
    Regions FreeRegions() const
    {
        return Regions(regions.begin(), regions.end());
    }

    // allocation offset -> (region offset, region size)
    std::map<size_t, std::pair<size_t, size_t>> blocks;
    size_t used = 0;
    size_t peak = 0;

private:
    uintptr_t                   start;
    FreeListAllocator::Policy   policy;
    std::map<size_t, size_t>    regions;
};

// Combines the fixture with a policy parameter, so that the same test body runs once for each
// policy.
class FreeListModelTest : public FreeListTest, public ::testing::WithParamInterface<FreeListAllocator::Policy>
{
};

TEST_P(FreeListModelTest, LongRandomSequenceMatchesTheReference)
{
    constexpr size_t BLOCK = 1 << 16;
    Make(BLOCK, GetParam());
    ReferenceFreeList model(reinterpret_cast<uintptr_t>(allocator->GetStart()), BLOCK, GetParam());
    // A fixed seed repeats the same sequence of steps, so a reported step number can be reached
    // again.
    std::mt19937 random(20240611);
    std::vector<size_t> live;           // allocation offsets
    std::map<size_t, size_t> sizes;     // allocation offset -> bytes asked for

    // The assertion inside returns only from this lambda, which is why callers check
    // HasFatalFailure afterwards.
    const auto release = [&](size_t index)
    {
        const size_t offset = live[index];
        char* const p = const_cast<char*>(allocator->GetStart()) + offset;
        // Each byte still has to hold the pattern written on allocation; a header, list node or
        // neighbour written over it would show up here.
        for (size_t i = 0; i < sizes[offset]; ++i)
        {
            ASSERT_EQ(static_cast<unsigned char>(p[i]), static_cast<unsigned char>(offset + i)) << "overwritten";
        }
        allocator->Free(p);
        model.Free(offset);
        sizes.erase(offset);
        // Moves the last entry into the freed slot. The order of live doesn't matter, as entries
        // are picked at random.
        live[index] = live.back();
        live.pop_back();
    };

    for (int step = 0; step < 60000; ++step)
    {
        // The first 200 of each 5000 steps only allocate. Otherwise 55 in 100 do, so the block
        // tends to fill up and refusals are compared too.
        const bool burst = step % 5000 < 200;
        const bool allocate = live.empty() || burst || random() % 100 < 55;
        if (!allocate)
        {
            release(random() % live.size());
            ASSERT_FALSE(HasFatalFailure());
        }
        else
        {
            const size_t size = random() % 400;
            // Alignments from 1 to 128. With 128 the gap is at most 143, or 127 beyond the header,
            // which the signed byte can still hold.
            const size_t alignment = size_t(1) << (random() % 8);
            void* const p = allocator->Allocate(size, alignment);
            const size_t expected = model.Allocate(size, alignment);
            if (expected == SIZE_MAX)
            {
                ASSERT_EQ(p, nullptr) << "step " << step;
            }
            else
            {
                ASSERT_NE(p, nullptr) << "step " << step;
                const size_t offset = Offset(*allocator, p);
                ASSERT_EQ(offset, expected) << "step " << step;
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
                ASSERT_LE(offset + size, BLOCK);

                // No overlap with the live neighbours on either side.
                const auto after = sizes.lower_bound(offset);
                // The next allocation's header takes at least the 16 bytes in front of it, so this
                // one must end before that. The lookup relies on offset not yet being in sizes.
                ASSERT_TRUE(after == sizes.end() || offset + size <= after->first - 16);
                if (after != sizes.begin())
                {
                    const auto before = std::prev(after);
                    ASSERT_LE(before->first + before->second, offset - 16);
                }

                char* const bytes = static_cast<char*>(p);
                for (size_t i = 0; i < size; ++i)
                {
                    bytes[i] = static_cast<char>(offset + i);
                }
                sizes[offset] = size;
                live.push_back(offset);
            }
        }
        ASSERT_EQ(allocator->GetUsed(), model.used) << "step " << step;
        ASSERT_EQ(allocator->GetPeak(), model.peak) << "step " << step;
        // Compares the full lists only now and then, since walking them costs far more than
        // checking the two counters.
        if (step % 97 == 0)
        {
            ASSERT_EQ(FreeRegions(*allocator), model.FreeRegions()) << "step " << step;
        }
    }

    while (!live.empty())
    {
        release(random() % live.size());
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(FreeRegions(*allocator), (Regions{{0, BLOCK}}));
    EXPECT_EQ(allocator->GetUsed(), 0u);
    // Releasing everything must not lower the peak.
    EXPECT_EQ(allocator->GetPeak(), model.peak);
}

INSTANTIATE_TEST_SUITE_P(Policies, FreeListModelTest,
                         ::testing::Values(FreeListAllocator::FIRST_FIT, FreeListAllocator::BEST_FIT));

TEST(GlobalAllocatorTest, ExistsFromLoadWithAOneGigabyteFirstFitBlock)
{
    const FreeListAllocator& global = GetGlobalAllocator();
    EXPECT_EQ(&global, &GetGlobalAllocator());
    EXPECT_EQ(global.GetTotalSize(), 1000000000u);
    EXPECT_EQ(global.GetPolicy(), FreeListAllocator::FIRST_FIT);
    // The test never calls Init itself, so a block must already be there.
    ASSERT_NE(global.GetStart(), nullptr);
    // Holds only while no other code in this test program has allocated from the global allocator.
    EXPECT_EQ(FreeRegions(global), (Regions{{0, 1000000000}}));
    EXPECT_EQ(global.GetUsed(), 0u);
    EXPECT_EQ(global.GetPeak(), 0u);
}

} // namespace
