/*
 * Lays out the club statistics around one ClubData component, which holds the range label, the
 * three totals and the game list. The Today button, opening the section, and the day lists all
 * call into that component to request figures; the calendar is a separate component with its own
 * panel. The export component is pointed at the same ClubData. Click actions hold Refs and check
 * them, because they run long after Build has returned.
 */
#include "client/scenes/lobby/StatisticsSection.h"

#include "client/clubs/CalendarDays.h"
#include "client/clubs/CalendarGenerator.h"
#include "client/clubs/ClubData.h"
#include "client/clubs/ClubLedgerExport.h"
#include "client/clubs/DatePicker.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/ClubSectionPieces.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/ScrolledList.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "client/ui/ToggleAction.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
// Rows 46 high at a pitch of 52 leave a gap of 6. The pitch also goes to the scrolled list, so the
// two sizes have to change together.
constexpr engine::Vector2 kRowSize{860, 46};
constexpr float kRowPitch = 52;
// Column centres, used by both the headings and the row cells so that they stay in line. With
// their widths the columns run from -415 to -245, -240 to -60, -50 to 130 and 160 to 420, inside a
// row that reaches from -430 to 430.
constexpr float kFeeX = -330, kBootX = -150, kTypeX = 40, kCreatedX = 290;
constexpr float kCell = 60, kWeek = 44;
constexpr float kPickerY = 188, kTotalY = 116, kHeadingY = 78;

// The row's builder fills the component's label references, so code that uses a row can set its
// texts without looking up children by name.
engine::Template<ClubGameItemList> GameRow() {
    return B::RowTemplate<ClubGameItemList>(
        "Game", kRowSize, [](engine::GameObject& row, ClubGameItemList& game) {
            row.AddComponent<engine::Image>()->color = L::kRow;
            const TextStyle style = {.fontSize = 18, .colour = Palette::kInk, .alignment = kLeft};
            game.feeText = L::Value(&row, "Fee", style, {kFeeX, 0}, {170, 38});
            game.bootAmountText = L::Value(&row, "Boot", style, {kBootX, 0}, {180, 38});
            game.typeText = L::Value(&row, "Type", style, {kTypeX, 0}, {180, 38});
            game.createdTimeText = L::Value(&row, "Created", {.fontSize = 16, .colour = L::kMuted},
                                            {kCreatedX, 0}, {260, 38});
        });
}

// A total: its name over its value.
engine::Ref<engine::Label> Total(engine::GameObject* body, const std::string& name,
                                 const std::string& key, float x) {
    // The name is centred 32 above the value: with heights of 26 and 38 its lower edge is at 148 -
    // 13 = 135, just where the value's upper edge lies at 116 + 19.
    L::Text(body, name + "Label", key, {.fontSize = 16, .colour = L::kMuted}, {x, kTotalY + 32},
            {280, 26});
    return L::Value(
        body, name,
        {.fontSize = 28, .colour = Palette::kGreen, .fontStyle = engine::FontStyle::Bold},
        {x, kTotalY}, {280, 38});
}

// The start day in three lists (day, month, year) for who would rather not page the calendar,
// with the button that shows the statistics from it.
void StartDayLists(engine::GameObject* body, const engine::Ref<ClubData>& data) {
    L::Text(body, "FromLabel", "club_from_day",
            {.fontSize = 18, .colour = Palette::kInk, .alignment = kLeft}, {-400, kPickerY},
            {96, 40});
    engine::GameObject* holder = B::Panel(body, "StartDay", {-190, kPickerY}, {320, 44});
    auto* picker = holder->AddComponent<DatePicker>();
    const auto list = [&](const char* name, float x, float width) {
        return B::Panel(holder, name, {x, 0}, {width, 44})->AddComponent<engine::Dropdown>();
    };
    // The three lists belong to one DatePicker, which the button below reads for the year, month
    // and day together.
    picker->dateDropdown = list("Day", -120, 70);
    picker->monthDropdown = list("Month", -25, 110);
    picker->yearDropDown = list("Year", 105, 100);
    // This year and the one before: a club's statistics are of recent days.
    picker->maxYear = engine::Clock::Now().year;
    // Derived from maxYear, so it has to come after it; the lists then cover exactly two years.
    // The clock is read once, when the section is built.
    picker->minYear = picker->maxYear - 1;
    ClickAction::Attach(L::Button(body, "ShowFromDay", "club_show_from_day", {50, kPickerY},
                                  {130, 44}, L::kBlue, 20),
                        [data, picker = engine::Ref<DatePicker>(picker)] {
                            // The data and the picker are separate components, so both are
                            // checked. The closure keeps its own copy of the data Ref, as the
                            // parameter is only a reference that ends with this call. DateText
                            // takes the year first and the day last.
                            if (data && picker)
                                data->OnDateSelected(calendar_days::DateText(
                                    picker->year(), picker->month(), picker->date()));
                        });
}

