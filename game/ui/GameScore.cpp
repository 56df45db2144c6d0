/*
 * Routes three hub events, each carrying its score in a different form, into ShowScore, which
 * writes the label. Nothing is stored here, so the label shows whichever score was raised last.
 */
#include "game/ui/GameScore.hpp"

#include <string>

#include "game/flow/GameManager.hpp"
#include "game/shared/Subscribe.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/TextLabel.hpp"

namespace game {

void GameScore::Awake() {
    text = gameObject().GetComponent<platform::TextLabel>();
}

void GameScore::Connect(platform::Connections& links) {
    // Without a hub nothing is subscribed and the label keeps the text it was given in the scene.
    GameManager* hub = GameManager::In(world());
    if (!hub) return;
    Subscribe<&GameScore::ShowHighScore>(links, hub->OnLoadingScreenDone, this);
    Subscribe<&GameScore::UpdateScoreText>(links, hub->OnPlayerFireBegan, this);
    Subscribe<&GameScore::ShowScore>(links, hub->OnGameScoreUpdated, this);
}

void GameScore::ShowHighScore(Standing standing) {
    ShowScore(standing.highScore);
}

void GameScore::UpdateScoreText(Shot shot) {
    ShowScore(shot.score);
}

void GameScore::ShowScore(int score) {
    // An object without a TextLabel leaves `text` null, and scores are then dropped.
    if (text) text->SetText(std::to_string(score));
}

}  // namespace game
