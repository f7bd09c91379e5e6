#pragma once

#include "runtime/FactoryInterface.h"
#include "runtime/GameObjectHolder.h"

#include <string>

#define PROBE_API __attribute__((visibility("default")))

// A second library that reaches the factory the way the behaviours library
// does: through GetFactory and the interface compiled into its own code.

PROBE_API Interface::FactoryInterface* ProbeFactory();
PROBE_API ClassDataMap*                ProbeClassDataMap();

// Addresses that the probe's own calls through the interface hand back.
struct ProbeView
{
    GameObjectMap*            liveObjects = nullptr;
    ComponentMap*             liveComponents = nullptr;
    std::vector<int>*         familyIDs = nullptr;
    int*                      playState = nullptr;
    int*                      objectCounter = nullptr;
    std::vector<std::string>* logMessages = nullptr;
};
PROBE_API ProbeView        ProbeViewOfFactory();

// A handle found by name, and what reading it gives in the probe.
PROBE_API GameObjectHolder ProbeFindHandle(const std::string& name);
PROBE_API std::string      ProbeReadName(const GameObjectHolder& holder);
// The probe's own GetComponent<Monobehaviour> on the named object.
PROBE_API Component*       ProbeBehaviourOf(const std::string& name);
PROBE_API void             ProbeLog(const std::string& message);
