// Sections: the seats' emoji buttons; the chat panel (phrases, emoji, typed line); the chat list
// and the plain chat box; the flying emoji.
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/gameplay/TableViewParts.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/services/LocalizedPlaceholder.h"
#include "client/teenpatti/ChatItemList.h"
#include "client/teenpatti/EmojiItemList.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/SFSChatBox.h"
#include "client/teenpatti/UserChatItemList.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

namespace client::table_view {

namespace {

using B = SceneBuilder;
using P = Palette;
using Pieces = lobby::LobbyPieces;

constexpr engine::TextAnchor kLeft = engine::TextAnchor::MiddleLeft;
// Sets both the number of picker buttons and the number of flying templates, so an emoji that can
// be picked has a template. Raising it needs a sprite for the new number, because EmojiSprite(13)
// would ask for "emoji_13".
constexpr int kEmojiCount = 12;
constexpr engine::Vector2 kEmojiSize{44, 44};
constexpr float kLineHeight = 32;
constexpr float kLineWidth = 168;
// These are text keys, not the words themselves. The loop in Phrases has its own bound of 6, so a
// change in the number of keys must be made there too.
constexpr const char* kPhrases[] = {"chat_phrase_hello",       "chat_phrase_luck",
                                    "chat_phrase_well_played", "chat_phrase_hurry",
                                    "chat_phrase_nice_hand",   "chat_phrase_thanks"};

std::string EmojiSprite(int number) {
    return "emoji_" + std::to_string(number);
}

// ---- the seats' emoji buttons

void SeatEmojiButtons(GameManager& game) {
    for (const auto& seat : game.seats) {
        // The fill has zero alpha, so what shows is the 20-unit gold icon, while the button itself
        // measures 36 by 36.
        engine::Button* button = B::Button(seat->gameObject(), "EmojiButton", "", {-66, 12},
                                           {36, 36}, B::Hex(0x000000, 0.0f));
        B::Image(button->gameObject(), "Icon", "icon_emoji", {0, 0}, {20, 20}, P::kGold);
        // The name is read from the player at the click, not when the button is built, so a change
        // of name at the seat needs no rebuilding. Both references are tested first because the
        // click can come long after this function has returned.
        ClickAction::Attach(button, [controller = engine::Ref<GameManager>(&game),
                                     player = engine::Ref<Player>(seat.get())] {
            if (controller && player)
                controller->OnSeatEmoji(player->playerName());
        });
    }
}

// ---- the chat panel

void Phrases(engine::GameObject* panel) {
    for (int k = 0; k < 6; ++k) {
        // Two columns, filled row by row; k / 2 is an integer division, so both phrases of a pair
        // get the same height. For k = 3 the place is x = 96, y = 118 - 42 = 76.
        const engine::Vector2 place{k % 2 == 0 ? -96.0f : 96.0f, 118.0f - 42.0f * (k / 2)};
        engine::Button* button = Pieces::Button(panel, "Phrase" + std::to_string(k), kPhrases[k],
                                                place, {184, 36}, P::kGrey, 18);
        auto* item = button->gameObject()->AddComponent<ChatItemList>();
        // The item gets the key, the same string as the button's caption, and not the translated
        // text.
        item->message = kPhrases[k];
        item->chatItem = button;
    }
}

void EmojiPicker(engine::GameObject* panel) {
    for (int number = 1; number <= kEmojiCount; ++number) {
        // Emoji numbers start at 1 but the grid counts from 0, six to a row. Number 8 gives k = 7,
        // so column 1 and row 1: x = -160 + 64 = -96, y = -18 - 62 = -80.
        const int k = number - 1;
        const engine::Vector2 place{-160.0f + 64.0f * (k % 6), -18.0f - 62.0f * (k / 6)};
        engine::Button* button = B::Button(panel, "Emoji" + std::to_string(number), "", place,
                                           {60, 60}, B::Hex(0x000000, 0.0f));
        B::Image(button->gameObject(), "Picture", EmojiSprite(number), {0, 0}, kEmojiSize);
        auto* item = button->gameObject()->AddComponent<EmojiItemList>();
        // Must stay the same numbering as the pairs in game.emojiTemplates, which BuildChat fills
        // from 1 to kEmojiCount.
        item->number = number;
        item->emojiButton = button;
    }
}

void TypedLine(engine::GameObject* panel, GameManager& game) {
    engine::GameObject* field = B::Panel(panel, "ChatField", {-50, -138}, {280, 40});
    auto* input = field->AddComponent<engine::InputField>();
    input->characterLimit = 120;
    LocalizedPlaceholder::Attach(input, "table_chat_placeholder");
    game.chatField = input;
    ClickAction::Attach(Pieces::Button(panel, "SendButton", "table_chat_send", {150, -138},
                                       {96, 40}, P::kGreen, 20),
                        [controller = engine::Ref<GameManager>(&game)] {
                            if (controller)
                                controller->sendTypeChat();
                        });
}

void ChatPanel(engine::GameObject& root, GameManager& game) {
    engine::GameObject* panel = B::Panel(&root, "ChatPanel", {-250, 10}, {420, 380});
    B::Background(panel, B::Hex(0x101820, 0.92f));
    Pieces::Text(panel, "Title", "table_chat",
                 {.fontSize = 22, .colour = P::kGold, .fontStyle = engine::FontStyle::Bold},
                 {0, 165}, {380, 30});
    Phrases(panel);
    EmojiPicker(panel);
    TypedLine(panel, game);
    // Squeezed in under the typed line: the field ends at -158, this label covers -164 to -180,
    // and the panel's lower edge is at -190. A larger font or a second line would not fit.
    game.chatRefusalText =
        B::Label(panel, "Refusal", "", {.fontSize = 16, .colour = P::kRed}, {0, -172}, {400, 16});
    // Hidden only after its content is in place; the game gets the panel through chatObject and
    // can show it from there.
    panel->SetActive(false);
    game.chatObject = panel;
}

// ---- the chat list and the plain chat box

void ChatList(engine::GameObject& root, GameManager& game) {
    // Between the left seat's cards and the local player's seat, above the rules and results.
    const float height = kLineHeight * static_cast<float>(GameManager::kChatLines);
    // The upper edge of the list. The panel is placed by its centre, hence top - height / 2, so a
    // change of kChatLines makes the list grow downwards only. Four lines would be 128 high with
    // the centre at -134, reaching from -70 to -198.
    const float top = -70.0f;
    engine::GameObject* list =
        B::Panel(&root, "ChatList", {-178, top - height / 2}, {kLineWidth, height});
    // The list's fixed first child: its box, which shows nothing.
    B::Panel(list, "Box", {0, 0}, {kLineWidth, height});
    game.chatParent = list;
    // A row stacks two labels within its 32 units: the name covers 0 to 14 and the text -15 to 1,
    // inside the row's -16 to 16. Taking 12 off the width leaves a margin of 6 on both sides.
    game.chatLine = B::RowTemplate<UserChatItemList>(
        "ChatLine", {kLineWidth, kLineHeight}, [](engine::GameObject& row, UserChatItemList& line) {
            B::Background(&row, B::Hex(0x000000, 0.5f));
            line.usernameText = B::Label(&row, "Name", "",
                                         {.fontSize = 13,
                                          .colour = P::kGold,
                                          .fontStyle = engine::FontStyle::Bold,
                                          .alignment = kLeft},
                                         {0, 7}, {kLineWidth - 12, 14});
            line.chatText = B::Label(&row, "Text", "",
                                     {.fontSize = 14, .colour = P::kPaper, .alignment = kLeft},
                                     {0, -7}, {kLineWidth - 12, 16});
        });
}

void ChatButtons(engine::GameObject& root, GameManager& game, SFSChatBox& box) {
    engine::Button* chat = B::Button(&root, "ChatButton", "", {130, -318}, {52, 52}, Pieces::kBlue);
    B::Image(chat->gameObject(), "Icon", "icon_chat", {0, 0}, {32, 32});
    ClickAction::Attach(chat, [controller = engine::Ref<GameManager>(&game)] {
        if (controller)
            controller->OnChatIconclick();
    });
    // The room is set before Toggle, so the box already points at this table when it changes
    // state. If the game is gone, the box keeps the room it had and still toggles.
    ClickAction::Attach(
        Pieces::Button(&root, "SayButton", "table_chat_line", {198, -318}, {72, 52}, P::kGrey, 20),
        [owner = engine::Ref<SFSChatBox>(&box), controller = engine::Ref<GameManager>(&game)] {
            if (!owner)
                return;
            // What is typed here goes to this table, whichever was joined last.
            if (controller)
                owner->sfsRoom = controller->tableRoom();
            owner->Toggle();
        });
}

// Builds the box hidden and returns its component, which belongs to the new object under root.
// ChatButtons needs that component for its second button, so this has to run first.
SFSChatBox& PlainBox(engine::GameObject& root) {
    engine::GameObject* object = B::Panel(&root, "SayBox", {0, -120}, {370, 48});
    B::Background(object, B::Hex(0x101820, 0.92f));
    engine::GameObject* field = B::Panel(object, "Field", {0, 0}, {352, 32});
    auto* input = field->AddComponent<engine::InputField>();
    input->characterLimit = 120;
    LocalizedPlaceholder::Attach(input, "table_chat_placeholder");
    auto* box = object->AddComponent<SFSChatBox>();
    box->msgInputField = input;
    box->shy = true;
    object->SetActive(false);
    return *box;
}

} // namespace

void BuildChat(engine::GameObject& root, GameManager& game) {
    SeatEmojiButtons(game);
    ChatList(root, game);
    SFSChatBox& box = PlainBox(root);
    ChatButtons(root, game, box);
    ChatPanel(root, game);
    // Above the seats and the panel, so an emoji flies over everything at the table.
    engine::GameObject* flights = B::Panel(&root, "EmojiFlights", {0, 0}, {10, 10});
    game.emojiParent = flights;
    // Each pair ties a number to the template for its sprite. The number is captured by copy, so a
    // template keeps its own sprite even if its builder runs after the loop has moved on. The
    // pairs are appended, so a second call for the same game would double the list.
    for (int number = 1; number <= kEmojiCount; ++number)
        game.emojiTemplates.push_back(
            {number, engine::Template<engine::Image>(
                         "Emoji" + std::to_string(number), [number](engine::GameObject& emoji) {
                             // A flying emoji is larger than its picture in the picker, 64 against
                             // 44 units.
                             emoji.rectTransform.SetSize(64, 64);
                             emoji.AddComponent<engine::Image>(EmojiSprite(number));
                         })});
}

} // namespace client::table_view
