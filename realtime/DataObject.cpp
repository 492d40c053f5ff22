/*
 * Keeps key/value entries in a vector in insertion order and finds them by linear scan while there
 * are few, or through a hash index of positions once there are more than 32. Writes pass from the
 * typed Put methods through Put to TryInsert and AppendNew; reads pass through Find to IndexOf,
 * with GetAs adding the kind check and the exceptions. Whether index_ is empty selects the search,
 * so code that adds, removes or moves entries has to bring index_ up to date too.
 */
#include "realtime/DataObject.h"

#include "realtime/DataArray.h"
#include "realtime/DataError.h"

namespace realtime {
namespace {

// Writes a line such as "(int) count: 3" for each entry and calls itself for nested objects one
// level deeper; depth 2 indents by 8 spaces.
void DumpInto(const DataObject& object, const DumpOptions& options, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    for (const auto& [key, value] : object) {
        out.append(indent).append("(").append(KindName(value.kind())).append(") ");
        out.append(key).append(":");
        // Tested before the value is looked at, so a masked nested object prints as *** and its
        // entries are not visited.
        if (options.IsMasked(key)) {
            out += " ***\n";
        } else if (const auto* nested = value.TryObject()) {
            out += "\n";
            DumpInto(*nested, options, depth + 1, out);
        } else {
            out.append(" ").append(value.ToText()).append("\n");
        }
    }
}

} // namespace

// Returns the key's position in entries_, or -1 when it is absent.
std::ptrdiff_t DataObject::IndexOf(std::string_view key) const {
    // An empty index means a small object, not an absent key, hence the scan below.
    if (!index_.empty()) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// Recomputes all positions from scratch. An object that has shrunk to 32 entries is left with an
// empty index, which switches IndexOf back to scanning.
void DataObject::RebuildIndex() {
    index_.clear();
    if (entries_.size() <= kIndexThreshold) {
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // emplace keeps the first position if a key occurs twice, which is also the one the scan
        // would find.
        index_.emplace(entries_[i].first, i);
    }
}

void DataObject::Put(std::string key, DataValue value) {
    auto at = IndexOf(key);
    if (at >= 0) {
        // The entry keeps its position, so index_ stays valid without an update.
        entries_[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    TryInsert(std::move(key), std::move(value));
}

bool DataObject::TryInsert(std::string key, DataValue value) {
    // Once an index exists the map answers directly; otherwise IndexOf scans. A refused insert
    // leaves the stored value as it was.
    if (index_.empty() ? IndexOf(key) >= 0 : index_.contains(key)) {
        return false;
    }
    AppendNew(std::move(key)) = std::move(value);
    return true;
}

// Does not look for duplicates. The returned reference points into the vector, so a later append
// that reallocates, or a removal, can invalidate it.
DataValue& DataObject::AppendNew(std::string key) {
    entries_.emplace_back(std::move(key), DataValue());
    // The index depends on the key and position alone, so it can be updated before the caller
    // fills in the value.
    OnAppended();
    return entries_.back().second;
}

// The 33rd entry triggers a full build of the index; from the 34th on, just the new entry is
// added.
void DataObject::IndexLast() {
    if (!index_.empty()) {
        index_.emplace(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() > kIndexThreshold) {
        RebuildIndex();
    }
}

bool DataObject::Remove(std::string_view key) {
    auto at = IndexOf(key);
    if (at < 0) {
        return false;
    }
    entries_.erase(entries_.begin() + at);
    // Erasing moves the later entries down by one, so their indexed positions would be wrong. This
    // makes a removal linear in the number of entries, however the key was found.
    RebuildIndex();
    return true;
}

void DataObject::PutNull(std::string key) {
    Put(std::move(key), DataValue());
}
void DataObject::PutBool(std::string key, bool value) {
    // The parameter's type selects the variant alternative, and thereby the kind, here and in the
    // other scalar and typed-array setters.
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutByte(std::string key, std::uint8_t value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutShort(std::string key, std::int16_t value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutInt(std::string key, std::int32_t value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutLong(std::string key, std::int64_t value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutFloat(std::string key, float value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutDouble(std::string key, double value) {
    Put(std::move(key), DataValue(DataValue::Variant(value)));
}
void DataObject::PutUtfString(std::string key, std::string value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutBoolArray(std::string key, std::vector<bool> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutByteArray(std::string key, std::vector<std::uint8_t> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutShortArray(std::string key, std::vector<std::int16_t> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutIntArray(std::string key, std::vector<std::int32_t> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutLongArray(std::string key, std::vector<std::int64_t> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutFloatArray(std::string key, std::vector<float> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutDoubleArray(std::string key, std::vector<double> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutUtfStringArray(std::string key, std::vector<std::string> value) {
    Put(std::move(key), DataValue(DataValue::Variant(std::move(value))));
}
void DataObject::PutDataObject(std::string key, DataObject value) {
    // This DataValue constructor moves the object into shared, immutable storage, so later copies
    // of the entry share it.
    Put(std::move(key), DataValue(std::move(value)));
}
void DataObject::PutDataArray(std::string key, DataArray value) {
    Put(std::move(key), DataValue(std::move(value)));
}

// The pointer refers into entries_ and is subject to the same invalidation as the reference from
// AppendNew.
const DataValue* DataObject::Find(std::string_view key) const {
    auto at = IndexOf(key);
    return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].second;
}

const DataValue& DataObject::Get(std::string_view key) const {
    const auto* value = Find(key);
    if (!value) {
        // There is no expected kind to report here; Null with an empty actual kind selects the
        // plain "is missing" message.
        throw DataError(std::string(key), DataKind::Null, std::nullopt);
    }
    return *value;
}

std::string DataObject::GetOr(std::string_view key, std::string_view fallback) const {
    // No conversion takes place: a number stored under the key gives the fallback, not its text.
    const auto* value = TryGet<std::string>(key);
    return value ? *value : std::string(fallback);
}

bool DataObject::IsNull(std::string_view key) const {
    const auto* value = Find(key);
    // A missing key gives false, so this tells a stored null from an absent entry.
    return value && value->IsNull();
}

DataKind DataObject::GetKind(std::string_view key) const {
    return Get(key).kind();
}

std::vector<std::string> DataObject::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Shared by the typed getters. T decides whether the value matches, while kind serves the error
// message alone, so each getter must pass the two that belong together.
template <class T> const T& DataObject::GetAs(std::string_view key, DataKind kind) const {
    const auto* value = Find(key);
    if (!value) {
        throw DataError(std::string(key), kind, std::nullopt);
    }
    // The match is exact, with no widening: GetLong on a value stored with PutInt throws and
    // reports long as expected and int as actual.
    const auto* typed = value->TryGet<T>();
    if (!typed) {
        throw DataError(std::string(key), kind, value->kind());
    }
    return *typed;
}

bool DataObject::GetBool(std::string_view key) const {
    return GetAs<bool>(key, DataKind::Bool);
}
std::uint8_t DataObject::GetByte(std::string_view key) const {
    return GetAs<std::uint8_t>(key, DataKind::Byte);
}
std::int16_t DataObject::GetShort(std::string_view key) const {
    return GetAs<std::int16_t>(key, DataKind::Short);
}
std::int32_t DataObject::GetInt(std::string_view key) const {
    return GetAs<std::int32_t>(key, DataKind::Int);
}
std::int64_t DataObject::GetLong(std::string_view key) const {
    return GetAs<std::int64_t>(key, DataKind::Long);
}
float DataObject::GetFloat(std::string_view key) const {
    return GetAs<float>(key, DataKind::Float);
}
double DataObject::GetDouble(std::string_view key) const {
    return GetAs<double>(key, DataKind::Double);
}
const std::string& DataObject::GetUtfString(std::string_view key) const {
    return GetAs<std::string>(key, DataKind::UtfString);
}
const std::vector<bool>& DataObject::GetBoolArray(std::string_view key) const {
    return GetAs<std::vector<bool>>(key, DataKind::BoolArray);
}
const std::vector<std::uint8_t>& DataObject::GetByteArray(std::string_view key) const {
    return GetAs<std::vector<std::uint8_t>>(key, DataKind::ByteArray);
}
const std::vector<std::int16_t>& DataObject::GetShortArray(std::string_view key) const {
    return GetAs<std::vector<std::int16_t>>(key, DataKind::ShortArray);
}
const std::vector<std::int32_t>& DataObject::GetIntArray(std::string_view key) const {
    return GetAs<std::vector<std::int32_t>>(key, DataKind::IntArray);
}
const std::vector<std::int64_t>& DataObject::GetLongArray(std::string_view key) const {
    return GetAs<std::vector<std::int64_t>>(key, DataKind::LongArray);
}
const std::vector<float>& DataObject::GetFloatArray(std::string_view key) const {
    return GetAs<std::vector<float>>(key, DataKind::FloatArray);
}
const std::vector<double>& DataObject::GetDoubleArray(std::string_view key) const {
    return GetAs<std::vector<double>>(key, DataKind::DoubleArray);
}
const std::vector<std::string>& DataObject::GetUtfStringArray(std::string_view key) const {
    return GetAs<std::vector<std::string>>(key, DataKind::UtfStringArray);
}
const DataObject& DataObject::GetDataObject(std::string_view key) const {
    // Dereferences the stored shared pointer; the reference does not keep the nested object alive
    // if the entry is replaced or removed.
    return *GetAs<std::shared_ptr<const DataObject>>(key, DataKind::DataObject);
}
std::shared_ptr<const DataObject> DataObject::GetDataObjectPtr(std::string_view key) const {
    // Copying the pointer shares ownership, so the nested object outlives a change to this entry.
    return GetAs<std::shared_ptr<const DataObject>>(key, DataKind::DataObject);
}
const DataArray& DataObject::GetDataArray(std::string_view key) const {
    return *GetAs<std::shared_ptr<const DataArray>>(key, DataKind::DataArray);
}

std::string DataObject::Dump(const DumpOptions& options) const {
    std::string out;
    DumpInto(*this, options, 0, out);
    return out;
}

} // namespace realtime
