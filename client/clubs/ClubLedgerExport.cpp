/*
 * Collects a club's ledger page by page into one CSV text in memory and writes the file once the
 * last page is in. OnExport fixes the club and range and asks for the first page; each answer adds
 * its rows, then either asks for the page after it or, when "next" is empty, goes to Write. The
 * running_ flag spans the whole exchange: it blocks a second start, and answers arriving while it
 * is false are dropped. A refusal, a failure, disabling and the final write all clear it.
 */
#include "client/clubs/ClubLedgerExport.h"

#include "client/clubs/CalendarDays.h"
#include "client/clubs/CalendarToday.h"
#include "client/clubs/ClubData.h"
#include "client/clubs/ClubForms.h"
#include "client/clubs/ClubsCommands.h"
#include "client/clubs/CsvText.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/Toast.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace client {

namespace {

namespace fs = std::filesystem;

// Turns each character that is no letter or digit into "_", so separators and dots do not survive:
// "2024/03/07" becomes "2024_03_07". An empty text becomes "_", so that no part of the file name
// is blank.
std::string Safe(const std::string& text) {
    std::string safe;
    // The cast below is needed because isalnum must not get a negative value, which a plain char
    // can hold for non-ASCII bytes.
    for (const char c : text)
        safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return safe.empty() ? "_" : safe;
}

} // namespace

void ClubLedgerExport::OnEnable() {
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
}

void ClubLedgerExport::OnDisable() {
    response_ = {};
    running_ = false;
}

std::string ClubLedgerExport::FileName(const std::string& club, const std::string& from,
                                       const std::string& to) {
    return "club-" + Safe(club) + "-" + Safe(from) + "-" + Safe(to) + ".csv";
}

std::string ClubLedgerExport::Header() {
    return csv_text::Row({"time", "from", "to", "amount", "reason", "table", "hand"});
}

std::string ClubLedgerExport::Row(const std::string& record) {
    // With exceptions switched off, broken JSON gives a discarded value, which is no object and so
    // fails the next test. That test must come first, as value() throws on anything but an object.
    const nlohmann::json row = nlohmann::json::parse(record, nullptr, false);
    if (!row.is_object() || !row.value("time", nlohmann::json()).is_string() ||
        !row.value("amount", nlohmann::json()).is_number())
        return {};
    // A missing member, or one that is not a string, becomes an empty cell instead of an
    // exception.
    const auto text = [&](const char* key) {
        const auto value = row.value(key, nlohmann::json());
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    const auto hand = row.value("hand", nlohmann::json());
    // A missing, non-integer or non-positive hand number leaves its cell empty.
    const std::int64_t handNumber = hand.is_number_integer() ? hand.get<std::int64_t>() : 0;
    char amount[48];
    // Two decimals in each row: 12.5 becomes "12.50".
    std::snprintf(amount, sizeof amount, "%.2f", row["amount"].get<double>());
    return csv_text::Row({text("time"), text("from"), text("to"), amount, text("reason"),
                          text("table"), handNumber > 0 ? std::to_string(handNumber) : ""});
}

void ClubLedgerExport::OnExport() {
    if (running_ || !data)
        return;
    running_ = true;
    pages_ = 0;
    // Club and range are copied at the start, so each page asks for the same ones even if the
    // player picks another day meanwhile.
    club_ = MyInfo::clubId;
    from_ = data->date.empty() ? calendar_days::TodayText() : data->date;
    to_ = data->endDate.empty() ? calendar_days::TodayText() : data->endDate;
    csv_ = Header();
    Ask("");
}

void ClubLedgerExport::Ask(const std::string& after) {
    realtime::DataObject params;
    params.PutUtfString(clubs_commands::kClubIdKey, club_);
    params.PutUtfString(clubs_commands::kFromKey, from_);
    params.PutUtfString(clubs_commands::kToKey, to_);
    params.PutInt(clubs_commands::kUtcOffsetKey, calendar_days::UtcOffsetOn(from_));
    if (!after.empty())
        params.PutUtfString(clubs_commands::kAfterKey, after);
    SFS::SendExtensionRequest(clubs_commands::kClubLedger, params);
}

void ClubLedgerExport::OnExtensionRecieved(const std::string& cmd,
                                           const realtime::DataObject& params, RoomPtr) {
    if (cmd != clubs_commands::kClubLedger || !running_)
        return;
    if (!club_forms::Status(params)) {
        running_ = false;
        club_forms::ShowRefusal(cmd, params);
        return;
    }
    const auto* rows = params.TryGet<std::vector<std::string>>(clubs_commands::kRowsKey);
    const auto* next = params.TryGet<std::string>(clubs_commands::kNextKey);
    if (rows == nullptr || next == nullptr) {
        Fail("the answer has no \"rows\" or \"next\"");
        return;
    }
    for (const std::string& record : *rows) {
        const std::string row = Row(record);
        // One unreadable record ends the export without a file, rather than leaving a movement out
        // unnoticed.
        if (row.empty()) {
            Fail("a row is no movement record: " + record);
            return;
        }
        csv_ += row;
    }
    if (next->empty()) {
        Write();
        return;
    }
    // Counts the pages that name a next one. The 4000th of these fails, so an export sends at most
    // 4000 requests, and a 4000th page that is the last one is still written.
    if (++pages_ >= kMostPages) {
        Fail("more than " + std::to_string(kMostPages) + " pages");
        return;
    }
    Ask(*next);
}

void ClubLedgerExport::Write() {
    running_ = false;
    const fs::path folder = fs::path(engine::Application::persistentDataPath()) / "Exports";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail("cannot make " + folder.string() + ": " + ec.message());
        return;
    }
    const fs::path file = folder / FileName(club_, from_, to_);
    // Written beside it first, so that a failed write leaves no half file under its name.
    const fs::path partial = fs::path(file).concat(".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << csv_;
        // Closing flushes the buffer, so the test that follows also catches an error in the last
        // bytes.
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            Fail("cannot write " + partial.string());
            return;
        }
    }
    // The file gets its final name only here, and replaces an earlier export of the same club and
    // range.
    fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        Fail("cannot write " + file.string() + ": " + ec.message());
        return;
    }
    csv_.clear();
    Toast::Show(Localization::GetString("club_export_saved", {file.string()}));
}

// Ends the export: a new press can start another, and the rows gathered so far are dropped. The
// detail goes to the log, while the player sees a general text.
void ClubLedgerExport::Fail(const std::string& detail) {
    running_ = false;
    csv_.clear();
    engine::Debug::LogError("Club ledger export: " + detail);
    Toast::Show(Localization::GetString("club_export_failed"));
}

} // namespace client
