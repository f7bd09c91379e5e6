#pragma once

#include "infrastructure/Compare.h"
#include "runtime/Component.h"
#include "runtime/ZEnumBase.h"

#include <coroutine>
#include <exception>
#include <string>
#include <type_traits>

class GameObject;

template<typename T>
class ZEnum;

// The coroutine handle of behaviours; ZEnum<void> is the only instance. A
// coroutine's body starts suspended and runs one segment per step, up to its
// next yield: a float (seconds, as a rule WaitSeconds(s); 0 waits one step)
// or a CompareBase* from MakeCompare (until its Check holds).
//
// Handles made by CloneFor and by copying share one frame, which the last of
// them to go destroys. An exception thrown by a body leaves through MoveNext
// to the caller, and the coroutine counts as finished.
template<>
class ZEnum<void> : public ZEnumBase
{
public:
    class promise_type
    {
    public:
        promise_type() = default;
        // A member coroutine sees its object first. When that is a live
        // component, the body works on it, so it must not run once the
        // component has left the live store.
        template<typename Self, typename... Args>
        promise_type(Self& self, Args&...)
        {
            // Some compilers deduce Self as a reference to the object.
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<Self>>)
            {
                WatchComponent(&self);
            }
        }
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // Deletes the current condition.
        ~promise_type();

        ZEnum<void>         get_return_object();
        std::suspend_always initial_suspend() noexcept;
        std::suspend_always final_suspend() noexcept;
        std::suspend_always yield_value(float seconds);
        std::suspend_always yield_value(CompareBase* test);
        void                return_void();
        void                unhandled_exception();

        // True once the watched component has left the live store; sticks.
        bool                LostComponent();

        float               waitTime = 0.0f;
        float               elapsed = 0.0f;
        int                 waitKind = 0;    // 0 none, 1 finished, 2 seconds, 3 condition
        CompareBase*        condition = nullptr;

        int                 handleCount = 0; // handles sharing this frame
        std::exception_ptr  failure;         // thrown by the body, not yet passed on
        bool                componentLost = false;

    private:
        void                WatchComponent(const Component* component);

        const Component*    component = nullptr;
        std::string         componentClass;
        int                 componentID = -1;
    };

    using Frame = std::coroutine_handle<promise_type>;

    explicit ZEnum(Frame coroutineFrame);
    ZEnum(const ZEnum& other);
    ZEnum& operator=(const ZEnum& other);
    ~ZEnum() override;

    // Also true, started or not, once the body's component has left the
    // live store.
    bool       IsDone() const override;
    float      GetWaitTime() const override;
    bool       MoveNext() override;
    // With no owner given the copy keeps this handle's owner.
    ZEnumBase* CloneFor(GameObject* newOwner) override;

    bool       stopped = false;
    bool       started = false;
    Frame      frame;

private:
    bool       OwnerGone() const;
    bool       WaitIsOver();
    bool       Resume();
    void       Retain();
    void       Release();
};
