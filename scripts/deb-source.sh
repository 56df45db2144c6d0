# Debian source packages for the libraries the builds compile themselves (sourced by scripts/deps and
# scripts/web-deps): a deb-src entry mirroring the machine's deb entry when there is none, and one
# package unpacked with Debian's patches applied. Needs $sudo set ("" or "sudo").

# The deb line whose suite is the release's own codename, as "URIs<TAB>Signed-By" (deb822 files
# first, then one-line lists).
main_deb_entry() {
  local codename=$1 files
  files=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -n "$files" ]; then
    # shellcheck disable=SC2086
    awk -v want="$codename" 'BEGIN { RS = ""; FS = "\n" } {
      types = uris = suites = signed = ""
      for (i = 1; i <= NF; i++) {
        line = $i
        if (line ~ /^#/) continue
        if (sub(/^Types:[ \t]*/, "", line)) types = line
        else if (sub(/^URIs:[ \t]*/, "", line)) uris = line
        else if (sub(/^Suites:[ \t]*/, "", line)) suites = line
        else if (sub(/^Signed-By:[ \t]*/, "", line)) signed = line
      }
      if ((" " types " ") ~ / deb / && (" " suites " ") ~ (" " want " ") && uris != "") {
        if (signed !~ /^\//) signed = ""
        print uris "\t" signed
        exit
      }
    }' $files
  fi | grep . && return 0
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v want="$codename" '$1 == "deb" {
      opts = ""; i = 2
      if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
      if ($(i + 1) == want) { signed = ""; if (match(opts, /signed-by=[^] ]+/)) signed = substr(opts, RSTART + 10, RLENGTH - 10)
        print $i "\t" signed; exit }
    }' | grep .
}

# apt-get source needs a deb-src entry; it mirrors the machine's own deb entry (same URIs), for the
# release and its updates, component main.
deb_src() {
  apt-get source --print-uris -qq fmtlib >/dev/null 2>&1 && return 0
  local codename entry uris signed file=/etc/apt/sources.list.d/rangeline-deb-src.sources
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  entry=$(main_deb_entry "$codename") || { echo "deps: no deb entry for $codename in /etc/apt" >&2; exit 1; }
  uris=${entry%%$'\t'*}
  signed=${entry#*$'\t'}
  echo "deps: adding $file (deb-src $uris $codename $codename-updates main)"
  {
    echo "Types: deb-src"
    echo "URIs: $uris"
    echo "Suites: $codename $codename-updates"
    echo "Components: main"
    [ -n "$signed" ] && echo "Signed-By: $signed"
  } | $sudo tee "$file" >/dev/null
  $sudo apt-get update -qq
}

# Unpacks one source package (Debian's patches applied) under FOLDER/src/, once (a stamp in FOLDER/stamps/
# says it is whole); prints its folder. Usage: unpack_source PACKAGE FOLDER
unpack_source() {
  local pkg=$1 top=$2 dir
  mkdir -p "$top/src" "$top/stamps"
  dir=$(ls -d "$top/src/$pkg"-[0-9]*/ 2>/dev/null | head -n 1 || true)
  if [ -z "$dir" ] || [ ! -f "$top/stamps/source-$pkg" ]; then
    deb_src >&2
    rm -rf "$top/src/$pkg"-[0-9]* "$top/src/$pkg"_*
    (cd "$top/src" && apt-get source -qq "$pkg" >"$top/source-$pkg.log" 2>&1) ||
      { echo "deps: apt-get source $pkg failed:" >&2; tail -n 20 "$top/source-$pkg.log" >&2; exit 1; }
    dir=$(ls -d "$top/src/$pkg"-[0-9]*/ | head -n 1)
    touch "$top/stamps/source-$pkg"
  fi
  echo "${dir%/}"
}

