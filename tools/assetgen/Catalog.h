// The list of everything the generator writes: pictures with their drawing, text files.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct Picture {
    std::string path;  // relative to the resource root
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;
    bool lossy = false;  // large opaque art compresses better lossy
    std::string lang{};  // the language of its words, "" for pictures without words
};

struct TextFile {
    std::string path;
    std::string content;
};

using Catalog = std::vector<Picture>;

// Languages whose pictures ship (every suffix the game knows); English is the fallback.
const std::vector<std::string>& languages();

// Adds base + lang + ".webp" for every shipped language.
void addLanguagePictures(Catalog& out, const std::string& base, int w, int h,
                         const std::function<void(cairo_t*, const std::string& lang)>& draw);

void addMenuPictures(Catalog& out);
void addPlayPictures(Catalog& out);
void addPopupPictures(Catalog& out);
void addOtherPictures(Catalog& out);
// Skeleton pages go to the pictures, the skeleton and atlas texts to `files`.
void addSkeletons(Catalog& out, std::vector<TextFile>& files);
// The program's icon at each size, as dir + "<size>.png" (for the desktop menus, not the game).
void addAppIcons(Catalog& out, const std::string& dir, const std::vector<int>& sizes);
// The same icon as DIR/scalable.svg, and DIR/symbolic.svg in one colour for symbolic themes.
bool writeAppIconSvgs(const std::string& dir);

// The sample content server's more-games pictures, as dir + "<name>.png", with `games` game icons.
void addSampleContent(Catalog& out, const std::string& dir, int games);

struct Sound {
    std::string path;
    std::vector<int16_t> samples;
    int rate = 22050;
};
std::vector<Sound> makeSounds();
bool writeWav(const Sound& s, const std::string& path);

}  // namespace ag
