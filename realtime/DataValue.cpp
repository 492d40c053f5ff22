/*
 * Implements the parts of a typed value that need the full container types: wrapping nested
 * objects and arrays, comparing, and rendering as text. Rendering dispatches on the stored
 * alternative; ToText and ElementTexts call each other, so nested collections are rendered
 * recursively.
 */
#include "realtime/DataValue.h"

#include "realtime/DataArray.h"
#include "realtime/DataObject.h"

#include <charconv>
#include <type_traits>

namespace realtime {
namespace {

template <class T> std::string NumberText(T value) {
    char buffer[64];
    // For floating-point types this gives the shortest text that reads back to the same value, so
    // 1.5 becomes "1.5". No terminator is written, so the string is built from the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T> std::string ScalarText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        // A byte is shown as a number: 65 gives "65", not "A".
        return NumberText(static_cast<unsigned>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else {
        return NumberText(value);
    }
}

template <class T> std::vector<std::string> Texts(const std::vector<T>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const auto& value : values) {
        texts.push_back(ScalarText(static_cast<T>(value)));
    }
    return texts;
}

} // namespace

// Moves the object into a shared const allocation; copies of this value then share it instead of
// duplicating the contents.
DataValue::DataValue(DataObject object)
    : value_(std::make_shared<const DataObject>(std::move(object))) {}

DataValue::DataValue(DataArray array)
    : value_(std::make_shared<const DataArray>(std::move(array))) {}

const DataObject* DataValue::TryObject() const {
    auto* ptr = std::get_if<std::shared_ptr<const DataObject>>(&value_);
    return ptr ? ptr->get() : nullptr;
}

const DataArray* DataValue::TryArray() const {
    auto* ptr = std::get_if<std::shared_ptr<const DataArray>>(&value_);
    return ptr ? ptr->get() : nullptr;
}

// Unlike TryObject, this shares ownership, so the result can outlive this value.
std::shared_ptr<const DataObject> DataValue::ObjectPtr() const {
    auto* ptr = std::get_if<std::shared_ptr<const DataObject>>(&value_);
    return ptr ? *ptr : nullptr;
}

std::vector<std::string> DataValue::ElementTexts() const {
    return std::visit(
        [](const auto& value) -> std::vector<std::string> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<const DataArray>>) {
                std::vector<std::string> texts;
                for (const auto& element : *value) {
                    // Elements may themselves be collections, so an inner array arrives here as
                    // one text such as "[1, 2]".
                    texts.push_back(element.ToText());
                }
                return texts;
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                // vector<bool> yields proxy objects rather than real bools, so it gets its own
                // loop instead of going through Texts.
                std::vector<std::string> texts;
                for (bool element : value) {
                    texts.push_back(element ? "true" : "false");
                }
                // A string also has begin(), so it is excluded here; otherwise it would be split
                // into characters.
                return texts;
            } else if constexpr (requires { value.begin(); } && !std::is_same_v<T, std::string>) {
                return Texts(value);
            } else {
                return {};
            }
        },
        value_);
}

std::string DataValue::ToText() const {
    return std::visit(
        [this](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const DataObject>>) {
                std::string text = "{";
                bool first = true;
                // Entries keep insertion order, and strings are not quoted: an int a and a string
                // b give "{a: 1, b: x}".
                for (const auto& [key, element] : *value) {
                    text.append(first ? "" : ", ")
                        .append(key)
                        .append(": ")
                        .append(element.ToText());
                    first = false;
                }
                return text + "}";
            } else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
                return ScalarText(value);
            } else {
                // What remains is the typed arrays and DataArray, all listed by ElementTexts; an
                // empty one gives "[]".
                std::string text = "[";
                bool first = true;
                for (const auto& element : ElementTexts()) {
                    text.append(first ? "" : ", ").append(element);
                    first = false;
                }
                return text + "]";
            }
        },
        value_);
}

bool DataValue::operator==(const DataValue& other) const {
    // Values of different kinds are unequal even when the numbers agree: an int 1 has index 4 and
    // a long 1 has index 5.
    if (value_.index() != other.value_.index()) {
        return false;
    }
    // Comparing the variants would compare the shared pointers' addresses, so nested contents are
    // compared instead. The equal indices checked above mean the other side holds an object too.
    if (const auto* object = TryObject()) {
        return *object == *other.TryObject();
    }
    if (const auto* array = TryArray()) {
        return *array == *other.TryArray();
    }
    return value_ == other.value_;
}

} // namespace realtime
