#pragma once

#include "runtime/Monobehaviour.h"

// A point of a camera track: num is its place in travel order.
class TrackPoints : public Monobehaviour
{
public:
    TrackPoints();
    // The copy's variables are its own.
    TrackPoints(const TrackPoints& other);

    Component* GetClass() override;
    Component* Clone() override;
               ~TrackPoints() override;

    int        num = 0;

private:
    void       Reflect();
};
