/*
 * Pins down how ObjectAllocator lays out pages, fills headers and padding, counts its work and
 * rejects bad releases, mostly by reading raw bytes around the objects it returns. Tables of cases
 * drive the layout tests and the debug Free tests, while single tests follow one header kind or
 * one rule through allocate, release and reallocate. Many expectations rest on two orders: a new
 * page gives out its highest slot first, and the latest released object is handed out next. The
 * closing test runs long random sequences and compares the allocator after every step with a
 * separately kept list of live objects.
 */
#include "math/ObjectAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

using HB = OAConfig::HeaderBlockInfo;

// Measures from the head of the page list, which is the newest page. The result is meaningful only
// for an object on that page, so callers with several pages must pass one from the latest.
size_t PageOffset(const ObjectAllocator& allocator, const void* object)
{
    return static_cast<const char*>(object) - static_cast<const char*>(allocator.GetPageList());
}

// The unsigned view matters when comparing with fill patterns: a plain char may be signed, and a
// byte of 0x80 or more would then compare as a negative number.
const unsigned char* Bytes(const void* pointer)
{
    return static_cast<const unsigned char*>(pointer);
}

// A count of zero returns true, since there is no byte to contradict the value.
bool AllBytesAre(const void* start, size_t count, unsigned char value)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (Bytes(start)[i] != value)
        {
            return false;
        }
    }
    return true;
}

// Copies the bytes out instead of casting the pointer, because header fields can start at any
// address. With a 5-byte header and 2 pad bytes, for example, the allocation number starts 7 bytes
// before the object.
template <typename T>
T ReadAt(const void* at)
{
    T value = {};
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// --- page layout ---

struct LayoutCase
{
    const char* name;
    size_t      objectSize;
    // Pad bytes on each side of an object, so a slot grows by twice this number.
    unsigned    pad;
    HB          header;
    unsigned    alignment;
    unsigned    perPage;
    // Gap between the page link and the first slot, which brings object 0 onto the alignment.
    uint32_t    left;
    // Gap between neighbouring slots. None follows the last slot, so a page holds perPage - 1 of
    // them.
    uint32_t    inter;
    size_t      pageSize;
    size_t      firstObject;    // offset of object 0 from the page
    // Distance between neighbouring objects: header, two pads, object and the gap between slots.
    size_t      stride;
};

// Googletest finds this overload through the argument's namespace and prints a failing parameter
// by its name; without it the struct would be dumped as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

// Checks the two computed gaps and the page size first, then takes every object of the one page
// and compares its offset with firstObject + n * stride. For PaddedBasicAligned8 the last object,
// n = 3, is expected at 24 + 3 * 24 = 96.
TEST_P(PageLayoutTest, ObjectsSitWhereTheFormulasPutThem)
{
    const LayoutCase& c = GetParam();
    ObjectAllocator allocator(c.objectSize, OAConfig(false, c.perPage, 0, true, c.pad, c.header, c.alignment));

    EXPECT_EQ(allocator.GetConfig().leftAlignSize, c.left);
    EXPECT_EQ(allocator.GetConfig().interAlignSize, c.inter);
    EXPECT_EQ(allocator.GetPageSize(), c.pageSize);
    EXPECT_EQ(allocator.GetStats().pagesInUse, 1u);
    EXPECT_EQ(allocator.GetStats().freeObjects, c.perPage);

    // A new page hands out its objects from the highest address down.
    for (unsigned n = c.perPage; n-- > 0;)
    {
        void* const object = allocator.Allocate();
        EXPECT_EQ(PageOffset(allocator, object), c.firstObject + n * c.stride) << "object " << n;
        // Alignment 0 means none was asked for, and the guard also keeps it out of the modulo
        // below.
        if (c.alignment > 1)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % c.alignment, 0u) << "object " << n;
        }
        // Passes the boundary test, so no exception.
        allocator.Free(object);
        // Takes the same object back, as the latest release is the next one handed out. Without
        // this call the next round would receive object n again instead of the one below it.
        allocator.Allocate();
    }
}

