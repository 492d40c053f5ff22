/*
 * Turns the JSON texts of club answers into typed records. Each FromJson lists its members in a
 * lambda and hands it to ReadRecord, which parses the text, runs the lambda on a fresh record and
 * returns either the filled record or nothing, with the reason in the caller's error. Errors
 * travel as texts, an empty one meaning success. ReadGames follows the same rule for the nested
 * list of games, so it can stand beside the plain members.
 */
#include "client/clubs/ClubRecords.h"

#include "client/lobby/RecordJson.h"

#include <nlohmann/json.hpp>

namespace client {

namespace {

using record_json::FirstError;
using record_json::Json;
using record_json::Read;

// Parses `json` as an object and fills a record with `fill`, which returns the first member
// error; either failure leaves no record.
template <class T, class Fill>
std::optional<T> ReadRecord(std::string_view json, const char* what, std::string& error,
                            Fill&& fill) {
    std::optional<Json> object = record_json::ParseObject(json, what, error);
    if (!object)
        return std::nullopt;
    // Filled locally, so the caller never gets a half-read record: if the last member is bad, the
    // ones read before it are dropped too.
    T record;
    // On success this assignment also empties the caller's error, so a text left from an earlier
    // call does not linger.
    error = fill(*object, record);
    if (!error.empty())
        return std::nullopt;
    return record;
}

// Gathers the games in a local list and moves it to the field only after the last one was read, so
// an error leaves the field as it was. An absent or null "gameData" is no error and leaves the
// field untouched too.
std::string ReadGames(const Json& object, std::vector<ClubGameData>& field) {
    auto it = object.find("gameData");
    if (it == object.end() || it->is_null())
        return {};
    // For an object in place of the list the text ends in "should be an array, got object".
    if (!it->is_array())
        return std::string("member \"gameData\" should be an array, got ") + it->type_name();
    std::vector<ClubGameData> games;
    for (const Json& value : *it) {
        if (!value.is_object())
            return std::string("a game should be a JSON object, got ") + value.type_name();
        ClubGameData game;
        // The braces build the whole list of results before FirstError is called, so the four
        // members are read in this order even when an early one fails.
        if (std::string error = FirstError("game",
                                           {
                                               Read(value, "fee", game.fee),
                                               Read(value, "bootAmount", game.bootAmount),
                                               Read(value, "type", game.type),
                                               Read(value, "createdTime", game.createdTime),
                                           });
            !error.empty())
            return error;
        games.push_back(std::move(game));
    }
    field = std::move(games);
    return {};
}

} // namespace

std::optional<MemberData> MemberData::FromJson(std::string_view json, std::string& error) {
    // The label is given twice: ReadRecord passes it on for a text that cannot be parsed as an
    // object, and FirstError takes it for a bad member.
    return ReadRecord<MemberData>(json, "member record", error, [](const Json& o, MemberData& r) {
        return FirstError("member record", {
                                               Read(o, "playerClubAmount", r.playerClubAmount),
                                               Read(o, "fee", r.fee),
                                               Read(o, "winnings", r.winnings),
                                               Read(o, "hands", r.hands),
                                               Read(o, "lastLogin", r.lastLogin),
                                               Read(o, "lastPlayed", r.lastPlayed),
                                           });
    });
}

std::optional<LoadUserDetail> LoadUserDetail::FromJson(std::string_view json, std::string& error) {
    return ReadRecord<LoadUserDetail>(
        json, "request record", error, [](const Json& o, LoadUserDetail& r) {
            return FirstError("request record", {
                                                    Read(o, "username", r.username),
                                                    Read(o, "referralCode", r.referralCode),
                                                });
        });
}

std::optional<LoadClubDetail> LoadClubDetail::FromJson(std::string_view json, std::string& error) {
    return ReadRecord<LoadClubDetail>(
        json, "club balance", error, [](const Json& o, LoadClubDetail& r) {
            // JSON keys are case-sensitive, so "ClubId" keeps its capital although the key beside
            // it starts small.
            return FirstError("club balance", {
                                                  Read(o, "ClubId", r.ClubId),
                                                  Read(o, "clubAmount", r.clubAmount),
                                              });
        });
}

std::optional<LoadTradeData> LoadTradeData::FromJson(std::string_view json, std::string& error) {
    // Keys and fields are paired by hand: a field added to the record keeps its initial value
    // until it gets a line here.
    return ReadRecord<LoadTradeData>(
        json, "trade record", error, [](const Json& o, LoadTradeData& r) {
            return FirstError("trade record", {
                                                  Read(o, "from", r.from),
                                                  Read(o, "to", r.to),
                                                  Read(o, "isSendOut", r.isSendOut),
                                                  Read(o, "amount", r.amount),
                                                  Read(o, "date", r.date),
                                              });
        });
}

std::optional<LoadClubData> LoadClubData::FromJson(std::string_view json, std::string& error) {
    return ReadRecord<LoadClubData>(
        json, "club statistics", error, [](const Json& o, LoadClubData& r) {
            // One bad game fails the statistics as a whole, and ClubData::Show then logs the error
            // and leaves the screen unchanged.
            return FirstError("club statistics",
                              {
                                  Read(o, "gamePlayed", r.gamePlayed),
                                  Read(o, "totalPlayerWinning", r.totalPlayerWinning),
                                  Read(o, "fee", r.fee),
                                  ReadGames(o, r.gameData),
                              });
        });
}

} // namespace client
