#pragma once

#include <optional>
#include <string>
#include <utility>

namespace server::games {

// Outcome of a command: success, or the reason it was refused (sent back to the player as is).
class Status {
public:
    static Status Ok() { return Status{}; }
    static Status Fail(std::string reason) { return Status{std::move(reason)}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The refusal text; empty on success.
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

private:
    Status() = default;
    explicit Status(std::string reason) : error_(std::move(reason)) {}
    std::optional<std::string> error_;
};

// A value or the reason there is none.
template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Fail(std::string reason) { return Result{Tag{}, std::move(reason)}; }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

private:
    struct Tag {};
    Result(Tag, std::string reason) : error_(std::move(reason)) {}
    std::optional<T> value_;
    std::string error_;
};

} // namespace server::games
