#pragma once

#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/GameObject.h"

// The sprite of a HUD part, null when the part or its sprite is missing.
inline SpriteComponent* SpriteOf(GameObject* const object)
{
    return object != nullptr ? object->GetComponent<SpriteComponent>() : nullptr;
}
