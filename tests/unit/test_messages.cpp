// The message lines: both at once, one at a time, and never past their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "state/game_state.h"
#include "state/messages.h"
#include "support/headless.h"

namespace {

// Drives the two message lines and reads them back from the game state: say with one text empties
// the second line, sayf and say_line change only the line whose number they get, and
// clear_messages empties both.
TEST(Messages, OneLineLeavesTheOtherAndSayWritesBoth)
{
    reset_game();
    say("first", "second");
    sayf(2, "The %s %s Hit You!", "Stone", "Gollem");
    EXPECT_STREQ(game.message_line1, "first");
    EXPECT_STREQ(game.message_line2, "The Stone Gollem Hit You!");
    say_line(1, "only one");
    EXPECT_STREQ(game.message_line2, "The Stone Gollem Hit You!");
    say("alone");
    EXPECT_STREQ(game.message_line1, "alone");
    EXPECT_STREQ(game.message_line2, "");
    say("a", "b");
    clear_messages();
    EXPECT_STREQ(game.message_line1, "");
    EXPECT_STREQ(game.message_line2, "");
}

TEST(Messages, TextLongerThanALineIsCutToItsField)
{
    reset_game();
    const std::string long_text(300, 'x');
    say(long_text.c_str(), long_text.c_str());
    // A length of size minus one means the text filled the field and its last byte stayed the
    // terminator; this works only while 300 characters are enough to fill the field.
    EXPECT_EQ(std::strlen(game.message_line1), sizeof game.message_line1 - 1);
    EXPECT_EQ(std::strlen(game.message_line2), sizeof game.message_line2 - 1);
    sayf(2, "%s and more", long_text.c_str());
    EXPECT_EQ(std::strlen(game.message_line2), sizeof game.message_line2 - 1);
}

}  // namespace
