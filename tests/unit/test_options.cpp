// The command line: what runs the game, what stops at once, and with which status.
#include <gtest/gtest.h>

#include <vector>

#include "devices/window_fit.h"
#include "shell/options.h"

namespace {

// What read_options returned, kept beside what it filled in. A status of -1 lets the program go on
// with these options; 0 and 2 stop it at once, for a request such as --help and for a faulty line.
struct Parsed {
    int status;
    Options options;
};

// Takes the list by value, so putting the program name in front leaves the caller's list as it
// was. The tests pass string literals, which outlive the local argv, so a pointer to one kept in
// the options still holds after the return.
Parsed parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "dravnor");
    std::vector<char*> argv;
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    Parsed p;
    // Unlike the argv of main, this one has no null pointer after its last entry, so the reading
    // has to go by the count.
    p.status = read_options(static_cast<int>(argv.size()), argv.data(), p.options);
    return p;
}

TEST(Options, GoodLinesRunTheGame)
{
    Parsed p = parse({});
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.options.record, nullptr);
    EXPECT_EQ(p.options.replay, nullptr);

    p = parse({"--record", "a.rec"});
    EXPECT_EQ(p.status, -1);
    EXPECT_STREQ(p.options.record, "a.rec");

    // Since --fast needs --replay but may come before it, the pair can be judged only once the
    // whole line is read.
    for (const std::vector<const char*>& line : {std::vector<const char*>{"--replay", "b.rec", "--fast"},
                                                 std::vector<const char*>{"--fast", "--replay", "b.rec"}}) {
        p = parse(line);
        EXPECT_EQ(p.status, -1);
        EXPECT_STREQ(p.options.replay, "b.rec");
        EXPECT_TRUE(p.options.fast);
        EXPECT_EQ(p.options.record, nullptr);
    }

    p = parse({});
    EXPECT_EQ(p.options.scale, 0);  // the largest that fits
    EXPECT_FALSE(p.options.fullscreen);
    p = parse({"--scale", "2", "--fullscreen", "--record", "a.rec"});
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.options.scale, 2);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_STREQ(p.options.record, "a.rec");
    p = parse({"--scale", "fit"});
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.options.scale, SCALE_FIT);
}

TEST(Options, HelpStopsWithStatusZeroAndFaultsWithTwo)
{
    // A leading "--" is what bars a word from being a FILE: "./--version" and "-" pass with -1,
    // while a bare "--" is refused.
    struct Case {
        std::vector<const char*> args;
        int status;
    } cases[] = {
        {{"--help"}, 0},
        {{"--replay", "x", "--help"}, 0},
        {{"--version"}, 0},
        {{"--record", "a", "--version"}, 0},
        // An option is never the FILE of another.
        {{"--record", "--version"}, 2},
        {{"--replay", "--help"}, 2},
        {{"--record", "--fast", "--replay", "b"}, 2},
        {{"--replay", "--"}, 2},
        {{"--record", "./--version"}, -1},
        {{"--record", "-"}, -1},
        {{"--record"}, 2},
        {{"--replay"}, 2},
        {{"--replay", ""}, 2},
        {{"--fast"}, 2},
        {{"--record", "a", "--fast"}, 2},
        {{"--record", "a", "--replay", "b"}, 2},
        {{"--record", "a", "--record", "b"}, 2},
        {{"--replay", "a", "--replay", "b"}, 2},
        {{"--play"}, 2},
        {{"game.rec"}, 2},
        {{"--scale"}, 2},
        {{"--scale", "0"}, 2},
        {{"--scale", "9"}, 2},
        {{"--scale", "12"}, 2},
        {{"--scale", "x"}, 2},
        {{"--scale", "Fit"}, 2},
        {{"--scale", "fit2"}, 2},
    };
    for (const Case& c : cases) {
        // The count is taken from the case's own list, without the program name: "--record a
        // --fast" reports 3.
        EXPECT_EQ(parse(c.args).status, c.status)
            << (c.args.empty() ? "" : c.args[0]) << " ... (" << c.args.size() << " arguments)";
    }
}

}  // namespace

namespace {

TEST(Options, ACastleItsStartRoomAndTheList)
{
    Parsed p = parse({"--castle", "castles/keep", "--start", "19"});
    EXPECT_EQ(p.status, -1);
    EXPECT_STREQ(p.options.castle, "castles/keep");
    EXPECT_EQ(p.options.start_room, 19);
    // Listing is no early stop like --help: the status stays -1 and only the flag tells the
    // caller.
    p = parse({"--list-castles"});
    EXPECT_EQ(p.status, -1);
    EXPECT_TRUE(p.options.list_castles);

    // --start needs a --castle, and its number must be digits to the end and in range. The last
    // row is too large for a 32-bit int, so it must be refused rather than cut down to one.
    const std::vector<std::vector<const char*>> refused = {
        {"--castle"},
        {"--castle", ""},
        {"--castle", "a", "--castle", "b"},
        {"--start", "3"},
        {"--castle", "a", "--start", "0"},
        {"--castle", "a", "--start", "85"},
        {"--castle", "a", "--start", "1x"},
        {"--castle", "a", "--start"},
        {"--castle", "a", "--start", "99999999999"},
    };
    // The message reads line[0], so each row needs at least one argument.
    for (const std::vector<const char*>& line : refused)
        EXPECT_EQ(parse(line).status, 2) << line.size() << " " << line[0];
}

}  // namespace
