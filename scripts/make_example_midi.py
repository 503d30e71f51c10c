#!/usr/bin/env python3
"""Writes the example parts in examples/ as Standard MIDI Files.

    python3 scripts/make_example_midi.py [output-folder]

acid-line.mid  format 1 (a tempo track and a note track), 120 BPM, two bars of sixteenths with
               accents (high velocity) and slides (a note held into the next one).
seq-keys.mid   format 0, 120 BPM, four bars of held keys for the step sequencer to transpose.

The output is byte-for-byte the same on every run, so the files in the repository can be checked
against this script.
"""

import pathlib
import struct
import sys

PPQ = 96
SIXTEENTH = PPQ // 4
BAR = PPQ * 4


def variable_length(value):
    """A MIDI variable-length quantity."""
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(data))


def track_chunk(events, end_tick):
    """events: (tick, order, bytes) tuples; order sorts events on the same tick (offs first)."""
    body = bytearray()
    last = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += variable_length(tick - last) + data
        last = tick
    body += variable_length(end_tick - last) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def header(file_format, num_tracks):
    return b"MThd" + struct.pack(">IHHH", 6, file_format, num_tracks, PPQ)


def meta(kind, payload):
    return bytes([0xFF, kind]) + variable_length(len(payload)) + payload


def tempo(bpm):
    return meta(0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])


def conductor_events(bpm, name):
    return [
        (0, 0, meta(0x03, name.encode("ascii"))),
        (0, 0, meta(0x58, bytes([4, 2, 24, 8]))),  # 4/4
        (0, 0, tempo(bpm)),
    ]


def note(tick, length, key, velocity):
    return [(tick, 2, bytes([0x90, key, velocity])), (tick + length, 1, bytes([0x80, key, 0]))]


# One bar per row: a sixteenth each, (key, accent, slide) or None for a rest.
A2, C3, D3, Ds3, E3, G2, G3, A3 = 45, 48, 50, 51, 52, 43, 55, 57
ACID_LINE = [
    [(A2, True, False), (A2, False, False), (A3, False, True), (G3, False, False),
     None, (A2, False, False), (C3, True, False), None,
     (A2, False, False), (Ds3, False, True), (E3, True, False), None,
     (A2, False, False), (G2, False, False), (A2, True, True), (C3, False, False)],
    [(A2, True, False), None, (A3, False, False), (A2, False, False),
     (D3, True, True), (E3, False, False), None, (A2, False, False),
     (G3, True, False), (A2, False, False), (A2, False, True), (A3, False, False),
     (E3, True, False), None, (G2, False, True), (A2, False, False)],
]


def acid_line():
    notes = []
    for bar, steps in enumerate(ACID_LINE):
        for i, step in enumerate(steps):
            if step is None:
                continue
            key, accent, slide = step
            tick = bar * BAR + i * SIXTEENTH
            # A slid note overlaps the next one, which makes the synth glide instead of retrigger.
            length = SIXTEENTH + SIXTEENTH // 4 if slide else SIXTEENTH // 2
            notes += note(tick, length, key, 120 if accent else 88)

    end = len(ACID_LINE) * BAR
    return (header(1, 2)
            + track_chunk(conductor_events(120, "acid line"), end)
            + track_chunk([(0, 0, meta(0x03, b"bass"))] + notes, end))


def seq_keys():
    keys = [A2, A2, C3, G2]
    events = conductor_events(120, "sequencer keys")
    for bar, key in enumerate(keys):
        events += note(bar * BAR, BAR, key, 100)
    return header(0, 1) + track_chunk(events, len(keys) * BAR)


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "examples")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "acid-line.mid").write_bytes(acid_line())
    (folder / "seq-keys.mid").write_bytes(seq_keys())


if __name__ == "__main__":
    main()
