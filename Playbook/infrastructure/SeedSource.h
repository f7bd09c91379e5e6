#pragma once

#include <cstdint>
#include <functional>

// The seed of every fresh std::mt19937 of gameplay. Each caller has its own
// default (the clock, the random device); a test sets one source for all of
// them so that their draws repeat.
using SeedSource = std::function<std::uint32_t()>;

// Null gives each caller its own default back.
void          SetSeedSource(SeedSource source);
// The set source's next seed, else fallback's.
std::uint32_t FreshSeed(std::uint32_t (*fallback)());
std::uint32_t DeviceSeed();
