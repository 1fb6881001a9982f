#!/usr/bin/env bash
# Builds one fuzz driver of tools/fuzz with clang's libFuzzer (plus Address and
# UB sanitizers) into build/fuzz and runs it for a bounded time.
#   scripts/fuzz.sh dds 60     runs the DDS reader driver for 60 seconds
#   scripts/fuzz.sh b3d 60     runs the ".b3d" reader driver (also: xml, lsb, ls, dem,
#                              st3, bild, x, ls3, reg, demtrans, wav, fzg, trn, ftd, fpn, fpl, pult,
#                              tcp, tcpstrom, fahrpult, ausbilder, ift)
# Only the sources the driver needs are compiled, not the whole tree; they
# are linked from an archive, so only what the driver reaches is linked.
# A driver's fixtures are the files in tests/fixtures/<name> (and the extra
# folders its entry below names). They are replayed first, each once: a crash
# or a hang there fails at once and names the file. Then the driver fuzzes
# from them with a fixed seed, a per-input time limit and a memory limit, so a
# run is repeatable and a hang or a blow-up fails within seconds. A finding is
# kept in build/fuzz/findings-<name>/ to be checked in as a fixture.
#   FUZZ_TIMEOUT (s per input, default 10), FUZZ_RSS_MB (default 2048),
#   FUZZ_SEED (default 1), FUZZ_JOBS (parallel compiles, default nproc)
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
MIT_QT=""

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
      # Train protection takes the train data; it and the vigilance devices write into the speed recorder.
      SOURCES+=(src/run/Zugsicherungsparameter.cpp src/run/Fahrtenschreiber.cpp src/run/FahrtenschreiberAufbereiten.cpp)
    fi
    MIT_FAHRZEUG=1
    ;;
  trn|fpn)
    # The train builds its vehicles: what fzg needs, and of the run only the
    # train, its timetable entries and the recorder it writes into. The
    # timetable loads and saves its trains.
    DRIVER=tools/fuzz/ZugFuzz.cpp
    # The booklet it may render and the timeline it draws (with Qt's painter)
    # come along.
    [ "$NAME" = fpn ] && DRIVER=tools/fuzz/FahrplanFuzz.cpp
    SOURCES=(src/run/Zug*.cpp src/run/StwFahrplan*.cpp src/run/Befehl.cpp src/run/Fahrtenschreiber*.cpp
             src/run/Buchfahrplan*.cpp src/run/RunVerzeichnisse.cpp src/platform/dynlib/*.cpp
             src/vehicle/*.cpp src/track/*.cpp tools/fuzz/FahrzeugOhneModelle.cpp
             src/input_sound/sound/*.cpp src/platform/sound/*.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
             src/platform/registry/*.cpp src/platform/thread/*.cpp)
    MIT_FAHRZEUG=1
    MIT_QT=1
    ;;
  fpl)
    DRIVER=tools/fuzz/BuchfahrplanFuzz.cpp
    SOURCES=(src/run/Buchfahrplan.cpp "${BASE[@]}")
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
    SOURCES=(src/models/Rovu3DRovuLS3*.cpp src/models/RovuOberbauKategorie.cpp src/models/Rovu3DLsbDatei.cpp src/models/Rovu3DAnkerpunkt.cpp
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
  tcp)
    DRIVER=tools/fuzz/TcpPaketFuzz.cpp
    SOURCES=(src/network/RovuTCPPaket.cpp src/network/RovuTCPBudget.cpp src/network/TCPNutzlast.cpp
             src/network/RovuAbsenderMeldungen.cpp src/network/RovuTCPVerbindung.cpp src/network/RovuFifo.cpp
             src/platform/net/Stream.cpp "${BASE[@]}")
    ;;
  fahrpult)
    DRIVER=tools/fuzz/FahrpultPaketFuzz.cpp
    SOURCES=(src/network/TCP_0002_Fahrpult.cpp src/network/RovuTCPPaket.cpp src/network/RovuTCPBudget.cpp
             src/network/TCPNutzlast.cpp src/network/RovuAbsenderMeldungen.cpp src/input_sound/RovuBefehlstabelle.cpp
             src/run/Zugsicherungsparameter.cpp src/platform/net/Stream.cpp "${BASE[@]}")
    SEEDS=("tests/fixtures/fahrpult" "tests/fixtures/tcp")
    ;;
  ausbilder)
    # A trainer station's message executed on the demo route: the route and
    # its signal boxes as the st3 driver builds them, without a scene.
    DRIVER=tools/fuzz/AusbilderPaketFuzz.cpp
    SOURCES=(src/network/TCP_0003_Ausbilder.cpp src/network/TCP_0002_Fahrpult.cpp src/network/RovuTCPPaket.cpp
             src/network/RovuTCPBudget.cpp src/network/TCPNutzlast.cpp src/network/RovuAbsenderMeldungen.cpp
             src/input_sound/RovuBefehlstabelle.cpp src/run/Zugsicherungsparameter.cpp src/platform/net/Stream.cpp
             $(ls src/track/*.cpp | grep -v Szene.cpp) tools/fuzz/StreckeOhneSzene.cpp src/engine3d/Rovu3DGeometrie.cpp
             src/platform/gfx/Math.cpp src/platform/gfx/Mesh.cpp src/platform/gfx/VertexFormat.cpp "${BASE[@]}")
    SEEDS=("tests/fixtures/ausbilder" "tests/fixtures/tcp")
    ;;
  ift)
    # An IFT client's messages, read one after the other as its receive thread does.
    DRIVER=tools/fuzz/IFTPaketFuzz.cpp
    SOURCES=(src/network/RovuIFTProzess.cpp src/network/RovuClientProzess.cpp src/network/RovuTCPPaket.cpp
             src/network/RovuTCPBudget.cpp src/network/TCPNutzlast.cpp src/network/RovuAbsenderMeldungen.cpp
             src/network/RovuTCPVerbindung.cpp src/network/RovuFifo.cpp src/platform/net/Stream.cpp
             src/platform/net/Tcp.cpp "${BASE[@]}")
    SEEDS=("tests/fixtures/ift" "tests/fixtures/tcpstrom")
    ;;
  tcpstrom)
    DRIVER=tools/fuzz/TcpStromFuzz.cpp
    SOURCES=(src/network/RovuTCPPaket.cpp src/network/RovuTCPBudget.cpp src/network/TCPNutzlast.cpp
             src/network/RovuAbsenderMeldungen.cpp src/network/RovuTCPVerbindung.cpp src/network/RovuFifo.cpp
             src/platform/net/Stream.cpp "${BASE[@]}")
    SEEDS=("tests/fixtures/tcpstrom" "tests/fixtures/tcp")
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
  pult)
    # The two desks on the fake HID and serial layers, with the input
    # device base and its calibrations.
    DRIVER=tools/fuzz/PultFuzz.cpp
    SOURCES=(src/input_sound/FahrpultTypen.cpp src/input_sound/PIRailDriver.cpp src/input_sound/DB_LZBPZB_Fahrpult.cpp
             src/input_sound/RovuEingabegeraet.cpp src/input_sound/RovuKalibrierung.cpp src/input_sound/RovuBefehlstabelle.cpp
             src/platform/input/Hid*.cpp src/platform/input/Serial*.cpp "${BASE[@]}")
    ;;
  *)
    echo "fuzz: unknown driver '$NAME' (known: dds, xml, b3d, lsb, ls, dem, st3, bild, x, ls3, reg, demtrans, wav, fzg, trn, ftd, fpn, fpl, pult, tcp, tcpstrom, fahrpult, ausbilder, ift)" >&2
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
if [ -n "${MIT_QT:-}" ]; then
  # Qt's headers ask for position-independent code.
  EXTRA_CFLAGS="$EXTRA_CFLAGS $(pkg-config --cflags Qt6Gui) -fPIC"
  LIBS+=($(pkg-config --libs Qt6Gui) -ldl)
fi

CXX="${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}"
OUT=build/fuzz
TIMEOUT="${FUZZ_TIMEOUT:-10}"
RSS_MB="${FUZZ_RSS_MB:-2048}"
SEED="${FUZZ_SEED:-1}"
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

# The fixtures, exactly those files, each once.
FIXTURES=()
for seeds in "${SEEDS[@]}"; do
  if [ -d "$seeds" ]; then
    while IFS= read -r -d '' f; do FIXTURES+=("$f"); done < <(find "$seeds" -maxdepth 1 -type f -print0 | sort -z)
  fi
done
# Where the coverage tracing sees compared pointers, their values steer the
# mutations: without address randomisation the same seed gives the same run.
FESTE_ADRESSEN=()
if setarch "$(uname -m)" -R true 2>/dev/null; then FESTE_ADRESSEN=(setarch "$(uname -m)" -R); fi
LIMITS=(-timeout="$TIMEOUT" -rss_limit_mb="$RSS_MB" -malloc_limit_mb="$RSS_MB" -max_len=4096)
FINDINGS="$OUT/findings-$NAME"
mkdir -p "$FINDINGS"
LOG="$OUT/fuzz-$NAME.log"
if [ ${#FIXTURES[@]} -gt 0 ]; then
  REPLAY_LOG="$OUT/fuzz-$NAME-fixtures.log"
  if ! "${FESTE_ADRESSEN[@]}" "$OUT/fuzz-$NAME" "${LIMITS[@]}" -artifact_prefix="$FINDINGS/" "${FIXTURES[@]}" >"$REPLAY_LOG" 2>&1; then
    tail -40 "$REPLAY_LOG" >&2
    failed="$(grep -o '^Running: .*' "$REPLAY_LOG" | tail -1 | cut -c10- || true)"
    echo "fuzz $NAME: FAILED on the fixture ${failed:-?} (log: $REPLAY_LOG)" >&2
    exit 1
  fi
fi

# A fresh corpus from the fixtures each run, so the same seed gives the same run.
rm -rf "$OUT/corpus-$NAME"
mkdir -p "$OUT/corpus-$NAME"
if [ ${#FIXTURES[@]} -gt 0 ]; then cp "${FIXTURES[@]}" "$OUT/corpus-$NAME/"; fi
# The fuzzer's chatter goes to a log; on a finding its tail is shown.
if "${FESTE_ADRESSEN[@]}" "$OUT/fuzz-$NAME" -max_total_time="$SECONDS_TO_RUN" -seed="$SEED" -reload=0 "${LIMITS[@]}" -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/" "$OUT/corpus-$NAME" >"$LOG" 2>&1; then
  echo "fuzz $NAME: clean for ${SECONDS_TO_RUN}s, ${#FIXTURES[@]} fixtures replayed ($(grep -m1 -o 'number_of_executed_units: [0-9]*' "$LOG" || true))"
else
  tail -60 "$LOG" >&2
  finding="$(grep -o "Test unit written to .*" "$LOG" | tail -1 | cut -c22- || true)"
  echo "fuzz $NAME: FAILED (seed $SEED, log: $LOG)" >&2
  if [ -n "$finding" ]; then
    echo "fuzz $NAME: the input is $finding; once mended, check it in under tests/fixtures/$NAME/" \
         "with a name that says what it holds, so the driver replays it first" >&2
  fi
  exit 1
fi
