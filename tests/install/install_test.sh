#!/usr/bin/env bash
# The program installed as a user installs it, checked from the outside:
#   install_test.sh staged  BUILD WORK SOURCE VERSION   cmake --install into a prefix and under DESTDIR
#   install_test.sh package BUILD WORK SOURCE VERSION   the Debian package scripts/package.sh makes: its
#                                                       build, fields, contents, files and lintian's verdict
#   install_test.sh readme  BUILD WORK SOURCE VERSION   the README's install and set-up commands
# The staged prefix (WORK/staged/prefix) and the unpacked package
# (WORK/package/root) are left for the tests that start the installed program.
set -euo pipefail
mode=$1 build=$2 work=$3 source=$4 version=$5
export LC_ALL=C.UTF-8

fail() {
  echo "install test ($mode): $*" >&2
  exit 1
}

# The tree an installation gives below its prefix, one file a line.
expected_tree() {
  printf '%s\n' bin/zorvane share/doc/zorvane/README.md share/doc/zorvane/changelog.gz \
    share/doc/zorvane/copyright share/man/man1/zorvane.1.gz share/zorvane/Zorvane.doc share/zorvane/circuit.doc
}

files_below() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | sort
}

# check_tree FOLDER: exactly the files of an installation, the program
# executable, the shipped files as they are in the sources.
check_tree() {
  local folder=$1
  diff -u <(expected_tree) <(files_below "$folder") || fail "the files under $folder differ (above)"
  [[ -x $folder/bin/zorvane ]] || fail "$folder/bin/zorvane is not executable"
  local file
  for file in Zorvane.doc circuit.doc; do
    cmp -s "$source/doc/$file" "$folder/share/zorvane/$file" || fail "$folder/share/zorvane/$file differs from doc/$file"
  done
  cmp -s "$source/doc/zorvane.1" <(gzip -dc "$folder/share/man/man1/zorvane.1.gz") || fail "the installed manual page differs"
  cmp -s "$source/README.md" "$folder/share/doc/zorvane/README.md" || fail "the installed README differs"
  # The licence in the copyright file is the one in LICENSE, word for word.
  diff -u <(sed -n '/^Permission/,$p' "$source/LICENSE") \
          <(sed -n '/^License: Expat$/,$p' "$folder/share/doc/zorvane/copyright" | sed '1d; s/^ //; s/^\.$//') ||
    fail "the licence in $folder/share/doc/zorvane/copyright is not the one in LICENSE (above)"
  gzip -dc "$folder/share/doc/zorvane/changelog.gz" | head -1 | grep -qF "zorvane ($version)" ||
    fail "the changelog's first entry is not version $version"
}

# render_manual PAGE: the page as man shows it; groff's warnings on standard error.
render_manual() {
  MANWIDTH=80 man --warnings -l "$1" 2>"$work/man.err"
}

staged() {
  rm -rf "$work/staged"
  mkdir -p "$work/staged"
  cmake --install "$build" --prefix "$work/staged/prefix" >"$work/staged/install.log" ||
    fail "cmake --install failed: $(cat "$work/staged/install.log")"
  check_tree "$work/staged/prefix"

  DESTDIR="$work/staged/dest" cmake --install "$build" --prefix /opt/zorvane >"$work/staged/destdir.log" ||
    fail "cmake --install with DESTDIR failed: $(cat "$work/staged/destdir.log")"
  check_tree "$work/staged/dest/opt/zorvane"
  diff -u <(echo opt) <(ls "$work/staged/dest") || fail "DESTDIR holds more than the prefix"

  # The check itself sees groff's warnings: a page with an unknown macro has one.
  printf '.TH BROKEN 1\n.SH NAME\nbroken \\- a page with an unknown macro\n.XX\n' >"$work/staged/broken.1"
  render_manual "$work/staged/broken.1" >/dev/null
  grep -q "warning" "$work/man.err" || fail "man --warnings reports nothing for an unknown macro"

  local page=$work/staged/prefix/share/man/man1/zorvane.1.gz
  render_manual "$page" >"$work/staged/man.txt" || fail "man -l cannot render $page"
  [[ ! -s $work/man.err ]] || fail "man -l warns about $page: $(cat "$work/man.err")"
  grep -q '^NAME' "$work/staged/man.txt" || fail "the rendered page has no NAME section"
  grep -q 'zorvane' "$work/staged/man.txt" || fail "the rendered page does not name the program"
}

