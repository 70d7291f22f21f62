# Sourced by the package checks: buildPackage GENERATOR CPACK BUILD_DIR OUT_DIR
# runs cpack on the build and sets `package` to the one file it made, or
# ends the check with its log.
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