// A page is 8 bytes of link, the left gap, the slots and the gaps between them.
// PaddedBasicAligned8 has slots of 5 + 4 + 10 + 4 = 23 bytes; 8 + 5 + 4 = 17 needs 7 more to reach
// 24, and 23 needs 1 more to reach a stride of 24, giving 8 + 7 + 4 * 23 + 3 * 1 = 110. In
// SmallObjectsHoldTheLink the 4-byte objects take 8 bytes each, because a free object must hold a
// pointer.
INSTANTIATE_TEST_SUITE_P(Layouts, PageLayoutTest, ::testing::Values(
    LayoutCase{"Plain", 16, 0, HB(OAConfig::HB_NONE), 0, 4, 0, 0, 72, 8, 16},
    LayoutCase{"PaddedBasicAligned8", 10, 4, HB(OAConfig::HB_BASIC), 8, 4, 7, 1, 110, 24, 24},
    LayoutCase{"OnePerPage", 16, 2, HB(OAConfig::HB_BASIC), 8, 1, 1, 7, 34, 16, 32},
    LayoutCase{"Extended", 8, 0, HB(OAConfig::HB_EXTENDED, 3), 16, 2, 14, 14, 72, 32, 32},
    LayoutCase{"External", 24, 4, HB(OAConfig::HB_EXTERNAL), 16, 3, 12, 8, 8 + 12 + 3 * 40 + 2 * 8, 32, 48},
    LayoutCase{"AlignmentOneKeepsNoGaps", 10, 4, HB(OAConfig::HB_BASIC), 1, 3, 0, 0, 8 + 3 * 23, 17, 23},
    LayoutCase{"WideAlignment", 40, 0, HB(OAConfig::HB_NONE), 64, 3, 56, 24, 8 + 56 + 3 * 40 + 2 * 24, 64, 64},
    LayoutCase{"SmallObjectsHoldTheLink", 4, 0, HB(OAConfig::HB_NONE), 0, 2, 0, 0, 24, 8, 8}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The two gap sizes stay 0 in a bare configuration even though alignment is 4; the computed values
// are read from the allocator's own GetConfig, as the layout tests do.
TEST(ObjectAllocatorTest, DefaultConfiguration)
{
    const OAConfig config;
    EXPECT_FALSE(config.useHeap);
    EXPECT_EQ(config.objectsPerPage, 512u);
    EXPECT_EQ(config.maxPages, 3000u);
    EXPECT_FALSE(config.debugOn);
    EXPECT_EQ(config.padBytes, 4u);
    EXPECT_EQ(config.headerInfo.type, OAConfig::HB_BASIC);
    EXPECT_EQ(config.headerInfo.size, 5u);
    EXPECT_EQ(config.headerInfo.additional, 0u);
    EXPECT_EQ(config.alignment, 4u);
    EXPECT_EQ(config.leftAlignSize, 0u);
    EXPECT_EQ(config.interAlignSize, 0u);
    // Four user bytes plus a 2-byte use count, a 4-byte allocation number and a 1-byte flag make
    // 11.
    EXPECT_EQ(HB(OAConfig::HB_EXTENDED, 4).size, 11u);
    EXPECT_EQ(HB(OAConfig::HB_EXTERNAL).size, 8u);
}

TEST(ObjectAllocatorTest, HeaderTooSmallForItsKindIsWidened)
{
    HB header(OAConfig::HB_EXTENDED, 20);
    // Overwrites the size the constructor worked out. The allocator must bring it back to 20 + 7 =
    // 27, or the header fields would run into the object.
    header.size = 2;
    ObjectAllocator allocator(16, OAConfig(false, 2, 0, false, 0, header, 0));
    EXPECT_EQ(allocator.GetConfig().headerInfo.size, 27u);
    EXPECT_EQ(allocator.GetPageSize(), 8u + 2 * (27 + 16));
}

// --- fill patterns and headers ---

TEST(ObjectAllocatorTest, DebugPatternsMarkEveryByteOfAPage)
{
    // Object 10, pads 4, basic header, alignment 8: link, 7 align, then slots of 5 + 4 + 10 + 4, 1 align between.
    ObjectAllocator allocator(10, OAConfig(false, 2, 0, true, 4, HB(OAConfig::HB_BASIC), 8));
    // The page list points at the start of the page, where its link to the next page sits; with a
    // single page that link is null.
    const unsigned char* const page = Bytes(allocator.GetPageList());
    EXPECT_EQ(ReadAt<const void*>(page), nullptr);
    EXPECT_TRUE(AllBytesAre(page + 8, 7, ObjectAllocator::ALIGN_PATTERN));
    // Slots start at 8 + 7 = 15 and at 15 + 23 + 1 = 39, so their objects sit at 24 and 48.
    for (const size_t slot : {15, 39})
    {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(AllBytesAre(page + slot, 5, 0));
        EXPECT_TRUE(AllBytesAre(page + slot + 5, 4, ObjectAllocator::PAD_PATTERN));
        // The first 8 bytes of a free object hold the free-list link, so just the last 2 of its 10
        // bytes still show the pattern.
        EXPECT_TRUE(AllBytesAre(page + slot + 9 + 8, 2, ObjectAllocator::UNALLOCATED_PATTERN));
        EXPECT_TRUE(AllBytesAre(page + slot + 19, 4, ObjectAllocator::PAD_PATTERN));
    }
    EXPECT_EQ(page[38], ObjectAllocator::ALIGN_PATTERN);
    EXPECT_EQ(allocator.GetPageSize(), 62u);

    // The free list runs from the last object to the first.
    EXPECT_EQ(allocator.GetFreeList(), page + 48);
    EXPECT_EQ(ReadAt<const void*>(page + 48), page + 24);
    EXPECT_EQ(ReadAt<const void*>(page + 24), nullptr);

    void* const object = allocator.Allocate();
    EXPECT_TRUE(AllBytesAre(object, 10, ObjectAllocator::ALLOCATED_PATTERN));
    allocator.Free(object);
    EXPECT_EQ(ReadAt<const void*>(object), page + 24);
    // Free writes the link into the first 8 bytes and clears what is left of the object, while
    // both pads keep their pattern.
    EXPECT_TRUE(AllBytesAre(Bytes(object) + 8, 2, 0));
    EXPECT_TRUE(AllBytesAre(Bytes(object) - 4, 4, ObjectAllocator::PAD_PATTERN));
    EXPECT_TRUE(AllBytesAre(Bytes(object) + 10, 4, ObjectAllocator::PAD_PATTERN));
}

// The header lies before the left pad: a 4-byte allocation number, then one flag byte. Debugging
// is off here, so headers are kept up without it.
TEST(ObjectAllocatorTest, BasicHeaderHoldsAllocationNumberAndFlag)
{
    ObjectAllocator allocator(16, OAConfig(false, 4, 0, false, 2, HB(OAConfig::HB_BASIC), 0));
    void* const first = allocator.Allocate();
    void* const second = allocator.Allocate();
    // Steps back over 2 pad bytes and the 5 header bytes.
    const unsigned char* const header = Bytes(second) - 2 - 5;
    EXPECT_EQ(ReadAt<uint32_t>(Bytes(first) - 7), 1u);
    EXPECT_EQ(ReadAt<uint32_t>(header), 2u);
    EXPECT_EQ(header[4], 1);

    allocator.Free(second);
    EXPECT_TRUE(AllBytesAre(header, 5, 0));
    EXPECT_EQ(allocator.Allocate(), second);
    // The number counts allocations over the allocator's whole life. A reused slot therefore gets
    // 3, not the 2 it carried before its release cleared the header.
    EXPECT_EQ(ReadAt<uint32_t>(header), 3u);
}

// The extended header starts with the user's bytes, followed by a 2-byte use count, a 4-byte
// allocation number and a flag byte. Release clears the number and the flag but keeps the count,
// so the count tells how often this slot has been handed out.
TEST(ObjectAllocatorTest, ExtendedHeaderCountsUsesAcrossReleases)
{
    ObjectAllocator allocator(16, OAConfig(false, 4, 0, true, 0, HB(OAConfig::HB_EXTENDED, 3), 0));
    void* const object = allocator.Allocate();
    // The header is 3 + 7 = 10 bytes with no padding after it, so the allocator's own fields begin
    // 7 bytes before the object.
    const unsigned char* const fields = Bytes(object) - 10 + 3;
    std::memset(static_cast<char*>(object) - 10, 0x5A, 3);

    EXPECT_EQ(ReadAt<uint16_t>(fields), 1u);
    EXPECT_EQ(ReadAt<uint32_t>(fields + 2), 1u);
    EXPECT_EQ(fields[6], 1);

    allocator.Free(object);
    EXPECT_EQ(ReadAt<uint16_t>(fields), 1u);
    EXPECT_EQ(ReadAt<uint32_t>(fields + 2), 0u);
    EXPECT_EQ(fields[6], 0);
    EXPECT_TRUE(AllBytesAre(fields - 3, 3, 0x5A)) << "the user's bytes are left alone";

    ASSERT_EQ(allocator.Allocate(), object);
    EXPECT_EQ(ReadAt<uint16_t>(fields), 2u);
    EXPECT_EQ(ReadAt<uint32_t>(fields + 2), 2u);
}

// The header is a single pointer to a separate record. Release sets it back to null, and from then
// on the test looks at the pointer alone and no longer reads through the record.
TEST(ObjectAllocatorTest, ExternalHeaderKeepsACopyOfTheLabel)
{
    ObjectAllocator allocator(16, OAConfig(false, 4, 0, true, 2, HB(OAConfig::HB_EXTERNAL), 0));
    allocator.Allocate("first");
    std::string label = "second";
    void* const object = allocator.Allocate(label.c_str());
    // Changing the string after the call shows that the record owns its text: a stored pointer to
    // the caller's buffer could not be relied on to still read "second".
    label = "changed";
    const unsigned char* const header = Bytes(object) - 2 - 8;

    const OAExternalRecord* const record = ReadAt<const OAExternalRecord*>(header);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->inUse);
    // The record keeps the number of live objects at the moment of its allocation, this one
    // included.
    EXPECT_EQ(record->objectsInUse, 2u);
    EXPECT_STREQ(record->label, "second");

    allocator.Free(object);
    EXPECT_EQ(ReadAt<const void*>(header), nullptr);

    // No label, no record; the release then has nothing to give back.
    ASSERT_EQ(allocator.Allocate(nullptr), object);
    EXPECT_EQ(ReadAt<const void*>(header), nullptr);
    allocator.Free(object);
    EXPECT_EQ(ReadAt<const void*>(header), nullptr);
    EXPECT_EQ(allocator.GetStats().objectsInUse, 1u);
}

// --- statistics and pages ---

TEST(ObjectAllocatorTest, StatisticsFollowAllocationsAndReleases)
{
    // Three objects fit on a page, so the fourth allocation opens a second page. Six slots minus
    // two live objects leaves four free, while the peak stays at four after the releases.
    ObjectAllocator allocator(32, OAConfig(false, 3, 0, false, 0, HB(OAConfig::HB_NONE), 0));
    std::vector<void*> live;
    for (int i = 0; i < 4; ++i)
    {
        live.push_back(allocator.Allocate());
    }
    allocator.Free(live[1]);
    allocator.Free(live[3]);

    const OAStats& stats = allocator.GetStats();
    EXPECT_EQ(stats.pagesInUse, 2u);
    EXPECT_EQ(stats.objectsInUse, 2u);
    EXPECT_EQ(stats.freeObjects, 4u);
    EXPECT_EQ(stats.mostObjects, 4u);
    EXPECT_EQ(stats.allocations, 4u);
    EXPECT_EQ(stats.deallocations, 2u);

    // The latest release is handed out first.
    EXPECT_EQ(allocator.Allocate(), live[3]);
    // live[1] and live[3] lie on different pages, yet they come back in release order: one free
    // list serves all pages.
    EXPECT_EQ(allocator.Allocate(), live[1]);
}

// The first two allocations fill the only page, so the third needs another one. A limit of 1
// refuses it and leaves the statistics as they were; 0 means no limit, and 2 has room for exactly
// this page.
TEST(ObjectAllocatorTest, PageLimitStopsNewPages)
{
    struct Case
    {
        unsigned    maxPages;
        bool        throws;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}})
    {
        SCOPED_TRACE(c.maxPages);
        ObjectAllocator allocator(16, OAConfig(false, 2, c.maxPages, false, 0, HB(OAConfig::HB_NONE), 0));
        allocator.Allocate();
        allocator.Allocate();
        const void* const firstPage = allocator.GetPageList();
        if (c.throws)
        {
            try
            {
                allocator.Allocate();
                ADD_FAILURE() << "no exception";
            }
            catch (const OAException& e)
            {
                EXPECT_EQ(e.GetCode(), OAException::E_NO_PAGES);
                EXPECT_STREQ(e.what(), "No more pages can be allocated.");
            }
            EXPECT_EQ(allocator.GetStats().pagesInUse, 1u);
            EXPECT_EQ(allocator.GetStats().allocations, 2u);
            EXPECT_EQ(allocator.GetStats().freeObjects, 0u);
            continue;
        }
        void* const third = allocator.Allocate();
        EXPECT_EQ(allocator.GetStats().pagesInUse, 2u);
        EXPECT_NE(allocator.GetPageList(), firstPage);
        EXPECT_EQ(ObjectAllocator::NextOf(allocator.GetPageList()), firstPage) << "newest page first";
        // The new page is now the list head, so the offset is taken from it: its higher slot
        // starts after the 8-byte link and one 16-byte object.
        EXPECT_EQ(PageOffset(allocator, third), 8u + 16);
    }
}

