#!/usr/bin/env bash
# Builds one fuzz driver of tools/fuzz with clang's libFuzzer (plus Address and
# UB sanitizers) into build/fuzz and runs it for a bounded time.
#   scripts/fuzz.sh dds 60     runs the DDS reader driver for 60 seconds
#   scripts/fuzz.sh b3d 60     runs the ".b3d" reader driver (also: xml, lsb, ls, dem, st3, wav, fzg)
# Only the sources the driver needs are compiled, not the whole tree.
set -euo pipefail
cd "$(dirname "$0")/.."

NAME="${1:?usage: scripts/fuzz.sh <name> <seconds>}"
SECONDS_TO_RUN="${2:-60}"
EXTRA_FLAGS=""
ARCHIVE=""
LIBS=()

case "$NAME" in
  dds)
    DRIVER=tools/fuzz/DdsFuzz.cpp
    SOURCES=(src/platform/gfx/Dds.cpp src/platform/gfx/Image.cpp)
    ;;
  xml)
    DRIVER=tools/fuzz/XmlFuzz.cpp
    SOURCES=(src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp src/platform/registry/*.cpp
             src/platform/thread/*.cpp)
    ;;
  b3d)
    DRIVER=tools/fuzz/B3dFuzz.cpp
    SOURCES=(src/models/Rovu3Db3dLesen.cpp src/platform/gfx/Math.cpp src/foundation/*.cpp src/platform/*.cpp
             src/platform/fs/*.cpp src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  lsb)
    DRIVER=tools/fuzz/LsbFuzz.cpp
    SOURCES=(src/models/Rovu3DLsbDatei.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  ls)
    DRIVER=tools/fuzz/LsFuzz.cpp
    SOURCES=(src/models/Rovu3DRovu2lsLesen.cpp src/platform/gfx/Math.cpp src/foundation/*.cpp src/platform/*.cpp
             src/platform/fs/*.cpp src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  dem)
    DRIVER=tools/fuzz/DemFuzz.cpp
    SOURCES=(src/models/Rovu3DDEMLesen.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  fzg)
    # The vehicle reaches down through the track (whose signals read no model
    # file here) and the sound core into the 3D engine's scene graph; of the
    # engine and the graphics layer only what the vehicle uses is compiled (a
    # missing file shows as an undefined symbol at the link), and the linker
    # takes from the archive only what is used.
    DRIVER=tools/fuzz/FahrzeugFuzz.cpp
    SOURCES=(src/vehicle/*.cpp src/track/*.cpp tools/fuzz/FahrzeugOhneModelle.cpp
             src/input_sound/sound/*.cpp src/platform/sound/*.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    for f in Rovu3DFrames Rovu3DGeometrie Rovu3DGlobaleListen Rovu3DGlobalerTyp Rovu3DKamera Rovu3DLichtquelle \
             Rovu3DMarkierung Rovu3DMeshes Rovu3DObjekt Rovu3DObjektMarkierung RovuD3DEinstellungen \
             RovuRenderVoreinstellungen RovuTimer RovuZentraleVerwaltung SzenenZugriff; do
      SOURCES+=("src/engine3d/$f.cpp")
    done
    for f in Buffer Dds Device DeviceState FormatInfo GpuLink Image ImageConvert ImageFilter IndexBuffer Math Mesh \
             MeshIntersect StateBlock Texture TextureFile TextureFileCodecs TextureLoad VertexBuffer VertexFormat; do
      SOURCES+=("src/platform/gfx/$f.cpp")
    done
    EXTRA_FLAGS="-I/usr/include/stb"
    ARCHIVE=1
    LIBS=($(pkg-config --libs epoxy egl assimp libturbojpeg openal) -lsquish)
    ;;
  st3)
    DRIVER=tools/fuzz/StreckeFuzz.cpp
    SOURCES=($(ls src/track/*.cpp | grep -v Szene.cpp) tools/fuzz/StreckeOhneSzene.cpp src/engine3d/Rovu3DGeometrie.cpp
             src/platform/gfx/Math.cpp src/platform/gfx/Mesh.cpp src/platform/gfx/VertexFormat.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  wav)
    DRIVER=tools/fuzz/WavFuzz.cpp
    SOURCES=(src/platform/sound/Wave.cpp)
    ;;
  *)
    echo "fuzz: unknown driver '$NAME' (known: dds, xml, b3d, lsb, ls, dem, st3, wav, fzg)" >&2
    exit 2
    ;;
esac

CXX="${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}"
OUT=build/fuzz
mkdir -p "$OUT/corpus-$NAME"
# Fixtures of the same name seed the corpus.
if [ -d "tests/fixtures/$NAME" ]; then cp -n "tests/fixtures/$NAME"/* "$OUT/corpus-$NAME/" 2>/dev/null || true; fi
# Each source is compiled once into build/fuzz/obj, in parallel and through
# ccache when present, so the drivers share the objects of the sources they
# have in common; only the link is per driver.
compile_one() {
  local o="$OUT/obj/$1.o"
  mkdir -p "$(dirname "$o")"
  $LAUNCHER "$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined \
    -fno-sanitize-recover=undefined -Isrc $EXTRA_FLAGS -c "$1" -o "$o"
}
LAUNCHER="$(command -v ccache || true)"
export -f compile_one
export CXX OUT LAUNCHER EXTRA_FLAGS
printf '%s\n' "$DRIVER" "${SOURCES[@]}" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'compile_one "$1"' _ {}
OBJECTS=()
for s in "${SOURCES[@]}"; do OBJECTS+=("$OUT/obj/$s.o"); done
if [ -n "$ARCHIVE" ]; then
  # Many sources, few of them needed: the linker takes only what is used.
  rm -f "$OUT/lib-$NAME.a"
  ar qc "$OUT/lib-$NAME.a" "${OBJECTS[@]}"
  OBJECTS=("$OUT/lib-$NAME.a")
fi
"$CXX" -fsanitize=fuzzer,address,undefined "$OUT/obj/$DRIVER.o" "${OBJECTS[@]}" "${LIBS[@]}" -o "$OUT/fuzz-$NAME"

# The fuzzer's chatter goes to a log; on a finding its tail is shown.
LOG="$OUT/fuzz-$NAME.log"
if "$OUT/fuzz-$NAME" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$OUT/" "$OUT/corpus-$NAME" >"$LOG" 2>&1; then
  echo "fuzz $NAME: clean for ${SECONDS_TO_RUN}s ($(grep -m1 -o 'number_of_executed_units: [0-9]*' "$LOG" || true))"
else
  tail -60 "$LOG" >&2
  echo "fuzz $NAME: FAILED (log: $LOG)" >&2
  exit 1
fi
