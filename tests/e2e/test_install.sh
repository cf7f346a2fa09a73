#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix made read-only, the launcher
# bin/dravnor started under a virtual X screen with a scratch HOME from an unrelated folder,
# a short game played to its end. The player's files land in $XDG_DATA_HOME/dravnor (or
# ~/.local/share/dravnor), made on first start; nothing is written into the prefix or the
# folder the launcher was started from. The music plays from the installed patches.dat.
# Also checks the desktop entry, the icons, the manual page, the AppStream metainfo, the
# documents and the version each of them carries.
[[ -d "$2/prefix#1" ]] && chmod -R u+w "$2/prefix#1"
source "$(dirname "$0")/common.sh"
BUILD=$(dirname "$GAME_DIR")
# A '#' in the prefix: the library reads "file#object" as an object inside a resource file.
PREFIX="$WORK/prefix#1"
ICONS=(16 32 48 64 128 256)
APP_ID=org.dravnor.dravnor
DESKTOP="$PREFIX/share/applications/$APP_ID.desktop"
METAINFO="$PREFIX/share/metainfo/$APP_ID.metainfo.xml"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
SOURCE=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")

restore_and_cleanup() { chmod -R u+w "$PREFIX" 2>/dev/null || true; cleanup; }
trap restore_and_cleanup EXIT

check "the build folder is configured" test -f "$BUILD/CMakeCache.txt"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || { cat "$WORK/install.log"; exit 1; }

# ---- What went where ----------------------------------------------------------------
for f in bin/dravnor libexec/dravnor/dravnor; do
  check "$f installed, executable" test -x "$PREFIX/$f"
done
for f in dravnor.dat castle.dat castles/harrowmere/dravnor.dat castles/harrowmere/castle.dat data.dat step.wav oops.wav lost.mid patches.dat; do
  check "share/dravnor/$f is the build's" cmp -s "$GAME_DIR/$f" "$PREFIX/share/dravnor/$f"
done
check "manual page in man6" test -s "$PREFIX/share/man/man6/dravnor.6"
check "the castle maker's tool and its manual page" \
  test -x "$PREFIX/bin/dravnor-castle" -a -s "$PREFIX/share/man/man6/dravnor-castle.6"
# It finds the installed data folder from its own place, wherever it is started.
shipped_sources=$(cd "$(dirname "$0")/../../assets/castle" && pwd)
(cd / && env -u DRAVNOR_DATA_DIR "$PREFIX/bin/dravnor-castle" check "$shipped_sources" >"$WORK/castle_check.out" 2>&1)
check "the installed tool proves the shipped castle" grep -q '^winnable: escape with 13 of 13 treasures' "$WORK/castle_check.out"
check "desktop entry passes desktop-file-validate" desktop-file-validate "$DESKTOP"
check "desktop entry starts the launcher with the icon" bash -c \
  "grep -qx 'Exec=dravnor' '$DESKTOP' && grep -qx 'Icon=dravnor' '$DESKTOP' &&
   grep -qx 'StartupWMClass=dravnor' '$DESKTOP'"
check "the version is known ($VERSION)" bash -c "[[ '$VERSION' =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]"
as_rc=0
appstreamcli validate --no-net --pedantic "$METAINFO" >"$WORK/appstream.log" 2>&1 || as_rc=$?
# What fails the validation: its errors and warnings, by tag (notes, I:, do not).
complaints=$(sed -n 's/^[EW]: .*: \([a-z0-9-]*\)$/\1/p' "$WORK/appstream.log" | sort -u | tr '\n' ' ')
HOMEPAGE=$(sed -n 's/^DRAVNOR_HOMEPAGE:STRING=//p' "$BUILD/CMakeCache.txt")
if [[ $as_rc != 0 && -z "$HOMEPAGE" && "$complaints" == "url-homepage-missing " ]]; then
  # AppStream 1.0 (trixie and later) wants a home page, which the game does not have.
  pass "metainfo passes appstreamcli $(appstreamcli --version | sed 's/.*: //') validate --no-net but for url-homepage-missing: the game has no home page (-DDRAVNOR_HOMEPAGE=URL names one)"
else
  check "metainfo passes appstreamcli validate --no-net" test "$as_rc" = 0
  [[ $as_rc == 0 ]] || cat "$WORK/appstream.log"
