// shotpng on the built data files: every picture written as a PNG of its size, the screens in
// the game's own colours, the trap caught half flooded, and a map picture for every storey.
#include <allegro.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>

#include "castle_layout.h"
#include "castle_map.h"
#include "display/box_sizes.h"
#include "display/resources.h"
#include "display/status_lines.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "world/castle_file.h"
#include "world/tiles.h"

namespace {

// `ok` turns true only when the whole picture was read; until then the size stays 0 by 0, even if
// `rgba` has already been given its length.
struct Png {
    bool ok = false;
    int w = 0, h = 0;
    std::vector<png_byte> rgba;
    // Four bytes a pixel, row after row without padding: in a picture 100 wide, pixel (3, 2) is
    // number 203 and begins at byte 812. Alpha is left out, so comparisons look at colour alone.
    // The position is not checked against the size.
    std::tuple<int, int, int> at(int x, int y) const
    {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        const png_byte* p = &rgba[4 * i];
        return {p[0], p[1], p[2]};
    }
};

Png read_png(const std::filesystem::path& path)
{
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    // Asks the library to convert whatever the file holds to RGBA. It must be set before
    // PNG_IMAGE_SIZE, which works out the buffer length from the format.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which the index in at() counts on.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return out;
    out.ok = true;
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    return out;
}

// getr, getg and getb take the pixel apart by the current colour depth, so this needs the depth of
// 16 chosen in SetUpTestSuite.
std::tuple<int, int, int> colour_of(int object, int x, int y)
{
    BITMAP* b = object_bitmap(object);
    const int c = getpixel(b, x, y);
    return {getr(c), getg(c), getb(c)};
}

constexpr const char* GALLERY[] = {"knight.png", "monster.png", "chooser.png", "inventory.png",
                                   "trap.png",   "end_box.png", "intro.png",   "help.png"};

class Shotpng : public ::testing::Test {
protected:
    static std::filesystem::path out;
    static int status;

    static void SetUpTestSuite()
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(16);
        ASSERT_EQ(load_resources(DATA_FILE), "");
        ASSERT_EQ(load_whole_castle(CASTLE_FILE), "");
        const char* tmp = std::getenv("TMPDIR");
        out = std::filesystem::path(tmp ? tmp : "/tmp") / ("dravnor_shotpng_" + std::to_string(getpid()));
        std::filesystem::remove_all(out);
        const std::string command = std::string(SHOTPNG) + " -o " + out.string() + " " + DATA_FILE + " " + CASTLE_FILE;
        status = std::system(command.c_str());
    }

    static void TearDownTestSuite() { std::filesystem::remove_all(out); }
};
std::filesystem::path Shotpng::out;
// Stays -1 until the command has run, so the tests that ask for 0 also fail when the set-up
// stopped at one of its own checks.
int Shotpng::status = -1;

TEST_F(Shotpng, WritesTheGalleryAsFullScreens)
{
    ASSERT_EQ(status, 0);
    for (const char* name : GALLERY) {
        const Png png = read_png(out / name);
        ASSERT_TRUE(png.ok) << name << " is no readable PNG";
        EXPECT_EQ(png.w, FRAME_W) << name;
        EXPECT_EQ(png.h, FRAME_H) << name;
    }
}

TEST_F(Shotpng, WritesOneMapPictureForEachStoreyWithEveryRoomOnIt)
{
    ASSERT_EQ(status, 0);
    // The layout is worked out again here from the castle in this process, and the files are then
    // held against it.
    const std::vector<RoomExitList> exits = loaded_castle_exits();
    const CastleLayout layout = lay_out_castle(exits, 1);
    ASSERT_FALSE(layout.storeys.empty());
    std::set<std::tuple<int, int, int>> cells;
    for (std::size_t i = 0; i < layout.places.size(); ++i) {
        const MapPlace& p = layout.places[i];
        ASSERT_GE(p.storey, 0) << "room " << i + 1;
        EXPECT_TRUE(cells.insert({p.storey, p.col, p.row}).second) << "room " << i + 1;
    }
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(ROOM_COUNT));
    for (std::size_t k = 0; k < layout.storeys.size(); ++k) {
        const std::string name = "castle_map_" + std::to_string(k + 1) + ".png";
        const Png png = read_png(out / name);
        ASSERT_TRUE(png.ok) << name;
        EXPECT_EQ(png.w, map_picture_w(layout.storeys[k])) << name;
        EXPECT_EQ(png.h, map_picture_h(layout.storeys[k])) << name;
    }
    // The pictures count from 1, so this is the first number past the last storey; with four
    // storeys, castle_map_5.png must not be there.
    EXPECT_FALSE(std::filesystem::exists(out / ("castle_map_" + std::to_string(layout.storeys.size() + 1) + ".png")));
}

