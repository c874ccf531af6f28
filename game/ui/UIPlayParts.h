// Small builders shared by the play screen and its popups: pictures, buttons, labels, skeletons.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "game/ui/SceneControls.h"

class UIManager;

namespace playui {

constexpr const char* kSkeletonJson = "spine/brindlewick.json";
constexpr const char* kSkeletonAtlas = "spine/brindlewick.atlas";
constexpr uint8_t kPressedGrey = 127;
constexpr uint8_t kPressedLight = 190;

// True while the play scene is the one on screen.
bool playSceneCurrent();
// Pauses a node (its touches, actions and schedules) or resumes it; nothing for none.
void hold(const std::shared_ptr<eng::Node>& node, bool held);
// The path of a picture with words in it, in the player's language.
std::string langPath(const std::string& base);
// A sprite of a picture; a picture that is missing gives an empty sprite so layouts stay whole.
std::shared_ptr<eng::Sprite> picture(const std::string& path);
std::shared_ptr<eng::Sprite> langPicture(const std::string& base);
// A button of one picture whose pressed look is the same picture tinted grey.
std::shared_ptr<eng::MenuItemSprite> button(const std::string& path, uint8_t pressedGrey, eng::MenuItem::Callback cb);
// A system-font label with a box, centred unless told otherwise.
std::shared_ptr<eng::Label> label(const std::string& text, float size, eng::Size box,
                                  eng::TextHAlignment h = eng::TextHAlignment::CENTER,
                                  eng::TextVAlignment v = eng::TextVAlignment::CENTER);
// Gold counts: bold, as large as their plates hold, smaller where a large count would not fit
// `fitWidth` (the room between a plate's coin and its end).
constexpr float kCountFontSize = 36;
constexpr float kGoldCountWidth = 120;
std::shared_ptr<eng::Label> countLabel(const std::string& text, eng::Size box, float fitWidth,
                                       eng::TextHAlignment h = eng::TextHAlignment::CENTER,
                                       eng::TextVAlignment v = eng::TextVAlignment::CENTER,
                                       float size = kCountFontSize);
// The shop's prices: bold, at the size of the pack amounts drawn beside them, all six at the one size
// at which the widest fits its slot.
constexpr float kPackAmountSize = 46;
constexpr float kPriceSlotWidth = 132;  // the price slot on each pack, inside its rounded ends
std::vector<std::shared_ptr<eng::Label>> priceLabels(const std::vector<std::string>& prices);
// A skeleton of the game's effects; null (logged by the engine) when its files are missing.
std::shared_ptr<eng::SkeletonAnimation> skeleton(const char* json = kSkeletonJson, const char* atlas = kSkeletonAtlas);

// A button call-back that reaches the play scene only while it still exists.
using SceneHandler = void (InGameControls::*)(eng::Node*);
eng::MenuItem::Callback handler(const std::weak_ptr<InGameControls>& scene, SceneHandler fn);
eng::MenuItem::Callback cashHandler(const std::weak_ptr<InGameControls>& scene, int type);
eng::MenuItem::Callback goOnHandler(const std::weak_ptr<InGameControls>& scene, bool continueRun);

}  // namespace playui
