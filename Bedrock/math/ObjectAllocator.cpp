/*
 * Serves fixed-size objects from pages cut into slots, or passes each request to the general heap
 * when useHeap is set. The constructor settles header size, alignment gaps and page size once, and
 * page building, allocation, release and checks compute addresses from those same numbers.
 * Released objects go on a last-in, first-out list threaded through their own first bytes;
 * Allocate pops from it and adds a page when it is empty. With debugOn, Free validates a page
 * object before it changes anything.
 */
#include "math/ObjectAllocator.h"

#include <cstring>
#include <new>

namespace
{
    // Indexed by OAException::Code, so the order must follow the enum: code 3, E_MULTIPLE_FREE,
    // picks "Block already freed".
    const char* const MESSAGES[] =
    {
        "Not enough memory.",
        "No more pages can be allocated.",
        "Object not on a block boundary",
        "Block already freed",
        "Block is corrupted"
    };

    [[noreturn]] void Throw(OAException::Code code)
    {
        throw OAException(code, MESSAGES[code]);
    }

    // Integer division drops the remainder, so 17 with multiple 4 gives 20 / 4 * 4 = 20, and 20
    // stays 20. The multiple must not be zero; the constructor calls this only for an alignment
    // above 1.
    size_t RoundUp(size_t value, size_t multiple)
    {
        return (value + multiple - 1) / multiple * multiple;
    }

    // Links are copied bytewise because a slot may start at an address that is not aligned for a
    // pointer.
    void WriteLink(char* at, const char* next)
    {
        std::memcpy(at, &next, sizeof(next));
    }

    char* PopFree(char*& list, uint32_t& count)
    {
        char* const object = list;
        std::memcpy(&list, object, sizeof(list));
        --count;
        return object;
    }

    void PushFree(char*& list, uint32_t& count, char* object)
    {
        WriteLink(object, list);
        list = object;
        ++count;
    }

    // The free-object count is kept apart from these. Updated next to each
    // other, the compiler would join it and the in-use count into one wider
    // access, and a release followed by an allocation would stall on it.
    void CountAllocation(OAStats& stats)
    {
        ++stats.objectsInUse;
        ++stats.allocations;
        if (stats.objectsInUse > stats.mostObjects)
        {
            stats.mostObjects = stats.objectsInUse;
        }
    }

    void CountRelease(OAStats& stats)
    {
        --stats.objectsInUse;
        ++stats.deallocations;
    }

    // Header bytes the selected form writes; a smaller header size would let
    // them run past the header.
    size_t HeaderBytesUsed(OAConfig::HeaderBlockType form, size_t additional)
    {
        switch (form)
        {
        case OAConfig::HB_BASIC:
            return OAConfig::BASIC_HEADER_SIZE;
        case OAConfig::HB_EXTERNAL:
            return OAConfig::EXTERNAL_HEADER_SIZE;
        default:
            return additional + OAConfig::EXTENDED_HEADER_SIZE;
        }
    }
}

OAConfig::HeaderBlockInfo::HeaderBlockInfo(HeaderBlockType type, size_t additional)
    : type(type), size(0), additional(additional)
{
    if (type != HB_NONE)
    {
        size = HeaderBytesUsed(type, additional);
    }
}

// Both gap sizes stay zero here; the allocator computes them in its own copy, so the settings
// passed to it are not altered.
OAConfig::OAConfig(bool useHeap, unsigned objectsPerPage, unsigned maxPages, bool debugOn, unsigned padBytes,
                   const HeaderBlockInfo& headerInfo, unsigned alignment)
    : useHeap(useHeap), objectsPerPage(objectsPerPage), maxPages(maxPages), debugOn(debugOn), padBytes(padBytes),
      headerInfo(headerInfo), alignment(alignment), leftAlignSize(0), interAlignSize(0)
{
}

OAException::OAException(int code, const std::string& message)
    : code(code), message(message)
{
}

OAException::~OAException()
{
}

const char* OAException::what() const
{
    return message.c_str();
}

