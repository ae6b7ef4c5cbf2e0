#!/usr/bin/env python3
"""Writes the browser build's page folder: the game's files and asset bundles under names that
carry their content's hash (so a server may cache them for good), the page with those names in
it, web-files.json, which lists them, the installable side from web/ (manifest, icons, service
worker), and a gzip copy beside every file that compresses (NAME.gz, sent to browsers that take
it), so a phone downloads about half.

    make_page.py --out build/web/page --page src/host/web/index.html \
        --engine build/web/src/host/vialora.js --bundles build/web/bundles --installable web
"""
import argparse
import gzip
import hashlib
import json
import shutil
import sys
from pathlib import Path

BUNDLES = ["common", "phone", "tablet", "tablet-hd", "music"]
COMPRESSED = {".js", ".wasm", ".data", ".html", ".json", ".webmanifest"}


def hashed_copy(source: Path, out: Path, names: dict) -> str:
    """Copies source into out as STEM.HASH.EXT (EXT may be .worker.js) and notes the new name."""
    digest = hashlib.sha256(source.read_bytes()).hexdigest()[:12]
    stem, _, extension = source.name.partition(".")
    name = f"{stem}.{digest}.{extension}"
    shutil.copyfile(source, out / name)
    names[source.name] = name
    return name


def write_gzip_siblings(out: Path) -> None:
    """NAME.gz beside each file worth compressing, the same bytes at every build (no time stamp)."""
    for path in sorted(out.rglob("*")):
        if path.is_file() and path.suffix in COMPRESSED:
            packed = gzip.compress(path.read_bytes(), compresslevel=9, mtime=0)
            if len(packed) < path.stat().st_size:
                path.with_name(path.name + ".gz").write_bytes(packed)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--page", type=Path, required=True)
    parser.add_argument("--engine", type=Path, required=True, help="the game's .js (its .wasm and .worker.js beside it)")
    parser.add_argument("--bundles", type=Path, required=True)
    parser.add_argument("--installable", type=Path, required=True, help="web/: manifest, icons, service worker")
    args = parser.parse_args()

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    names = {}
    engine_js = args.engine
    files = {"page": "index.html", "engine": {}, "bundles": {}}
    for key, source in [("js", engine_js), ("wasm", engine_js.with_suffix(".wasm")),
                        ("worker", engine_js.with_suffix(".worker.js"))]:
        if not source.exists():
            print(f"make_page.py: {source} is missing", file=sys.stderr)
            return 1
        files["engine"][key] = hashed_copy(source, args.out, names)
    for bundle in BUNDLES:
        data = args.bundles / f"assets-{bundle}.data"
        loader = args.bundles / f"assets-{bundle}.js"
        files["bundles"][bundle] = {"data": hashed_copy(data, args.out, names),
                                    "loader": hashed_copy(loader, args.out, names)}

    page = args.page.read_text()
    page = page.replace("@VIALORA_FILES@", json.dumps(files, sort_keys=True))
    page = page.replace("@VIALORA_NAMES@", json.dumps(names, sort_keys=True))
    (args.out / "index.html").write_text(page)
    (args.out / "web-files.json").write_text(json.dumps(files, indent=2, sort_keys=True) + "\n")
    shutil.copytree(args.installable, args.out, dirs_exist_ok=True, ignore=shutil.ignore_patterns("README.md"))
    write_gzip_siblings(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
