#pragma once

#include "realtime/DataKind.h"
#include "realtime/DataObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace server {

// Reads the keys of a request; the first key that is missing or of another kind becomes the text
// of the refusal the handler sends, in the words of realtime::DataError ("key "g" is missing",
// "key "g": expected utf_string but the value is int"). Read every key, then check ok() once:
//
//     RequestParams in(*request.params);
//     const auto* seat = in.Required<std::int32_t>("seat");
//     const bool ready = in.Optional<bool>("ready", false);
//     if (!in.ok()) { /* answer *in.refusal() */ return; }
//
// T is what DataObject::TryGet reads: a realtime::StoredType (bool, std::int32_t, std::string,
// ...), or DataObject or DataArray for a required nested value.
class RequestParams {
public:
    explicit RequestParams(const realtime::DataObject& params) : params_(params) {}

    // The value of `key` when it is there and of kind T, else nullptr (and the refusal is set).
    template <class T> const T* Required(std::string_view key) {
        const T* typed = params_.TryGet<T>(key);
        if (!typed) {
            Refuse(key, KindOf<T>(), params_.Find(key));
        }
        return typed;
    }

    // The value of `key`, or `fallback` when the key is absent or null; a value of another
    // kind is refused like a required one (and gives `fallback`).
    template <realtime::StoredType T> T Optional(std::string_view key, T fallback) {
        const realtime::DataValue* value = params_.Find(key);
        if (!value || value->IsNull()) {
            return fallback;
        }
        const T* typed = value->TryGet<T>();
        if (!typed) {
            Refuse(key, KindOf<T>(), value);
            return fallback;
        }
        return *typed;
    }

    bool ok() const { return !refusal_; }
    // The first problem met; nullopt while every read was good.
    const std::optional<std::string>& refusal() const { return refusal_; }

private:
    template <class T> static constexpr realtime::DataKind KindOf() {
        if constexpr (std::is_same_v<T, realtime::DataObject>) {
            return realtime::DataKind::DataObject;
        } else if constexpr (std::is_same_v<T, realtime::DataArray>) {
            return realtime::DataKind::DataArray;
        } else {
            return static_cast<realtime::DataKind>(IndexOf<T>(
                std::make_index_sequence<std::variant_size_v<realtime::DataValue::Variant>>{}));
        }
    }

    // The alternative index of T in DataValue's variant: its kind (DataKind's numbering).
    template <class T, std::size_t... I>
    static constexpr std::size_t IndexOf(std::index_sequence<I...>) {
        std::size_t index = 0;
        static_cast<void>(
            ((std::is_same_v<T, std::variant_alternative_t<I, realtime::DataValue::Variant>>
                  ? (index = I, true)
                  : false) ||
             ...));
        return index;
    }

    void Refuse(std::string_view key, realtime::DataKind expected,
                const realtime::DataValue* actual);

    const realtime::DataObject& params_;
    std::optional<std::string> refusal_;
};

} // namespace server
