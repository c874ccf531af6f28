// The skeleton player: reads the atlas and skeleton files, poses child sprites from keyframes.
#include "engine/Skeleton.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

enum class Channel { Translate, Rotate, Scale, Alpha, Region };
enum class Curve { Linear, Step, Smooth, Out, In };

struct Key {
    float time = 0;
    float v[2] = {0, 0};
    int region = -1;
    Curve curve = Curve::Linear;
};

struct Timeline {
    int part = -1;
    Channel channel = Channel::Translate;
    std::vector<Key> keys;
};

struct AnimationDef {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

struct PartDef {
    std::string name;
    int region = -1;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
    Vec2 anchor{0.5f, 0.5f};
};

constexpr float kPi = 3.14159265358979f;

float shape(Curve c, float f) {
    switch (c) {
        case Curve::Step:
            return 0.0f;
        case Curve::Smooth:
            return 0.5f - 0.5f * std::cos(kPi * f);
        case Curve::Out:
            return 1.0f - (1.0f - f) * (1.0f - f);
        case Curve::In:
            return f * f;
        case Curve::Linear:
            break;
    }
    return f;
}

}  // namespace

struct SkeletonData {
    std::shared_ptr<Texture> page;
    std::vector<std::string> regionNames;
    std::vector<std::shared_ptr<SpriteFrame>> frames;
    std::vector<PartDef> parts;
    std::vector<AnimationDef> animations;

