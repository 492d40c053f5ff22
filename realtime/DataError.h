#pragma once

#include "realtime/DataKind.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace realtime {

// Raised by a typed getter when the key is missing or holds another kind of value.
class DataError : public std::runtime_error {
public:
    // A missing key: `actual` is empty.
    DataError(std::string key, DataKind expected, std::optional<DataKind> actual);

    const std::string& key() const { return key_; }
    DataKind expected() const { return expected_; }
    std::optional<DataKind> actual() const { return actual_; }

private:
    std::string key_;
    DataKind expected_;
    std::optional<DataKind> actual_;
};

} // namespace realtime
