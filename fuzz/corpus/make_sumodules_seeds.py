#!/usr/bin/env python3
"""Writes the seed files of the stand-in module fuzz targets (fuzz/sumodules*.cmake).

Each seed is one byte choosing the target's parameter set, then a small record:
SU traces, SEG-Y files in each sample code and byte order, SEG-D records of our own.
Run from the repository root: python3 fuzz/corpus/make_sumodules_seeds.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def su_trace(i, ns, dt=4000, trid=1):
    h = bytearray(240)
    struct.pack_into('<iiii', h, 0, i + 1, i + 1, 1000 + i // 2, i % 2 + 1)
    struct.pack_into('<i', h, 20, (i * 7) % 5 - 2)          # cdp, some negative
    struct.pack_into('<hh', h, 28, trid, 0)
    struct.pack_into('<h', h, 34, [1, -32768, 3][i % 3])     # duse
    struct.pack_into('<f', h, 48, 100.0 * i)                 # sdepth
    struct.pack_into('<h', h, 108, 8)                        # delrt
    struct.pack_into('<HH', h, 114, ns, dt)
    struct.pack_into('<ff', h, 180, 0.004 * (i + 1), 0.1)   # d1, f1
    s = struct.pack('<%df' % ns, *[math.sin(0.3 * j + i) * 100 for j in range(ns)])
    return bytes(h) + s


def segy(fmt, ns, traces, big=True):
    e = '>' if big else '<'
    text = bytes([0xC3, 0x40, 0xF1]) + bytes([0x40]) * 3197
    b = bytearray(400)
    struct.pack_into(e + 'hh', b, 16, 4000, 0)
    struct.pack_into(e + 'Hhh', b, 20, ns, 0, fmt)
    out = text + bytes(b)
    width = {1: 4, 2: 4, 3: 2, 5: 4, 8: 1}.get(fmt, 4)
    for t in range(traces):
        h = bytearray(240)
        struct.pack_into(e + 'i', h, 0, t + 1)
        struct.pack_into(e + 'h', h, 28, 1)
        struct.pack_into(e + 'HH', h, 114, ns, 4000)
        data = b''
        for j in range(ns):
            v = (t * 10 + j - 3)
            if fmt == 5:
                data += struct.pack(e + 'f', v)
            elif fmt == 3:
                data += struct.pack(e + 'h', v)
            elif fmt == 8:
                data += struct.pack('b', v)
            elif fmt == 1:
                data += struct.pack(e + 'I', 0x41100000 if v == 1 else 0xC2640000)
            else:
                data += struct.pack(e + 'i', v)
        out += bytes(h) + data
    return out


def bcd(value, digits):
    s = '%0*d' % (digits, value)
    return bytes(int(s[i:i + 2], 16) for i in range(0, digits, 2))


def segd(fmt, ns, traces, extension=True):
    gh1 = bytearray(32)
    gh1[0:2] = bcd(7, 4)
    gh1[2:4] = bcd(fmt, 4)
    gh1[10] = 0x03
    gh1[11] = 0x11
    gh1[12] = 0x26
    gh1[13:16] = bcd(11, 2) + bcd(38, 2) + bcd(35, 2)
    gh1[22] = 16
    gh1[27] = 0x01
    gh1[28] = 0x01
    gh1[30] = 0x01
    gh1[31] = 0x00
    gh2 = bytearray(32)
    gh2[10] = 2
    csd = bytearray(32)
    csd[0] = 1
    csd[1] = 1
    struct.pack_into('>HH', csd, 2, 0, ns // 2)
    csd[8:10] = bcd(traces, 4)
    csd[10] = 0x10
    out = bytes(gh1) + bytes(gh2) + bytes(csd) + bytes(32)
    for t in range(traces):
        th = bytearray(20)
        th[0:2] = bcd(7, 4)
        th[2] = 1
        th[3] = 1
        th[4:6] = bcd(t + 1, 4)
        th[9] = 1 if extension else 0
        out += bytes(th)
        if extension:
            e = bytearray(32)
            e[7:10] = struct.pack('>I', ns)[1:]
            out += bytes(e)
        if fmt == 8015:
            for g in range((ns + 3) // 4):
                out += bytes([0xF3, 0x0F]) + struct.pack('>4h', 1000, -2, 3, -32767)
        elif fmt == 8036:
            for j in range(ns):
                out += struct.pack('>i', (j - 2) * 1000)[1:]
        else:
            for j in range(ns):
                out += struct.pack('>f' if fmt == 8058 else '>i', j - 2)
    return out


def write(target, name, choice, body):
    with open(os.path.join(HERE, target, name), 'wb') as f:
        f.write(bytes([choice]) + body)


def main():
    su = b''.join(su_trace(i, 16) for i in range(3))
    names = ['sushw', 'sushw_bare', 'suwind_key', 'suwind_gate', 'suwind_skip', 'suwind_count',
             'suwind_desc', 'susort', 'susort_keys', 'segyclean', 'segyhdrs_ns', 'segyhdrs',
             'segywrite', 'segywrite_ieee', 'suresamp_nt', 'suresamp', 'suxcor', 'suxcor_vib',
             'suxcor_self']
    for i, name in enumerate(names):
        body = su
        if name.startswith('segywrite'):
            body = b''.join(su_trace(k, 4) for k in range(3))
        if name == 'suwind_gate':
            body = b''.join(su_trace(k, 16, trid=130 if k == 0 else 1) for k in range(3))
        write('sumodules', name + '.su', i, body)
    write('sumodules', 'cut.su', 2, su[:-7])
    for fmt in (1, 2, 3, 5, 8):
        write('sumodules_segy', 'format%d_msb.sgy' % fmt, 0, segy(fmt, 4, 2, True))
        write('sumodules_segy', 'format%d_lsb.sgy' % fmt, 1, segy(fmt, 4, 2, False))
    write('sumodules_segy', 'format4_over.sgy', 4, segy(4, 4, 2, True))
    write('sumodules_segy', 'conv0.sgy', 2, segy(3, 4, 2, True))
    write('sumodules_segy', 'quickflip.sgy', 8, segy(1, 4, 3, True))
    cut = segy(1, 4, 2, True)
    write('sumodules_segy', 'cut.sgy', 6, cut[:-9])
    for fmt in (8015, 8036, 8038, 8058):
        write('sumodules_segd', 'r%d.segd' % fmt, 0, segd(fmt, 8, 2))
    write('sumodules_segd', 'times.segd', 1, segd(8036, 5, 1, extension=False))
    write('sumodules_segd', 'two.segd', 0, segd(8058, 4, 1) + segd(8058, 4, 2))


if __name__ == '__main__':
    main()