    int regionIndex(const std::string& name) const {
        for (size_t i = 0; i < regionNames.size(); ++i)
            if (regionNames[i] == name) return static_cast<int>(i);
        return -1;
    }
    int animationIndex(const std::string& name) const {
        for (size_t i = 0; i < animations.size(); ++i)
            if (animations[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads "page FILE W H" and "region NAME X Y W H" lines; false with a reason when malformed.
bool readAtlas(const std::string& atlasPath, SkeletonData& d, std::string& why) {
    std::string text;
    if (!FileUtils::getInstance().readFile(atlasPath, text)) {
        why = "cannot read the atlas";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int pageW = 0, pageH = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (kind == "page") {
            std::string file;
            if (!(ls >> file >> pageW >> pageH) || d.page) {
                why = "bad page line";
                return false;
            }
            d.page = TextureCache::getInstance().addImage(directoryOf(atlasPath) + file);
            if (!d.page) {
                why = "cannot load the page " + file;
                return false;
            }
        } else if (kind == "region") {
            std::string name;
            float x, y, w, h;
            if (!d.page || !(ls >> name >> x >> y >> w >> h) || w <= 0 || h <= 0 || x < 0 || y < 0 ||
                x + w > d.page->getPixelsWide() || y + h > d.page->getPixelsHigh() || d.regionIndex(name) >= 0) {
                why = "bad region line: " + line;
                return false;
            }
            d.regionNames.push_back(name);
            d.frames.push_back(SpriteFrame::create(d.page, Rect(x, y, w, h)));
        } else {
            why = "unknown line: " + line;
            return false;
        }
    }
    if (!d.page || d.regionNames.empty()) {
        why = "no page or no regions";
        return false;
    }
    return true;
}

float number(const rapidjson::Value& obj, const char* key, float fallback) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return fallback;
    return it->value.IsNumber() ? it->value.GetFloat() : NAN;
}

bool readKey(const rapidjson::Value& k, Channel ch, const SkeletonData& d, Key& out) {
    if (!k.IsObject() || !k.HasMember("time") || !k["time"].IsNumber()) return false;
    out.time = k["time"].GetFloat();
    if (k.HasMember("curve")) {
        if (!k["curve"].IsString()) return false;
        std::string c = k["curve"].GetString();
        if (c == "linear")
            out.curve = Curve::Linear;
        else if (c == "step")
            out.curve = Curve::Step;
        else if (c == "smooth")
            out.curve = Curve::Smooth;
        else if (c == "out")
            out.curve = Curve::Out;
        else if (c == "in")
            out.curve = Curve::In;
        else
            return false;
    }
    if (ch == Channel::Region) {
        if (!k.HasMember("region") || !k["region"].IsString()) return false;
        out.region = d.regionIndex(k["region"].GetString());
        out.curve = Curve::Step;
        return out.region >= 0;
    }
    if (!k.HasMember("value") || !k["value"].IsArray()) return false;
    const auto& v = k["value"];
    unsigned need = (ch == Channel::Translate || ch == Channel::Scale) ? 2 : 1;
    if (v.Size() != need) return false;
    for (unsigned i = 0; i < need; ++i) {
        if (!v[i].IsNumber()) return false;
        out.v[i] = v[i].GetFloat();
    }
    return true;
}

bool readSkeleton(const std::string& jsonPath, SkeletonData& d, std::string& why) {
    std::string text;
    if (!FileUtils::getInstance().readFile(jsonPath, text)) {
        why = "cannot read the skeleton";
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        why = "the skeleton is not a JSON object";
        return false;
    }
    if (!doc.HasMember("format") || !doc["format"].IsString() ||
        std::string(doc["format"].GetString()) != "bw-skeleton" || !doc.HasMember("parts") || !doc["parts"].IsArray() ||
        !doc.HasMember("animations") || !doc["animations"].IsArray()) {
        why = "not a bw-skeleton document";
        return false;
    }
    for (const auto& p : doc["parts"].GetArray()) {
        if (!p.IsObject() || !p.HasMember("name") || !p["name"].IsString() || !p.HasMember("region") ||
            !p["region"].IsString()) {
            why = "a part without name or region";
            return false;
        }
        PartDef def;
        def.name = p["name"].GetString();
        def.region = d.regionIndex(p["region"].GetString());
        def.position = Vec2(number(p, "x", 0), number(p, "y", 0));
        def.rotation = number(p, "rotation", 0);
        def.scale = Vec2(number(p, "scaleX", 1), number(p, "scaleY", 1));
        def.alpha = number(p, "alpha", 1);
        def.anchor = Vec2(number(p, "anchorX", 0.5f), number(p, "anchorY", 0.5f));
        float all[] = {def.position.x, def.position.y, def.rotation, def.scale.x,
                       def.scale.y,    def.alpha,      def.anchor.x, def.anchor.y};
        if (def.region < 0 || std::any_of(std::begin(all), std::end(all), [](float f) { return !std::isfinite(f); })) {
            why = "part " + def.name + " is malformed";
            return false;
        }
        d.parts.push_back(def);
    }
    static const std::map<std::string, Channel> channels = {{"translate", Channel::Translate},
                                                            {"rotate", Channel::Rotate},
                                                            {"scale", Channel::Scale},
                                                            {"alpha", Channel::Alpha},
                                                            {"region", Channel::Region}};
    for (const auto& a : doc["animations"].GetArray()) {
        if (!a.IsObject() || !a.HasMember("name") || !a["name"].IsString() || !a.HasMember("duration") ||
            !a["duration"].IsNumber() || !a.HasMember("timelines") || !a["timelines"].IsArray()) {
            why = "an animation without name, duration or timelines";
            return false;
        }
        AnimationDef anim;
        anim.name = a["name"].GetString();
        anim.duration = a["duration"].GetFloat();
        if (!(anim.duration > 0) || d.animationIndex(anim.name) >= 0) {
            why = "animation " + anim.name + " has a bad duration or is given twice";
            return false;
        }
        for (const auto& t : a["timelines"].GetArray()) {
            Timeline tl;
            bool ok = t.IsObject() && t.HasMember("part") && t["part"].IsString() && t.HasMember("channel") &&
                      t["channel"].IsString() && t.HasMember("keys") && t["keys"].IsArray() && !t["keys"].Empty();
            if (ok) {
                std::string partName = t["part"].GetString();
                for (size_t i = 0; i < d.parts.size(); ++i)
                    if (d.parts[i].name == partName) tl.part = static_cast<int>(i);
                auto ch = channels.find(t["channel"].GetString());
                ok = tl.part >= 0 && ch != channels.end();
                if (ok) tl.channel = ch->second;
            }
            for (unsigned i = 0; ok && i < t["keys"].Size(); ++i) {
                Key key;
                ok = readKey(t["keys"][i], tl.channel, d, key) && (tl.keys.empty() || key.time >= tl.keys.back().time);
                tl.keys.push_back(key);
            }
            if (!ok) {
                why = "animation " + anim.name + " has a malformed timeline";
                return false;
            }
            anim.timelines.push_back(std::move(tl));
        }
        d.animations.push_back(std::move(anim));
    }
    return true;
}

// Parsed skeletons are shared by every node made from the same pair of files.
std::map<std::string, std::weak_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::weak_ptr<const SkeletonData>> c;
    return c;
}

const char* kScheduleKey = "eng.skeleton";

}  // namespace

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(const std::string& json,
                                                                         const std::string& atlas, float scale) {
    std::string cacheKey = json + "\n" + atlas;
    std::shared_ptr<const SkeletonData> data = cache()[cacheKey].lock();
    if (!data) {
        auto fresh = std::make_shared<SkeletonData>();
        std::string why;
        if (!readAtlas(atlas, *fresh, why) || !readSkeleton(json, *fresh, why)) {
            log("SkeletonAnimation: cannot load %s with %s: %s", json.c_str(), atlas.c_str(), why.c_str());
            return nullptr;
        }
        data = fresh;
        cache()[cacheKey] = data;
    }
    auto node = std::make_shared<SkeletonAnimation>();
    node->data = data;
    node->scale = scale;
    // Parts draw below anything the owner adds (labels, menus), in the file's order.
    int z = -static_cast<int>(data->parts.size()) - 1;
    for (const PartDef& p : data->parts) {
        auto sprite = Sprite::createWithSpriteFrame(data->frames[static_cast<size_t>(p.region)]);
        sprite->setName(p.name);
        node->addChild(sprite, z++);
        node->parts.push_back(sprite);
        node->shownRegion.push_back(p.region);
    }
    node->applyPose();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (track != 0) {
        log("SkeletonAnimation: track %d is not played (only track 0)", track);
        return false;
    }
    int index = data ? data->animationIndex(name) : -1;
    if (index < 0) {
        log("SkeletonAnimation: no animation \"%s\"", name.c_str());
        return false;
    }
    current = index;
    looping = loop;
    time = 0.0f;
    applyPose();
    if (isRunning()) schedule([this](float dt) { update(dt); }, 0.0f, kScheduleKey);
    return true;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const { return data && data->animationIndex(name) >= 0; }

std::string SkeletonAnimation::getCurrentAnimation() const {
    return current >= 0 ? data->animations[static_cast<size_t>(current)].name : std::string();
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (data)
        for (const auto& a : data->animations) names.push_back(a.name);
    return names;
}

float SkeletonAnimation::getAnimationDuration() const {
    return current >= 0 ? data->animations[static_cast<size_t>(current)].duration : 0.0f;
}

bool SkeletonAnimation::isComplete() const { return current >= 0 && !looping && time >= getAnimationDuration(); }

void SkeletonAnimation::update(float dt) {
    if (current < 0 || dt <= 0) return;
    float duration = getAnimationDuration();
    if (!looping && time >= duration) return;
    time += dt;
    if (looping)
        time = std::fmod(time, duration);
    else
        time = std::min(time, duration);
    if (partsShown())
        applyPose();
    else
        posePending = true;
}

// Whether any opacity reaches the parts: every node up to the root visible and none of the
// opacities that cascade down to them at 0. Only a guess at what a draw shows; visit() poses
// whatever is still behind before drawing.
bool SkeletonAnimation::partsShown() const {
    unsigned o = cascadeOpacity ? opacity : 255;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n != this && n->isCascadeOpacityEnabled()) o = o * n->getOpacity() / 255;
    }
    return o > 0;
}

