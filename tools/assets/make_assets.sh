#!/usr/bin/env bash
# Regenerates every asset under assets/ from the generators in this folder (Debian packages from
# deps/assets.list). The output is committed; run this after changing a generator and commit both.
set -euo pipefail
cd "$(dirname "$0")"
py=/usr/bin/python3
$py gen_images.py
$py gen_fonts.py
$py gen_sounds.py
$py gen_music.py
