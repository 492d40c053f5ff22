#pragma once

#include "client/lobby/RunningTableData.h"
#include "client/lobby/TableFilter.h"
#include "client/lobby/TableItemList.h"
#include "client/ui/ListContainer.h"
#include "engine/core/Template.h"

#include <string>
#include <type_traits>
#include <vector>

namespace client {

// The rebuild both running-table lists share: every row goes (the fixed first child stays),
// then each record the filter shows refreshes the row of its table name made earlier in the
// pass or gets a new row. Records that cannot be read are logged and left out.
struct RunningTableRows {
    template <class Row>
    static void Rebuild(engine::GameObject* list, const engine::Template<Row>& row,
                        const std::vector<std::string>& texts, const TableFilter& filter);

private:
    // The record, or nothing (logged).
    static std::optional<RunningTableData> Read(const std::string& text);
    static void Refresh(TableItemList& row, const RunningTableData& table);
    static void Fill(TableItemList& row, const RunningTableData& table);
};

template <class Row>
void RunningTableRows::Rebuild(engine::GameObject* list, const engine::Template<Row>& row,
                               const std::vector<std::string>& texts, const TableFilter& filter) {
    static_assert(std::is_base_of_v<TableItemList, Row>);
    ListContainer::Clear(list);
    for (const std::string& text : texts) {
        std::optional<RunningTableData> table = Read(text);
        if (!table || !filter.Shows(*table))
            continue;
        auto [found, added] = ListContainer::FindOrAdd<Row>(list, row, [&](const Row& existing) {
            return existing.tableName() == table->tableName;
        });
        if (!added) {
            Refresh(*found, *table);
            continue;
        }
        Fill(*found, *table);
        found->gameObject()->SetActive(true);
    }
}

} // namespace client
