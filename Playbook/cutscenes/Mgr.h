#pragma once

#include "infrastructure/CamTransitConfig.h"
#include "runtime/Monobehaviour.h"

#include <string>

class CamTransit;
class FlatController;
class GameObject;

// The scene's camera set-up: at the start of play it picks, by the scene's
// name, the mode the level opens in and asks the rig for that first
// transit. Boss scripts later change config and send it again through
// camTransit.
class Mgr : public Monobehaviour
{
public:
    Mgr();
    // The copy's variables are its own; it borrows the same partners.
    Mgr(const Mgr& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~Mgr() override;

    void             Start() override;

    // The scene's name from Start on, whatever the file said.
    std::string      sceneName;
    CamTransitConfig config;
    CamTransit*      camTransit = nullptr;
    FlatController*  flatController = nullptr;

private:
    void             Reflect();
    // Each fills config for its kind of scene and asks for the transit; a
    // scene lacking what the request needs gets a message instead.
    void             RequestArc(GameObject* focus, bool fromTheWest);
    void             RequestTrack();
    void             RequestTopDown(GameObject* focus);
};
