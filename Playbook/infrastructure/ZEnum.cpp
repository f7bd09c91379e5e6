#include "infrastructure/ZEnum.h"

#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <utility>

ZEnum<void>::promise_type::~promise_type()
{
    delete condition;
}

ZEnum<void> ZEnum<void>::promise_type::get_return_object()
{
    return ZEnum<void>(Frame::from_promise(*this));
}

std::suspend_always ZEnum<void>::promise_type::initial_suspend() noexcept
{
    return {};
}

// The body stays suspended at its end; the last handle destroys the frame.
std::suspend_always ZEnum<void>::promise_type::final_suspend() noexcept
{
    return {};
}

std::suspend_always ZEnum<void>::promise_type::yield_value(const float seconds)
{
    waitTime = seconds;
    elapsed = 0.0f;
    waitKind = 2;
    return {};
}

// A replaced condition is no longer used by anything.
std::suspend_always ZEnum<void>::promise_type::yield_value(CompareBase* const test)
{
    if (condition != test)
    {
        delete condition;
        condition = test;
    }
    waitKind = 3;
    return {};
}

void ZEnum<void>::promise_type::return_void()
{
    waitKind = 1;
}

// Kept for the handle that resumed the body, which throws it on to its caller
// (the frame's crash guard); the body is over either way.
void ZEnum<void>::promise_type::unhandled_exception()
{
    failure = std::current_exception();
    waitKind = 1;
}

void ZEnum<void>::promise_type::WatchComponent(const Component* const watched)
{
    const ComponentMap& live = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = live.find(watched->className);
    if (group == live.end())
    {
        return;
    }
    const ComponentGroup::const_iterator found = group->second.find(watched->componentID);
    if (found != group->second.end() && found->second == watched)
    {
        component = watched;
        componentClass = watched->className;
        componentID = watched->componentID;
    }
}

// Looked up by the name and id taken at the start: the component itself may
// already be freed.
bool ZEnum<void>::promise_type::LostComponent()
{
    if (component == nullptr || componentLost)
    {
        return componentLost;
    }
    const ComponentMap& live = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator group = live.find(componentClass);
    if (group == live.end())
    {
        componentLost = true;
        return true;
    }
    const ComponentGroup::const_iterator found = group->second.find(componentID);
    componentLost = found == group->second.end() || found->second != component;
    return componentLost;
}

ZEnum<void>::ZEnum(const Frame coroutineFrame)
    : frame(coroutineFrame)
{
    Retain();
}

ZEnum<void>::ZEnum(const ZEnum& other)
    : ZEnumBase(other)
    , stopped(other.stopped)
    , started(other.started)
    , frame(other.frame)
{
    Retain();
}

ZEnum<void>& ZEnum<void>::operator=(const ZEnum& other)
{
    if (this != &other)
    {
        // Taken before letting go, in case both share the frame.
        ++other.frame.promise().handleCount;
        Release();
        ZEnumBase::operator=(other);
        stopped = other.stopped;
        started = other.started;
        frame = other.frame;
    }
    return *this;
}

ZEnum<void>::~ZEnum()
{
    Release();
}

void ZEnum<void>::Retain()
{
    ++frame.promise().handleCount;
}

void ZEnum<void>::Release()
{
    if (--frame.promise().handleCount == 0)
    {
        frame.destroy();
    }
}

bool ZEnum<void>::IsDone() const
{
    const promise_type& promise = frame.promise();
    // A coroutine whose component is gone ends, started or not: its body
    // must never run again.
    return (started && (stopped || promise.waitKind == 1)) || promise.componentLost;
}

float ZEnum<void>::GetWaitTime() const
{
    return frame.promise().waitTime;
}

bool ZEnum<void>::OwnerGone() const
{
    return owner == nullptr || owner->GetActiveState() == 0;
}

bool ZEnum<void>::MoveNext()
{
    if (OwnerGone() || frame.promise().LostComponent())
    {
        stopped = true;
        return true;
    }
    if (IsDone())
    {
        return true;
    }
    if (started && !WaitIsOver())
    {
        return false;
    }
    return Resume();
}

// A NaN wait time is not greater than anything, so it is over at once. A
// condition wait without a condition has nothing to wait for.
bool ZEnum<void>::WaitIsOver()
{
    promise_type& promise = frame.promise();
    switch (promise.waitKind)
    {
    case 2:
        if (promise.waitTime > promise.elapsed)
        {
            promise.elapsed += ZTime::GetInstance().deltaTime;
            return false;
        }
        return true;
    case 3:
        return promise.condition == nullptr || promise.condition->Check();
    default:
        return false;
    }
}

bool ZEnum<void>::Resume()
{
    started = true;
    // Another handle on the same frame may have run the body to its end.
    if (frame.done())
    {
        return false;
    }
    frame.resume();
    promise_type& promise = frame.promise();
    if (promise.failure)
    {
        std::rethrow_exception(std::exchange(promise.failure, nullptr));
    }
    return promise.waitKind != 1;
}

ZEnumBase* ZEnum<void>::CloneFor(GameObject* const newOwner)
{
    ZEnum<void>* const copy = new ZEnum<void>(*this);
    if (newOwner != nullptr)
    {
        copy->owner = GetFactory()->GetGameObjectHandleByID(newOwner->id);
    }
    return copy;
}
