// The picture templates drawn many times (pins, line pieces, stage buttons, digits), loaded once each.
#pragma once
#include <array>
#include <memory>

#include "engine/Sprite.h"

class SpriteManager {
public:
    static SpriteManager* getInstance();
    static void releaseInstance();

    void mainSceneLoadSprite();
    void inGameSceneLoadSprite();
    void mapToolSceneLoadSprite();
    void setMainStageBtnSprite();
    void setMainNumber();
    void setLinesSprite();

    // Templates by slot; null when never loaded (or the picture is missing).
    std::shared_ptr<eng::Sprite> getMainStageNumber(int n) const;
    std::shared_ptr<eng::Sprite> getMainStageBtnSprite(int i) const;
    std::shared_ptr<eng::Sprite> getPinSprite() const;
    std::shared_ptr<eng::Sprite> getLinesSprite(int i) const;
    std::shared_ptr<eng::Sprite> getLineDirSprite() const;
    std::shared_ptr<eng::Sprite> getLineIconSprite(int i) const;

    static constexpr int kSlotCount = 23;

private:
    SpriteManager() = default;
    void load(int slot, const char* file);
    std::shared_ptr<eng::Sprite> slot(int i) const;
    std::array<std::shared_ptr<eng::Sprite>, kSlotCount> slots{};
};
