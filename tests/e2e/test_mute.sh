#!/usr/bin/env bash
# M mutes the music and the sounds and M brings them back: the game's sound, sent to a file
# through ALSA, is silent while muted and sounds again after. A game started muted (the mute
# remembered) is silent through F11 both ways and a pause until the first M, which brings the
# tune, and the tune goes on through the next F11. A replay's M never writes
# the player's settings.
source "$(dirname "$0")/common.sh"

# Silence is 32768 in each unsigned 16-bit sample.
printf 'pcm.discard { type null }\npcm.!default { type file slave.pcm "discard" file "%s" format "raw" }\n' \
  "$WORK/sound.raw" >"$WORK/alsa.conf"
size() { stat -c %s "$WORK/sound.raw" 2>/dev/null || echo 0; }
# Samples that are not silent in the bytes from $1 to $2.
sounding_between() {
  tail -c +"$(($1 + 1))" "$WORK/sound.raw" | head -c "$(($2 - $1))" | od -An -tu2 -v |
    tr -s ' ' '\n' | grep -c -v -e '^32768$' -e '^$' || true
}
# Waits until the file has grown by $1 bytes beyond $2.
wait_growth() {
  local start=$SECONDS
  while (( SECONDS - start < X_DEADLINE )); do (( $(size) >= $2 + $1 )) && return 0; sleep 0.1; done
  return 1
}
# Waits until the bytes written after $1 hold sound.
wait_sound_after() {
  local start=$SECONDS
  while (( SECONDS - start < X_DEADLINE )); do (( $(sounding_between "$1" "$(size)") > 1000 )) && return 0; sleep 0.2; done
  return 1
}

start_x
prepare_run_dir
start_game
check "into the game" enter_game game b 0.05
check "the music plays" wait_sound_after 0

press m 0.05
# The mixer's buffer and the notes' release may still sound for a moment: a second's grace
# (about 176 kB of stereo 44.1 kHz), then three seconds that must be silent.
from=$(size)
wait_growth 176400 "$from"
muted_from=$(size)
wait_growth 529200 "$muted_from"
muted_to=$(size)
echo "muted: $(sounding_between "$muted_from" "$muted_to") sounding samples in $((muted_to - muted_from)) bytes"
check "silent while muted" test "$(sounding_between "$muted_from" "$muted_to")" -eq 0

press m 0.05
check "M again brings the music back" wait_sound_after "$muted_to"
check "quit question, end box, ENTER" quit_game end 0.05
check "the game ends with status 1" expect_exit 1
check "the mute is remembered as off" grep -qx 'mute no' "$SETTINGS"

# Started muted: three seconds of play are silent, from the first byte the game wrote.
sed -i 's/^mute no$/mute yes/' "$SETTINGS"
rm -f "$WORK/sound.raw"
start_game
check "muted start: into the game" enter_game muted b 0.05
wait_growth 529200 0
muted_to=$(size)
echo "muted start: $(sounding_between 0 "$muted_to") sounding samples in $muted_to bytes"
check "a muted start is silent" test "$(sounding_between 0 "$muted_to")" -eq 0
# F11 there and back and a pause before the first M: still silent, and M still brings the tune.
# (Each switch is written to the settings once it is done.)
press F11 0.05
check "muted start: F11 switches" wait_until "$X_DEADLINE" grep -qx 'fullscreen yes' "$SETTINGS"
press F11 0.05
check "muted start: F11 switches back" wait_until "$X_DEADLINE" grep -qx 'fullscreen no' "$SETTINGS"
press p 0.05
check "muted start: P pauses" wait_for_pixel muted_paused 512 416 "$WHITE"
press p 0.05
check "muted start: P goes on" wait_for_pixel_not muted_going_on 512 416 "$WHITE"
from=$(size)
wait_growth 529200 "$from"
muted_to=$(size)
check "muted start: still silent after F11 and the pause" test "$(sounding_between "$from" "$muted_to")" -eq 0
press m 0.05
check "the first M after a muted start brings the music" wait_sound_after "$muted_to"
check "the unmute is remembered" wait_until "$X_DEADLINE" grep -qx 'mute no' "$SETTINGS"
press F11 0.05
check "unmuted: F11 switches" wait_until "$X_DEADLINE" grep -qx 'fullscreen yes' "$SETTINGS"
check "the music goes on after the switch" wait_sound_after "$(size)"
check "muted start: quit question, end box, ENTER" quit_game muted_end 0.05
check "muted start: the game ends with status 1" expect_exit 1

# A replay never writes the player's settings: a recording whose M mutes, replayed to its
# end, leaves the settings file as the player left it (its bytes, its inode and its time).
rm -f "$SETTINGS"
start_game --record "$WORK/mute.rec"
check "recording: into the game" enter_game rec b 0.05
press m 0.05
check "recording: M is kept in the settings" wait_until "$X_DEADLINE" grep -qx 'mute yes' "$SETTINGS"
check "recording: quit question, end box, ENTER" quit_game rec_end 0.05
check "recording: the game ends with status 1" expect_exit 1
printf '# the player'"'"'s own\nmute no\n' >"$SETTINGS"
touch -d '2001-02-03 04:05:06' "$SETTINGS"
settings_state() { stat -c '%i %Y %s' "$SETTINGS" && cat "$SETTINGS"; }
before=$(settings_state)
start_game --replay "$WORK/mute.rec" --fast
check "replay: played to its end (status 1)" expect_exit 1
check "replay: the settings file is untouched" test "$(settings_state)" == "$before"
finish
