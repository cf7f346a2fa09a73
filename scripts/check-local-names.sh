#!/usr/bin/env bash
# Checks that the file-local functions of a target compiled in batches (CMake's unity build)
# have names of their own: two files of one target that both define a function of one name in
# an anonymous namespace (or as static) would, in one batch, make two overloads of one name,
# and a call meant for one could silently take the other. Each FOLDER is a target's
# CMakeFiles/NAME.dir; its sources are those its batches include. Prints every name defined in
# more than one file of a target, with the files; exits 1 if there is one.
# Usage: check-local-names.sh FOLDER...
set -uo pipefail

# The file-local free functions a source defines, one "name file" line each. The source is read
# as the compiler's tokens would have it (comments, strings, characters and preprocessor lines
# blanked); braces are followed to know the scope; at namespace scope, the words before a "{"
# are a function's definition when they hold a name followed by "(", a type before it, and no
# "=", keyword of a type, or "::" before the name.
local_functions() {
  awk -v q="'" '
    # One line at a time; a comment, a raw string or a preprocessor line may go on to the next.
    {
      line = $0; n = length(line); code = ""; i = 1
      if (in_pp) { in_pp = line ~ /\\$/; next }
      if (line ~ /^[ \t]*#/) { in_pp = line ~ /\\$/; next }
      while (i <= n) {
        if (in_comment) {
          j = index(substr(line, i), "*/")
          if (!j) { i = n + 1; break }
          i += j + 1; in_comment = 0; code = code " "; continue
        }
        if (raw_end != "") {
          j = index(substr(line, i), raw_end)
          if (!j) { i = n + 1; break }
          i += j - 1 + length(raw_end); raw_end = ""; continue
        }
        c = substr(line, i, 1); two = substr(line, i, 2)
        if (two == "//") break
        if (two == "/*") { in_comment = 1; i += 2; continue }
        if (two == "R\"" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/)) {
          open = index(substr(line, i + 2), "(")
          raw_end = ")" substr(line, i + 2, open - 1) "\""
          code = code "\"\""; i += 2 + open; continue
        }
        # A quote opens a string or a character, but not as the digit separator of 1000.
        if (c == "\"" || (c == q && (i == 1 || substr(line, i - 1, 1) !~ /[0-9]/))) {
          for (i++; i <= n && substr(line, i, 1) != c; i++)
            if (substr(line, i, 1) == "\\") i++
          code = code c c; i++; continue
        }
        code = code c; i++
      }
      scan(code " ")
    }
    # Follows the braces: kind[d] is "anonymous", "named" (a namespace or extern "C") or "block".
    function scan(code,    k, n, c) {
      n = length(code)
      for (k = 1; k <= n; k++) {
        c = substr(code, k, 1)
        if (c == ";") { words = ""; continue }
        if (c == "}") {
          if (depth > 0) { if (kind[depth] == "anonymous") anon--; depth-- }
          words = ""; continue
        }
        if (c != "{") { words = words (c == "\t" ? " " : c); continue }
        gsub(/  +/, " ", words); sub(/^ /, "", words); sub(/ $/, "", words)
        if (words ~ /(^| )namespace$/) { kind[++depth] = "anonymous"; anon++ }
        else if (words ~ /(^| )namespace [A-Za-z_][A-Za-z0-9_:]*$/ || words == "extern \"\"") kind[++depth] = "named"
        else {
          if (namespace_scope()) report(words)
          kind[++depth] = "block"
        }
        words = ""
      }
    }
    function namespace_scope(    d) {
      for (d = 1; d <= depth; d++) if (kind[d] == "block") return 0
      return 1
    }
    function report(words,    k, c, angle, before, name) {
      if (words ~ /^template ?</) {  # the parameters of a template, up to their closing ">"
        angle = 0
        for (k = index(words, "<"); k <= length(words); k++) {
          c = substr(words, k, 1)
          if (c == "<") angle++
          else if (c == ">" && --angle == 0) break
        }
        words = substr(words, k + 1); sub(/^ /, "", words)
      }
      if (words ~ /^(struct|class|union|enum|typedef|using|extern)( |$)/ || words ~ /operator/) return
      angle = 0
      for (k = 1; k <= length(words); k++) {
        c = substr(words, k, 1)
        if (c == "<") angle++
        else if (c == ">") angle--
        else if (c == "(" && angle == 0) break
      }
      if (k > length(words)) return
      before = substr(words, 1, k - 1); sub(/ $/, "", before)
      if (before ~ /[=\[]/ || !match(before, /[A-Za-z_][A-Za-z0-9_]*$/)) return
      name = substr(before, RSTART)
      before = substr(before, 1, RSTART - 1)
      if (before ~ /::$/ || before !~ /[A-Za-z0-9_>*&] $/) return  # a member, or no type before it
      if (anon > 0 || before ~ /(^| )static /) print name, FILENAME
    }' "$1"
}

faults=0
for folder in "$@"; do
  target=$(basename "$folder" .dir)
  if [[ ! -d "$folder/Unity" ]]; then
    echo "FAIL $target: no batches in $folder"; faults=$((faults + 1)); continue
  fi
  # The batches the build compiles now, by the build file that names their objects (a folder
  # built before may still hold batch files of an older list of sources).
  if [[ -f "$folder/build.make" ]]; then
    batches=$(grep -o 'Unity/unity_[0-9]*_cxx\.cxx\.o' "$folder/build.make")
  else
    root=$folder
    while [[ $root != / && ! -f $root/CMakeCache.txt ]]; do root=$(dirname "$root"); done
    batches=$(grep -o "${folder#"$root"/}/Unity/unity_[0-9]*_cxx\.cxx\.o" "$root/build.ninja")
  fi
  sources=$(for b in $(sed 's|.*/||; s|\.o$||' <<<"$batches" | sort -u); do
              sed -n 's|^#include "\(.*\)"$|\1|p' "$folder/Unity/$b"; done)
  if [[ -z "$sources" ]]; then
    echo "FAIL $target: no sources in the batches of $folder"; faults=$((faults + 1)); continue
  fi
  # A name twice in one file is that file's own overload set, not a clash between files.
  twice=$(for s in $sources; do local_functions "$s"; done | sort -u | awk '
    { files[$1] = files[$1] "\n    " $2; count[$1]++ }
    END { for (name in count) if (count[name] > 1) print "  " name ":" files[name] }')
  if [[ -n "$twice" ]]; then
    echo "FAIL $target: file-local functions of one name in more than one file:"; echo "$twice"
    faults=$((faults + 1))
  else
    echo "ok   $target: $(wc -w <<<"$sources") sources, every file-local function's name in one file"
  fi
done
exit $((faults > 0))
