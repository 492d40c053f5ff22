#pragma once

#include "realtime/DataValue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace realtime {

class DataArray;

// What a readable dump shows: values of masked keys (e.g. "password") are printed as "***".
struct DumpOptions {
    std::set<std::string, std::less<>> maskedKeys;
    bool IsMasked(std::string_view key) const { return maskedKeys.contains(key); }
};

// String keys, in insertion order, to typed values. Putting an existing key replaces the value in
// place. Typed getters throw DataError when the key is missing or holds another kind; TryGet and
// GetOr read optional keys, where a missing, null or other-kind value counts as absent.
class DataObject {
public:
    using Entry = std::pair<std::string, DataValue>;

    void PutNull(std::string key);
    void PutBool(std::string key, bool value);
    void PutByte(std::string key, std::uint8_t value);
    void PutShort(std::string key, std::int16_t value);
    void PutInt(std::string key, std::int32_t value);
    void PutLong(std::string key, std::int64_t value);
    void PutFloat(std::string key, float value);
    void PutDouble(std::string key, double value);
    void PutUtfString(std::string key, std::string value);
    void PutBoolArray(std::string key, std::vector<bool> value);
    void PutByteArray(std::string key, std::vector<std::uint8_t> value);
    void PutShortArray(std::string key, std::vector<std::int16_t> value);
    void PutIntArray(std::string key, std::vector<std::int32_t> value);
    void PutLongArray(std::string key, std::vector<std::int64_t> value);
    void PutFloatArray(std::string key, std::vector<float> value);
    void PutDoubleArray(std::string key, std::vector<double> value);
    void PutUtfStringArray(std::string key, std::vector<std::string> value);
    void PutDataObject(std::string key, DataObject value);
    void PutDataArray(std::string key, DataArray value);
    void Put(std::string key, DataValue value);
    // Adds a new key; returns false (and changes nothing) when the key is already present.
    bool TryInsert(std::string key, DataValue value);
    // Appends a null value under a key the caller knows to be new, and returns it to be filled.
    DataValue& AppendNew(std::string key);
    // Appends a value of type T (one of DataValue's alternatives), key and value built in place,
    // under a key the caller knows to be new: the decoder's path.
    template <class T, class... Args>
    void EmplaceNew(std::string_view key, std::in_place_type_t<T> type, Args&&... args) {
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(type, std::forward<Args>(args)...));
        OnAppended();
    }

    bool GetBool(std::string_view key) const;
    std::uint8_t GetByte(std::string_view key) const;
    std::int16_t GetShort(std::string_view key) const;
    std::int32_t GetInt(std::string_view key) const;
    std::int64_t GetLong(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    const std::string& GetUtfString(std::string_view key) const;
    const std::vector<bool>& GetBoolArray(std::string_view key) const;
    const std::vector<std::uint8_t>& GetByteArray(std::string_view key) const;
    const std::vector<std::int16_t>& GetShortArray(std::string_view key) const;
    const std::vector<std::int32_t>& GetIntArray(std::string_view key) const;
    const std::vector<std::int64_t>& GetLongArray(std::string_view key) const;
    const std::vector<float>& GetFloatArray(std::string_view key) const;
    const std::vector<double>& GetDoubleArray(std::string_view key) const;
    const std::vector<std::string>& GetUtfStringArray(std::string_view key) const;
    const DataObject& GetDataObject(std::string_view key) const;
    std::shared_ptr<const DataObject> GetDataObjectPtr(std::string_view key) const;
    const DataArray& GetDataArray(std::string_view key) const;

    // The value under `key` if it is a T, else nullptr. T is a StoredType, or DataObject or
    // DataArray for a nested value.
    template <class T> const T* TryGet(std::string_view key) const {
        const auto* value = Find(key);
        if (!value) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, DataObject>) {
            return value->TryObject();
        } else if constexpr (std::is_same_v<T, DataArray>) {
            return value->TryArray();
        } else {
            static_assert(StoredType<T>, "TryGet reads only the types a DataValue holds");
            return value->TryGet<T>();
        }
    }
    // The value under `key` if it is a T, else `fallback`.
    template <StoredType T> T GetOr(std::string_view key, T fallback) const {
        const auto* value = TryGet<T>(key);
        return value ? *value : std::move(fallback);
    }
    // The string under `key`, else `fallback` (so that a literal can be the fallback).
    std::string GetOr(std::string_view key, std::string_view fallback) const;

    // The value under `key`; throws DataError (expected kind null) when it is missing.
    const DataValue& Get(std::string_view key) const;
    // The value under `key`, or nullptr.
    const DataValue* Find(std::string_view key) const;
    bool IsNull(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // Kind of the value under `key`; throws DataError when the key is missing.
    DataKind GetKind(std::string_view key) const;
    std::vector<std::string> GetKeys() const;
    bool Remove(std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Reserve(std::size_t count) { entries_.reserve(count); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    // Readable multi-line dump, nested values indented; masked keys show "***".
    std::string Dump(const DumpOptions& options = {}) const;

    bool operator==(const DataObject& other) const { return entries_ == other.entries_; }

private:
    template <class T> const T& GetAs(std::string_view key, DataKind kind) const;
    std::ptrdiff_t IndexOf(std::string_view key) const;
    void RebuildIndex();
    // Keeps the index of a large object up to date after an append.
    void OnAppended() {
        if (!index_.empty() || entries_.size() > kIndexThreshold) {
            IndexLast();
        }
    }
    void IndexLast();

    // Objects up to this many keys are searched linearly.
    static constexpr std::size_t kIndexThreshold = 32;

    std::vector<Entry> entries_;
    // Built only for large objects, where a linear search would make decoding quadratic.
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace realtime