void SkeletonAnimation::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                              Color3B parentColor) {
    const unsigned own = unsigned(opacity) * parentOpacity / 255;
    if (posePending && visible && (cascadeOpacity ? own : parentOpacity) > 0) applyPose();
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
}

std::shared_ptr<Sprite> SkeletonAnimation::getPart(const std::string& name) const {
    if (posePending) applyPose();
    for (const auto& p : parts)
        if (p->getName() == name) return p;
    return nullptr;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // Re-established on every entry: a removal with clean-up drops the node's schedules.
    schedule([this](float dt) { update(dt); }, 0.0f, kScheduleKey);
}

void SkeletonAnimation::applyPose() const {
    posePending = false;
    if (!data) return;
    pose.clear();
    for (const PartDef& p : data->parts) pose.push_back({p.position, p.rotation, p.alpha, p.scale, p.region});
    if (current >= 0) {
        for (const Timeline& tl : data->animations[static_cast<size_t>(current)].timelines) {
            const std::vector<Key>& keys = tl.keys;
            // The key at or before `time`, and how far toward the next one.
            size_t i = 0;
            while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
            float v0 = keys[i].v[0], v1 = keys[i].v[1];
            if (i + 1 < keys.size() && time > keys[i].time) {
                float span = keys[i + 1].time - keys[i].time;
                float f = span > 0 ? shape(keys[i].curve, (time - keys[i].time) / span) : 0.0f;
                v0 += (keys[i + 1].v[0] - v0) * f;
                v1 += (keys[i + 1].v[1] - v1) * f;
            }
            Pose& p = pose[static_cast<size_t>(tl.part)];
            switch (tl.channel) {
                case Channel::Translate:
                    p.position = Vec2(v0, v1);
                    break;
                case Channel::Rotate:
                    p.rotation = v0;
                    break;
                case Channel::Scale:
                    p.scale = Vec2(v0, v1);
                    break;
                case Channel::Alpha:
                    p.alpha = v0;
                    break;
                case Channel::Region:
                    p.region = keys[i].region;
                    break;
            }
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Pose& p = pose[i];
        Sprite& s = *parts[i];
        if (shownRegion[i] != p.region) {
            s.setSpriteFrame(data->frames[static_cast<size_t>(p.region)]);
            shownRegion[i] = p.region;
        }
        s.setAnchorPoint(data->parts[i].anchor);
        s.setPosition(p.position * scale);
        s.setRotation(p.rotation);
        s.setScale(p.scale.x * scale, p.scale.y * scale);
        float a = std::clamp(p.alpha, 0.0f, 1.0f);
        s.setOpacity(static_cast<uint8_t>(std::lround(a * 255.0f)));
        s.setVisible(a > 0.0f);
    }
}

}  // namespace eng