// The month calendar, a box over the statistics.
CalendarGenerator* Calendar(engine::GameObject* body) {
    engine::GameObject* holder = B::Panel(body, "Calendar", {0, 0}, {908, 528});
    auto* calendar = holder->AddComponent<CalendarGenerator>();
    // The actions below outlive this function, so they capture this Ref and not the raw pointer.
    const engine::Ref<CalendarGenerator> owner(calendar);
    engine::GameObject* panel = B::Panel(holder, "CalendarPanel", {0, -10}, {460, 500});
    B::Background(panel, L::kBar);
    calendar->calendarPanel = panel;
    const TextStyle heading = {
        .fontSize = 24, .colour = Palette::kPaper, .fontStyle = engine::FontStyle::Bold};
    calendar->monthText = L::Value(panel, "Month", heading, {-40, 212}, {150, 40});
    calendar->yearText = L::Value(panel, "Year", heading, {70, 212}, {80, 40});
    // One row for each paging button: its object name, its text key, its place and the calendar
    // method it calls. The method is a member pointer, so one loop can connect all four.
    struct Step {
        const char* name;
        const char* key;
        float x;
        void (CalendarGenerator::*step)();
    };
    const Step kSteps[] = {
        {"PreviousYear", "club_previous_year", -200, &CalendarGenerator::PreviousYear},
        {"PreviousMonth", "club_previous_month", -150, &CalendarGenerator::PreviousMonth},
        {"NextMonth", "club_next_month", 150, &CalendarGenerator::NextMonth},
        {"NextYear", "club_next_year", 200, &CalendarGenerator::NextYear}};
    // The action copies the member pointer out of the table, because kSteps is a local array that
    // is gone by the time of a click.
    for (const Step& step : kSteps)
        ClickAction::Attach(
            L::Button(panel, step.name, step.key, {step.x, 212}, {44, 40}, Palette::kGold, 20),
            [owner, call = step.step] {
                if (owner)
                    (owner.get()->*call)();
            });
    const char* kDays[] = {"club_day_mon", "club_day_tue", "club_day_wed", "club_day_thu",
                           "club_day_fri", "club_day_sat", "club_day_sun"};
    // Headings and day cells share their x: column 0 at -180, column 3 at 0 and column 6 at -180 +
    // 60 * 6 = 180. Monday is column 0, so dates have to be placed in weeks that begin on Monday.
    for (int d = 0; d < 7; ++d)
        L::Text(panel, kDays[d], kDays[d], {.fontSize = 16, .colour = Palette::kGold},
                {-180 + kCell * static_cast<float>(d), 166}, {kCell - 4, 28});
    calendar->group = L::Group(panel, "Days");
    // Lets the group stand with no day switched on, as it must when no day has been picked.
    calendar->group->allowSwitchOff = true;
    // Pointers to the calendar's own six lists, so the loop fills the members themselves and not
    // copies of them.
    std::vector<engine::Ref<engine::Toggle>>* weeks[] = {
        &calendar->week1Days, &calendar->week2Days, &calendar->week3Days,
        &calendar->week4Days, &calendar->week5Days, &calendar->week6Days};
    // Six weeks are needed: a month of 31 days that begins on a Sunday uses 6 blank cells and 31
    // days, 37 in all, while five weeks hold only 35.
    for (int w = 0; w < 6; ++w) {
        // Weeks go downwards from 124 in steps of 44, so the sixth is at 124 - 44 * 5 = -96, well
        // above the Close button at -212.
        const float y = 124 - kWeek * static_cast<float>(w);
        engine::GameObject* week =
            B::Panel(panel, "Week" + std::to_string(w + 1), {0, y}, {kCell * 7, kWeek});
        calendar->weekList.push_back(week);
        for (int d = 0; d < 7; ++d) {
            engine::Toggle* day = L::NumberSwitch(week, "Day" + std::to_string(d + 1), "",
                                                  {-kCell * 3 + kCell * static_cast<float>(d), 0},
                                                  kCell - 4, calendar->group.get());
            day->gameObject()->FindChild("Text")->GetComponent<engine::Label>()->color =
                Palette::kPaper;
            // Picking a day is switching its toggle on.
            ToggleAction::Attach(day, [owner](bool on) {
                // Switching a day off also arrives here, with on false, and must not count as a
                // pick. SelectDay gets no argument, so the calendar has to find the chosen day
                // from its own toggles.
                if (on && owner)
                    owner->SelectDay();
            });
            // Pushed from left to right, so the index in a week's list is the weekday column, with
            // 0 for Monday.
            weeks[w]->push_back(day);
        }
    }
    ClickAction::Attach(L::Button(panel, "Close", "close", {0, -212}, {200, 48}, Palette::kGrey),
                        [owner] {
                            if (owner)
                                owner->DisableCalender();
                        });
    // Only the panel is hidden. The CalendarGenerator sits on the holder outside it, so the
    // component stays active and can be asked to open the panel again.
    panel->SetActive(false);
    return calendar;
}

} // namespace

