#include "ai/T_FighterMissile.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_FighterMissile>(), true);

} // namespace

Component* T_FighterMissile::GetClass()
{
    return new T_FighterMissile();
}

Component* T_FighterMissile::Clone()
{
    return new T_FighterMissile(*this);
}

T_FighterMissile::~T_FighterMissile() = default;

void T_FighterMissile::Start()
{
}

void T_FighterMissile::Update()
{
    TickRoot();
}
