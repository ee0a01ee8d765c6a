#!/usr/bin/env python3
"""Writes the seed inputs of fuzz/corpus/<target>/ (run from the repository
folder: python3 fuzz/corpus/make_seeds.py). Small generated records and texts,
and real files of testdata/ cut to a few traces. Each target takes its
parameters from the front of the input (fuzz/FuzzSupport.h, fuzz::Input), so
the seeds start with them, packed the same way."""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "fuzz", "corpus")


def u8(v): return struct.pack("<B", v & 0xFF)
def u16(v): return struct.pack("<H", v & 0xFFFF)
def i16(v): return struct.pack("<h", v)
def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def f64(v): return struct.pack("<d", v)
def rng(v, lo): return u16(v - lo)          # fuzz::Input::range(lo, hi) giving v


def trace(k, ns, dt=1000, fldr=1, duse=0, pick=0, kind="wave"):
    h = bytearray(240)
    struct.pack_into("<i", h, 0, k)
    struct.pack_into("<i", h, 4, k)
    struct.pack_into("<i", h, 8, fldr)
    struct.pack_into("<i", h, 12, k)
    struct.pack_into("<i", h, 20, k)
    struct.pack_into("<h", h, 34, duse)
    struct.pack_into("<f", h, 48, 250.0 * k)
    struct.pack_into("<h", h, 114, ns)
    struct.pack_into("<h", h, 116, dt)
    struct.pack_into("<h", h, 222, pick)
    s = []
    for j in range(ns):
        if kind == "wave":
            s.append(k * math.sin(0.3 * j) * math.exp(-0.02 * j))
        elif kind == "bad":
            s.append([float("nan"), float("inf"), -float("inf"), 1e38, -1e-38][j % 5])
        else:
            s.append(0.0)
    return bytes(h) + struct.pack("<%df" % ns, *s)


def record(n, ns, **kw):
    return b"".join(trace(k, ns, duse=k % 6, pick=(k * 37) % 500, **kw) for k in range(1, n + 1))


def real_su(name, traces):
    path = os.path.join(ROOT, "testdata", name)
    with open(path, "rb") as f:
        data = f.read()
    ns = struct.unpack_from("<h", data, 114)[0]
    return data[: traces * (240 + 4 * ns)]