TEST(ObjectAllocatorTest, HeapModeTakesNoPages)
{
    // The page settings would allow just one page of 4 objects; ten allocations succeed because
    // heap mode does not use them.
    ObjectAllocator allocator(24, OAConfig(true, 4, 1, true, 4, HB(OAConfig::HB_BASIC), 8));
    EXPECT_EQ(allocator.GetPageList(), nullptr);
    std::vector<void*> live;
    for (int i = 0; i < 10; ++i)
    {
        live.push_back(allocator.Allocate("ignored"));
        // Writes the full object size, so each block must really provide 24 bytes.
        std::memset(live.back(), i, 24);
    }
    EXPECT_EQ(allocator.GetPageList(), nullptr);
    EXPECT_EQ(allocator.GetStats().pagesInUse, 0u);
    EXPECT_EQ(allocator.GetStats().objectsInUse, 10u);
    EXPECT_EQ(allocator.GetStats().allocations, 10u);

    for (void* const object : live)
    {
        allocator.Free(object);
    }
    EXPECT_EQ(allocator.GetStats().objectsInUse, 0u);
    EXPECT_EQ(allocator.GetStats().mostObjects, 10u);
    EXPECT_EQ(allocator.GetStats().deallocations, 10u);
    EXPECT_EQ(allocator.GetStats().freeObjects, 0u);
}

