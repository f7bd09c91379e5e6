#pragma once

#include <type_traits>

// A wait condition: the handle calls Check once per step and resumes the body
// when it holds. Conditions are deleted through this base.
class CompareBase
{
public:
    virtual bool Check() const = 0;
    virtual      ~CompareBase() = default;
};

// Op(*lhs, right-hand side). N = 0 reads the right-hand side through a pointer
// at every Check; N = 1 holds the value copied when the condition was made.
template<typename T, typename Op, int N>
class Compare : public CompareBase
{
public:
    static_assert(N == 0 || N == 1, "the right-hand side is held by pointer (0) or by value (1)");
    using Rhs = std::conditional_t<N == 0, const T*, T>;

    Compare(const T* watched, Rhs other) : lhs(watched), rhs(other) {}

    bool Check() const override
    {
        if constexpr (N == 0)
        {
            return Op()(*lhs, *rhs);
        }
        else
        {
            return Op()(*lhs, rhs);
        }
    }

    const T* lhs;
    Rhs      rhs;
};

// A new heap condition, yielded at once by the caller, whose promise then
// owns it. With N = 0 the address of rhs is kept, so rhs must outlive the wait.
template<typename T, typename Op, int N>
CompareBase* MakeCompare(const T* lhs, const T& rhs)
{
    if constexpr (N == 0)
    {
        return new Compare<T, Op, N>(lhs, &rhs);
    }
    else
    {
        return new Compare<T, Op, N>(lhs, rhs);
    }
}

// A temporary cannot be watched: its address would dangle at the next Check.
template<typename T, typename Op, int N>
    requires(N == 0)
CompareBase* MakeCompare(const T* lhs, T&& rhs) = delete;
