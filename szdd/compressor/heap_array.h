// An array on the heap whose allocation can fail without an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace szdd
{

// Owns `count` elements of a trivial type, allocated but not initialised. Growing keeps the
// elements it holds.
template <class T>
class HeapArray
{
    static_assert(std::is_trivial_v<T>);

public:
    HeapArray() = default;
    ~HeapArray()
    {
        std::free(elements_);
    }
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;

    // Makes room for `count` elements, keeping the first min(count, size()) of them. Returns
    // false, keeping the array as it was, when there is not that much memory.
    bool resize(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
        {
            return false;
        }
        void* const grown = std::realloc(elements_, count == 0 ? 1 : count * sizeof(T));
        if (grown == nullptr)
        {
            return false;
        }
        elements_ = static_cast<T*>(grown);
        count_ = count;
        return true;
    }

    T* data()
    {
        return elements_;
    }
    const T* data() const
    {
        return elements_;
    }
    std::size_t size() const
    {
        return count_;
    }
    T& operator[](std::size_t i)
    {
        return elements_[i];
    }
    const T& operator[](std::size_t i) const
    {
        return elements_[i];
    }

private:
    T* elements_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace szdd