fi
check "metainfo names the desktop entry and this release" bash -c \
  "grep -q '<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>' '$METAINFO' &&
   grep -q '<release version=\"$VERSION\"' '$METAINFO'"
shots=$(grep -o '[a-z_0-9]*\.png</image>' "$SOURCE/assets/install/dravnor.metainfo.xml.in" | sed 's|</image>||')
missing_shots=""
for f in $shots; do [[ -f "$SOURCE/docs/$f" ]] || missing_shots+=" $f"; done
check "metainfo's screenshots ($(echo $shots)) are pictures of docs/" \
  test -n "$shots" -a -z "$missing_shots"
# No web address unless the build was given one: the home page and the screenshots are left
# out then, not filled with a made-up one.
SHOT_URL=$(sed -n 's/^DRAVNOR_SCREENSHOT_URL:STRING=//p' "$BUILD/CMakeCache.txt")
if [[ -z "$HOMEPAGE" ]]; then
  check "no home page given: the metainfo names none" bash -c "! grep -q '<url' '$METAINFO'"
else
  check "the metainfo's home page is the one given" grep -qF "<url type=\"homepage\">$HOMEPAGE</url>" "$METAINFO"
fi
if [[ -z "$SHOT_URL" ]]; then
  check "no screenshot address given: the metainfo has no screenshots" bash -c "! grep -q '<screenshot' '$METAINFO'"
else
  check "the metainfo's screenshots are served from the address given" grep -qF ">$SHOT_URL/knight.png</image>" "$METAINFO"
fi
if [[ -z "$HOMEPAGE$SHOT_URL" ]]; then
  check "no address given: the metainfo names no web address" bash -c "! grep -q 'http' '$METAINFO'"
fi
check "the program says its version" bash -c \
  "[[ \"\$('$PREFIX/libexec/dravnor/dravnor' --version)\" == 'dravnor $VERSION' ]]"
check "the launcher carries the version" grep -q "^# dravnor $VERSION:" "$PREFIX/bin/dravnor"
for f in LICENSE CREDITS.md README.md NEWS.md; do
  check "share/doc/dravnor/$f installed" cmp -s "$SOURCE/$f" "$PREFIX/share/doc/dravnor/$f"
done
check "NEWS.md begins with this release" grep -q "^## $VERSION (" "$PREFIX/share/doc/dravnor/NEWS.md"
for size in "${ICONS[@]}"; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/dravnor.png"
  check "icon ${size}x${size} is a PNG of that size with transparency" bash -c \
    "[[ \"\$(identify -format '%m %w %h %A' '$icon')\" == 'PNG $size $size '[BT]* ]]"
done
# At 32 by 32 the icon is the knight's picture itself, its mask colour transparent.
icon32="$PREFIX/share/icons/hicolor/32x32/apps/dravnor.png"
convert "$icon32" -background magenta -flatten "$WORK/icon32_flat.png"
# compare's exit status says whether any pixel differs (its printed count is worded
# differently by ImageMagick 6 and 7); it compares only where both pictures have pixels, so
# the sizes are compared too.
check "32 by 32 icon is the knight's picture" bash -c \
  "[[ \"\$(identify -format '%wx%h' '$WORK/icon32_flat.png')\" == \"\$(identify -format '%wx%h' '$BUILD/art/pictures/p_f4.bmp')\" ]] &&
   compare -metric AE '$WORK/icon32_flat.png' '$BUILD/art/pictures/p_f4.bmp' null: 2>/dev/null"
check "icon corner is transparent" test "$(convert "$icon32" -format '%[fx:int(255*p{0,0}.a)]' info:)" = 0
# The manual page: no roff warnings, and the sections a player looks for.
groff -man -ww -z "$PREFIX/share/man/man6/dravnor.6" 2>"$WORK/groff.log"
check "manual page has no roff warnings" test ! -s "$WORK/groff.log"
groff -man -Tascii -P-cbou "$PREFIX/share/man/man6/dravnor.6" >"$WORK/manual.txt" 2>/dev/null
for section in OPTIONS KEYS FILES; do
  check "manual page section $section" grep -qx "$section" "$WORK/manual.txt"
