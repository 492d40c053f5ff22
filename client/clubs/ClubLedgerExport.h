#pragma once

#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace client {

class ClubData;

// The manager's "Export CSV": the current club's ledger movements for the days the statistics
// show, asked page after page ("ClubLedger") and written as one CSV file into the data folder's
// Exports folder; a toast says where it went, or why nothing was written. Frame loop only.
class ClubLedgerExport : public engine::Component {
public:
    // A server that keeps sending pages is stopped here: two million rows.
    static constexpr int kMostPages = 4000;

    // The range: its start day and last day.
    engine::Ref<ClubData> data;

    // Asks for the first page; while an export runs, a second press does nothing.
    void OnExport();
    bool running() const { return running_; }

    // The file's name for a club and range: "club-12-2026-12-01-2026-12-24.csv". Characters a
    // file name should not hold become "_", so the file stays in the folder whatever the texts.
    static std::string FileName(const std::string& club, const std::string& from,
                                const std::string& to);
    // The CSV's header line, as its rows go.
    static std::string Header();
    // One movement record of the answer as a CSV row; empty when it is no such record.
    static std::string Row(const std::string& record);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Ask(const std::string& after);
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);
    void Write();
    void Fail(const std::string& detail);

    engine::Subscription response_;
    bool running_ = false;
    int pages_ = 0;
    std::string club_, from_, to_;
    std::string csv_;
};

} // namespace client
