#!/usr/bin/env python3
"""Walks the chunks of an AVI file and prints what its headers say, one
fact a line, failing on any chunk that does not fit inside its parent."""
import struct
import sys


def chunks(data, start, end):
    pos = start
    while pos < end:
        if pos + 8 > end:
            sys.exit(f"chunk head past its parent at {pos}")
        tag, size = struct.unpack_from("<4sI", data, pos)
        body = pos + 8
        if body + size > end:
            sys.exit(f"chunk {tag!r} at {pos} runs past its parent")
        yield tag.decode("latin-1"), body, size
        pos = body + size + (size & 1)


def main(path):
    data = open(path, "rb").read()
    tag, riff_size, form = struct.unpack_from("<4sI4s", data, 0)
    print(f"riff={tag.decode()} {form.decode()} size_matches_file={riff_size + 8 == len(data)}")
    movi_tag = None
    frames = []
    for tag, body, size in chunks(data, 12, 8 + riff_size):
        kind = data[body:body + 4].decode("latin-1") if tag == "LIST" else tag
        if kind == "hdrl":
            for t, b, s in chunks(data, body + 4, body + size):
                if t == "avih":
                    usec, _, _, flags, total, _, streams, _, w, h = struct.unpack_from("<10I", data, b)
                    print(f"avih usec_per_frame={usec} flags={flags:#x} frames={total} streams={streams} size={w}x{h}")
                elif t == "LIST" and data[b:b + 4] == b"strl":
                    for t2, b2, s2 in chunks(data, b + 4, b + s):
                        if t2 == "strh":
                            f = struct.unpack_from("<4s4sIHHIIIIIIiI4h", data, b2)
                            print(f"strh type={f[0].decode()} handler={f[1].decode()} scale={f[6]} rate={f[7]} "
                                  f"length={f[9]} quality={f[11]} frame={f[13]},{f[14]},{f[15]},{f[16]}")
                        elif t2 == "strf":
                            f = struct.unpack_from("<IiiHHII", data, b2)
                            print(f"strf size={f[0]} width={f[1]} height={f[2]} bits={f[4]} compression={f[5]} "
                                  f"image={f[6]}")
                        elif t2 == "strn":
                            name = data[b2:b2 + s2].split(b"\0")[0].decode()
                            print(f"strn={name}")
        elif kind == "movi":
            movi_tag = body
            frames = [(b - 8 - movi_tag, s) for t, b, s in chunks(data, body + 4, body + size) if t == "00db"]
            print(f"movi frames={len(frames)}")
        elif tag == "idx1":
            entries = [struct.unpack_from("<4sIII", data, body + 16 * i) for i in range(size // 16)]
            print(f"idx1 entries={len(entries)} all_key={all(e[1] & 0x10 for e in entries)} "
                  f"match_chunks={[(e[2], e[3]) for e in entries] == frames}")


main(sys.argv[1])
