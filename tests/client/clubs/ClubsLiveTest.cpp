// The club panels against the reference server's own club commands: two players whose names a
// sign-up proved, one through SFS and the panels, the other on a realtime client of his own.
#include "SessionFixture.h"
#include "client/clubs/ClubTradeRecord.h"
#include "client/clubs/Counter.h"
#include "client/clubs/CreateClub.h"
#include "client/clubs/DisbandClub.h"
#include "client/clubs/JoinClub.h"
#include "client/clubs/LeaveClub.h"
#include "client/clubs/MemberDetail.h"
#include "client/lobby/ClubDetail.h"
#include "client/scenes/Overlays.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/ListContainer.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "server/accounts/SignInServices.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"
#include "support/SignInRequests.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

namespace client {
namespace {

// Creates a child object that carries one widget, ready to be wired to a panel's field.
template <class T> T* Add(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// The header takes child index 0, ahead of the rows that the panel adds.
engine::GameObject* List(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* list = engine::GameObject::Create(name, parent);
    engine::GameObject::Create(name + "Header", list);
    return list;
}

// Every sign-up needs its own e-mail address and phone number.
realtime::DataObject SignUp(const std::string& name, int number) {
    // The number ends the phone number: 1 gives "+91 98765 43211". It has to be a digit that no
    // other player in the test uses, and 0 is taken by asha.
    realtime::DataObject params = testing_support::SignUpParams(name, "secret-" + name);
    params.PutUtfString("e", name + "@example.test");
    params.PutUtfString("m", "+91 98765 4321" + std::to_string(number));
    return params;
}

// Signs asha up through SFS, and the tests then drive real panels as her. Answers that SFS raises
// pile up in one list, and a test marks a position in it before an action to tell new answers from
// old ones. Other players act through Player and Ask, whose answers arrive in their own event
// lists instead.
class ClubsLiveTest : public SessionFixture {
protected:
    void SetUp() override {
        // Subscribed before the login, so the list holds the answers from the very start of the
        // session.
        answers_ = SFS::ExtensionResponseReceived.Subscribe(
            [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr) {
                answers.emplace_back(cmd, params);
            });
        LoginAs("asha");
        std::optional<realtime::DataObject> answer;
        // The callback fills a local by reference, so SetUp waits for the answer before it goes
        // on. A refused sign-up stops the test here with the server's message.
        SFS::CallExtension("su", SignUp("asha", 0),
                           [&](const realtime::DataObject& params, RoomPtr) { answer = params; });
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->GetBool("s")) << answer->GetUtfString("m");
        MyInfo::username = "asha";
        Localization::Ensure();
        Overlays::Build();
    }

    // The other player, signed up on his own client.
    OtherClient& Player(const std::string& name, int number) {
        OtherClient& other = AddOther(name);
        // EXPECT is used because the function returns a value, and ASSERT macros work in void
        // functions alone.
        EXPECT_TRUE(Ask(other, "su", SignUp(name, number)).GetOr("s", false));
        return other;
    }

    // What the server answers the other player's `command`.
    realtime::DataObject Ask(OtherClient& other, const std::string& command,
                             const realtime::DataObject& params) {
        // Marks where the new events begin, so an earlier answer to the same command is not taken
        // for this one. With three events already there, the search starts at index 3.
        const std::size_t seen = other.events.size();
        other.client.SendExtensionRequest(command, params);
        const realtime::DataObject* found = nullptr;
        // Each poll scans again from the mark, since other kinds of events and answers to other
        // commands may come in between.
        WaitUntil([&] {
            for (std::size_t i = seen; i < other.events.size(); ++i) {
                const auto& e = other.events[i];
                if (e.type == realtime::ClientEventType::ExtensionResponse &&
                    e.command == command && e.params) {
                    found = e.params.get();
                    return true;
                }
            }
            return false;
        });
        EXPECT_NE(found, nullptr) << "no answer to " << command;
        // Without an answer the caller gets an empty object, so a GetOr on it yields the caller's
        // default and the caller's own check fails too.
        return found ? *found : realtime::DataObject{};
    }

    // Starts a request with one string in it; callers add further keys to the returned object.
    static realtime::DataObject Key(const std::string& key, const std::string& value) {
        realtime::DataObject params;
        params.PutUtfString(key, value);
        return params;
    }

    // The latest answer to `command` that SFS raised, from index `from` on.
    std::optional<realtime::DataObject> Answered(const std::string& command,
                                                 std::size_t from = 0) const {
        // The index runs one ahead of the element it reads, so the unsigned counter can't wrap
        // below zero. With five answers and from 3 it looks at index 4, then 3, and stops. The
        // mark itself is included, because it is the size of the list before the action.
        for (std::size_t i = answers.size(); i > from; --i)
            if (answers[i - 1].first == command)
                return answers[i - 1].second;
        return std::nullopt;
    }

    // asha creates "Lotus" through the form; the club becomes her current one.
    std::string CreateLotus() {
        // The form stays inactive while its fields are wired, so the component finds them set when
        // it is activated. The other panels in these tests are built in the same order.
        engine::GameObject* form = engine::GameObject::Create("CreateClub");
        form->SetActive(false);
        auto* create = form->AddComponent<CreateClub>();
        create->clubNameText = Add<engine::InputField>(form, "Name");
        create->clubDescriptionText = Add<engine::InputField>(form, "Description");
        create->createButton = Add<engine::Button>(form, "Create");
        form->SetActive(true);
        create->clubNameText->text("Lotus");
        create->clubDescriptionText->text("Friday nights");
        EXPECT_TRUE(Click(create->createButton->gameObject()));
        // The form closing itself is the sign that the club was created. If it stays open, the
        // warning box's text explains the failure.
        EXPECT_TRUE(WaitUntil([&] { return !form->activeSelf(); })) << WarningText();
        const auto created = Answered("CreateClub");
        // The test sets the current club itself, from the id in the answer. The panels opened
        // afterwards work on that club. Without an answer the id is empty and the next check
        // fails.
        MyInfo::clubId = created ? created->GetOr("ClubId", "") : "";
        EXPECT_FALSE(MyInfo::clubId.empty());
        return MyInfo::clubId;
    }

    // Builds the member screen with its two tabs, each with a list of its own, and returns it
    // active.
    MemberDetail* MembersScreen() {
        engine::GameObject* screen = engine::GameObject::Create("Members");
        screen->SetActive(false);
        auto* detail = screen->AddComponent<MemberDetail>();
        detail->memberpanel = engine::GameObject::Create("MembersTab", screen);
        detail->newMemberPanel = engine::GameObject::Create("RequestsTab", screen);
        detail->memberParent = List(detail->memberpanel.get(), "MemberList");
        detail->requestParent = List(detail->newMemberPanel.get(), "RequestList");
        // The tests read a member row through its username, so this template has no widgets. The
        // request rows below need real buttons, because the tests click them.
        detail->memberRow = engine::Template<MemberItemList>(
            "Member", [](engine::GameObject& row) { row.AddComponent<MemberItemList>(); });
        detail->requestRow =
            engine::Template<MemberRequestItemList>("Request", [](engine::GameObject& row) {
                auto* item = row.AddComponent<MemberRequestItemList>();
                item->referralIdText = Add<engine::Label>(&row, "Referral");
                item->yesButton = Add<engine::Button>(&row, "Yes");
                item->noButton = Add<engine::Button>(&row, "No");
            });
        screen->SetActive(true);
        return detail;
    }

    // Opens the requests tab, which asks the server for the list again, and returns the names in
    // row order.
    std::vector<std::string> Requests(MemberDetail& detail) {
        // Taken before the click, so the wait can't be met by the answer to an earlier listing.
        const std::size_t from = answers.size();
        detail.OnNewMemberClick(true);
        EXPECT_TRUE(WaitUntil([&] { return Answered("GetAllClubRequest", from).has_value(); }));
        std::vector<std::string> names;
        for (auto* row : ListContainer::Rows<MemberRequestItemList>(detail.requestParent.get()))
            names.push_back(row->username());
        return names;
    }

    // Gives an empty string while the box is closed; the tests print it when a wait fails.
    std::string WarningText() const {
        const auto& warning = Warning::instance;
        return warning && warning->obj && warning->obj->activeSelf() ? warning->messageText->text
                                                                     : "";
    }

    // Command and parameters in the order SFS raised them. Entries are never removed during a
    // test, so a size taken earlier stays valid as a starting index.
    std::vector<std::pair<std::string, realtime::DataObject>> answers;

private:
    // Declared after the list its callback writes to, so it is destroyed first.
    engine::Subscription answers_;
};

// Two players ask to join; one is accepted and one declined with the row buttons, then the request
// and member lists are read back from the server.
TEST_F(ClubsLiveTest, ManagerAcceptsOneRequestAndDeclinesAnotherWhichCanBeMadeAgain) {
    const std::string club = CreateLotus();
    OtherClient& vikram = Player("vikram", 1);
    OtherClient& meera = Player("meera", 2);
    for (OtherClient* player : {&vikram, &meera})
        ASSERT_TRUE(Ask(*player, "ClubRequest", Key("clubId", club)).GetOr("status", false));

    MemberDetail* detail = MembersScreen();
    // The requests are listed in the order they were made, vikram before meera.
    EXPECT_EQ(Requests(*detail), (std::vector<std::string>{"vikram", "meera"}));
    // Looks the row up afresh at each use, so no pointer is kept while answers change the list.
    auto row = [&](const std::string& name) {
        return ListContainer::Find<MemberRequestItemList>(
            detail->requestParent.get(),
            [&](const MemberRequestItemList& r) { return r.username() == name; });
    };
    ASSERT_TRUE(Click(row("vikram")->yesButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return Answered("JoinClub").has_value(); }));
    ASSERT_TRUE(Click(row("meera")->noButton->gameObject()));
    // An answer for vikram is already there, so waiting for just any JoinClub answer would end at
    // once. The wait looks for the latest one to name meera instead.
    ASSERT_TRUE(WaitUntil([&] { return Answered("JoinClub")->GetOr("username", "") == "meera"; }));
    // Declining is a successful command as well, so its status is true like that of an acceptance.
    EXPECT_TRUE(Answered("JoinClub")->GetOr("status", false))
        << Answered("JoinClub")->GetOr("message", "");

