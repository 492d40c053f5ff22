#pragma once

#include "realtime/DataKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace realtime {

class DataObject;
class DataArray;

// One typed value. Nested objects and arrays are shared and immutable once stored, which keeps
// copies cheap and the value semantics of the containers intact.
class DataValue {
public:
    using Variant =
        std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                     float, double, std::string, std::vector<bool>, std::vector<std::uint8_t>,
                     std::vector<std::int16_t>, std::vector<std::int32_t>,
                     std::vector<std::int64_t>, std::vector<float>, std::vector<double>,
                     std::vector<std::string>, std::shared_ptr<const DataObject>,
                     std::shared_ptr<const DataArray>>;

    DataValue() = default;
    explicit DataValue(Variant value) : value_(std::move(value)) {}
    // Builds the alternative T in place (the decoder's path: no variant to move afterwards).
    template <class T, class... Args>
    explicit DataValue(std::in_place_type_t<T> type, Args&&... args)
        : value_(type, std::forward<Args>(args)...) {}
    explicit DataValue(DataObject object);
    explicit DataValue(DataArray array);

    DataKind kind() const { return static_cast<DataKind>(value_.index()); }
    bool IsNull() const { return value_.index() == 0; }

    // The stored value if it is of type T (one of Variant's alternatives), else nullptr.
    template <class T> const T* TryGet() const { return std::get_if<T>(&value_); }
    const DataObject* TryObject() const;
    const DataArray* TryArray() const;
    std::shared_ptr<const DataObject> ObjectPtr() const;

    const Variant& variant() const { return value_; }

    // Text of a scalar value ("true", "42", "1.5", the string itself); for a collection the
    // elements' texts joined by ", " in brackets; a nested object as its one-line dump.
    std::string ToText() const;
    // Texts of the elements of a typed array or DataArray; empty for every other kind.
    std::vector<std::string> ElementTexts() const;

    bool operator==(const DataValue& other) const;

private:
    Variant value_;
};

namespace detail {
template <class T, class V> struct IsAlternative : std::false_type {};
template <class T, class... A>
struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};
} // namespace detail

// One of the types a DataValue holds directly (bool, std::int32_t, std::string, ...).
template <class T>
concept StoredType = detail::IsAlternative<T, DataValue::Variant>::value;

} // namespace realtime
