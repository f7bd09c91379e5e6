/*
 * Default hooks that do nothing, so a derived class overrides just what it needs.
 */
#include "runtime/Component.h"

void Component::PrintVariable(std::ostream&)
{
}

void Component::Init()
{
}

Component::~Component() = default;
