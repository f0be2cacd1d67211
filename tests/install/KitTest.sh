#!/usr/bin/env bash
# The installed kit, used as a host uses it: `cmake --install` of the build into a fresh folder;
# the layout of the kit; the C host compiled as C99 and C11 and as C++ against the installed
# header alone (flags from the kit's pkg-config file) and run against the installed library; the
# host project (host/) configured with find_package(ORVEXDLL) and built, and its programs run.
# On Windows also the DLL's version resource and export table, and a host linked by an
# MSVC-compatible linker with ORVEXDLL.lib; on Linux the version node and the library's name.
#
# Set by tests/install/CMakeLists.txt: ORVEX_SOURCE_DIR, ORVEX_BUILD_DIR, KIT_WORK, KIT_PLATFORM
# (linux or windows), KIT_CC, KIT_CXX, KIT_GENERATOR, KIT_TOOLCHAIN, KIT_RUN (the emulator),
# KIT_HOST_FLAGS (compile and link flags a host needs with this build, e.g. the sanitizers),
# KIT_LINK_FLAGS, KIT_OBJDUMP, KIT_READELF, KIT_WINDRES, KIT_CLANG, KIT_LLD_LINK.
set -euo pipefail

work=$KIT_WORK
kit=$work/kit
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# Runs a command quietly; shows what it printed when it fails.
quiet() {
  local log=$work/last.log
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    return 1
  fi
}
# Runs a host program from its folder, with the kit's DLLs beside it on Windows.
run_host() {
  local program=$1
  if [[ $KIT_PLATFORM == windows ]]; then
    cp "$kit"/bin/*.dll "$(dirname "$program")/"
    (cd "$(dirname "$program")" && $KIT_RUN "./$(basename "$program")") || fail "$program"
  else
    "$program" || fail "$program"
  fi
}

rm -rf "$work"
mkdir -p "$work"
echo "== install into $kit"
quiet cmake --install "$ORVEX_BUILD_DIR" --prefix "$kit"

echo "== layout"
files=(include/ORVEXDLL.h lib/cmake/ORVEXDLL/ORVEXDLLConfig.cmake
       lib/cmake/ORVEXDLL/ORVEXDLLConfigVersion.cmake lib/pkgconfig/ORVEXDLL.pc)
if [[ $KIT_PLATFORM == windows ]]; then
  files+=(bin/ORVEXDLL.dll bin/RAVELCOM.dll bin/LETTRAST.dll lib/ORVEXDLL.def
          lib/libORVEXDLL.dll.a lib/ORVEXDLL.lib)
else
  files+=(lib/libORVEXDLL.so lib/libORVEXDLL.so.1 lib/libRAVELCOM.so lib/libLETTRAST.so)
fi
for file in "${files[@]}"; do
  [[ -e $kit/$file ]] || fail "the kit has no $file"
done
((failures == 0)) || exit 1

if [[ $KIT_PLATFORM == windows ]]; then
  echo "== the DLL: version resource and export table"
  "$KIT_WINDRES" -i "$kit/bin/ORVEXDLL.dll" -O rc >"$work/resources.rc" ||
    fail "windres reads no resources"
  grep -q "VALUE \"ProductName\", \"ORVEXDLL\"" "$work/resources.rc" || fail "no version resource"
  OBJDUMP=$KIT_OBJDUMP "$ORVEX_SOURCE_DIR/scripts/check-abi.sh" "$kit/bin/ORVEXDLL.dll" ||
    fail "the installed DLL's export table"

  echo "== a host linked with ORVEXDLL.lib by an MSVC-compatible linker"
  mkdir -p "$work/msvc"
  if quiet "$KIT_CLANG" --target=i686-pc-windows-msvc -ffreestanding -O1 -Wall -Werror \
      -c "$ORVEX_SOURCE_DIR/tests/install/MsvcHost.c" -o "$work/msvc/MsvcHost.obj" &&
    quiet "$KIT_LLD_LINK" /nologo /entry:HostEntry /subsystem:console /nodefaultlib \
      "/out:$work/msvc/msvc_host.exe" "$work/msvc/MsvcHost.obj" "$kit/lib/ORVEXDLL.lib"; then
    run_host "$work/msvc/msvc_host.exe"
  else
    fail "the MSVC host does not link"
  fi
else
  echo "== the library: name, version node, run path"
  dynamic=$("$KIT_READELF" -d "$kit/lib/libORVEXDLL.so.1")
  grep -q 'Library soname: \[libORVEXDLL.so.1\]' <<<"$dynamic" || fail "soname"
  grep -q 'R.*PATH.*\[\$ORIGIN\]' <<<"$dynamic" || fail "run path \$ORIGIN"
  symbols=$("$KIT_READELF" --dyn-syms -W "$kit/lib/libORVEXDLL.so.1")
  for name in _GetLastError _XML_ParseInt SysAllocString; do
    grep -q " ${name}@@ORVEXDLL_1.0\$" <<<"$symbols" || fail "$name in the version node"
  done
fi

echo "== hosts compiled against the installed header (pkg-config)"
pc() { PKG_CONFIG_PATH="" PKG_CONFIG_LIBDIR="$kit/lib/pkgconfig" pkg-config "$@" ORVEXDLL; }
read -r -a cflags <<<"$(pc --cflags)"
read -r -a libs <<<"$(pc --libs)"
read -r -a host_flags <<<"${KIT_HOST_FLAGS:-}"
read -r -a link_flags <<<"${KIT_LINK_FLAGS:-}"
[[ $KIT_PLATFORM == windows ]] && suffix=.exe || suffix=""
[[ $KIT_PLATFORM == linux ]] && link_flags+=("-Wl,-rpath,$kit/lib")
warnings=(-Wall -Wextra -pedantic -Werror)
source=$ORVEX_SOURCE_DIR/tests/install/host/KitHost.c
mkdir -p "$work/direct"
for language in c:c99 c:c11 c++:c++11 c++:c++20; do
  lang=${language%%:*}
  std=${language#*:}
  compiler=$KIT_CC
  [[ $lang == c++ ]] && compiler=$KIT_CXX
  program=$work/direct/host-$std$suffix
  if quiet "$compiler" -x "$lang" -std="$std" "${warnings[@]}" "${host_flags[@]}" "${cflags[@]}" \
      "$source" -x none -o "$program" "${libs[@]}" "${host_flags[@]}" "${link_flags[@]}"; then
    run_host "$program"
  else
    fail "the host does not build as $std"
  fi
done

echo "== a host project with find_package(ORVEXDLL)"
configure=(cmake -S "$ORVEX_SOURCE_DIR/tests/install/host" -B "$work/project" -G "$KIT_GENERATOR"
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$kit"
           "-DCMAKE_C_FLAGS=${KIT_HOST_FLAGS:-}" "-DCMAKE_CXX_FLAGS=${KIT_HOST_FLAGS:-}"
           "-DCMAKE_EXE_LINKER_FLAGS=${KIT_HOST_FLAGS:-} ${KIT_LINK_FLAGS:-}")
if [[ -n ${KIT_TOOLCHAIN:-} ]]; then
  configure+=(-DCMAKE_TOOLCHAIN_FILE="$KIT_TOOLCHAIN")
else
  configure+=(-DCMAKE_C_COMPILER="$KIT_CC" -DCMAKE_CXX_COMPILER="$KIT_CXX")
fi
if quiet "${configure[@]}" && quiet cmake --build "$work/project"; then
  for program in kit_host_c kit_host_cxx; do
    run_host "$work/project/$program$suffix"
  done
else
  fail "the host project does not configure or build"
fi

((failures == 0)) && echo "the kit serves its hosts" || exit 1
