#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"

#include <map>
#include <string>
#include <vector>

class Component;
class ZEnumBase;

// Owns every registered coroutine handle and steps each once per playing
// frame; also runs one camera shake at a time. Main thread only. Coroutine
// bodies run inside UpdateCoroutines and may start, stop and clear
// coroutines there, their own included.
class CoroutineSystem
{
public:
    // Lives until the library is unloaded; its destruction releases the
    // containers but not the handles still in them.
    static CoroutineSystem& GetInstance();

    CoroutineSystem(const CoroutineSystem&) = delete;
    CoroutineSystem& operator=(const CoroutineSystem&) = delete;

    // Steps the handles that were registered when the call began, then the
    // named ones in name order, gives the slots of finished and stopped
    // handles back, then advances the shake. An exception thrown by a
    // coroutine body leaves through here; the rest of the pass is skipped.
    void        UpdateCoroutines();
    // Replaces any running shake; the accumulator keeps its value. A target
    // inside a live Transform stops being shaken once that Transform leaves
    // the live store.
    void        ShakeCam(MathLib::ZVector3* target, MathLib::ZVector3 base, float duration, float interval,
                         const MathLib::ZVector2& xRange, const MathLib::ZVector2& yRange,
                         const MathLib::ZVector2& zRange);
    // Takes the handle and returns its id, one more than the last since the
    // last clear; an id is never handed out twice. After 2^31 - 1 starts
    // without a clear a coroutine runs without one: -1.
    int         Start(ZEnumBase* handle);
    // Deletes every handle of both containers; numbering starts again at 0.
    void        ClearCoroutines();
    // A stopped, finished or unknown id is left alone.
    void        StopCoroutine(int id);
    // Leaves a null entry under name, also for a name never used.
    void        StopUniqueCoroutine(const std::string& name);
    // The handle of a registered id: also a finished one until the next
    // pass removes it; null for a stopped, removed or unknown id.
    ZEnumBase*  Find(int id) const;
    // Registered slots, stopped and finished ones included until the end of
    // the next pass.
    std::size_t SlotCount() const;

    // A value may be null: the name is free again.
    std::map<std::string, ZEnumBase*> uniqueCoroutines;
    bool                               shaking = false;
    MathLib::ZVector3*                 shakeTarget = nullptr;
    MathLib::ZVector3                  shakeBase;
    float                              shakeTimeLeft = 0.0f;
    float                              shakeInterval = 0.0f;
    float                              shakeAccumulator = 0.0f;
    // x is the lower and y the upper bound of the offset on each axis.
    MathLib::ZVector2                  rangeX;
    MathLib::ZVector2                  rangeY;
    MathLib::ZVector2                  rangeZ;

private:
    // In ascending id. A slot's handle turns null when it is done or
    // stopped; the pass closes the list up over such slots.
    struct Slot
    {
        int        id = 0;
        ZEnumBase* handle = nullptr;
    };

    CoroutineSystem() = default;

    void        StepHandle(ZEnumBase*& slot);
    // Deletes the handle, or, when it is the one being stepped, once its
    // step has returned.
    void        Release(ZEnumBase* handle);
    void        FinishStep();
    void        ApplyShake();
    void        FindShakeOwner();
    bool        ShakeOwnerGone() const;
    void        DropEmptySlots();
    // The place of the id's slot; the slot count for none.
    std::size_t SlotOf(int id) const;

    std::vector<Slot>                  coroutines;
    int                                nextId = 0;

    // Bumped by every clear, so a pass under way stops walking containers
    // that were emptied under it.
    unsigned                           clearCount = 0;
    ZEnumBase*                         stepping = nullptr;
    bool                               steppingReleased = false;
    // The live Transform around the shake target, when there is one.
    const Component*                   shakeOwner = nullptr;
    int                                shakeOwnerID = -1;
};

// The seconds of a timed wait, unchanged; bodies yield its result.
float WaitSeconds(float seconds);
