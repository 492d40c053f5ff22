/*
 * Keeps a card's code and shows the matching picture.
 */
#include "client/rummy/TableCards.h"

#include "client/rummy/CardManager.h"
#include "engine/ui/Image.h"

namespace client::rummy {

void CardFace::card(const std::string& code) {
    // Stored before the empty check, so card() returns "" while the old picture stays.
    card_ = code;
    if (code.empty())
        return;
    if (engine::Image* image = picture())
        image->sprite = CardManager::PictureOf(code);
}

} // namespace client::rummy
