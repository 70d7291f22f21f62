# Sourced by the package checks. A failed step says why with `fail`; the
# check ends with exit status $failed.

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# copySources SOURCE_DIR DEST_DIR copies the sources as they stand (the files
# git knows of and the new ones it does not ignore) into DEST_DIR, without
# build folders or installed node modules.
copySources() {
  local source="$1" dest="$2"
  mkdir -p "$dest"
  if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$source" && git ls-files -co --exclude-standard | grep -v '^web/node_modules/' |
      tar -cf - --no-recursion -T -) | tar -xf - -C "$dest"
  else
    tar -C "$source" -cf - --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
      --exclude='./web/node_modules' . | tar -xf - -C "$dest"
  fi
}

# buildDebianPackage SOURCE_DIR sets `package` to the niz .deb that
# dpkg-buildpackage builds from SOURCE_DIR, and `changes` to its .changes, or
# ends the check with the build's log. The build options come from
# DEB_BUILD_OPTIONS.
buildDebianPackage() {
  local source="$1"
  if ! (cd "$source" && dpkg-buildpackage -us -uc -b) >"$source.log" 2>&1; then
    echo "FAIL: dpkg-buildpackage could not build the package:"
    tail -n 40 "$source.log"
    exit 1
  fi
  local parent
  parent="$(dirname "$source")"
  package="$(echo "$parent"/niz_*.deb)"
  changes="$(echo "$parent"/niz_*.changes)"
  if [[ ! -f "$package" || ! -f "$changes" ]]; then
    echo "FAIL: expected one niz .deb and one .changes in $parent, found: $(ls "$parent")"
    exit 1
  fi
}

# buildPackage GENERATOR CPACK BUILD_DIR OUT_DIR runs cpack on the build and
# sets `package` to the one file it made, or ends the check with its log.
buildPackage() {
  local generator="$1" cpack="$2" build="$3" out="$4"
  if ! "$cpack" -G "$generator" --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1; then
    echo "FAIL: cpack could not build the $generator package:"
    cat "$out.log"
    exit 1
  fi
  local made=("$out"/*.*)
  if ((${#made[@]} != 1)) || [[ ! -f "${made[0]}" ]]; then
    echo "FAIL: expected one package in $out, found: ${made[*]}"
    exit 1
  fi
  package="${made[0]}"
}

# checkFileDialogue WORK_DIR PROGRAM... runs the program in the empty WORK_DIR
# through the file branch from pipes, and checks its output, its standard
# error, its exit status and the file it leaves, byte for byte.
checkFileDialogue() {
  local work="$1"
  shift
  # The file branch through pipes: 5 elements, step 0.5, start 1; records 3
  # and 4 read back.
  local crlf=$'\r\n'
  local expected="unesite broj elemenata niza${crlf}d(i+1)=b+d(i) i d(0)=k${crlf}unesite b i k ${crlf}"
  expected+="ako zelite ispis na ekran pritisni 1${crlf}ako zelite ispis u datoteku 'nizovi' pritisni 2"
  expected+="${crlf}koliko slogova zelite ${crlf}od kog sloga zelite citanje "
  expected+="${crlf}       i=    3         d=         2.5000"
  expected+="${crlf}       i=    4         d=         3.0000"
  expected+="${crlf}Stop - Program terminated.${crlf}"
  local status=0
  (cd "$work" && printf '5\n0.5 1\n2\n2\n3\n' | "$@" >stdout 2>stderr) || status=$?
  [[ "$status" == 0 ]] || fail "the program ended with status $status"
  printf '%s' "$expected" >"$work/expected"
  if ! cmp -s "$work/expected" "$work/stdout"; then
    fail "standard output differs (expected, then got):"
    od -c "$work/expected" | tail -5
    od -c "$work/stdout" | tail -5
  fi
  [[ ! -s "$work/stderr" ]] || fail "standard error: $(cat "$work/stderr")"
  local records=""
  for element in "1.5000" "2.0000" "2.5000" "3.0000" "3.5000"; do
    records+="$(printf '        i=%5d         d=%15s%39s' $((${#records} / 82 + 1)) "$element" "")${crlf}"
  done
  printf '%s' "$records" >"$work/expected-nizovi"
  cmp -s "$work/expected-nizovi" "$work/nizovi" || fail "nizovi differs from the 5 records expected"
}
