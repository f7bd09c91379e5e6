#include "infrastructure/SeedSource.h"

#include <random>
#include <utility>

namespace
{

SeedSource& Source()
{
    static SeedSource source;
    return source;
}

} // namespace

void SetSeedSource(SeedSource source)
{
    Source() = std::move(source);
}

std::uint32_t FreshSeed(std::uint32_t (*fallback)())
{
    return Source() ? Source()() : fallback();
}

// One device for the program: opening it again for every seed costs more
// than the draws it seeds.
std::uint32_t DeviceSeed()
{
    static std::random_device device;
    return device();
}
