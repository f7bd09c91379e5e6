#include "ai/T_Test.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_Test>(), true);

} // namespace

Component* T_Test::GetClass()
{
    return new T_Test();
}

Component* T_Test::Clone()
{
    return new T_Test(*this);
}

T_Test::~T_Test() = default;

void T_Test::Start()
{
}

void T_Test::Update()
{
    TickRoot();
}
