#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Runs as root on a fresh Debian 12 machine (uses sudo when not root).
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config ccache make
    # tests, benchmarks and the fuzz targets (libFuzzer comes with clang)
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    # libraries the code calls
    juce-modules-source nlohmann-json3-dev libfftw3-dev
    # the drawing layer (platform/skia): Cairo draws; FreeType, HarfBuzz, ICU
    # and fontconfig read, shape and break text; DejaVu is the system face its
    # tests fall back to for Arabic and Hebrew
    libcairo2-dev libharfbuzz-dev libicu-dev fonts-dejavu-core
    # the artwork's labels are outlines of DejaVu Sans Condensed Bold and, in
    # Korean, Japanese and Chinese, of WenQuanYi Micro Hei, which is also the
    # system face the run-time text falls back to for those scripts; the
    # Arabic labels are shaped by HarfBuzz through its GObject binding
    fonts-dejavu-extra fonts-wqy-microhei python3-gi gir1.2-harfbuzz-0.0
    # what JUCE's audio formats and wrappers link against
    zlib1g-dev libflac-dev libvorbis-dev libogg-dev
    libasound2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev
    libxrandr-dev libxinerama-dev libxcursor-dev libgl-dev libcurl4-openssl-dev
    # OpenGL for the renderer (GLVND's libOpenGL) and, for its tests, an EGL
    # context without a window on Mesa's software rasteriser
    libopengl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    # the embedded fonts are drawn at build time (fontTools), the glyph sheet is
    # rendered through Pillow, and the installed text font (WOFF2) is checked
    python3-fonttools python3-pil python3-brotli
    # the locale sources from which the tests make a locale with a decimal
    # comma (localedef), and the time zones the test command runs in
    locales tzdata
    # headless display for tests that need one, and the X server's test
    # extension through which they type
    xvfb xauth libxtst-dev
    # the plug-in's smoke tests: LV2 listing and hosting on JACK's dummy backend;
    # jalv.qt5 shows the editor through suil's X11-in-Qt 5 module, which needs
    # Qt's X11 extras (a recommendation of suil, which --no-install-recommends
    # leaves out)
    lilv-utils jalv jackd2 libqt5x11extras5
    # screenshots of the whole virtual screen (scripts/jalv-shot.sh)
    imagemagick
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"

