#include "content/game_content.h"

#include <memory>

#include "content/common_objects.h"
#include "content/level_vertical_scene.h"
#include "content/menu_scene.h"
#include "engine/anim/animation_system.h"
#include "engine/core/world.h"
#include "game/flow/daily_climb.h"

namespace updraft {

void RegisterGameScenes(World& world) {
  // Loaded and checked once, before any scene exists: a bad file stops the
  // game here with a message naming the file and the field.
  auto content = std::make_shared<const ContentData>(LoadContentData());
  GameTuning::Publish(world, std::shared_ptr<const GameTuning>(content, &content->tuning));
  world.RegisterScene("Menu", [content](World& w) { BuildMenuScene(w, *content); });
  world.RegisterScene("LevelVertical", [content](World& w) { BuildLevelVerticalScene(w, *content); });
  // Systems a scene first needs in play (the loading screen's animation, the
  // daily climb at the press of play) are made now, not in a frame of play.
  AnimationSystem::Of(world);
  DailyClimb::Of(world);
}

}  // namespace updraft
