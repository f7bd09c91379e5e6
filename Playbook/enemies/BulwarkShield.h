#pragma once

#include "runtime/Monobehaviour.h"

class MaterialComponent;

// The shield a top-down minion carries between itself and the player. Its
// minion breaks it at death: `disabled` set and the material's alpha at 0;
// a broken shield no longer stops the player's "bob" shots.
class BulwarkShield : public Monobehaviour
{
public:
    BulwarkShield();
    BulwarkShield(const BulwarkShield& other);

    Component*         GetClass() override;
    Component*         Clone() override;
                       ~BulwarkShield() override;

    void               Start() override;

    // Puts the shield into its broken state.
    void               Break();

    float              offset = 2.0f;
    float              speed = 0.1f;
    int                health = 10;
    // Looked up again by Break: the material may be removed meanwhile.
    MaterialComponent* material = nullptr;
    bool               disabled = false;

private:
    void               Reflect();
};