def write(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


small = real_su("equinor__segyio/test-data/small-lsb.su", 5)   # 5 x 50, dt 0 in the headers
rec = record(4, 60)
cut = record(3, 40)[:-300]
bad = record(2, 50, kind="bad")
neg = bytearray(record(2, 30))
struct.pack_into("<h", neg, 114, -51)
neg = bytes(neg)

# SU file access: word index, value, then the file.
for name, data in [("small-lsb", small), ("record", rec), ("cut", cut), ("nonfinite", bad),
                   ("negative-ns", neg), ("header-only", trace(1, 0))]:
    write("sufile", name + ".su", u8(85) + i16(1234) + data)
    write("sustream", name + ".su", data)

# Header rewrites: step, trace, word, value, flag, first record, table rows, then the file.
for step in range(9):
    rows = b"".join(rng(25 * r, -50) + u8(r) for r in range(3))
    params = u8(step) + rng(2, -1) + rng(86, 0) + i16(120) + u8(1) + u32(7) + u8(3) + rows
    write("headers", "step%d.su" % step, params + (rec if step != 5 else cut))
write("headers", "negative-ns.su", u8(5) + rng(2, -1) + rng(39, 0) + i16(10) + u8(1) + u32(1) + u8(0) + neg)
write("headers", "small-lsb.su", u8(4) + rng(1, -1) + rng(1, 0) + i16(1) + u8(1) + u32(1) + u8(0) + small)

# Grid CSV: separator flag, then the text.
shot = ("Channel,Rec./Trace,Depth,Channel\r\n 1,S1000G1, 2.5,P\r\n 2,S1000G2, 2.5,S11\r\n"
        " 3,\"S1000,G3\", 2.5,\"S\"\"12\"\r\n\r\n").encode()
layers = (",Depth,Layer,Tp,Ts,Vp,Vs,Density,Poisson,Shear M.,Young M.,Bulk M.\n"
          "1,5.59,1, 3.4, 14,1602,399,2.65, .46, 421, 1229, 5120.83\n").encode()
write("gridcsv", "shots.csv", u8(0) + shot)
write("gridcsv", "layers-semicolons.csv", u8(1) + layers.replace(b",", b";"))
write("gridcsv", "latin1.csv", u8(0) + "Tiefe,Géophone\r\n1,\xe9t\xe9\r\n".encode("latin-1"))

# INI: key choice, value length, value, then the file.
ini = ("; Tellurix settings\r\n[Tellurix]\r\nData_Folder=/data/survey 1/\r\nUnit = 1\r\n"
       "Path=C:\\Data\\line 1.sgy\r\nQuoted=\"hello, world\"\r\nSemi=a;b\r\n\r\n"
       "[Diagrams]\r\nspace=0.5\r\n[tellurix]\r\ndata=second\r\n").encode()
write("ini", "tellurix.ini", u8(1) + u8(6) + b"/tmp/x" + ini)
write("ini", "new-key.ini", u8(2) + u8(3) + b"'q'" + ini.replace(b"\r\n", b"\n"))
write("ini", "latin1.ini", u8(0) + u8(2) + b"42" + "[Caf\xe9]\nNom=\xe9t\xe9\n".encode("latin-1"))
write("ini", "bom-no-end.ini", u8(3) + u8(0) + b"\xef\xbb\xbf[A]\nk=v")

# Number texts: a double, decimals, then the text.
for name, v, d, text in [("plain", 12.5, 2, b"25abc"), ("exponent", 1e-5, 4, b" -1.5E-2x"),
                         ("fortran", 1e15, 0, b"1D3"), ("point", -0.5, 7, b".5"),
                         ("huge", 1.7e308, 3, b"1e999"), ("tiny", 5e-324, 20, b"+.e5")]:
    write("numbertext", name + ".txt", f64(v) + u8(d) + text)

# Project file.
write("projectfile", "survey.tlx", b"/data/rec.su\r\n/data/rec_P.su\r\n/data/rec_S.su\r\n/data/rec.CSV\r\n 50 \r\n")
write("projectfile", "quoted.tlx", b"\"C:\\Data\\a, b.su\"\n  rec_P.su  \n\n\n -12.5E+2 \n")
write("projectfile", "short.tlx", b"rec.su\r\n")


# Painters: the view, then the samples (little-endian floats).
def samples(ns, traces, bad_every=0):
    out = []
    for k in range(traces):
        for j in range(ns):
            v = (k + 1) * math.sin(0.25 * j) * math.exp(-0.01 * j)
            if bad_every and j % bad_every == 3:
                v = [float("nan"), float("inf"), -float("inf")][j % 3]
            out.append(v)
    return struct.pack("<%df" % len(out), *out)


def record_view(first, last, ns, fs, ls, wiggle, clip, eq, rev, gain10, w, h):
    return (rng(first, -5) + rng(last - first, -1) + rng(ns, 1) + rng(fs, -20) + rng(ls - fs, -1)
            + i16(1000) + u8(wiggle) + u8(clip) + u8(eq) + u8(rev) + u8(0) + rng(gain10, 0)
            + i16(20) + rng(w, 1) + rng(h, 1) + u8(1) + f64(12.5))


write("recordpainter", "area.bin", record_view(1, 6, 120, 1, 121, 0, 0, 1, 0, 10, 256, 200) + samples(120, 6))
write("recordpainter", "wiggle-clip.bin", record_view(0, 4, 200, 5, 150, 1, 1, 0, 1, 35, 200, 80)
      + samples(200, 4, 7))


def field_window(first, last, ns, fs, ls, gain10, clip, w, h, fmt, missing):
    return (rng(first, -5) + rng(last - first, -1) + rng(ns, 1) + rng(fs, -20) + rng(ls - fs, -1)
            + u8(0) + rng(gain10, 0) + u8(clip) + rng(w, 1) + rng(h, 1) + u8(fmt) + u8(missing))


write("fieldpainter", "points.bin", field_window(1, 5, 100, 1, 100, 10, 0, 256, 150, 0, 0) + samples(100, 5))
write("fieldpainter", "spans.bin", field_window(1, 4, 800, 1, 800, 20, 1, 120, 100, 0, 0) + samples(800, 4, 11))
write("fieldpainter", "polygons.bin", field_window(-1, 3, 600, 10, 900, 10, 0, 90, 60, 2, 0x10)
      + samples(600, 3))

# pressel3's section page: display type, two bytes of check boxes, the box
# texts and two prompt answers as indices into its text tables, then the file.
def section_boxes(kind, flags1, flags2, first, last, time_index):
    # Text2, Text3 (trace table); Text4 Text5 Text6 Text7 Text9 Text10 Text12 Text15 Text17
    # Text18 Text19 Text20 Text22 and the two answers (text table).
    texts = [10, 11, time_index, 6, 6, 5, 2, 6, 1, 6, 6, 6, 2, 1, 4]
    return u8(kind + 1) + u8(flags1) + u8(flags2) + u8(first) + u8(last) + bytes(texts)


write("pressel3_section", "wiggle-area.su", section_boxes(0, 0b10000101, 0b10, 0, 3, 21) + rec)
write("pressel3_section", "colour-diagrams.su", section_boxes(3, 0b11111001, 0b11, 0, 2, 21) + small)
write("pressel3_section", "grey-nonfinite.su", section_boxes(4, 0b10000011, 0b00, 0, 3, 12) + bad)
write("pressel3_section", "cut.su", section_boxes(5, 0b00001101, 0b01, 2, 0, 21) + cut)

# The programs' settings files: the reader, then the file.
write("settings", "digitizer.ini", u8(0) + b"[Digitizalisation]\r\nF1=/pics/a.bmp\r\nP2=-5\r\nP5=20\r\n"
      b"P6=3\r\nP7=2.5\r\nP8=65535\r\n")
write("settings", "voltrin.ini", u8(1) + b"[Tools]\r\nGain=25\r\nZoom=1\r\nPolarity=2\r\n[Options]\r\n"
      b"Zoom_Size=4\r\nDisplay=5\r\nFilm_Ratio=1\r\nSave_FBP_Auto=1\r\n")
write("settings", "tellurix.ini", u8(2) + b"[tellurix]\r\nfiles1=/data/a.tlx\r\nfiles2=\r\ndata=/data/\r\n"
      b"space=12.5\r\nvelocity=km/s\r\ndepth= ft \r\n")
write("settings", "pressel3.ini", u8(3) + b"[Draw_Parameter]\r\nLarge_plot=2000\r\nHaut_plot=1500\r\negal=1\r\n"
      b"[VISUAL_RASK]\r\nLangue=F\r\n")
write("settings", "colours.ini", u8(4) + b"[VISUAL_RASK]\r\n" + b"".join(
    b"Amplitude%d= %d\r\n" % (k, 65793 * (k * 15)) for k in range(1, 17)))

# The SEG-Y window's test display: scale, width, height, channels, then the file.
write("conv_wiggle", "record.su", f64(2.0) + rng(240, 1) + rng(120, 1) + rng(4, 1) + rec)
write("conv_wiggle", "nonfinite.su", f64(float("inf")) + rng(60, 1) + rng(300, 1) + rng(2, 1) + bad)
write("conv_wiggle", "small-lsb.su", f64(0.5) + rng(400, 1) + rng(50, 1) + rng(64, 1) + small)
