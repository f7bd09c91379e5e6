// Churn of 64-byte objects: the object allocator against new and delete.

#include "Compare.h"

#include "math/ObjectAllocator.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

struct Particle
{
    char bytes[64];
};
static_assert(sizeof(Particle) == 64);

constexpr uint32_t POOL_SIZE = 4096;
constexpr uint32_t REPLACED = 16384;    // objects replaced per pass
constexpr uint32_t GROUP = 16;          // released together, then replaced together
constexpr uint32_t BURST_EVERY = 1024;
constexpr uint32_t BURST_SIZE = 256;

static_assert(POOL_SIZE % GROUP == 0 && REPLACED % BURST_EVERY == 0 && BURST_EVERY % GROUP == 0);

// Allocations plus releases in one pass of the script.
constexpr int64_t OPERATIONS_PER_PASS = 2 * (REPLACED + (REPLACED / BURST_EVERY) * BURST_SIZE);

// Which live objects are replaced, in order; the same for both sides. Shuffled
// rounds of the whole pool, so the objects of a group are distinct.
const std::vector<uint32_t>& Picks()
{
    static const std::vector<uint32_t> picks = []
    {
        std::mt19937 random(4242);
        std::vector<uint32_t> round(POOL_SIZE);
        std::vector<uint32_t> result;
        while (result.size() < REPLACED)
        {
            for (uint32_t i = 0; i < POOL_SIZE; ++i)
            {
                round[i] = i;
            }
            std::shuffle(round.begin(), round.end(), random);
            result.insert(result.end(), round.begin(), round.end());
        }
        result.resize(REPLACED);
        return result;
    }();
    return picks;
}

// A pool of live objects: groups of random ones are released and replaced,
// and now and then a burst of objects comes and goes at once. Replacing one
// object at a time would only ever hand back the object just released.
template <typename Source>
void Churn(benchmark::State& state, Source& source)
{
    const std::vector<uint32_t>& picks = Picks();
    std::vector<Particle*> pool(POOL_SIZE);
    std::vector<Particle*> burst(BURST_SIZE);
    for (uint32_t i = 0; i < POOL_SIZE; ++i)
    {
        pool[i] = source.Get();
        pool[i]->bytes[0] = static_cast<char>(i);
    }

    for (auto _ : state)
    {
        for (uint32_t step = 0; step < REPLACED; step += GROUP)
        {
            for (uint32_t k = 0; k < GROUP; ++k)
            {
                source.Put(pool[picks[step + k]]);
            }
            for (uint32_t k = 0; k < GROUP; ++k)
            {
                Particle*& slot = pool[picks[step + k]];
                slot = source.Get();
                slot->bytes[0] = static_cast<char>(step);
                benchmark::DoNotOptimize(slot);
            }

            if (step % BURST_EVERY == 0)
            {
                for (Particle*& p : burst)
                {
                    p = source.Get();
                    p->bytes[63] = static_cast<char>(step);
                    benchmark::DoNotOptimize(p);
                }
                for (Particle* p : burst)
                {
                    source.Put(p);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OPERATIONS_PER_PASS);

    for (Particle* p : pool)
    {
        source.Put(p);
    }
}

struct OurSource
{
    ObjectAllocator allocator{sizeof(Particle), OAConfig(false, 512, 0, false, 0,
                                                         OAConfig::HeaderBlockInfo(OAConfig::HB_NONE), 16)};

    Particle* Get() { return static_cast<Particle*>(allocator.Allocate()); }
    void Put(Particle* p) { allocator.Free(p); }
};

struct TheirSource
{
    Particle* Get() { return new Particle; }
    void Put(Particle* p) { delete p; }
};

void ObjectAllocatorChurnOurs(benchmark::State& state)
{
    OurSource source;
    Churn(state, source);
}

void ObjectAllocatorChurnTheirs(benchmark::State& state)
{
    TheirSource source;
    Churn(state, source);
}

} // namespace

BENCHMARK(ObjectAllocatorChurnOurs)->Name("ObjectAllocatorChurn/ours");
BENCHMARK(ObjectAllocatorChurnTheirs)->Name("ObjectAllocatorChurn/theirs");

ORRELUNE_BENCH_MAIN()