// The map's shut ways: every one the castle has, each on a real exit, named by what opens it.
TEST_F(Shotpng, TheMapKnowsEveryShutWayAndWhatOpensIt)
{
    // The label is a std::string, unlike the one in Guard, so that EXPECT_EQ compares the text and
    // not two pointers.
    struct Row {
        int room, slot;
        GuardKind kind;
        std::string label;
    };
    const std::vector<Row> expected = {
        {1, EXIT_DOWN, GUARD_LOCK, "Scepter"},
        {77, EXIT_DOWN, GUARD_LOCK, "Magic Wand"},
        {67, EXIT_LEFT, GUARD_LOCK, "Magic Wand"},
        {67, EXIT_DOWN, GUARD_LOCK, "Magic Wand"},
        {68, EXIT_DOWN, GUARD_LOCK, "Key"},
        {69, EXIT_STAIR_M, GUARD_LOCK, "Lamp"},
        {28, EXIT_RIGHT, GUARD_CREATURE, "Holy Cross"},
        {52, EXIT_LEFT, GUARD_CREATURE, "Harp"},
        {54, EXIT_UP, GUARD_CREATURE, "Harp"},
    };
    const std::vector<Guard> guards = castle_guards();
    // As the expected rows all differ, equal counts together with finding each row below also rule
    // out a guard too many. The order of the guards is not checked.
    ASSERT_EQ(guards.size(), expected.size());
    for (const Row& row : expected) {
        bool found = false;
        for (const Guard& g : guards)
            if (g.room == row.room && g.slot == row.slot) {
                found = true;
                EXPECT_EQ(g.kind, row.kind) << "room " << row.room << " slot " << row.slot;
                EXPECT_EQ(g.label, row.label) << "room " << row.room << " slot " << row.slot;
            }
        EXPECT_TRUE(found) << "room " << row.room << " slot " << row.slot << " is not marked shut";
        EXPECT_NE(game.rooms[row.room - 1].exits[row.slot], 0)
            << "room " << row.room << " has no exit in slot " << row.slot << " to mark";
    }
    // Both colours are on the pictures: the ground floor has the gate and the Vampire.
    auto has_colour = [](const Png& png, int r, int g, int b) {
        for (int y = 0; y < png.h; ++y)
            for (int x = 0; x < png.w; ++x) {
                const auto [pr, pg, pb] = png.at(x, y);
                // The pictures come from 16-bit bitmaps, which drop the low bits of a colour: 20
                // in a 5-bit channel is kept as 2 and widens to about 16. An exact comparison
                // would miss it.
                if (std::abs(pr - r) < 8 && std::abs(pg - g) < 8 && std::abs(pb - b) < 8)
                    return true;
            }
        return false;
    };
    const Png ground = read_png(out / "castle_map_1.png");
    ASSERT_TRUE(ground.ok);
    EXPECT_TRUE(has_colour(ground, 255, 150, 20)) << "no lock drawn on the ground floor";
    EXPECT_TRUE(has_colour(ground, 200, 90, 255)) << "no creature drawn on the ground floor";
}

// A stairs tag stands only on stairs: every stair exit has its tiles, but for the dark room,
// whose stair-m exit only turns the knight back up without the Lamp.
TEST_F(Shotpng, StairsTagsStandOnlyOnStairs)
{
    int col = 0, row = 0;
    EXPECT_FALSE(stair_tile_of(68, EXIT_STAIR_M, col, row));
    EXPECT_TRUE(stair_tile_of(68, EXIT_STAIR_N, col, row));
    for (int n = 1; n <= ROOM_COUNT; ++n)
        for (int slot : {EXIT_STAIR_M, EXIT_STAIR_N})
            if (game.rooms[n - 1].exits[slot] != 0 && !(n == 68 && slot == EXIT_STAIR_M)) {
                // The position found is used to read the tile back from the room, so a tile of the
                // other stairs would fail as well.
                EXPECT_TRUE(stair_tile_of(n, slot, col, row)) << "room " << n << " slot " << slot;
                const char tile = game.rooms[n - 1].tiles[row][col];
                EXPECT_EQ(tile, slot == EXIT_STAIR_M ? TILE_STAIR_M : TILE_STAIR_N) << "room " << n;
            }
}

TEST_F(Shotpng, TheCourtyardIsDrawnInTheTilesOwnColours)
{
    const Png png = read_png(out / "knight.png");
    ASSERT_TRUE(png.ok);
    const Room& courtyard = game.rooms[0];
    // One pixel is compared in each tile, 16 across and 16 down, in the top row, row 5 and the
    // bottom row. Anything drawn over a tile at that point would make the comparison fail.
    for (int row : {0, 5, 17})
        for (int col = 0; col < PLAYFIELD_COLS; ++col) {
            const char c = courtyard.tiles[row][col];
            EXPECT_EQ(png.at(PLAYFIELD_X + TILE * col + 16, PLAYFIELD_Y + TILE * row + 16),
                      colour_of(tile_object(c), 16, 16))
                << "tile '" << c << "' at row " << row << ", column " << col;
        }
}

