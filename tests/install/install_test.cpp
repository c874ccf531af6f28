// The installed program: a moved prefix still runs and draws its menu, the desktop files validate,
// and the Debian package holds the whole install.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

struct Shell {
    int status = -1;
    std::string output;
};

// Runs a shell command with its output (both streams) kept.
Shell run(const std::string& cmd, const std::string& scratch) {
    std::string out = scratch + "cmd-output.txt";
    const int status = bwtest::exitStatus(cmd + " >" + out + " 2>&1");
    return {status, bwtest::readText(out)};
}

// The build folder without its trailing slash, as it would stand in a compiled-in path.
std::string buildFolder() {
    std::string b = BW_BINARY_DIR;
    if (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}

std::vector<int> iconSizes() {
    std::vector<int> sizes;
    std::istringstream in(BW_ICON_SIZES);
    int size = 0;
    while (in >> size) sizes.push_back(size);
    return sizes;
}

// One install for the whole suite, then moved to another folder so no path of the first one holds.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new bwtest::TempDir();
        std::string first = dir->path + "first";
        installRun =
            run(std::string(BW_CMAKE_COMMAND) + " --install " + buildFolder() + " --prefix " + first, dir->path);
        prefix = dir->path + "moved/";
        std::error_code ec;
        fs::rename(first, dir->path + "moved", ec);
        if (ec) installRun.status = -2;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installRun.status, 0) << installRun.output; }

    static bwtest::TempDir* dir;
    static Shell installRun;
    static std::string prefix;
};
bwtest::TempDir* Installed::dir = nullptr;
Shell Installed::installRun;
std::string Installed::prefix;

}  // namespace

TEST_F(Installed, LaysOutBinariesResourcesAndDesktopFiles) {
    const std::string id = BW_APP_ID;
    for (const std::string& rel : std::vector<std::string>{
             "bin/brindlewick", "bin/bw-maps", "share/brindlewick/data", "share/brindlewick/tex",
             "share/brindlewick/fonts/arial.ttf", "share/applications/" + id + ".desktop",
             "share/metainfo/" + id + ".metainfo.xml", "share/icons/hicolor/scalable/apps/" + id + ".svg",
             "share/icons/hicolor/symbolic/apps/" + id + "-symbolic.svg", "share/man/man6/brindlewick.6.gz",
             "share/man/man1/bw-maps.1.gz", "share/doc/brindlewick/copyright",
             "share/doc/brindlewick/changelog.Debian.gz", "share/doc/brindlewick-tools/copyright"})
        EXPECT_TRUE(fs::exists(prefix + rel)) << rel;
    // The faces the game names are the system's files, linked, never copied.
    for (const char* face : {"arial.ttf", "narrow.ttf"}) {
        const fs::path link = prefix + "share/brindlewick/fonts/" + face;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        std::error_code ec;
        EXPECT_EQ(fs::canonical(link, ec).string().rfind("/usr/share/fonts/", 0), 0u) << link;
    }
    for (const char* svg : {"scalable/apps/", "symbolic/apps/"}) {
        const std::string text = bwtest::readText(prefix + "share/icons/hicolor/" + svg + id +
                                                  (std::string(svg) == "symbolic/apps/" ? "-symbolic.svg" : ".svg"));
        EXPECT_NE(text.find("<svg"), std::string::npos) << svg;
        EXPECT_NE(text.find("<path"), std::string::npos) << svg;
    }
    // The resource tree is the build's own, without CMake's files of that folder.
    EXPECT_FALSE(fs::exists(prefix + "share/brindlewick/CMakeFiles"));
    EXPECT_FALSE(fs::exists(prefix + "share/brindlewick/cmake_install.cmake"));
    EXPECT_EQ(bwtest::readText(prefix + "share/brindlewick/data/map_stage1.json"),
              bwtest::readText(std::string(BW_SOURCE_DIR) + "resources/data/map_stage1.json"));
    for (int size : iconSizes()) {
        std::string icon = prefix + "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                           "/apps/" + id + ".png";
        SDL_Surface* s = IMG_Load(icon.c_str());
        ASSERT_NE(s, nullptr) << icon;
        EXPECT_EQ(s->w, size) << icon;
        EXPECT_EQ(s->h, size) << icon;
        SDL_FreeSurface(s);
    }
}

TEST_F(Installed, NamesNoFolderOfTheBuild) {
    // A compiled-in path would be a string in the read-only data (debug information may name the
    // build folder; the program never reads it). Each program's own string shows the dump is right.
    const std::pair<const char*, const char*> programs[] = {{"bin/brindlewick", "share/brindlewick"},
                                                            {"bin/bw-maps", "bw-maps"}};
    for (const auto& [rel, known] : programs) {
        std::string data = dir->path + "rodata.bin";
        Shell dump = run("objcopy -O binary --only-section=.rodata " + prefix + rel + " " + data, dir->path);
        ASSERT_EQ(dump.status, 0) << dump.output;
        std::string bytes = bwtest::readText(data);
        ASSERT_GT(bytes.size(), 1000u) << rel;
        EXPECT_NE(bytes.find(known), std::string::npos) << rel;
        EXPECT_EQ(bytes.find(buildFolder()), std::string::npos) << rel << " holds " << buildFolder();
    }
}

