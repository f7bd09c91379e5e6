#pragma once

#include "runtime/Component.h"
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

// A class that the probe and the test program both register at start-up, the
// probe first, as the behaviours library and the program do.
class ProbeWidget : public Component
{
public:
    Component* GetClass() override { return new ProbeWidget(); }
    Component* Clone() override { return new ProbeWidget(*this); }
    void       AddToImGUIPlusPlus() override {}
};

// What the registry held around the probe's own start-up registrations.
struct ProbeRegistrations
{
    Component* widget = nullptr;
    // An engine class that the probe registers again.
    Component* meshBefore = nullptr;
    Component* meshAfter = nullptr;
};
PROBE_API ProbeRegistrations ProbeStartUpRegistrations();

// Marking and the end-of-frame step, done from the probe's own code.
PROBE_API void               ProbeDestroy(const std::string& name);
PROBE_API void               ProbeFlush();