    // The server dropped the declined request: it is not listed again, and may be made anew.
    EXPECT_TRUE(Requests(*detail).empty());
    // The repeated request goes in before the members are listed, which also shows that a pending
    // request doesn't make meera a member.
    EXPECT_TRUE(Ask(meera, "ClubRequest", Key("clubId", club)).GetOr("status", false));
    const std::size_t from = answers.size();
    detail->OnMemberClick(true);
    ASSERT_TRUE(WaitUntil([&] { return Answered("GetClubMemberDetail", from).has_value(); }));
    std::vector<std::string> members;
    for (auto* member : ListContainer::Rows<MemberItemList>(detail->memberParent.get()))
        members.push_back(member->username());
    EXPECT_NE(std::find(members.begin(), members.end(), "vikram"), members.end());
    EXPECT_EQ(std::find(members.begin(), members.end(), "meera"), members.end());
}

// Follows 250 chips from the club to a member: through the counter panel, into the header's
// balance and the member's row, and finally into the trade record.
TEST_F(ClubsLiveTest, SentChipsReachTheHeaderAndTheTradeRecordInLocalTime) {
    const std::string club = CreateLotus();
    {
        // The bank is filled directly in the server's database, as a fresh club needs chips before
        // it can send any. The block ends the handle's life before the club commands run.
        auto db = server::storage::Database::Open(live().dataDir() /
                                                  server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        server::economy::Ledger ledger(db.value());
        // The club's id is a decimal number held as text, hence stoll. Mint reports success by
        // returning no error, so nullopt is the good result.
        ASSERT_EQ(ledger.Mint(server::economy::Place::ClubBank(std::stoll(club)), 100000,
                              "club bank for the test"),
                  std::nullopt);
    }
    OtherClient& vikram = Player("vikram", 1);
    ASSERT_TRUE(Ask(vikram, "ClubRequest", Key("clubId", club)).GetOr("status", false));
    realtime::DataObject accept = Key("username", "vikram");
    accept.PutUtfString("ClubId", club);
    accept.PutBool("join", true);
    // The acceptance is sent as a bare command, because the member screen plays no part in this
    // test. The wait after it matters: vikram has to be a member before the counter lists the
    // members.
    SFS::SendExtensionRequest("JoinClub", accept);
    ASSERT_TRUE(WaitUntil([&] { return Answered("JoinClub").has_value(); }));

    engine::GameObject* headerObject = engine::GameObject::Create("ClubDetail");
    auto* header = headerObject->AddComponent<ClubDetail>();
    header->clubAmountText = {Add<engine::Label>(headerObject, "Amount")};
    // The header has to show the club that the transfer is about, and it starts from a balance set
    // by hand.
    header->clubId(club);
    header->clubAmount(1000);
    engine::GameObject* root = engine::GameObject::Create("Counter");
    root->SetActive(false);
    auto* counter = root->AddComponent<Counter>();
    counter->tradeParent = List(root, "Members");
    counter->sendAmountField = Add<engine::InputField>(root, "SendAmount");
    counter->sendOutObj = engine::GameObject::Create("SendOut", root);
    // A tick is the one thing this test does to a row, so the toggle is the one widget it gets.
    counter->tradeRow = engine::Template<TradeItemList>("Member", [](engine::GameObject& row) {
        row.AddComponent<TradeItemList>()->toggle = Add<engine::Toggle>(&row, "Tick");
    });
    root->SetActive(true);
    counter->GetClubMemberDetail();
    // The member list is fetched again after the transfer, so the row is searched for each time.
    // It is null until the first list has arrived.
    auto vikramRow = [&] {
        return ListContainer::Find<TradeItemList>(
            counter->tradeParent.get(),
            [](const TradeItemList& r) { return r.username() == "vikram"; });
    };
    ASSERT_TRUE(WaitUntil([&] { return vikramRow() != nullptr; }));
    ASSERT_TRUE(Click(vikramRow()->toggle->gameObject()));
    counter->sendAmountField->text("250");
    counter->OnSendOut();
    // 1000 less the 250 sent leaves 750. The member's row needs a further answer, the refreshed
    // member list, and so has its own wait below.
    ASSERT_TRUE(WaitUntil([&] { return header->clubAmountText[0]->text == "750"; }))
        << WarningText();
    EXPECT_FALSE(counter->sendOutObj->activeSelf());
    ASSERT_TRUE(WaitUntil([&] { return vikramRow()->clubAmount() == 250; }));

    engine::GameObject* recordRoot = engine::GameObject::Create("TradeRecord");
    recordRoot->SetActive(false);
    auto* record = recordRoot->AddComponent<ClubTradeRecord>();
    record->tradeObj = engine::GameObject::Create("TradePanel", recordRoot);
    record->tradeRecordParent = List(record->tradeObj.get(), "Trades");
    record->tradeRow = engine::Template<TradeRecordItemList>("Trade", [](engine::GameObject& row) {
        auto* item = row.AddComponent<TradeRecordItemList>();
        item->toText = Add<engine::Label>(&row, "To");
        item->dateText = Add<engine::Label>(&row, "Date");
    });
    recordRoot->SetActive(true);
    record->OnGetTrade();
    // The list's header child is not counted as a row. The one row is the send-out; the chips
    // minted into the bank don't appear as a trade.
    ASSERT_TRUE(
        WaitUntil([&] { return ListContainer::RowCount(record->tradeRecordParent.get()) == 1; }));
    auto* trade = ListContainer::Rows<TradeRecordItemList>(record->tradeRecordParent.get())[0];
    EXPECT_EQ(trade->toText->text, "Send out to vikram");
    EXPECT_EQ(trade->amount(), 250);
    // The whole text has to fit the pattern, year first and minutes last, with nothing around it.
    // A failure prints the date as the server gave it beside the text shown.
    EXPECT_TRUE(
        std::regex_match(trade->dateText->text, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2})")))
        << trade->date() << " shown as " << trade->dateText->text;
}

// Takes asha through joining and leaving another player's club, then through creating and
// disbanding her own. Both closing forms have to come up with the current club's id filled in.
TEST_F(ClubsLiveTest, MemberLeavesAndManagerDisbandsWithoutTypingTheClubsId) {
    // Here the panels' player is the member; the manager is the other client.
    OtherClient& ravi = Player("ravi", 3);
    realtime::DataObject lotus = Key("clubName", "Lotus");
    lotus.PutUtfString("description", "");
    // ravi creates the club on his own client, which makes him the one who can accept asha. A
    // refused command yields an empty id and stops the test.
    const std::string club = Ask(ravi, "CreateClub", lotus).GetOr("ClubId", "");
    ASSERT_FALSE(club.empty());

    engine::GameObject* joinForm = engine::GameObject::Create("JoinClub");
    joinForm->SetActive(false);
    auto* join = joinForm->AddComponent<JoinClub>();
    join->clubId = Add<engine::InputField>(joinForm, "ClubId");
    joinForm->SetActive(true);
    join->clubId->text(club);
    join->OnJoinClub();
    // The form closes once the request is made. asha becomes a member with ravi's acceptance,
    // which follows.
    ASSERT_TRUE(WaitUntil([&] { return !joinForm->activeSelf(); })) << WarningText();
    realtime::DataObject accept = Key("username", "asha");
    accept.PutUtfString("ClubId", club);
    accept.PutBool("join", true);
    ASSERT_TRUE(Ask(ravi, "JoinClub", accept).GetOr("status", false));

    // Has to be set before the form is activated, since the field is expected to hold this id as
    // soon as the form is up.
    MyInfo::clubId = club;
    engine::GameObject* leaveForm = engine::GameObject::Create("LeaveClub");
    leaveForm->SetActive(false);
    auto* leave = leaveForm->AddComponent<LeaveClub>();
    leave->clubId = Add<engine::InputField>(leaveForm, "ClubId");
    leave->disbandButton = Add<engine::Button>(leaveForm, "Leave");
    leaveForm->SetActive(true);
    EXPECT_EQ(leave->clubId->text(), club);
    // Leaving is followed by a fresh ClubDetails answer, and the mark keeps an earlier one from
    // passing for it.
    const std::size_t from = answers.size();
    ASSERT_TRUE(Click(leave->disbandButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return Answered("ClubDetails", from).has_value(); }))
        << WarningText();
    EXPECT_FALSE(leaveForm->activeSelf());
    // The default holds one entry, so an answer without the key fails the check. An empty default
    // would make a missing list look like a player with no clubs.
    EXPECT_TRUE(
        Answered("ClubDetails", from)->GetOr("clubDetails", std::vector<std::string>{"?"}).empty());

    // asha's own club, disbanded from its form.
    const std::string own = CreateLotus();
    engine::GameObject* disbandForm = engine::GameObject::Create("DisbandClub");
    disbandForm->SetActive(false);
    auto* disband = disbandForm->AddComponent<DisbandClub>();
    disband->clubId = Add<engine::InputField>(disbandForm, "ClubId");
    disbandForm->SetActive(true);
    EXPECT_EQ(disband->clubId->text(), own);
    // A new mark is needed here: the ClubDetails answer from leaving is already in the list and is
    // empty too, so it would satisfy both checks below.
    const std::size_t before = answers.size();
    disband->OnDisbandClub();
    ASSERT_TRUE(WaitUntil([&] { return !disbandForm->activeSelf(); })) << WarningText();
    ASSERT_TRUE(WaitUntil([&] { return Answered("ClubDetails", before).has_value(); }));
    EXPECT_TRUE(Answered("ClubDetails", before)
                    ->GetOr("clubDetails", std::vector<std::string>{"?"})
                    .empty());
}

} // namespace
} // namespace client