done
check "manual page footer carries the version" grep -q "Dravnor $VERSION" "$WORK/manual.txt"
for word in --help --version --record --replay --fast hiscore.dat dravnor.sav patches.dat; do
  check "manual page names $word" grep -q -- "$word" "$WORK/manual.txt"
done
# The page is written for this install: its data folder and its README.
check "manual page names this install's data folder" grep -qF ".IR $PREFIX/share/dravnor :" "$PREFIX/share/man/man6/dravnor.6"
check "manual page points to this install's README" grep -qF ".IR $PREFIX/share/doc/dravnor/README.md :" "$PREFIX/share/man/man6/dravnor.6"

# ---- Playing the installed game -------------------------------------------------------
chmod -R a-w "$PREFIX"
# Root ignores the missing write permission, so the prefix is also compared file by file.
snapshot() { (cd "$PREFIX" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
snapshot >"$WORK/prefix.before"

# The music goes into a file, silence being 32768 in each 16-bit sample.
sound_to "$WORK/sound.raw"
# The file grows faster than real time: only its last megabyte is read.
music_plays() {
  (( $(stat -c %s "$WORK/sound.raw" 2>/dev/null || echo 0) >= 1000000 )) &&
    (( $(tail -c 1000000 "$WORK/sound.raw" | od -An -tu2 -v | tr -s ' ' '\n' | grep -c -v -e '^32768$' -e '^$') > 1000 ))
}

# Starts the launcher from the folder $1 with the environment given after it.
start_launcher() {
  local from=$1; shift
  rm -f "$WORK/sound.raw"
  (cd "$from" && exec env "$@" "$PREFIX/bin/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# Steps west of the start at (384,412) on its row, by the position line.
STEPPED_WEST="ROOM == 1 && Y == 412 && X < 384 && (384 - X) % 16 == 0"

# Name, introduction, a step, ESC and Y, the end box and ENTER.
play_short_game() {
  local run=$1
  if ! through_castle_box "$run" || ! enter_game "$run"; then
    fail "$run: the game starts (name box, introduction, play)"
    stop_game
    return
  fi
  pass "$run: the game starts (name box, introduction, play)"
  check "$run: the music plays from the installed instruments" wait_until "$X_DEADLINE" music_plays
  press Left
  hold_key t
  check "$run: the knight stepped west in room 1" wait_for_position "$STEPPED_WEST" "${run}_room"
  release_key t
  echo "$run: $(position_of "${run}_room")"
  check "$run: room drawn" is_pixel "${run}_room" 512 0 "$WHITE"
  check "$run: quit question, end box, ENTER" quit_game "$run"
  check "$run: the game ends with status 1" expect_exit 1
  # (ALSA itself may complain on stderr about the mixer of the file output.)
  check "$run: no fault reported" bash -c "! grep -q '^dravnor' '$WORK/stderr'"
}

# Where the game may have written: every file outside the prefix's snapshot and the
# player folder, among the scratch folders of this test.
stray_files() {
  local player_dir=$1
  find "$WORK" -type f \( -name hiscore.dat -o -name dravnor.sav -o -name allegro.cfg \) \
    ! -path "$player_dir/*" -print
}

start_x

# First start with XDG_DATA_HOME set to a folder that does not exist yet.
START_DIR="$WORK/elsewhere"
mkdir -p "$START_DIR"
XDG="$WORK/xdg/data"
HOME_A="$WORK/home_a"
mkdir -p "$HOME_A"
start_launcher "$START_DIR" HOME="$HOME_A" XDG_DATA_HOME="$XDG"
play_short_game xdg
check "xdg: player folder made on first start" test -d "$XDG/dravnor"
check "xdg: player folder private to the player" test "$(stat -c %a "$XDG/dravnor")" = 700
check "xdg: hiscore.dat in the player folder" test -s "$XDG/dravnor/hiscore.dat"
check "xdg: no hiscore.dat anywhere else" test -z "$(stray_files "$XDG/dravnor")"
check "xdg: the starting folder stays empty" test -z "$(ls -A "$START_DIR")"
check "xdg: nothing written into HOME" test -z "$(ls -A "$HOME_A")"

# Second start: the existing folder is used again.
start_launcher "$START_DIR" HOME="$HOME_A" XDG_DATA_HOME="$XDG"
play_short_game again
check "again: hiscore.dat still in the player folder only" test -z "$(stray_files "$XDG/dravnor")"
check "again: the player folder holds the game's files only" \
  test "$(cd "$XDG/dravnor" && ls -A | grep -v -x -e hiscore.dat -e dravnor.sav)" = ""

# XDG_DATA_HOME unset: the folder under ~/.local/share.
HOME_B="$WORK/home_b"
mkdir -p "$HOME_B"
start_launcher "$START_DIR" -u XDG_DATA_HOME HOME="$HOME_B"
play_short_game default
check "default: player folder ~/.local/share/dravnor" test -d "$HOME_B/.local/share/dravnor"
check "default: hiscore.dat there" test -s "$HOME_B/.local/share/dravnor/hiscore.dat"
check "default: no hiscore.dat anywhere else" test -z "$(stray_files "$HOME_B/.local/share/dravnor" | grep -v "^$XDG/dravnor/")"

# Without a display the game stops at once, after the launcher has chosen the folder: a
# relative XDG_DATA_HOME is ignored, and with neither it nor HOME the launcher refuses.
HOME_C="$WORK/home_c"
mkdir -p "$HOME_C"
rc=0
(cd "$START_DIR" && env -u DISPLAY XDG_DATA_HOME=relative/data HOME="$HOME_C" \
  "$PREFIX/bin/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
check "relative XDG_DATA_HOME: folder under ~/.local/share instead" \
  test -d "$HOME_C/.local/share/dravnor" -a ! -e "$START_DIR/relative"
check "no display: the game's own fault, status 255" bash -c \
  "[[ $rc == 255 ]] && grep -q '^dravnor: cannot start' '$WORK/stderr'"
rc=0
(cd "$START_DIR" && env -u DISPLAY -u XDG_DATA_HOME -u HOME \
  "$PREFIX/bin/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
check "neither XDG_DATA_HOME nor HOME: the launcher refuses with status 1" bash -c \
  "[[ $rc == 1 ]] && grep -q '^dravnor: neither XDG_DATA_HOME nor HOME' '$WORK/stderr'"
# A relative HOME is ignored as a relative XDG_DATA_HOME is: nothing is made where the
# launcher was started.
for home in relative/home . '~'; do
  for xdg in unset relative/data; do
    xdg_env=(-u XDG_DATA_HOME)
    [[ $xdg == unset ]] || xdg_env=(XDG_DATA_HOME="$xdg")
    rc=0
    (cd "$START_DIR" && env -u DISPLAY "${xdg_env[@]}" HOME="$home" \
      "$PREFIX/bin/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
    check "HOME=$home, XDG_DATA_HOME $xdg: refused as without HOME, nothing made" bash -c \
      "[[ $rc == 1 ]] && grep -q '^dravnor: neither XDG_DATA_HOME nor HOME' '$WORK/stderr' && test -z \"\$(ls -A '$START_DIR')\""
  done
done
check "the starting folder still empty" test -z "$(ls -A "$START_DIR")"

# A recording named relative to where the player is, checked against the installed castle:
# a file that is no recording is refused as such (not as missing, nor for want of a castle).
mkdir -p "$WORK/recordings"
printf 'hello' >"$WORK/recordings/junk.rec"
rc=0
(cd "$WORK/recordings" && env -u DISPLAY -u XDG_DATA_HOME HOME="$HOME_C" "$PREFIX/bin/dravnor" --replay junk.rec \
  >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
check "a relative recording is found and judged on the installed castle" bash -c \
  "[[ $rc == 2 ]] && grep -q '^dravnor: $WORK/recordings/junk.rec: recording refused: not a Dravnor recording' '$WORK/stderr'"

# --version and --help through the launcher: said, and nothing written anywhere (no player's
# folder either); an option's FILE named like them is no question.
ASK_HOME="$WORK/home_ask"
mkdir -p "$ASK_HOME"
ask() { (cd "$START_DIR" && env -u DISPLAY -u XDG_DATA_HOME HOME="$ASK_HOME" "$PREFIX/bin/dravnor" "$@" 2>&1); }
check "the launcher's --version says the version" test "$(ask --version)" = "dravnor $VERSION"
check "the launcher's --help shows the usage" bash -c "grep -q '^Usage: dravnor ' <<<\"\$(cd '$START_DIR' && env -u DISPLAY -u XDG_DATA_HOME HOME='$ASK_HOME' '$PREFIX/bin/dravnor' --scale 2 --help)\""
check "--version and --help wrote nothing, in HOME or where they were asked" \
  test -z "$(find "$ASK_HOME" "$START_DIR" -mindepth 1)"
rc=0
ask --record --version >"$WORK/ask.out" || rc=$?
check "--record --version: refused, an option is no FILE (status 2, nothing made)" bash -c \
  "[[ $rc == 2 ]] && grep -q -- \"--record needs a FILE, and '--version' is an option\" '$WORK/ask.out' &&
   test -z \"\$(find '$ASK_HOME' '$START_DIR' -mindepth 1)\""
rc=0
ask --record ./--version >/dev/null || rc=$?
check "--record ./--version records into a file named --version: the player's folder is made" \
  test -d "$ASK_HOME/.local/share/dravnor"

# Through a link from another folder (as from /usr/games) the launcher still finds the game.
mkdir -p "$WORK/links"
ln -s "$PREFIX/bin/dravnor" "$WORK/links/dravnor"
(cd "$START_DIR" && exec env -u XDG_DATA_HOME HOME="$HOME_C" "$WORK/links/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") &
GAME_PID=$!
if through_castle_box link && wait_for_pixel link_name 512 "$NAME_BOX_Y" "$WHITE"; then
  pass "through a link: name box shown"
else
  fail "through a link: name box shown"
  game_running || echo "the game has ended"
  show_stderr
fi
stop_game

# ---- Folders of another user ------------------------------------------------------------
# The player (not root) starts the installed launcher against folders another user made: his
# folder owned by that user (its links to the player's notes and shell start-up), reached
# through that user's link (to /etc, or to a folder of the player's), or one of his own that
# others may write into. Each is refused with one line naming it, before the game starts, and
# the files behind the links stay as they were; the game itself, started in such a folder,
# refuses it the same way. A shared folder above the player's (sticky, like /tmp) is as it
# should be. Two users are made for it, which only root can do.
PLAYER=dravnor-p$$ OTHER=dravnor-o$$
USERS=""
remove_users() {
  userdel "$PLAYER" 2>/dev/null || true
  userdel "$OTHER" 2>/dev/null || true
  [[ -z "$USERS" ]] || rm -rf "$USERS"
}
make_users() {
  [[ $(id -u) -eq 0 ]] && command -v useradd >/dev/null && command -v runuser >/dev/null || return 1
  USERS=$(mktemp -d /tmp/dravnor_users_XXXXXX)
  chmod 755 "$USERS"
  trap 'remove_users; restore_and_cleanup' EXIT
  useradd -M -N -d "$USERS/home_p" -s /bin/sh "$PLAYER" 2>"$WORK/useradd.log" &&
    useradd -M -N -d "$USERS/home_o" -s /bin/sh "$OTHER" 2>>"$WORK/useradd.log"
}
if ! make_users; then
  echo "skipped: folders of another user (making two users needs root, useradd and runuser): $(cat "$WORK/useradd.log" 2>/dev/null)"
  remove_users
else
  # A prefix every user may read (the build folder need not be).
  cmake --install "$BUILD" --prefix "$USERS/prefix" >"$WORK/install_users.log" || cat "$WORK/install_users.log"
  chmod -R a+rX "$USERS/prefix"
  OTHER_UID=$(id -u "$OTHER")
  as() { local who=$1; shift; runuser -u "$who" -- env -u DISPLAY -u XDG_CONFIG_HOME HOME="$USERS/home_p" "$@"; }
  mkdir -m 700 "$USERS/home_p" "$USERS/home_o"
  chown "$PLAYER" "$USERS/home_p"
  chown "$OTHER" "$USERS/home_o"
  as "$PLAYER" sh -c "printf 'my notes' >'$USERS/home_p/notes.txt' && printf 'my shell' >'$USERS/home_p/.bashrc' &&
    mkdir -m 700 '$USERS/home_p/mine' '$USERS/home_p/data' '$USERS/home_p/data/dravnor'"
  notes_state() { (cd "$USERS/home_p" && cat notes.txt .bashrc && ls -lA --time-style=full-iso notes.txt .bashrc); }
  notes_before=$(notes_state)
  for shared in shared shared_etc shared_mine; do
    mkdir -m 1777 "$USERS/$shared"
    chown "$OTHER" "$USERS/$shared"
  done
  as "$OTHER" sh -c "mkdir -m 777 '$USERS/shared/dravnor' && chmod 777 '$USERS/shared/dravnor' &&
    ln -s '$USERS/home_p/notes.txt' '$USERS/shared/dravnor/hiscore.dat' &&
    ln -s '$USERS/home_p/.bashrc' '$USERS/shared/dravnor/dravnor.sav' &&
    ln -s /etc '$USERS/shared_etc/dravnor' && ln -s '$USERS/home_p/mine' '$USERS/shared_mine/dravnor'"
  chmod 777 "$USERS/home_p/data/dravnor"
  LAUNCHER="$USERS/prefix/bin/dravnor"
  refusals=(
    "shared|$USERS/shared|$USERS/shared/dravnor: refused: the folder belongs to another user (uid $OTHER_UID)"
    "link to /etc|$USERS/shared_etc|$USERS/shared_etc/dravnor: refused: it is reached through a link of another user's ($USERS/shared_etc/dravnor)"
    "link to his own folder|$USERS/shared_mine|$USERS/shared_mine/dravnor: refused: it is reached through a link of another user's ($USERS/shared_mine/dravnor)"
    "his own, others may write|$USERS/home_p/data|$USERS/home_p/data/dravnor: refused: others may write into the folder (mode 0777)"
  )
  for refusal in "${refusals[@]}"; do
    IFS='|' read -r what xdg said <<<"$refusal"
    rc=0
    (cd "$USERS" && as "$PLAYER" XDG_DATA_HOME="$xdg" "$LAUNCHER" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
    check "another user's folders: $what: the launcher refuses it with status 1 ($rc)" test "$rc" -eq 1
    check "another user's folders: $what: in one line naming it" test "$(cat "$WORK/stderr")" == "dravnor: $said"
    show_stderr
  done
  # The game itself, in the other user's folder.
  rc=0
  (cd "$USERS/shared/dravnor" && as "$PLAYER" "$USERS/prefix/libexec/dravnor/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
  check "another user's folders: the game refuses the folder it is started in, with status 1 ($rc)" test "$rc" -eq 1
  check "another user's folders: the game says so as the launcher does" test "$(cat "$WORK/stderr")" == \
    "dravnor: $USERS/shared/dravnor: refused: the folder belongs to another user (uid $OTHER_UID)"
  show_stderr
  # And in the player's own folder, reached through the other's link: the shell's $PWD names the way.
  rc=0
  (cd "$USERS/shared_mine/dravnor" && as "$PLAYER" "$USERS/prefix/libexec/dravnor/dravnor" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
  check "another user's folders: the game refuses a folder reached through the other's link, with status 1 ($rc)" \
    test "$rc" -eq 1
  check "another user's folders: the game names the link as the launcher does" test "$(cat "$WORK/stderr")" == \
    "dravnor: $USERS/shared_mine/dravnor: refused: it is reached through a link of another user's ($USERS/shared_mine/dravnor)"
  show_stderr
  check "another user's folders: the player's notes and shell start-up are untouched" test "$(notes_state)" == "$notes_before"
  check "another user's folders: nothing is made beside them" \
    test "$(ls -A "$USERS/home_p" | tr '\n' ' ')" == ".bashrc data mine notes.txt "
  # Under the other user's shared folder the player's own folder is made and used.
  rc=0
  (cd "$USERS" && as "$PLAYER" XDG_DATA_HOME="$USERS/shared/p$$" "$LAUNCHER" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
  check "another user's shared folder above: the player's folder is made there, his and private" \
    test "$(stat -c '%U %a' "$USERS/shared/p$$/dravnor")" == "$PLAYER 700"
  check "another user's shared folder above: the game starts (and stops without a display)" bash -c \
    "[[ $rc == 255 ]] && grep -q '^dravnor: cannot start' '$WORK/stderr' && ! grep -q refused '$WORK/stderr'"
fi

snapshot >"$WORK/prefix.after"
check "nothing in the prefix changed" cmp -s "$WORK/prefix.before" "$WORK/prefix.after"
finish