# The Debian packages that hold the shared libraries the binary itself links
# (its NEEDED entries, not what they pull in), one a line: what the package's
# dependencies must name.
linked_packages() {
  local binary=$1 soname path owner
  local -A found
  while read -r soname path; do found[$soname]=$path; done < <(ldd "$binary" | awk '$2 == "=>" { print $1, $3 }')
  objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }' | while read -r soname; do
    path=${found[$soname]:-$soname}
    # A merged /usr registers a library under /lib or under /usr/lib.
    if owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null ||
               dpkg -S "/usr$path" 2>/dev/null); then
      echo "${owner%%:*}"
    else
      echo "(no package holds $path)"
    fi
  done | sort -u
}

package() {
  rm -rf "$work/package"
  mkdir -p "$work/package"
  # The package as the README makes it, in a fresh build folder of the test's own:
  # every file compiled (or its compiler's messages replayed by ccache), so that a
  # warning anywhere shows.
  local build=$work/package-build
  rm -rf "$build"
  local maintainer="A. Distributor <packages@distributor.example>"
  ZORVANE_MAINTAINER=$maintainer "$source/scripts/package.sh" "$build" >"$work/package/build.log" 2>&1 ||
    fail "scripts/package.sh failed: $(tail -20 "$work/package/build.log")"
  ! grep -E 'warning:' "$work/package/build.log" >&2 || fail "the package's Release build warns (above)"
  local deb=$build/zorvane_${version}_$(dpkg --print-architecture).deb
  [[ $(tail -1 "$work/package/build.log") == "$deb" ]] ||
    fail "scripts/package.sh does not end with the package's path $deb: $(tail -1 "$work/package/build.log")"

  dpkg-deb --info "$deb" >"$work/package/info.txt"
  diff -u <(echo "$version") <(dpkg-deb --field "$deb" Version) || fail "the package's version differs"
  local depends
  depends=$(dpkg-deb --field "$deb" Depends)
  grep -qF "Depends: $depends" "$work/package/info.txt" || fail "dpkg-deb --info does not list the dependencies"
  diff -u <(linked_packages "$build/zorvane") \
          <(tr ',' '\n' <<<"$depends" | sed -E 's/^ *([^ (]+).*/\1/' | sort -u) ||
    fail "the dependencies ($depends) are not the packages of the linked libraries (above)"
  diff -u <(echo "$maintainer") <(dpkg-deb --field "$deb" Maintainer) || fail "the package's maintainer is not ZORVANE_MAINTAINER"

  dpkg-deb --contents "$deb" | awk '{ print $NF }' | grep -v '/$' | sed 's|^\./usr/||' | sort \
    >"$work/package/contents.txt"
  diff -u <(expected_tree) "$work/package/contents.txt" || fail "the package's files are not the installed tree under /usr"

  dpkg-deb -x "$deb" "$work/package/root"
  check_tree "$work/package/root/usr"
  gzip -dc "$work/package/root/usr/share/doc/zorvane/changelog.gz" | grep -qF -- " -- $maintainer  " ||
    fail "the changelog's entry is not signed by the package's maintainer"
  # The program looks for its documentation last in the data folder it was built
  # for, which has to be the package's own.
  LC_ALL=C grep -qaP '\x00/usr/share/zorvane\x00' "$work/package/root/usr/bin/zorvane" ||
    fail "the packaged program was not built for /usr: it does not know /usr/share/zorvane"

  # Debian's own judge: no error and no warning (the notes are printed).
  lintian --display-info --fail-on error,warning "$deb" >"$work/package/lintian.txt" 2>&1 ||
    fail "lintian finds errors or warnings: $(cat "$work/package/lintian.txt")"
  cat "$work/package/lintian.txt"
}

# The lines of the README's section with this title, up to the next section.
section() {
  awk -v title="## $1" '$0 == title { inside = 1; next } /^## / { inside = 0 } inside' "$source/README.md"
}

readme() {
  local install
  install=$(section Install)
  [[ -n $install ]] || fail "the README has no \"## Install\" section"
  local command
  for command in 'cmake --install build' '--prefix' 'DESTDIR=' 'scripts/package.sh' \
                 "zorvane_${version}_" 'apt install ./'; do
    grep -qF -- "$command" <<<"$install" || fail "the README's Install section does not give \"$command\""
  done
  for command in scripts/run.sh scripts/test.sh; do
    grep -qx "    $command" "$source/README.md" || fail "the README does not give the set-up command $command"
  done
  local script
  for script in $(grep -oE 'scripts/[a-z-]+\.sh' "$source/README.md" | sort -u); do
    [[ -x $source/$script ]] || fail "the README names $script, which is not an executable script"
  done
}

"$mode"
