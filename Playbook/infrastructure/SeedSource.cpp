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

std::uint32_t DeviceSeed()
{
    return std::random_device{}();
}
