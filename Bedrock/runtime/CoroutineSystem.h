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
    // named ones in name order, then advances the shake. An exception thrown
    // by a coroutine body leaves through here; the rest of the pass is
    // skipped.
    void UpdateCoroutines();
    // Replaces any running shake; the accumulator keeps its value. A target
    // inside a live Transform stops being shaken once that Transform leaves
    // the live store.
    void ShakeCam(MathLib::ZVector3* target, MathLib::ZVector3 base, float duration, float interval,
                  const MathLib::ZVector2& xRange, const MathLib::ZVector2& yRange,
                  const MathLib::ZVector2& zRange);
    // Deletes every handle of both containers; numbering starts again at 0.
    void ClearCoroutines();
    // A slot that is already null, or an id that names no slot, is left alone.
    void StopCoroutine(int id);
    // Leaves a null entry under name, also for a name never used.
    void StopUniqueCoroutine(const std::string& name);

    // The index is the coroutine id; a slot turns null when its handle is
    // done or stopped and is never reused.
    std::vector<ZEnumBase*>            coroutines;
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
    CoroutineSystem() = default;

    void StepHandle(ZEnumBase*& slot);
    // Deletes the handle, or, when it is the one being stepped, once its
    // step has returned.
    void Release(ZEnumBase* handle);
    void FinishStep();
    void ApplyShake();
    void FindShakeOwner();
    bool ShakeOwnerGone() const;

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
