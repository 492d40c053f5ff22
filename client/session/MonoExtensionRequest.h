#pragma once

#include "engine/core/Component.h"
#include "realtime/DataObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace client {

/// A scene component that sends one extension request configured in the scene, to the current
/// room with no callbacks; `Fire` is meant for a button. Frame loop only.
class MonoExtensionRequest : public engine::Component {
public:
    template <class T> struct Entry {
        std::string key;
        T val{};
    };

    /// The command.
    std::string key;
    std::vector<Entry<bool>> bools;
    std::vector<Entry<std::int32_t>> ints;
    std::vector<Entry<double>> doubles;
    std::vector<Entry<std::string>> strings;
    std::vector<Entry<std::vector<std::int32_t>>> intArrays;
    std::vector<Entry<std::vector<double>>> doubleArrays;
    std::vector<Entry<std::vector<std::string>>> stringArrays;

    /// A new object from the lists, in the order bools, ints, doubles, strings, int arrays,
    /// double arrays, string arrays; a later entry with a key already used replaces its value.
    realtime::DataObject obj() const;
    void Fire();
};

} // namespace client
