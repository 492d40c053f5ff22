#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace realtime {

// Wraps an error so that Expected can be built from it unambiguously.
template <class E> struct Unexpected { E error; };
template <class E> Unexpected<E> MakeUnexpected(E error) {
    return Unexpected<E>{std::move(error)};
}

// A value or the reason there is none; errors travel as values, never as exceptions.
template <class T, class E> class Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> error) : state_(std::in_place_index<1>, std::move(error.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() {
        assert(has_value() && "Expected::value() called on an error");
        return std::get<0>(state_);
    }
    const T& value() const {
        assert(has_value() && "Expected::value() called on an error");
        return std::get<0>(state_);
    }
    const E& error() const {
        assert(!has_value() && "Expected::error() called on a value");
        return std::get<1>(state_);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, E> state_;
};

} // namespace realtime