TEST_F(Shotpng, TheTrapIsCaughtHalfFlooded)
{
    const Png png = read_png(out / "trap.png");
    ASSERT_TRUE(png.ok);
    // Row 9 of the channel, below the knight: some columns 2..11 under water, not all.
    int wet = 0;
    // Taken from pixel (1, 1) of the water tile, the same point that is read in each tile of the
    // picture, so the colours can be compared exactly.
    const auto water = colour_of(tile_object(TILE_WATER), 1, 1);
    for (int col = 2; col <= 11; ++col)
        if (png.at(PLAYFIELD_X + TILE * col + 1, PLAYFIELD_Y + TILE * 9 + 1) == water)
            ++wet;
    // Ten columns are looked at, so 0 would be a frame still dry in this row and 10 one already
    // full; both fail.
    EXPECT_GT(wet, 0);
    EXPECT_LT(wet, 10);
}

TEST_F(Shotpng, BoxesAreDrawnCentredOverTheGameFrame)
{
    const Png knight = read_png(out / "knight.png");
    ASSERT_TRUE(knight.ok);
    for (const char* name : {"chooser.png", "inventory.png"}) {
        const Png png = read_png(out / name);
        ASSERT_TRUE(png.ok) << name;
        int changed = 0, outside = 0;
        // The knight's picture is the same fresh game without a box, so a differing pixel belongs
        // to the box or to the status lines. Both pictures are read at the same positions and must
        // therefore be of equal size.
        for (int y = 0; y < png.h; ++y)
            for (int x = 0; x < png.w; ++x)
                if (png.at(x, y) != knight.at(x, y)) {
                    ++changed;
                    // Both boxes are 200 pixels wide, centred. The status lines under the
                    // side panel count the treasures carried, which differ between the scenes.
                    const bool status_lines = x >= STATUS_X && y >= STATUS_Y;
                    // Columns 412 to 611 are the 200 of the box, centred on x = 512.
                    if ((x < 412 || x >= 612) && !status_lines)
                        ++outside;
                }
        // Without this, a picture in which no box was drawn would pass, having nothing outside the
        // box either.
        EXPECT_GT(changed, 1000) << name;
        EXPECT_EQ(outside, 0) << name;
    }
}

// A box on a picture, found by its white frame: the bottom edge below the middle (the lowest
// white line across the middle, above the game frame's own), then the sides along a row just
// above it, then the top along a column just inside the left side.
struct Found {
    int left = 0, right = 0, top = 0, bottom = 0;
};
const std::tuple<int, int, int> WHITE{255, 255, 255}, BLACK{0, 0, 0};

Found find_box(const Png& png)
{
    Found b;
    // A white line 41 pixels long: no text has one.
    auto edge_at = [&](int y) {
        for (int x = png.w / 2 - 20; x <= png.w / 2 + 20; ++x)
            if (png.at(x, y) != WHITE)
                return false;
        return true;
    };
    for (b.bottom = png.h - 3; b.bottom > png.h / 2 && !edge_at(b.bottom); --b.bottom) {
    }
    for (b.left = png.w / 2; b.left > 0 && png.at(b.left, b.bottom - 4) != WHITE; --b.left) {
    }
    for (b.right = png.w / 2; b.right < png.w - 1 && png.at(b.right, b.bottom - 4) != WHITE; ++b.right) {
    }
    for (b.top = b.bottom - 4; b.top > 0 && png.at(b.left + 4, b.top) != WHITE; --b.top) {
    }
    return b;
}

