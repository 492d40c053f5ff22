#pragma once

#include "realtime/DataValue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace realtime {

class DataObject;
struct DumpOptions;

// An ordered list of typed values; each element carries its own kind. Typed getters throw
// DataError (naming the index) when the index is out of range or holds another kind.
class DataArray {
public:
    void AddNull();
    void AddBool(bool value);
    void AddInt(std::int32_t value);
    void AddLong(std::int64_t value);
    void AddDouble(double value);
    void AddUtfString(std::string value);
    void AddDataObject(DataObject value);
    void Add(DataValue value) { elements_.push_back(std::move(value)); }
    // Appends a value of type T (one of DataValue's alternatives) built in place.
    template <class T, class... Args> void Emplace(std::in_place_type_t<T> type, Args&&... args) {
        elements_.emplace_back(type, std::forward<Args>(args)...);
    }

    bool GetBool(std::size_t index) const;
    std::int32_t GetInt(std::size_t index) const;
    std::int64_t GetLong(std::size_t index) const;
    double GetDouble(std::size_t index) const;
    const std::string& GetUtfString(std::size_t index) const;
    const DataObject& GetDataObject(std::size_t index) const;
    const DataValue& Get(std::size_t index) const;

    std::size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    void Reserve(std::size_t count) { elements_.reserve(count); }
    std::vector<DataValue>::const_iterator begin() const { return elements_.begin(); }
    std::vector<DataValue>::const_iterator end() const { return elements_.end(); }

    bool operator==(const DataArray& other) const { return elements_ == other.elements_; }

private:
    template <class T> const T& GetAs(std::size_t index, DataKind kind) const;

    std::vector<DataValue> elements_;
};

} // namespace realtime
