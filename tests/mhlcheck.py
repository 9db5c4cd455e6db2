#!/usr/bin/env python3
"""Checks an ASC MHL history on its own, without the program that wrote it:
the chain's C4 IDs against the manifests' bytes, and every hash of the newest
generation against the file on the disk (xxh64 and xxh128 through xxhsum,
md5, sha1 and C4 through hashlib). Prints what differs; exit status 0 only
when everything matches."""
import hashlib
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ALPHABET = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"
MHL = "{urn:ASC:MHL:v2.0}"
DIR = "{urn:ASC:MHL:DIRECTORY:v2.0}"


def c4(data):
    n = int.from_bytes(hashlib.sha512(data).digest(), "big")
    out = ""
    while n:
        n, r = divmod(n, 58)
        out = ALPHABET[r] + out
    return "c4" + out.rjust(88, "1")


def xxhsum(path, bits):
    with open(path, "rb") as f:
        out = subprocess.run(["xxhsum", "-H%d" % bits], stdin=f, capture_output=True, check=True).stdout.decode()
    return out.split()[0].split("_")[-1].lower()


def file_hash(path, kind):
    data = open(path, "rb").read()
    if kind == "md5":
        return hashlib.md5(data).hexdigest()
    if kind == "sha1":
        return hashlib.sha1(data).hexdigest()
    if kind == "c4":
        return c4(data)
    if kind == "xxh64":
        return xxhsum(path, 64)
    if kind == "xxh128":
        return xxhsum(path, 128)
    raise ValueError(kind)


def main(root):
    problems = []
    folder = os.path.join(root, "ascmhl")
    chain = ET.parse(os.path.join(folder, "ascmhl_chain.xml")).getroot()
    manifests = []
    for n, entry in enumerate(chain.findall(DIR + "hashlist"), start=1):
        seq = int(entry.get("sequencenr"))
        name = entry.find(DIR + "path").text.strip()
        want = entry.find(DIR + "c4").text.strip()
        if seq != n:
            problems.append("sequence %d where %d belongs" % (seq, n))
        data = open(os.path.join(folder, name), "rb").read()
        if c4(data) != want:
            problems.append("%s: C4 %s, chain says %s" % (name, c4(data), want))
        manifests.append(ET.fromstring(data))
    if not manifests:
        problems.append("no generation")
    else:
        # Each file's newest record of each kind; a failed check is no record.
        records = {}
        for m in manifests:
            for h in m.iter(MHL + "hash"):
                rel = h.find(MHL + "path").text
                for kind in ("c4", "md5", "sha1", "xxh64", "xxh128"):
                    for v in h.findall(MHL + kind):
                        if v.get("action") != "failed":
                            records.setdefault(rel, {})[kind] = v.text.strip()
        newest = manifests[-1]
        for h in newest.iter(MHL + "hash"):
            p = h.find(MHL + "path")
            rel = p.text
            path = os.path.join(root, rel)
            if not os.path.isfile(path):
                problems.append("%s: missing" % rel)
                continue
            if p.get("size") is not None and int(p.get("size")) != os.path.getsize(path):
                problems.append("%s: size differs" % rel)
            for kind, want in sorted(records.get(rel, {}).items()):
                got = file_hash(path, kind)
                if got != want.lower() and got != want:
                    problems.append("%s: %s %s, recorded %s" % (rel, kind, got, want))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
