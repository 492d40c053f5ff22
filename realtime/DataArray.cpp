/*
 * Builds a list of mixed values and reads them back by index and expected type. The Add methods
 * wrap their argument in a DataValue and append it, so indexes follow the order of the calls. The
 * typed getters share GetAs, which throws a DataError for a bad index or another kind and converts
 * nothing itself.
 */
#include "realtime/DataArray.h"

#include "realtime/DataError.h"
#include "realtime/DataObject.h"

namespace realtime {

void DataArray::AddNull() {
    elements_.emplace_back();
}
void DataArray::AddBool(bool value) {
    elements_.emplace_back(DataValue::Variant(value));
}
void DataArray::AddInt(std::int32_t value) {
    elements_.emplace_back(DataValue::Variant(value));
}
void DataArray::AddLong(std::int64_t value) {
    elements_.emplace_back(DataValue::Variant(value));
}
void DataArray::AddDouble(double value) {
    elements_.emplace_back(DataValue::Variant(value));
}
void DataArray::AddUtfString(std::string value) {
    elements_.emplace_back(DataValue::Variant(std::move(value)));
}
void DataArray::AddDataObject(DataObject value) {
    elements_.emplace_back(std::move(value));
}

const DataValue& DataArray::Get(std::size_t index) const {
    if (index >= elements_.size()) {
        // No particular kind was asked for, so Null fills that argument; the nullopt tells that
        // there was no element at all.
        throw DataError("[" + std::to_string(index) + "]", DataKind::Null, std::nullopt);
    }
    return elements_[index];
}

template <class T> const T& DataArray::GetAs(std::size_t index, DataKind kind) const {
    // A lambda, so the "[3]" text is built only when an error is thrown.
    auto name = [index] { return "[" + std::to_string(index) + "]"; };
    if (index >= elements_.size()) {
        throw DataError(name(), kind, std::nullopt);
    }
    const auto* typed = elements_[index].TryGet<T>();
    // Passes the kind actually found, which sets this error apart from a missing element.
    if (!typed) {
        throw DataError(name(), kind, elements_[index].kind());
    }
    return *typed;
}

bool DataArray::GetBool(std::size_t index) const {
    return GetAs<bool>(index, DataKind::Bool);
}
std::int32_t DataArray::GetInt(std::size_t index) const {
    return GetAs<std::int32_t>(index, DataKind::Int);
}
std::int64_t DataArray::GetLong(std::size_t index) const {
    return GetAs<std::int64_t>(index, DataKind::Long);
}
double DataArray::GetDouble(std::size_t index) const {
    return GetAs<double>(index, DataKind::Double);
}
const std::string& DataArray::GetUtfString(std::size_t index) const {
    return GetAs<std::string>(index, DataKind::UtfString);
}
const DataObject& DataArray::GetDataObject(std::size_t index) const {
    return *GetAs<std::shared_ptr<const DataObject>>(index, DataKind::DataObject);
}

} // namespace realtime
