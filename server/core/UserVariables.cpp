#include "server/core/UserVariables.h"

#include "realtime/DataArray.h"

#include <algorithm>

namespace server {
namespace {

// How many objects and arrays a value holds inside each other (0 for a plain value).
int Nesting(const realtime::DataValue& value) {
    int inner = 0;
    if (const auto* object = value.TryObject()) {
        for (const auto& [name, member] : *object) {
            inner = std::max(inner, Nesting(member));
        }
        return inner + 1;
    }
    if (const auto* array = value.TryArray()) {
        for (const auto& element : *array) {
            inner = std::max(inner, Nesting(element));
        }
        return inner + 1;
    }
    return 0;
}

} // namespace

realtime::Expected<realtime::DataObject, std::string>
ApplyUserVariables(const realtime::DataObject& current, const realtime::DataObject& changes) {
    if (realtime::Encode(changes).size() > kMaxUserVariableChangeBytes) {
        return realtime::MakeUnexpected("One change of user variables may take at most " +
                                        std::to_string(kMaxUserVariableChangeBytes) + " bytes");
    }
    realtime::DataObject result = current;
    for (const auto& [name, value] : changes) {
        if (name.empty() || name.size() > kMaxUserVariableNameBytes) {
            return realtime::MakeUnexpected("A user variable name must have 1 to " +
                                            std::to_string(kMaxUserVariableNameBytes) + " bytes");
        }
        if (Nesting(value) > kMaxUserVariableDepth) {
            return realtime::MakeUnexpected("A user variable may nest at most " +
                                            std::to_string(kMaxUserVariableDepth) + " levels");
        }
        if (value.IsNull()) {
            result.Remove(name);
        } else {
            result.Put(name, value);
        }
    }
    if (result.size() > kMaxUserVariables) {
        return realtime::MakeUnexpected("A user may have at most " +
                                        std::to_string(kMaxUserVariables) + " variables");
    }
    if (realtime::Encode(result).size() > kMaxUserVariablesBytes) {
        return realtime::MakeUnexpected("A user's variables may take at most " +
                                        std::to_string(kMaxUserVariablesBytes) + " bytes");
    }
    return result;
}

} // namespace server
