#!/usr/bin/env python3
"""Packs data/ for the browser in three parts: what the start screen needs (fetched before the
first frame), the other pictures and the sound effects (right after it), and the music (last).

Usage: pack.py DATA_DIR START_LIST OUT_DIR
Writes OUT_DIR/tessarine-{start,later,music}.data, each the files one after another, and
OUT_DIR/packages.js, which tells the page what each part holds (path, offset, length).
"""
import fnmatch
import hashlib
import json
import os
import sys


def main():
    data, start_list, out = sys.argv[1:4]
    patterns = []
    with open(start_list, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith('#'):
                patterns.append(line)

    files = []
    for root, dirs, names in os.walk(data):
        dirs.sort()
        for n in sorted(names):
            full = os.path.join(root, n)
            files.append(os.path.relpath(full, data).replace(os.sep, '/'))

    def part(rel):
        if any(fnmatch.fnmatchcase(rel, p) and (not p.endswith('/*') or '/' not in rel[len(p) - 1:])
               for p in patterns):
            return 'start'
        return 'music' if rel.startswith('music/') else 'later'

    parts = {'start': [], 'later': [], 'music': []}
    for rel in files:
        parts[part(rel)].append(rel)

    packages = []
    for name in ('start', 'later', 'music'):
        file_name = 'tessarine-%s.data' % name
        entries, offset = [], 0
        digest = hashlib.sha256()
        with open(os.path.join(out, file_name + '.tmp'), 'wb') as blob:
            for rel in parts[name]:
                with open(os.path.join(data, rel), 'rb') as f:
                    body = f.read()
                blob.write(body)
                digest.update(rel.encode() + b'\0' + body)
                entries.append(['/data/' + rel, offset, len(body)])
                offset += len(body)
        os.replace(os.path.join(out, file_name + '.tmp'), os.path.join(out, file_name))
        packages.append({'name': name, 'file': file_name, 'size': offset, 'hash': digest.hexdigest()[:16],
                         'files': entries})

    with open(os.path.join(out, 'packages.js.tmp'), 'w', encoding='utf-8') as f:
        f.write('// packages.js: what each part of the game\'s data holds (written by tools/web/pack.py).\n')
        f.write('self.TESSARINE_PACKAGES = ' + json.dumps(packages, separators=(',', ':')) + ';\n')
    os.replace(os.path.join(out, 'packages.js.tmp'), os.path.join(out, 'packages.js'))
    for p in packages:
        print('%s: %d files, %d KiB' % (p['file'], len(p['files']), p['size'] // 1024))


if __name__ == '__main__':
    main()
