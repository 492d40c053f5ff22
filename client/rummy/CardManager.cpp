/*
 * Serves card pictures to static callers through one shared reference to the table enabled last.
 * Lookups by code are parsed first and then go through the lookup by suit and number, which reads
 * the active table's cardDeck. With no table enabled they give an empty string.
 */
#include "client/rummy/CardManager.h"

#include "client/rummy/RummyCard.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Ref.h"

namespace client::rummy {

namespace {

// The active table; the cards of every view of the screen share it.
engine::Ref<CardManager>& Active() {
    static engine::Ref<CardManager> active;
    // Runs once, on the first call of Active(), so the reset that empties the reference is
    // registered a single time.
    static const bool registered = [] {
        engine::ProcessState::Register(&active, [] { active = {}; });
        return true;
    }();
    (void)registered;
    return active;
}

} // namespace

std::vector<CardManager::Cards> CardManager::StandardDeck() {
    static const char* const kSuits[] = {"Spades", "Hearts", "Clubs", "Diamonds"};
    std::vector<Cards> deck;
    for (int suit = 1; suit <= RummyCard::kSuits; ++suit) {
        Cards cards{kSuits[suit - 1], {}};
        for (int number = RummyCard::kLowestNumber; number <= RummyCard::kHighestNumber; ++number)
            cards.cardsNumber.push_back(RummyCard{number, suit}.Sprite());
        deck.push_back(std::move(cards));
    }
    return deck;
}

void CardManager::OnEnable() {
    Active() = engine::Ref<CardManager>(this);
}

void CardManager::OnDisable() {
    // A table enabled after this one has already taken the place, and clearing it here would leave
    // that screen without pictures.
    if (Active().get() == this)
        Active() = {};
}

std::string CardManager::getPlayerCard(int cardSuit, int cardNumber) {
    const CardManager* table = Active().get();
    if (!table || cardSuit < 1 || cardSuit > static_cast<int>(table->cardDeck.size()))
        return "";
    const auto& pictures = table->cardDeck[cardSuit - 1].cardsNumber;
    // Suits count from 1 and pictures from kLowestNumber, here 2: card 5 of suit 3 is
    // cardDeck[2].cardsNumber[3].
    const int index = cardNumber - RummyCard::kLowestNumber;
    if (index < 0 || index >= static_cast<int>(pictures.size()))
        return "";
    return pictures[index];
}

std::string CardManager::PictureOf(const std::string& code) {
    const auto card = RummyCard::Parse(code);
    return card ? getPlayerCard(card->suit, card->number) : "";
}

} // namespace client::rummy