// Releasing null does nothing, even with the debug checks on: it is neither counted nor rejected
// as a bad address.
TEST(ObjectAllocatorTest, NullIsNotFreed)
{
    ObjectAllocator allocator(16, OAConfig(false, 2, 0, true, 4, HB(OAConfig::HB_BASIC), 0));
    allocator.Free(nullptr);
    EXPECT_EQ(allocator.GetStats().deallocations, 0u);
    EXPECT_EQ(allocator.GetStats().freeObjects, 2u);
}

TEST(OAExceptionTest, CarriesCodeAndMessage)
{
    const OAException e(OAException::E_CORRUPTED_BLOCK, "Block is corrupted");
    // The check table below gives its codes as plain numbers, and this ties 4 to the enumerator
    // for corruption.
    EXPECT_EQ(e.GetCode(), 4);
    EXPECT_STREQ(e.what(), "Block is corrupted");
}

// --- the checks of a debug Free ---

struct CheckCase
{
    const char* name;
    size_t      objectSize;
    HB          header;
    // Spoils a live object (or not) and returns what to free.
    void*       (*spoil)(ObjectAllocator& allocator, char* object);
    int         code;
    const char* message;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class DebugFreeTest : public ::testing::TestWithParam<CheckCase>
{
};

// Two objects are live on one page when the case spoils the second. Free must throw before it
// touches the statistics or the free list, so both are compared with their state just before the
// call.
TEST_P(DebugFreeTest, RejectsWithoutChangingAnything)
{
    const CheckCase& c = GetParam();
    ObjectAllocator allocator(c.objectSize, OAConfig(false, 4, 0, true, 4, c.header, 8));
    allocator.Allocate();
    char* const object = static_cast<char*>(allocator.Allocate());
    void* const target = c.spoil(allocator, object);
    // A copy, not a reference, taken after the spoiling step because some cases already perform a
    // valid release there.
    const OAStats before = allocator.GetStats();
    const void* const freeList = allocator.GetFreeList();

    try
    {
        allocator.Free(target);
        ADD_FAILURE() << "no exception";
    }
    catch (const OAException& e)
    {
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(allocator.GetStats().deallocations, before.deallocations);
    EXPECT_EQ(allocator.GetStats().objectsInUse, before.objectsInUse);
    EXPECT_EQ(allocator.GetFreeList(), freeList);
}

void* FreeTwice(ObjectAllocator& allocator, char* object)
{
    allocator.Free(object);
    return object;
}

void* OneByteIn(ObjectAllocator&, char* object)
{
    return object + 1;
}

// This address breaks two rules at once, being off a boundary and inside a freed object. The
// expected code shows that the boundary is checked first.
void* OneByteIntoAFreedObject(ObjectAllocator& allocator, char* object)
{
    allocator.Free(object);
    return object + 1;
}

// Points into the page's own link: inside the page's memory but ahead of the first slot.
void* PageBookkeeping(ObjectAllocator& allocator, char*)
{
    return const_cast<char*>(static_cast<const char*>(allocator.GetPageList())) + 4;
}

// The address belongs to no page at all, which is reported with the same code as a misplaced
// address within a page.
void* NotOurs(ObjectAllocator&, char*)
{
    static char stranger[64];
    return stranger + 32;
}

// Clears the first byte of the right pad. The size comes from the allocator, since small objects
// are enlarged to hold the link.
void* PastTheEnd(ObjectAllocator& allocator, char* object)
{
    object[allocator.GetObjectSize()] = 0;
    return object;
}

// Damages the last byte of the left pad, the one next to the object.
void* BeforeTheStart(ObjectAllocator&, char* object)
{
    object[-1] = 'x';
    return object;
}

// A released object is zero after its link, so without a header a live object filled with zeros
// looks the same to Free and is reported as already freed.
void* ZeroedLive(ObjectAllocator& allocator, char* object)
{
    std::memset(object, 0, allocator.GetObjectSize());
    return object;
}

const char* const BOUNDARY = "Object not on a block boundary";
const char* const FREED = "Block already freed";
const char* const CORRUPTED = "Block is corrupted";

// Objects of 24 bytes have 16 bytes after the link that can show a release; objects of 8 bytes or
// less have none. SmallNeverHandedOut passes the head of the free list, a slot that sits on a
// proper boundary but was not allocated, and it is rejected like a double free.
INSTANTIATE_TEST_SUITE_P(Checks, DebugFreeTest, ::testing::Values(
    CheckCase{"DoubleFree", 24, HB(OAConfig::HB_NONE), FreeTwice, 3, FREED},
    CheckCase{"DoubleFreeBasic", 24, HB(OAConfig::HB_BASIC), FreeTwice, 3, FREED},
    CheckCase{"ZeroedLiveObjectLooksFreed", 24, HB(OAConfig::HB_NONE), ZeroedLive, 3, FREED},
    CheckCase{"OneByteIn", 24, HB(OAConfig::HB_BASIC), OneByteIn, 2, BOUNDARY},
    CheckCase{"BoundaryBeforeFreed", 24, HB(OAConfig::HB_NONE), OneByteIntoAFreedObject, 2, BOUNDARY},
    CheckCase{"PageBookkeeping", 24, HB(OAConfig::HB_EXTENDED, 9), PageBookkeeping, 2, BOUNDARY},
    CheckCase{"NotOurs", 24, HB(OAConfig::HB_NONE), NotOurs, 2, BOUNDARY},
    CheckCase{"PastTheEnd", 24, HB(OAConfig::HB_BASIC), PastTheEnd, 4, CORRUPTED},
    CheckCase{"BeforeTheStart", 24, HB(OAConfig::HB_NONE), BeforeTheStart, 4, CORRUPTED},
    // Objects no larger than the free-list link: the flag or the free list decides.
    CheckCase{"SmallDoubleFreeBasic", 8, HB(OAConfig::HB_BASIC), FreeTwice, 3, FREED},
    CheckCase{"SmallDoubleFreeExtended", 8, HB(OAConfig::HB_EXTENDED, 2), FreeTwice, 3, FREED},
    CheckCase{"SmallDoubleFreeNoHeader", 8, HB(OAConfig::HB_NONE), FreeTwice, 3, FREED},
    CheckCase{"SmallDoubleFreeExternal", 6, HB(OAConfig::HB_EXTERNAL), FreeTwice, 3, FREED},
    CheckCase{"SmallNeverHandedOut", 8, HB(OAConfig::HB_BASIC),
              [](ObjectAllocator& allocator, char*) { return const_cast<void*>(allocator.GetFreeList()); }, 3, FREED}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The counterpart of the small double-free cases: for each header kind, a live 8-byte object must
// be released whatever it contains.
TEST(DebugFreeTest, SmallLiveObjectsAreReleased)
{
    for (const HB& header : {HB(OAConfig::HB_NONE), HB(OAConfig::HB_BASIC), HB(OAConfig::HB_EXTENDED, 1),
                             HB(OAConfig::HB_EXTERNAL)})
    {
        SCOPED_TRACE(header.type);
        ObjectAllocator allocator(8, OAConfig(false, 4, 0, true, 2, header, 0));
        void* const a = allocator.Allocate("a");
        void* const b = allocator.Allocate();
        // All zeros is also what a free object at the end of the list holds, so the content alone
        // cannot decide here.
        std::memset(a, 0, 8);
        EXPECT_NO_THROW(allocator.Free(a));
        EXPECT_NO_THROW(allocator.Free(b));
        EXPECT_EQ(allocator.GetStats().objectsInUse, 0u);
    }
}

// With one object per page the two objects lie on separate pages, and the first is on the older
// one behind the list head. Free has to look beyond the newest page to accept it.
TEST(DebugFreeTest, FirstObjectOfAOneObjectPagePassesTheBoundaryTest)
{
    ObjectAllocator allocator(20, OAConfig(false, 1, 0, true, 2, HB(OAConfig::HB_BASIC), 16));
    void* const first = allocator.Allocate();
    void* const second = allocator.Allocate();
    EXPECT_EQ(allocator.GetConfig().leftAlignSize, 1u);
    // 8 + 1 + 5 + 2 = 16, which meets the alignment of 16.
    EXPECT_EQ(PageOffset(allocator, second), 8u + 1 + 5 + 2);
    EXPECT_NO_THROW(allocator.Free(first));
    EXPECT_NO_THROW(allocator.Free(second));
}

// --- a long random run against a set of live objects ---

struct ModelCase
{
    const char* name;
    size_t      objectSize;
    OAConfig    config;
};

void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ObjectAllocatorModelTest : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(ObjectAllocatorModelTest, LongRandomSequenceKeepsObjectsApart)
{
    const ModelCase& c = GetParam();
    ObjectAllocator allocator(c.objectSize, c.config);
    const size_t size = allocator.GetObjectSize();
    // Turns 0 into 1, so the modulo below is defined and accepts any address.
    const size_t alignment = c.config.alignment > 1 ? c.config.alignment : 1;
    const uint32_t perPage = c.config.objectsPerPage;

    // The fixed seed repeats the same sequence of choices on each run; just the addresses differ.
    std::mt19937 random(77001);
    std::vector<char*> live;
    std::set<const char*> addresses;
    uint32_t peak = 0;
    uint32_t allocations = 0;

    // Verifies that nobody else wrote into an object. The expected bytes depend on the object's
    // address, so a copy of another object's content would normally be noticed too. An ASSERT in
    // here leaves the lambda alone, hence the HasFatalFailure test after each call.
    const auto check = [&](const char* object)
    {
        for (size_t i = 0; i < size; ++i)
        {
            ASSERT_EQ(static_cast<unsigned char>(object[i]), static_cast<unsigned char>(i * 31 + size_t(object)));
        }
    };

    for (int step = 0; step < 60000; ++step)
    {
        // The first 300 of every 6000 steps only allocate, ten bursts in all. Elsewhere 48 of 100
        // draws release, so the live set grows slowly and new pages keep being needed.
        const bool burst = step % 6000 < 300;
        if (!live.empty() && !burst && random() % 100 < 48)
        {
            const size_t index = random() % live.size();
            char* const object = live[index];
            // Must come before Free, which overwrites the content with the link and, in debug
            // mode, zeros.
            check(object);
            ASSERT_FALSE(HasFatalFailure());
            allocator.Free(object);
            addresses.erase(object);
            // Fills the hole with the last entry, so removal costs the same at any index; the
            // order of the list does not matter.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            char* const object = static_cast<char*>(allocator.Allocate("model"));
            ++allocations;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(object) % alignment, 0u);
            if (c.config.debugOn && !c.config.useHeap)
            {
                ASSERT_TRUE(AllBytesAre(object, size, ObjectAllocator::ALLOCATED_PATTERN));
            }
            // The live objects are already known not to overlap, so comparing with the nearest
            // neighbour on each side is enough. An address handed out twice would be found as its
            // own upper neighbour and fail.
            const auto after = addresses.lower_bound(object);
            ASSERT_TRUE(after == addresses.end() || object + size <= *after) << "step " << step;
            if (after != addresses.begin())
            {
                ASSERT_LE(*std::prev(after) + size, object) << "step " << step;
            }
            for (size_t i = 0; i < size; ++i)
            {
                object[i] = static_cast<char>(i * 31 + size_t(object));
            }
            addresses.insert(object);
            live.push_back(object);
            peak = std::max<uint32_t>(peak, live.size());
        }

        const OAStats& stats = allocator.GetStats();
        ASSERT_EQ(stats.objectsInUse, live.size()) << "step " << step;
        ASSERT_EQ(stats.mostObjects, peak);
        ASSERT_EQ(stats.allocations, allocations);
        ASSERT_EQ(stats.allocations - stats.deallocations, stats.objectsInUse);
        if (!c.config.useHeap)
        {
            // Each slot of each page is either live or free, so the two counts must always add up
            // to the page capacity.
            ASSERT_EQ(stats.freeObjects + stats.objectsInUse, stats.pagesInUse * perPage);
        }
    }

    while (!live.empty())
    {
        check(live.back());
        ASSERT_FALSE(HasFatalFailure());
        allocator.Free(live.back());
        live.pop_back();
    }
    const OAStats& stats = allocator.GetStats();
    EXPECT_EQ(stats.objectsInUse, 0u);
    if (!c.config.useHeap)
    {
        // Pages stay with the allocator after the last release, so every slot of every page is now
        // free.
        EXPECT_EQ(stats.freeObjects, stats.pagesInUse * perPage);
        size_t listed = 0;
        // Follows the links through the free objects themselves, which shows that the list really
        // holds as many slots as the statistics claim.
        for (const void* object = allocator.GetFreeList(); object != nullptr; object = ObjectAllocator::NextOf(object))
        {
            ++listed;
        }
        EXPECT_EQ(listed, stats.freeObjects);
    }
}

// The configurations vary alignment, padding, header kind and page size. DebugExtendedWide has
// slots of 12 + 3 + 33 + 3 = 51 bytes, so 13 more are needed to keep a stride of 64 for its
// alignment of 32.
INSTANTIATE_TEST_SUITE_P(Configurations, ObjectAllocatorModelTest, ::testing::Values(
    ModelCase{"DebugPaddedBasic", 20, OAConfig(false, 16, 0, true, 2, HB(OAConfig::HB_BASIC), 8)},
    ModelCase{"PlainNoHeader", 64, OAConfig(false, 64, 0, false, 0, HB(OAConfig::HB_NONE), 16)},
    ModelCase{"DebugExternal", 8, OAConfig(false, 32, 0, true, 1, HB(OAConfig::HB_EXTERNAL), 4)},
    ModelCase{"DebugExtendedWide", 33, OAConfig(false, 5, 0, true, 3, HB(OAConfig::HB_EXTENDED, 5), 32)},
    ModelCase{"Heap", 48, OAConfig(true, 16, 0, true, 4, HB(OAConfig::HB_BASIC), 8)}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

} // namespace
