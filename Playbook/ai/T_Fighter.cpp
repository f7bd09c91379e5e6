#include "ai/T_Fighter.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_Fighter>(), true);

} // namespace

Component* T_Fighter::GetClass()
{
    return new T_Fighter();
}

Component* T_Fighter::Clone()
{
    return new T_Fighter(*this);
}

T_Fighter::~T_Fighter() = default;

void T_Fighter::Start()
{
}

void T_Fighter::Update()
{
    TickRoot();
}

void T_Fighter::OnDestroy()
{
}