// Objects under 8 bytes are raised to 8 to hold a free-list link. Unless useHeap is set, the first
// page is made right away, so construction can already throw E_NO_MEMORY.
ObjectAllocator::ObjectAllocator(size_t size, const OAConfig& settings)
    : freeList(nullptr), pageList(nullptr), objectSize(size < LINK_SIZE ? LINK_SIZE : size), pageSize(0),
      stats(), config(settings)
{
    // A size of zero means no header, whatever the type says. A caller may set a larger size, but
    // one too small is raised: a basic header of 2 becomes 5.
    if (config.headerInfo.size != 0)
    {
        const size_t needed = HeaderBytesUsed(HeaderForm(), config.headerInfo.additional);
        if (config.headerInfo.size < needed)
        {
            config.headerInfo.size = needed;
        }
    }

    const size_t headerSize = config.headerInfo.size;
    const size_t pad = config.padBytes;
    const size_t alignment = config.alignment;
    if (alignment > 1)
    {
        // Example with 20-byte objects, a 5-byte header, pads of 4 and alignment 4: lead is 17, so
        // leftAlignSize is 3 and the first object sits at offset 20; slot is 33, so interAlignSize
        // is 3 and objects follow every 36 bytes.
        const size_t lead = LINK_SIZE + headerSize + pad;
        const size_t slot = objectSize + 2 * pad + headerSize;
        config.leftAlignSize = static_cast<uint32_t>(RoundUp(lead, alignment) - lead);
        config.interAlignSize = static_cast<uint32_t>(RoundUp(slot, alignment) - slot);
    }

    const size_t count = config.objectsPerPage;
    pageSize = LINK_SIZE + config.leftAlignSize + count * (headerSize + 2 * pad + objectSize);
    // Gaps lie only between objects: two objects of the example above take 11 + 2 * 33 + 3 = 80
    // bytes. With a count of zero, count - 1 would wrap.
    if (count > 0)
    {
        pageSize += (count - 1) * config.interAlignSize;
    }

    if (!config.useHeap)
    {
        MakePage();
    }
}

ObjectAllocator::~ObjectAllocator()
{
    // Records of objects still in use are released here too. Slots never used or already freed
    // hold a null address, which ReleaseRecord skips.
    const bool external = config.headerInfo.size != 0 && HeaderForm() == OAConfig::HB_EXTERNAL;
    char* page = pageList;
    while (page != nullptr)
    {
        // The link lives inside the page, so it has to be read before the page is released.
        char* const next = NextOf(page);
        if (external)
        {
            char* object = FirstObject(page);
            for (uint32_t n = 0; n < config.objectsPerPage; ++n, object += Stride())
            {
                ReleaseRecord(HeaderOf(object));
            }
        }
        ReleasePage(page);
        page = next;
    }
}

void* ObjectAllocator::Allocate(const char* label)
{
    // There are no free objects in heap mode, so a free object means page mode.
    if (freeList == nullptr)
    {
        if (config.useHeap)
        {
            return AllocateFromHeap();
        }
        // Either puts at least one object on the free list or throws, so the pop below finds one.
        AddPage();
    }

    char* const object = PopFree(freeList, stats.freeObjects);
    // The fill also marks the object as live: CheckNotFreed takes a nonzero byte past the link as
    // proof that it was not released.
    if (config.debugOn)
    {
        std::memset(object, ALLOCATED_PATTERN, objectSize);
    }
    // Counted before the header is written, because the header stores the new totals: the first
    // object gets allocation number 1.
    CountAllocation(stats);
    if (config.headerInfo.size != 0)
    {
        WriteHeader(object, label);
    }
    return object;
}

void ObjectAllocator::Free(void* pointer)
{
    if (pointer == nullptr)
    {
        return;
    }
    char* const object = static_cast<char*>(pointer);
    if (config.useHeap)
    {
        delete[] object;
        CountRelease(stats);
        ++stats.freeObjects;    // counted in heap mode too, with nothing to count
        return;
    }

    // The boundary check comes first because the other two read memory around the pointer. All
    // three run before ClearHeader, which wipes the in-use flag CheckNotFreed may need.
    if (config.debugOn)
    {
        CheckBoundary(object);
        CheckNotFreed(object);
        CheckPads(object);
    }
    if (config.headerInfo.size != 0)
    {
        ClearHeader(object);
    }
    CountRelease(stats);
    // Done with or without debugOn. Zeroing after the push would erase the link and cut off the
    // rest of the list.
    std::memset(object, 0, objectSize);
    PushFree(freeList, stats.freeObjects, object);
}

size_t ObjectAllocator::Stride() const
{
    return config.headerInfo.size + 2 * size_t(config.padBytes) + objectSize + config.interAlignSize;
}

char* ObjectAllocator::FirstObject(char* page) const
{
    return page + LINK_SIZE + config.leftAlignSize + config.headerInfo.size + config.padBytes;
}

char* ObjectAllocator::HeaderOf(char* object) const
{
    return object - config.padBytes - config.headerInfo.size;
}

