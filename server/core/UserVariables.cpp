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

// The value itself and every value inside it, a text array's texts included.
std::size_t ValueCount(const realtime::DataValue& value) {
    std::size_t count = 1;
    if (const auto* object = value.TryObject()) {
        for (const auto& [name, member] : *object) {
            count += ValueCount(member);
        }
    } else if (const auto* array = value.TryArray()) {
        for (const auto& element : *array) {
            count += ValueCount(element);
        }
    } else if (const auto* texts = value.TryGet<std::vector<std::string>>()) {
        count += texts->size();
    }
    return count;
}

// The bytes of one entry ("name", value) inside an encoded object.
std::size_t EncodedEntryBytes(const std::string& name, const realtime::DataValue& value) {
    realtime::DataObject single;
    single.Put(name, value);
    constexpr std::size_t kCountOfOne = 1;
    return realtime::Encode(single).size() - kCountOfOne;
}

realtime::Unexpected<std::string> Refuse(const std::string& text, std::size_t limit,
                                         const std::string& unit) {
    return realtime::MakeUnexpected(text + std::to_string(limit) + unit);
}

} // namespace

realtime::Expected<realtime::DataObject, std::string>
ApplyUserVariables(const realtime::DataObject& current, const realtime::DataObject& changes,
                   NameProof proof) {
    if (realtime::Encode(changes).size() > kMaxUserVariableChangeBytes) {
        return Refuse("One change of user variables may take at most ", kMaxUserVariableChangeBytes,
                      " bytes");
    }
    realtime::DataObject result = current;
    for (const auto& [name, value] : changes) {
        if (name.empty() || name.size() > kMaxUserVariableNameBytes) {
            return Refuse("A user variable name must have 1 to ", kMaxUserVariableNameBytes,
                          " bytes");
        }
        if (Nesting(value) > kMaxUserVariableDepth) {
            return Refuse("A user variable may nest at most ",
                          static_cast<std::size_t>(kMaxUserVariableDepth), " levels");
        }
        if (value.IsNull()) {
            result.Remove(name);
            continue;
        }
        if (EncodedEntryBytes(name, value) > kMaxUserVariableBytes) {
            return Refuse("A user variable may take at most ", kMaxUserVariableBytes, " bytes");
        }
        result.Put(name, value);
    }
    if (result.size() > kMaxUserVariables) {
        return Refuse("A user may have at most ", kMaxUserVariables, " variables");
    }
    std::size_t values = 0;
    for (const auto& [name, value] : result) {
        values += ValueCount(value);
    }
    if (values > kMaxUserVariableValues) {
        return Refuse("A user's variables may hold at most ", kMaxUserVariableValues, " values");
    }
    const std::size_t bytes = realtime::Encode(result).size();
    if (bytes > kMaxUserVariablesBytes) {
        return Refuse("A user's variables may take at most ", kMaxUserVariablesBytes, " bytes");
    }
    if (proof == NameProof::None && bytes > kMaxUnprovedUserVariablesBytes) {
        return Refuse("Until the user signs in, his variables may take at most ",
                      kMaxUnprovedUserVariablesBytes, " bytes");
    }
    return result;
}

} // namespace server