// Measured on the pictures as drawn in the game's font: inside each box, below its title (which
// stands on the top edge), every line of text and every row of pictures is at least 2 pixels
// clear of the frame and of the next: so many bands of rows with something drawn, and 2 empty
// rows at least between them.
TEST_F(Shotpng, TextsAndPicturesInTheBoxesStandClearOfTheirFramesAndOfEachOther)
{
    ASSERT_EQ(status, 0);
    struct Case {
        const char* name;
        int bands;  // below the title
    } cases[] = {
        {"intro.png", 13},     // fourteen rows, one of them empty
        {"end_box.png", 7},    // the outcome, two headings each over its row of pictures, two score lines
        {"help.png", 14 + 4},  // the two columns' fourteen rows, then four lines
    };
    const int title_rows = 21;  // the title's line, on the top edge
    for (const Case& c : cases) {
        const Png png = read_png(out / c.name);
        ASSERT_TRUE(png.ok) << c.name;
        const Found b = find_box(png);
        // The frame's own pixel diagonally inside each cut corner.
        auto corner_dot = [&](int x, int y) {
            return (x == b.left + 1 || x == b.right - 1) && (y == b.top + 1 || y == b.bottom - 1);
        };
        ASSERT_GT(b.right - b.left, 100) << c.name;
        ASSERT_GT(b.bottom - b.top, 100) << c.name;
        int leftmost = b.right, rightmost = b.left, lowest = b.top;
        std::vector<int> band_starts, band_ends;
        bool in_band = false;
        for (int y = b.top + title_rows; y < b.bottom; ++y) {
            bool drawn = false;
            for (int x = b.left + 1; x < b.right; ++x)
                if (png.at(x, y) != BLACK && !corner_dot(x, y)) {
                    drawn = true;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                    lowest = y;
                }
            if (drawn && !in_band)
                band_starts.push_back(y);
            if (!drawn && in_band)
                band_ends.push_back(y);
            in_band = drawn;
        }
        EXPECT_GE(leftmost - b.left, 3) << c.name << ": 2 clear columns inside the left side";
        EXPECT_GE(b.right - rightmost, 3) << c.name << ": 2 clear columns inside the right side";
        EXPECT_GE(b.bottom - lowest, 3) << c.name << ": 2 clear rows above the bottom";
        ASSERT_EQ(band_starts.size(), static_cast<std::size_t>(c.bands)) << c.name << ": lines or pictures touch";
        for (std::size_t i = 1; i < band_starts.size(); ++i)
            EXPECT_GE(band_starts[i] - band_ends[i - 1], 2) << c.name << ": band " << i;
    }
}

// The end box's rows in the game's font: every line's whole height (not only the ink of the
// letters it shows) at least 2 pixels clear of the rows of pictures above and below it.
TEST_F(Shotpng, TheEndBoxLinesStandClearOfItsRowsOfPictures)
{
    const int line = text_height(game.game_font);
    EXPECT_GE(END_BOX_TREASURE_ROW_Y - (END_BOX_LINE_Y[2] + line), 2);
    EXPECT_GE(END_BOX_LINE_Y[4] - (END_BOX_TREASURE_ROW_Y + TILE), 2);
    EXPECT_GE(END_BOX_MONSTER_ROW_Y - (END_BOX_LINE_Y[4] + line), 2);
    EXPECT_GE(END_BOX_LINE_Y[6] - (END_BOX_MONSTER_ROW_Y + TILE), 2);
    EXPECT_GE(END_BOX_LINE_Y[7] - (END_BOX_LINE_Y[6] + line), 2);
    EXPECT_GE(END_BOX_H - 1 - (END_BOX_LINE_Y[7] + line), 2);
}

// The fit pictures: the knight's courtyard on a 1920x1080 and a 2560x1440 screen, 1440x1080 and
// 1920x1440 centred, black around; the picture a smooth enlargement (more colours than the
// frame's own where frame pixels meet), the frame's border on its outermost pixels.
TEST_F(Shotpng, TheFitPicturesFillTheScreensHeightCentred)
{
    ASSERT_EQ(status, 0);
    const Png knight = read_png(out / "knight.png");
    ASSERT_TRUE(knight.ok);
    struct Case {
        const char* name;
        int w, h, pic_x, pic_w;
    } cases[] = {{"fit_1920x1080.png", 1920, 1080, 240, 1440}, {"fit_2560x1440.png", 2560, 1440, 320, 1920}};
    for (const Case& c : cases) {
        const Png png = read_png(out / c.name);
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(png.w, c.w) << c.name;
        EXPECT_EQ(png.h, c.h) << c.name;
        EXPECT_EQ(png.at(c.pic_x - 1, c.h / 2), BLACK) << c.name;
        EXPECT_EQ(png.at(c.pic_x, c.h / 2), WHITE) << c.name;
        EXPECT_EQ(png.at(c.pic_x + c.pic_w - 1, c.h / 2), WHITE) << c.name;
        EXPECT_EQ(png.at(c.pic_x + c.pic_w, c.h / 2), BLACK) << c.name;
        EXPECT_EQ(png.at(c.w / 2, 0), WHITE) << c.name;
        EXPECT_EQ(png.at(c.w / 2, c.h - 1), WHITE) << c.name;
        // Most frame pixels' middles show their own colour: a sharp enlargement, not a blur.
        int same = 0, looked = 0;
        for (int y = 40; y < 760; y += 37)
            for (int x = 40; x < 1000; x += 29) {
                const int sx = c.pic_x + (2 * x + 1) * c.pic_w / 2048, sy = (2 * y + 1) * c.h / 1536;
                ++looked;
                same += png.at(sx, sy) == knight.at(x, y);
            }
        EXPECT_GT(same, looked / 3) << c.name;
    }
}

}  // namespace
