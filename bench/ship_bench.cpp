// Damage on 1,000 ships a frame: each ship's CommonShipSys hit once through
// the virtual TakeDamage and then updated, against a plain array loop with
// the same hull, clamp and invincibility rules. The shielded case gives each
// ship a shield child that takes the hits, with its regeneration delay,
// against the same loop keeping a shield value and its timers. The plain
// side keeps each ship's settings in its record, as each component does. Before timing,
// both sides run 600 frames and must agree on every hull and shield.

#include "Compare.h"

#include "player/CommonShipSys.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int   cShips = 1000;
constexpr int   cCheckedFrames = 600;
constexpr float cFrameTime = 1.0f / 60.0f;
// Large enough that no ship dies or loses its shield while timed.
constexpr float cHull = 1.0e6f;
constexpr float cDamage = 0.5f;
constexpr float cInvincibility = 0.05f;

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// The same rules over a plain array of ship records, each with its own
// settings as each component has.
struct PlainShip
{
    float hull = cHull;
    float maxHull = cHull;
    float invinTime = cInvincibility;
    float invinTimer = 0.0f;
    float shield = 0.0f;
    float maxShield = cHull;
    float shieldRegen = 5.0f;
    float regenDelay = 5.0f;
    float regenTimer = 0.0f;
    bool  regenPaused = false;
    bool  hasShield = false;
};

struct PlainShips
{
    explicit PlainShips(const bool shielded) : ships(cShips)
    {
        for (PlainShip& ship : ships)
        {
            ship.hasShield = shielded;
            ship.shield = shielded ? ship.maxShield : 0.0f;
        }
    }

    static void Hit(PlainShip& ship, const float damage)
    {
        if (ship.hasShield && ship.shield > 0.0f)
        {
            ship.regenPaused = true;
            ship.regenTimer = ship.regenDelay;
            ship.shield = std::max(0.0f, std::min(ship.maxShield, ship.shield - damage));
            return;
        }
        if (ship.invinTimer > 0.0f)
        {
            return;
        }
        if (ship.hull > 0.0f)
        {
            ship.hull -= damage;
        }
        ship.hull = std::max(0.0f, std::min(ship.maxHull, ship.hull));
        ship.invinTimer = ship.invinTime;
    }

    static void Update(PlainShip& ship, const float dt)
    {
        if (ship.hasShield)
        {
            if (!ship.regenPaused)
            {
                if (ship.maxShield > ship.shield)
                {
                    ship.shield += ship.shieldRegen * dt;
                }
            }
            else if (ship.regenTimer > 0.0f)
            {
                ship.regenTimer -= dt;
            }
            else
            {
                ship.regenPaused = false;
            }
        }
        if (ship.invinTimer > 0.0f)
        {
            ship.invinTimer -= dt;
        }
    }

    void Frame(const float dt)
    {
        for (PlainShip& ship : ships)
        {
            Hit(ship, cDamage);
            Update(ship, dt);
        }
    }

    std::vector<PlainShip> ships;
};

// Ships of the live store, each a CommonShipSys started as a scene starts it.
struct ShipFleet
{
    explicit ShipFleet(const bool shielded)
    {
        for (int i = 0; i < cShips; ++i)
        {
            GameObject* const ship = Factory().CreateGameObject("Ship", false);
            Factory().AddComponent(ship, "Transform", false);
            if (shielded)
            {
                GameObject* const shield = Factory().CreateGameObject("EnemyShield_1", false);
                Factory().AddComponent(shield, "Transform", false);
                shield->SetParent(ship->id);
            }
            CommonShipSys* const health =
                dynamic_cast<CommonShipSys*>(Factory().AddComponent(ship, "CommonShipSys", false));
            health->maxHullHealth = cHull;
            health->maxShieldHealth = cHull;
            health->invinTime = cInvincibility;
            health->CallStartFn();
            ships.push_back(health);
        }
    }

    void Frame()
    {
        for (CommonShipSys* const ship : ships)
        {
            ship->TakeDamage(cDamage, CommonShipSys::cBulletDamage);
            ship->Update();
        }
    }

    std::vector<CommonShipSys*> ships;
};

struct Fleets
{
    explicit Fleets(const bool shielded) : ours(shielded), theirs(shielded)
    {
    }

    bool Agree() const
    {
        for (int i = 0; i < cShips; ++i)
        {
            if (ours.ships[i]->currHullHealth != theirs.ships[i].hull ||
                ours.ships[i]->currShieldHealth != theirs.ships[i].shield)
            {
                return false;
            }
        }
        return true;
    }

    ShipFleet  ours;
    PlainShips theirs;
};

Fleets& TheFleets(const bool shielded)
{
    static std::unique_ptr<Fleets> fleets[2];
    std::unique_ptr<Fleets>& fleet = fleets[shielded ? 1 : 0];
    if (fleet == nullptr)
    {
        ZTime::GetInstance().deltaTime = cFrameTime;
        Factory().RegisterCoreComponents();
        fleet = std::make_unique<Fleets>(shielded);
        for (int frame = 0; frame < cCheckedFrames; ++frame)
        {
            fleet->ours.Frame();
            fleet->theirs.Frame(cFrameTime);
        }
        if (!fleet->Agree())
        {
            std::fprintf(stderr, "the ships and the plain loop disagree on their health\n");
            std::exit(1);
        }
    }
    return *fleet;
}

void HitsOurs(benchmark::State& state)
{
    Fleets& fleets = TheFleets(state.range(0) != 0);
    for (auto _ : state)
    {
        fleets.ours.Frame();
    }
    state.SetItemsProcessed(state.iterations() * cShips);
}

void HitsTheirs(benchmark::State& state)
{
    Fleets& fleets = TheFleets(state.range(0) != 0);
    for (auto _ : state)
    {
        fleets.theirs.Frame(cFrameTime);
        benchmark::DoNotOptimize(fleets.theirs.ships.data());
    }
    state.SetItemsProcessed(state.iterations() * cShips);
}

} // namespace

BENCHMARK(HitsOurs)->Name("Hits1000/ours")->Arg(0)->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(HitsTheirs)->Name("Hits1000/theirs")->Arg(0)->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(HitsOurs)->Name("ShieldedHits1000/ours")->Arg(1)->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(HitsTheirs)->Name("ShieldedHits1000/theirs")->Arg(1)->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