TEST_F(Installed, MovedPrefixStartsAndDrawsTheMenu) {
    std::string shot = dir->path + "menu.png", log = dir->path + "menu-log.txt";
    bwtest::writeText(dir->path + "script.txt", "wait 2\nscreenshot " + shot + "\nquit\n");
    // From another folder and with no root given, so only the executable's own place can lead to the tree.
    Shell game =
        run("cd / && env -u BRINDLEWICK_RESOURCES " + prefix + "bin/brindlewick --headless --platform quiet" +
                " --writable " + dir->path + "data --log " + log + " --input-script " + dir->path + "script.txt",
            dir->path);
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(bwtest::readText(log).find("mainScene"), std::string::npos) << bwtest::readText(log);
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << shot;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    // A drawn menu has its pictures and words: many colours, not one fill.
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4)
            colours.insert(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheirValidators) {
    const std::string id = BW_APP_ID;
    Shell desktop = run("desktop-file-validate " + prefix + "share/applications/" + id + ".desktop", dir->path);
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    Shell meta = run("appstreamcli validate --no-net " + prefix + "share/metainfo/" + id + ".metainfo.xml", dir->path);
    EXPECT_EQ(meta.status, 0) << meta.output;
    // The three files name one another by the one id.
    std::string entry = bwtest::readText(prefix + "share/applications/" + id + ".desktop");
    EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=brindlewick\n"), std::string::npos) << entry;
    std::string info = bwtest::readText(prefix + "share/metainfo/" + id + ".metainfo.xml");
    EXPECT_NE(info.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(info.find(">" + id + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(info.find("<release version=\"" BW_VERSION "\""), std::string::npos);
    // Docks match the window (its X11 class and Wayland app id) to the entry.
    EXPECT_NE(entry.find("\nStartupWMClass=" + id + "\n"), std::string::npos) << entry;
    EXPECT_NE(info.find("<control>keyboard</control>"), std::string::npos);
    // Without a homepage base there is no address at all: no screenshot, no URL.
    EXPECT_EQ(info.find("<screenshot"), std::string::npos);
    EXPECT_EQ(info.find("https://"), std::string::npos);
    // Every language the game speaks names and sums it up, in the entry and the metadata.
    for (const char* lang :
         {"de", "es", "fr", "hi", "id", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi", "zh_CN", "zh_TW"}) {
        SCOPED_TRACE(lang);
        for (const char* key : {"Name", "GenericName", "Comment"}) {
            EXPECT_NE(entry.find("\n" + std::string(key) + "[" + lang + "]="), std::string::npos) << key;
        }
        for (const char* tag : {"name", "summary"}) {
            EXPECT_NE(info.find("<" + std::string(tag) + " xml:lang=\"" + lang + "\">"), std::string::npos) << tag;
        }
    }
}

// With a homepage base, the metadata names it and the gallery's screenshots under it, and still
// validates.
TEST_F(Installed, MetadataWithAHomepageListsTheGallerysScreenshots) {
    const std::string out = dir->path + "with-homepage.metainfo.xml";
    Shell made = run(std::string(BW_CMAKE_COMMAND) + " -DIN=" + BW_SOURCE_DIR + "desktop/linux/" + BW_APP_ID +
                         ".metainfo.xml.in -DOUT=" + out + " -DBW_APP_ID=" + BW_APP_ID +
                         " -DPROJECT_VERSION=" BW_VERSION " -DBW_RELEASE_DATE=2026-12-23" +
                         " -DBW_HOMEPAGE_URL=https://games.example.org/brindlewick/ -P " + BW_SOURCE_DIR +
                         "cmake/metainfo.cmake",
                     dir->path);
    ASSERT_EQ(made.status, 0) << made.output;
    Shell meta = run("appstreamcli validate --no-net " + out, dir->path);
    EXPECT_EQ(meta.status, 0) << meta.output;
    const std::string info = bwtest::readText(out);
    EXPECT_NE(info.find("<url type=\"homepage\">https://games.example.org/brindlewick/</url>"), std::string::npos);
    for (const char* shot : {"menu", "play", "result", "challenge"}) {
        EXPECT_NE(info.find(">https://games.example.org/brindlewick/screenshots/" + std::string(shot) + ".png<"),
                  std::string::npos)
            << shot;
    }
    // Anything but an https:// address is refused when the build is configured.
    Shell refused = run(std::string(BW_CMAKE_COMMAND) + " -DIN=" + BW_SOURCE_DIR + "desktop/linux/" + BW_APP_ID +
                            ".metainfo.xml.in -DOUT=" + out + ".bad -DBW_HOMEPAGE_URL=http://games.example.org -P " +
                            BW_SOURCE_DIR + "cmake/metainfo.cmake",
                        dir->path);
    EXPECT_NE(refused.status, 0);
}

// The man page is made from --help: every flag the program knows has its entry.
TEST_F(Installed, ManPageHasEveryFlagOfHelp) {
    Shell help = run(prefix + "bin/brindlewick --help", dir->path);
    ASSERT_EQ(help.status, 0) << help.output;
    Shell page = run("zcat " + prefix + "share/man/man6/brindlewick.6.gz", dir->path);
    ASSERT_EQ(page.status, 0) << page.output;
    EXPECT_NE(page.output.find(".TH BRINDLEWICK 6"), std::string::npos);
    int flags = 0;
    for (const std::string& line : bwtest::linesOf(help.output)) {
        if (line.rfind("  --", 0) != 0) continue;
        std::string flag = line.substr(2, line.find_first_of(" ,", 2) - 2);
        ++flags;
        // Roff writes each hyphen as \-.
        std::string escaped;
        for (char c : flag) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.output.find("\\fB" + escaped), std::string::npos) << flag;
    }
    EXPECT_GT(flags, 10);
    // man itself reads it without a complaint.
    Shell rendered = run("MANWIDTH=80 man --warnings -l " + prefix + "share/man/man6/brindlewick.6.gz", dir->path);
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    EXPECT_NE(rendered.output.find("--verbose"), std::string::npos);
}

#ifdef BW_PACKAGE_TEST
// The two packages: the game in /usr/games with its fonts as dependencies, the level tool on its own;
// lintian, when installed, has nothing to say about either.
TEST(DebianPackage, HoldsTheInstallAndNamesItsDependencies) {
    bwtest::TempDir dir;
    Shell pack = run("cd " + dir.path + " && " + BW_CPACK_COMMAND + " -G DEB --config " + std::string(BW_BINARY_DIR) +
                         "CPackConfig.cmake -B " + dir.path + "out",
                     dir.path);
    ASSERT_EQ(pack.status, 0) << pack.output;
    const std::string game = dir.path + "out/brindlewick_" BW_VERSION "-1_amd64.deb";
    const std::string tools = dir.path + "out/brindlewick-tools_" BW_VERSION "-1_amd64.deb";
    const std::string id = BW_APP_ID;
    struct Package {
        std::string deb;
        std::vector<std::string> holds, lacks, depends;
    };
    const Package packages[] = {
        {game,
         {"./usr/games/brindlewick", "./usr/share/brindlewick/data/map_stage1.json",
          "./usr/share/applications/" + id + ".desktop", "./usr/share/metainfo/" + id + ".metainfo.xml",
          "./usr/share/icons/hicolor/256x256/apps/" + id + ".png",
          "./usr/share/icons/hicolor/scalable/apps/" + id + ".svg", "./usr/share/man/man6/brindlewick.6.gz",
          "./usr/share/doc/brindlewick/copyright", "./usr/share/doc/brindlewick/changelog.Debian.gz"},
         {"./usr/bin/brindlewick", "./usr/bin/bw-maps"},
         {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libc6", "fonts-dejavu-core", "fonts-liberation", "fonts-nanum"}},
        {tools,
         {"./usr/bin/bw-maps", "./usr/share/man/man1/bw-maps.1.gz", "./usr/share/doc/brindlewick-tools/copyright",
          "./usr/share/doc/brindlewick-tools/changelog.Debian.gz"},
         {"./usr/games/brindlewick", "./usr/share/brindlewick/data/map_stage1.json"},
         {"libcairo2", "libc6"}},
    };
    for (const Package& p : packages) {
        SCOPED_TRACE(p.deb);
        Shell list = run("dpkg-deb -c " + p.deb, dir.path);
        ASSERT_EQ(list.status, 0) << list.output;
        for (const std::string& path : p.holds)
            EXPECT_NE(list.output.find(" " + path + "\n"), std::string::npos) << path;
        for (const std::string& path : p.lacks)
            EXPECT_EQ(list.output.find(" " + path + "\n"), std::string::npos) << path;
        Shell depends = run("dpkg-deb -f " + p.deb + " Depends", dir.path);
        ASSERT_EQ(depends.status, 0) << depends.output;
        for (const std::string& pkg : p.depends)
            EXPECT_NE(depends.output.find(pkg), std::string::npos) << pkg << " in " << depends.output;
    }
    // The faces are links into the font packages, not copies.
    Shell fonts = run("dpkg-deb -c " + game + " | grep brindlewick/fonts/arial.ttf", dir.path);
    EXPECT_NE(fonts.output.find("arial.ttf -> ../../fonts/truetype/dejavu/DejaVuSans.ttf"), std::string::npos)
        << fonts.output;

    if (bwtest::exitStatus("command -v lintian >/dev/null 2>&1") != 0) GTEST_SKIP() << "lintian is not installed";
    Shell lint = run("lintian " + game + " " + tools, dir.path);
    std::string complaints;
    for (const std::string& line : bwtest::linesOf(lint.output)) {
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) complaints += line + "\n";
    }
    EXPECT_EQ(complaints, "");
}
#endif