// HB_NONE with a nonzero size counts as extended, so callers also test headerInfo.size.
OAConfig::HeaderBlockType ObjectAllocator::HeaderForm() const
{
    const OAConfig::HeaderBlockType type = config.headerInfo.type;
    return type == OAConfig::HB_EXTERNAL || type == OAConfig::HB_BASIC ? type : OAConfig::HB_EXTENDED;
}

// Pages start on a multiple of an alignment beyond what the heap gives anyway,
// so that every object lies on one.
size_t ObjectAllocator::PageAlignment() const
{
    const size_t alignment = config.alignment;
    // A power of two has a single bit set, so 64 & 63 is 0, while 12 & 11 is 8. Other values get
    // an ordinary page, as the aligned operator new accepts only powers of two.
    const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;
    return powerOfTwo && alignment > alignof(std::max_align_t) ? alignment : 0;
}

char* ObjectAllocator::NewPage() const
{
    const size_t alignment = PageAlignment();
    if (alignment != 0)
    {
        return static_cast<char*>(::operator new(pageSize, std::align_val_t(alignment), std::nothrow));
    }
    return new (std::nothrow) char[pageSize];
}

// The form of delete must match the form of new in NewPage; both ask PageAlignment, whose result
// is fixed once the allocator is built.
void ObjectAllocator::ReleasePage(char* page) const
{
    const size_t alignment = PageAlignment();
    if (alignment != 0)
    {
        ::operator delete(page, std::align_val_t(alignment));
        return;
    }
    delete[] page;
}

char* ObjectAllocator::AllocateFromHeap()
{
    char* const object = new (std::nothrow) char[objectSize];
    if (object == nullptr)
    {
        Throw(OAException::E_NO_MEMORY);
    }
    CountAllocation(stats);
    --stats.freeObjects;    // counted in heap mode too, with nothing to count
    return object;
}

// For an empty free list.
void ObjectAllocator::AddPage()
{
    if (config.objectsPerPage == 0)
    {
        // Its pages would hold nothing to hand out.
        Throw(OAException::E_NO_MEMORY);
    }
    // A limit of 3 refuses the fourth page. Pages are released only by the destructor, so the
    // count never falls.
    if (pageList != nullptr && config.maxPages != 0 && stats.pagesInUse >= config.maxPages)
    {
        Throw(OAException::E_NO_PAGES);
    }
    MakePage();
}

void ObjectAllocator::MakePage()
{
    char* const page = NewPage();
    // Nothing has been changed yet, so a failure leaves the lists and counters as they were.
    if (page == nullptr)
    {
        Throw(OAException::E_NO_MEMORY);
    }
    WriteLink(page, pageList);
    pageList = page;
    ++stats.pagesInUse;

    const size_t headerSize = config.headerInfo.size;
    const size_t pad = config.padBytes;
    char* cursor = page + LINK_SIZE;
    for (uint32_t n = 0; n < config.objectsPerPage; ++n)
    {
        const size_t alignBytes = n == 0 ? config.leftAlignSize : config.interAlignSize;
        if (config.debugOn)
        {
            std::memset(cursor, ALIGN_PATTERN, alignBytes);
        }
        cursor += alignBytes;
        // Cleared with or without debugOn: ReleaseRecord reads these bytes as an address, and the
        // extended use count starts from them.
        std::memset(cursor, 0, headerSize);
        cursor += headerSize;
        char* const object = cursor + pad;
        if (config.debugOn)
        {
            std::memset(cursor, PAD_PATTERN, pad);
            std::memset(object, UNALLOCATED_PATTERN, objectSize);
            std::memset(object + objectSize, PAD_PATTERN, pad);
        }
        cursor = object + objectSize + pad;
        // Each push goes on top, so the object at the highest address is handed out first.
        PushFree(freeList, stats.freeObjects, object);
    }
}

void ObjectAllocator::WriteHeader(char* object, const char* label)
{
    char* const header = HeaderOf(object);
    const uint8_t inUse = 1;
    switch (HeaderForm())
    {
    case OAConfig::HB_BASIC:
        std::memcpy(header, &stats.allocations, sizeof(stats.allocations));
        std::memcpy(header + 4, &inUse, sizeof(inUse));
        break;
    case OAConfig::HB_EXTERNAL:
        if (label != nullptr)
        {
            OAExternalRecord* const record = new OAExternalRecord;
            record->inUse = true;
            record->objectsInUse = stats.objectsInUse;
            // The record is reachable from the header, with a null label, before the label is
            // allocated. If that allocation throws, ReleaseRecord can still free the record.
            record->label = nullptr;
            std::memcpy(header, &record, sizeof(record));
            record->label = new char[std::strlen(label) + 1];
            std::strcpy(record->label, label);
        }
        break;
    default:
    {
        char* const fields = header + config.headerInfo.additional;
        // With 4 user bytes the use count is at offset 4, the allocation number at 6 and the flag
        // at 10. The count carries over between uses of the slot and wraps from 65535 to 0.
        uint16_t useCount = 0;
        std::memcpy(&useCount, fields, sizeof(useCount));
        ++useCount;
        std::memcpy(fields, &useCount, sizeof(useCount));
        std::memcpy(fields + 2, &stats.allocations, sizeof(stats.allocations));
        std::memcpy(fields + 6, &inUse, sizeof(inUse));
        break;
    }
    }
}

