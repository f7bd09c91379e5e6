#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// Ends the fish champion's stage: once "TriggeredEnemy" has no hull left
// the sound fades and "Level1S4" loads. It asks again every frame until the
// scene has changed.
class MainFishChampion : public Monobehaviour
{
public:
    MainFishChampion() = default;
    MainFishChampion(const MainFishChampion& other) = default;

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~MainFishChampion() override;

    void           Update() override;

private:
    MissingReports missing;
};
