// Feeds arbitrary text to the readers of the club answers' records and of the times the server
// sends. A refused record says why; a time that reads is shown in the local zone as a date and
// a time of day, and written out again in UTC it reads back the same.
#include "client/clubs/ClubRecords.h"
#include "client/clubs/ServerTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

template <class Record> void Read(std::string_view text) {
    std::string error;
    const auto record = Record::FromJson(text, error);
    Require(record.has_value() == error.empty());
}

void ReadTime(std::string_view text) {
    const auto seconds = client::ParseServerTime(text);
    const std::string shown = client::LocalTimeText(text);
    if (!seconds) {
        Require(shown == text);
        return;
    }
    const auto time = static_cast<std::time_t>(*seconds);
    std::tm utc{};
    Require(gmtime_r(&time, &utc) != nullptr);
    char written[64];
    std::snprintf(written, sizeof written, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    Require(client::ParseServerTime(written) == seconds);
    Require(shown.size() == 16 && shown[4] == '/' && shown[10] == ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<client::MemberData>(text);
    Read<client::LoadUserDetail>(text);
    Read<client::LoadClubDetail>(text);
    Read<client::LoadTradeData>(text);
    Read<client::LoadClubData>(text);
    ReadTime(text);
    return 0;
}