void StatisticsSection::Build(MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::Statistics);
    auto* data = body->AddComponent<ClubData>();
    const engine::Ref<ClubData> owner(data);
    data->dateText = L::Value(body, "Range",
                              {.fontSize = 20,
                               .colour = Palette::kInk,
                               .fontStyle = engine::FontStyle::Bold,
                               .alignment = kLeft},
                              {-250, 236}, {400, 36});
    ClickAction::Attach(L::Button(body, "Today", "club_today", {170, 236}, {150, 44}, L::kBlue, 20),
                        [owner] {
                            if (owner)
                                owner->OnGetClubData();
                        });
    // Centres 300 apart with widths of 280 leave 20 between the totals.
    data->gamePlayed = Total(body, "GamesPlayed", "club_games_played", -300);
    data->totalWinningText = Total(body, "Winnings", "club_total_winning", 0);
    data->feeText = Total(body, "Fees", "club_fees_collected", 300);
    const TextStyle heading = {.fontSize = 16,
                               .colour = L::kMuted,
                               .fontStyle = engine::FontStyle::Bold,
                               .alignment = kLeft};
    L::Text(body, "FeeHeading", "club_column_fee", heading, {kFeeX, kHeadingY}, {170, 28});
    L::Text(body, "BootHeading", "club_column_boot", heading, {kBootX, kHeadingY}, {180, 28});
    L::Text(body, "TypeHeading", "club_column_type", heading, {kTypeX, kHeadingY}, {180, 28});
    L::Text(body, "CreatedHeading", "club_column_opened",
            {.fontSize = 16, .colour = L::kMuted, .fontStyle = engine::FontStyle::Bold},
            {kCreatedX, kHeadingY}, {260, 28});
    // The list is centred at -98 and 308 high, so its top is at 56, below the headings, whose
    // lower edge is at 78 - 14 = 64. Nearly six rows of pitch 52 fit in view.
    engine::GameObject* list =
        ScrolledList::Build(body, "GameList", {0, -98}, {892, 308}, kRowPitch, L::kWell);
    // The list container needs a fixed first child ahead of the rows. There is no note to show
    // here, so a panel without size takes that place.
    B::Panel(list, "GamesStart", {0, 0}, {0, 0});
    data->gameParent = list;
    data->gameRow = GameRow();

    StartDayLists(body, owner);
    auto* exporter = body->AddComponent<ClubLedgerExport>();
    // Sharing the ClubData means the export works from the same component that the day controls
    // drive, with no range of its own to keep in step.
    exporter->data = owner;
    ClickAction::Attach(L::Button(body, "ExportCsv", "club_export_csv", {340, kPickerY}, {170, 44},
                                  Palette::kGreen, 20),
                        [exporter = engine::Ref<ClubLedgerExport>(exporter)] {
                            if (exporter)
                                exporter->OnExport();
                        });

    CalendarGenerator* calendar = Calendar(body);
    // The button runs from x 255 to 425 and the calendar panel ends at 230, so the open calendar
    // does not cover it.
    ClickAction::Attach(
        L::Button(body, "PickDay", "club_pick_day", {340, 236}, {170, 44}, Palette::kGold, 20),
        [calendar = engine::Ref<CalendarGenerator>(calendar)] {
            if (calendar)
                calendar->OpenCalendar();
        });

    // Attached to the section and not to its body. It makes the same call as the Today button, so
    // each opening asks for the figures afresh.
    SectionOpened::Attach(LobbySections::Section(menu, LobbySection::Statistics), [owner] {
        if (owner)
            owner->OnGetClubData();
    });
}

} // namespace client::lobby
