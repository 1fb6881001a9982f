#!/usr/bin/env bash
# Builds one fuzz driver of tools/fuzz with clang's libFuzzer (plus Address and
# UB sanitizers) into build/fuzz and runs it for a bounded time.
#   scripts/fuzz.sh dds 60     runs the DDS reader driver for 60 seconds
#   scripts/fuzz.sh b3d 60     runs the ".b3d" reader driver (also: xml, lsb, ls, dem,
#                              st3, bild, x, ls3, reg, demtrans, wav, fzg, trn, ftd, fpn)
# Only the sources the driver needs are compiled, not the whole tree; they
# are linked from an archive, so only what the driver reaches is linked.
# Seeds come from tests/fixtures/<name> unless the driver names others.
set -euo pipefail
cd "$(dirname "$0")/.."

NAME="${1:?usage: scripts/fuzz.sh <name> <seconds>}"
SECONDS_TO_RUN="${2:-60}"
LIBS=()
EXTRA_CFLAGS=""
SEEDS=("tests/fixtures/$NAME")
BASE=(src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp src/platform/registry/*.cpp
      src/platform/thread/*.cpp)
MIT_FAHRZEUG=""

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
  fzg|ftd)
    # The vehicle reaches down through the track (whose signals read no model
    # file here) and the sound core into the 3D engine's scene graph; of the
    # engine and the graphics layer only what the vehicle uses is compiled (a
    # missing file shows as an undefined symbol at the link), and the linker
    # takes from the archive only what is used.
    # The cab sits on the vehicle and adds its own sources.
    DRIVER=tools/fuzz/FahrzeugFuzz.cpp
    SOURCES=(src/vehicle/*.cpp src/track/*.cpp tools/fuzz/FahrzeugOhneModelle.cpp
             src/input_sound/sound/*.cpp src/platform/sound/*.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    if [ "$NAME" = ftd ]; then
      # The cab pictures' digital displays draw with the 3D font.
      DRIVER=tools/fuzz/FuehrerstandFuzz.cpp
      SOURCES+=(src/cab/*.cpp src/engine3d/Rovu3DFont*.cpp src/platform/text/*.cpp src/platform/gfx/NullDevice.cpp)
    fi
    MIT_FAHRZEUG=1
    ;;
  trn|fpn)
    # The train builds its vehicles: what fzg needs, and of the run only the
    # train, its timetable entries and the recorder it writes into. The
    # timetable loads and saves its trains.
    DRIVER=tools/fuzz/ZugFuzz.cpp
    [ "$NAME" = fpn ] && DRIVER=tools/fuzz/FahrplanFuzz.cpp
    SOURCES=(src/run/Zug*.cpp src/run/StwFahrplan*.cpp src/run/Befehl.cpp src/run/Fahrtenschreiber*.cpp
             src/vehicle/*.cpp src/track/*.cpp tools/fuzz/FahrzeugOhneModelle.cpp
             src/input_sound/sound/*.cpp src/platform/sound/*.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    MIT_FAHRZEUG=1
    ;;
  st3)
    DRIVER=tools/fuzz/StreckeFuzz.cpp
    SOURCES=($(ls src/track/*.cpp | grep -v Szene.cpp) tools/fuzz/StreckeOhneSzene.cpp src/engine3d/Rovu3DGeometrie.cpp
             src/platform/gfx/Math.cpp src/platform/gfx/Mesh.cpp src/platform/gfx/VertexFormat.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    ;;
  bild)
    DRIVER=tools/fuzz/BildFuzz.cpp
    SOURCES=(src/platform/gfx/TextureFile*.cpp src/platform/gfx/PngDecode.cpp src/platform/gfx/Dds.cpp
             src/platform/gfx/Image*.cpp src/platform/Diagnostics.cpp src/platform/fs/AtomicSave.cpp)
    LIBS=(-lturbojpeg -lpng -lsquish)
    EXTRA_CFLAGS="-I/usr/include/stb"
    SEEDS=(tests/fixtures/bild tests/fixtures/dds)
    ;;
  x)
    DRIVER=tools/fuzz/XFuzz.cpp
    SOURCES=(src/platform/gfx/XFile*.cpp src/platform/gfx/Mesh*.cpp src/platform/gfx/VertexFormat.cpp
             src/platform/gfx/Math.cpp src/platform/Diagnostics.cpp)
    LIBS=(-lassimp)
    SEEDS=(tests/fixtures/gfx tests/fixtures/models tests/fixtures/x)
    ;;
  ls3)
    DRIVER=tools/fuzz/Ls3Fuzz.cpp
    # The landscape object with the scene's lists, resources and settings it
    # reads into; no drawing device.
    SOURCES=(src/models/Rovu3DRovuLS3*.cpp src/models/Rovu3DLsbDatei.cpp src/models/Rovu3DAnkerpunkt.cpp
             src/models/Rovu3DTexturKoordinaten.cpp src/engine3d/Rovu3D[!F]*.cpp src/engine3d/Rovu3DFrames.cpp
             src/engine3d/RovuD3DEinstellungen.cpp
             src/engine3d/RovuRenderVoreinstellungen.cpp src/engine3d/RovuTimer.cpp
             src/engine3d/RovuZentraleVerwaltung.cpp src/engine3d/SzenenZugriff.cpp
             src/platform/gfx/Dds.cpp src/platform/gfx/Device*.cpp src/platform/gfx/FormatInfo.cpp
             src/platform/gfx/GpuLink.cpp src/platform/gfx/Image*.cpp src/platform/gfx/*Buffer.cpp
             src/platform/gfx/Math.cpp src/platform/gfx/Mesh*.cpp src/platform/gfx/PngDecode.cpp
             src/platform/gfx/StateBlock.cpp src/platform/gfx/Texture*.cpp src/platform/gfx/VertexFormat.cpp
             src/input_sound/sound/RovuAllgSound*.cpp src/input_sound/sound/RovuSoundDaten*.cpp src/input_sound/sound/SoundTexte.cpp
             "${BASE[@]}")
    EXTRA_CFLAGS="-I/usr/include/stb"
    LIBS=(-lturbojpeg -lpng -lsquish)
    SEEDS=(tests/fixtures/ls3)
    ;;
  reg)
    DRIVER=tools/fuzz/RegFuzz.cpp
    SOURCES=(src/platform/registry/Registry.cpp src/platform/fs/*.cpp src/platform/Diagnostics.cpp)
    ;;
  demtrans)
    DRIVER=tools/fuzz/DemTransFuzz.cpp
    SOURCES=(src/models/Rovu3DDEMLesen.cpp "${BASE[@]}")
    ;;
  wav)
    DRIVER=tools/fuzz/WavFuzz.cpp
    SOURCES=(src/platform/sound/Wave.cpp)
    ;;
  *)
    echo "fuzz: unknown driver '$NAME' (known: dds, xml, b3d, lsb, ls, dem, st3, bild, x, ls3, reg, demtrans, wav, fzg, trn, ftd, fpn)" >&2
    exit 2
    ;;
esac
if [ -n "${MIT_FAHRZEUG:-}" ]; then
  for f in Rovu3DFrames Rovu3DGeometrie Rovu3DGlobaleListen Rovu3DGlobalerTyp Rovu3DKamera Rovu3DLichtquelle \
           Rovu3DMarkierung Rovu3DMeshes Rovu3DObjekt Rovu3DObjektMarkierung RovuD3DEinstellungen \
           RovuRenderVoreinstellungen RovuTimer RovuZentraleVerwaltung SzenenZugriff; do
    SOURCES+=("src/engine3d/$f.cpp")
  done
  for f in Buffer Dds Device DeviceState FormatInfo GpuLink Image ImageConvert ImageFilter IndexBuffer Math Mesh \
           MeshIntersect PngDecode StateBlock Texture TextureFile TextureFileCodecs TextureLoad VertexBuffer VertexFormat; do
    SOURCES+=("src/platform/gfx/$f.cpp")
  done
  EXTRA_CFLAGS="-I/usr/include/stb"
  LIBS=($(pkg-config --libs epoxy egl assimp libturbojpeg openal) -lsquish -lpng)
  if [ "$NAME" = ftd ]; then
    EXTRA_CFLAGS+=" $(pkg-config --cflags freetype2 fontconfig)"
    LIBS+=($(pkg-config --libs freetype2 fontconfig))
  fi
fi

CXX="${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}"
OUT=build/fuzz
mkdir -p "$OUT/corpus-$NAME"
for seeds in "${SEEDS[@]}"; do
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$OUT/corpus-$NAME/" 2>/dev/null || true; fi
done
# Each source is compiled once into build/fuzz/obj, in parallel and through
# ccache when present, so the drivers share the objects of the sources they
# have in common; only the link is per driver.
compile_one() {
  local o="$OUT/obj/$1.o"
  mkdir -p "$(dirname "$o")"
  $LAUNCHER "$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined \
    -fno-sanitize-recover=undefined -Isrc $EXTRA_CFLAGS -c "$1" -o "$o"
}
LAUNCHER="$(command -v ccache || true)"
export -f compile_one
export CXX OUT LAUNCHER EXTRA_CFLAGS
printf '%s\n' "$DRIVER" "${SOURCES[@]}" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'compile_one "$1"' _ {}
OBJECTS=()
for s in "${SOURCES[@]}"; do OBJECTS+=("$OUT/obj/$s.o"); done
rm -f "$OUT/lib-$NAME.a"
ar qc "$OUT/lib-$NAME.a" "${OBJECTS[@]}"
"$CXX" -fsanitize=fuzzer,address,undefined "$OUT/obj/$DRIVER.o" "$OUT/lib-$NAME.a" "${LIBS[@]}" -o "$OUT/fuzz-$NAME"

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