void ObjectAllocator::ClearHeader(char* object)
{
    char* const header = HeaderOf(object);
    switch (HeaderForm())
    {
    case OAConfig::HB_BASIC:
        std::memset(header, 0, OAConfig::BASIC_HEADER_SIZE);
        break;
    case OAConfig::HB_EXTERNAL:
        ReleaseRecord(header);
        break;
    default:
        // The use count stays.
        std::memset(header + config.headerInfo.additional + 2, 0, OAConfig::EXTENDED_HEADER_SIZE - 2);
        break;
    }
}

void ObjectAllocator::ReleaseRecord(char* header)
{
    OAExternalRecord* record = nullptr;
    std::memcpy(&record, header, sizeof(record));
    if (record == nullptr)
    {
        return;
    }
    delete[] record->label;
    delete record;
    // A null address keeps a later pass, such as the destructor's, from freeing the record twice.
    record = nullptr;
    std::memcpy(header, &record, sizeof(record));
}

void ObjectAllocator::CheckBoundary(char* object) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(object);
    for (char* page = pageList; page != nullptr; page = NextOf(page))
    {
        const uintptr_t begin = reinterpret_cast<uintptr_t>(page);
        if (address <= begin || address >= begin + pageSize)
        {
            continue;
        }
        // Below the first object lies only the page's own bookkeeping.
        const uintptr_t first = reinterpret_cast<uintptr_t>(FirstObject(page));
        // With the first object at offset 20 and a stride of 36, offset 56 passes and offset 60
        // leaves a remainder of 4.
        if (address >= first && (address - first) % Stride() == 0)
        {
            return;
        }
        break;
    }
    Throw(OAException::E_BAD_BOUNDARY);
}

// A released object is zero past its free-list link. An object no larger than
// the link has nothing left to look at, so the in-use flag of its header
// decides, or, without such a flag, the free list itself.
void ObjectAllocator::CheckNotFreed(char* object) const
{
    if (objectSize > LINK_SIZE)
    {
        for (size_t i = LINK_SIZE; i < objectSize; ++i)
        {
            if (object[i] != 0)
            {
                return;
            }
        }
        Throw(OAException::E_MULTIPLE_FREE);
    }

    // External headers cannot decide: they hold no flag byte, and an object allocated without a
    // label has a null address just like a free one.
    const OAConfig::HeaderBlockType form = HeaderForm();
    if (config.headerInfo.size != 0 && form != OAConfig::HB_EXTERNAL)
    {
        const char* const header = HeaderOf(object);
        const size_t flagOffset = form == OAConfig::HB_BASIC ? 4 : config.headerInfo.additional + 6;
        if (header[flagOffset] == 0)
        {
            Throw(OAException::E_MULTIPLE_FREE);
        }
        return;
    }
    if (IsOnFreeList(object))
    {
        Throw(OAException::E_MULTIPLE_FREE);
    }
}

// The pads are filled once, by MakePage, and not rewritten, so damage stays visible: writing one
// byte past the object alters after[0].
void ObjectAllocator::CheckPads(char* object) const
{
    const unsigned char* const before = reinterpret_cast<unsigned char*>(object) - config.padBytes;
    const unsigned char* const after = reinterpret_cast<unsigned char*>(object) + objectSize;
    for (uint32_t i = 0; i < config.padBytes; ++i)
    {
        if (before[i] != PAD_PATTERN || after[i] != PAD_PATTERN)
        {
            Throw(OAException::E_CORRUPTED_BLOCK);
        }
    }
}

// Walks the list from its head, so a miss costs time in proportion to the number of free objects.
bool ObjectAllocator::IsOnFreeList(const char* object) const
{
    for (const char* other = freeList; other != nullptr; other = NextOf(other))
    {
        if (other == object)
        {
            return true;
        }
    }
    return false;
}
