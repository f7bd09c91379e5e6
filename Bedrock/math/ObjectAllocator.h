#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Describes one ObjectAllocator: its page layout and its checks.
class OAConfig
{
public:
    enum HeaderBlockType : int32_t
    {
        HB_NONE = 0,
        HB_BASIC = 1,       // allocation number (4 bytes), in-use flag (1)
        HB_EXTENDED = 2,    // user bytes, use count (2), allocation number (4), in-use flag (1)
        HB_EXTERNAL = 3     // address of an OAExternalRecord on the heap
    };

    static constexpr size_t BASIC_HEADER_SIZE = 5;
    static constexpr size_t EXTENDED_HEADER_SIZE = 7;   // plus the user bytes
    static constexpr size_t EXTERNAL_HEADER_SIZE = 8;

    struct HeaderBlockInfo
    {
        HeaderBlockType type;
        size_t          size;           // header bytes per object
        size_t          additional;     // user bytes of an extended header

        // The size is what the kind needs.
                        HeaderBlockInfo(HeaderBlockType type = HB_BASIC, size_t additional = 0);
    };

                        OAConfig(bool useHeap = false, unsigned objectsPerPage = 512, unsigned maxPages = 3000,
                                 bool debugOn = false, unsigned padBytes = 4,
                                 const HeaderBlockInfo& headerInfo = HeaderBlockInfo(), unsigned alignment = 4);

    bool                useHeap;        // every object comes straight from the general heap
    uint32_t            objectsPerPage;
    uint32_t            maxPages;       // 0: no limit
    bool                debugOn;        // fill patterns and the checks of Free
    uint32_t            padBytes;       // on each side of every object
    HeaderBlockInfo     headerInfo;
    uint32_t            alignment;
    uint32_t            leftAlignSize;  // computed by ObjectAllocator
    uint32_t            interAlignSize; // computed by ObjectAllocator
};

class OAException
{
public:
    enum Code
    {
        E_NO_MEMORY = 0,
        E_NO_PAGES = 1,
        E_BAD_BOUNDARY = 2,
        E_MULTIPLE_FREE = 3,
        E_CORRUPTED_BLOCK = 4
    };

                        OAException(int code, const std::string& message);
    virtual             ~OAException();
    virtual const char* what() const;

    int                 GetCode() const { return code; }

private:
    int                 code;
    std::string         message;
};

// What an external header points to.
struct OAExternalRecord
{
    bool                inUse;
    uint32_t            objectsInUse;   // at allocation time
    char*               label;          // heap copy of the label given to Allocate
};

struct OAStats
{
    uint32_t            freeObjects;
    uint32_t            objectsInUse;
    uint32_t            pagesInUse;
    uint32_t            mostObjects;
    uint32_t            allocations;
    uint32_t            deallocations;
};

// Hands out objects of one size from pages taken from the general heap.
// A page: the address of the next page (8 bytes), left alignment bytes, then
// per object: header, pad, object, pad, with inter alignment bytes between
// objects. A free object holds the address of the next free one in its first
// 8 bytes, so objects are never smaller than that.
class ObjectAllocator
{
public:
    static constexpr unsigned char ALIGN_PATTERN = 0xEE;
    static constexpr unsigned char PAD_PATTERN = 0xDD;
    static constexpr unsigned char UNALLOCATED_PATTERN = 0xAA;
    static constexpr unsigned char ALLOCATED_PATTERN = 0xBB;
    static constexpr size_t LINK_SIZE = 8;

                        ObjectAllocator(size_t objectSize, const OAConfig& config);
                        ~ObjectAllocator();

                        ObjectAllocator(const ObjectAllocator&) = delete;
    ObjectAllocator&    operator=(const ObjectAllocator&) = delete;

    // The label is kept by the external header kind only; it may be null.
    void*               Allocate(const char* label = nullptr);
    // Null is ignored.
    void                Free(void* object);

    const OAStats&      GetStats() const { return stats; }
    const OAConfig&     GetConfig() const { return config; }
    size_t              GetObjectSize() const { return objectSize; }
    size_t              GetPageSize() const { return pageSize; }
    const void*         GetFreeList() const { return freeList; }
    const void*         GetPageList() const { return pageList; }

    // The address kept in the first 8 bytes of a free object or a page.
    static char*        NextOf(const void* link);

private:
    char*               freeList;
    char*               pageList;
    size_t              objectSize;
    size_t              pageSize;
    OAStats             stats;
    OAConfig            config;

    size_t              Stride() const;
    char*               FirstObject(char* page) const;
    char*               HeaderOf(char* object) const;
    OAConfig::HeaderBlockType HeaderForm() const;
    size_t              PageAlignment() const;

    char*               AllocateFromHeap();
    void                AddPage();
    char*               NewPage() const;
    void                ReleasePage(char* page) const;
    void                MakePage();

    void                WriteHeader(char* object, const char* label);
    void                ClearHeader(char* object);
    void                ReleaseRecord(char* header);

    void                CheckBoundary(char* object) const;
    void                CheckNotFreed(char* object) const;
    void                CheckPads(char* object) const;
    bool                IsOnFreeList(const char* object) const;
};

inline char* ObjectAllocator::NextOf(const void* link)
{
    char* next = nullptr;
    std::memcpy(&next, link, sizeof(next));
    return next;
}
