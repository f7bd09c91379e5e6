#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <map>
#include <string>

// The named enemies of a stage: once each of "enemy1" to "enemy3" has
// reported its defeat the text goes off, "White" fades in and, when it is
// opaque, "Level1S3_2" loads.
class EnemyStates : public Monobehaviour
{
public:
    EnemyStates();
    EnemyStates(const EnemyStates& other);

    Component*                  GetClass() override;
    Component*                  Clone() override;
                                ~EnemyStates() override;

    void                        Start() override;
    void                        Update() override;

    void                        EnemyDefeated(std::string name);

    std::string                 HPBAR_NAME = "BossHP";
    std::string                 MINION_NAME = "Enemy";
    std::string                 enemy1;
    std::string                 enemy2;
    std::string                 enemy3;
    // The "White" instance, whose sprite is read each frame: by handle, as
    // anything may destroy it.
    GameObjectHolder            whiteSprite;
    bool                        sceneRequested = false;
    std::map<std::string, bool> defeated;

private:
    void                        Reflect();

    // A "White" was made; its handle emptying means it was destroyed.
    bool                        fading = false;
    MissingReports              missing;
};
