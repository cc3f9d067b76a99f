#!/usr/bin/env python3
"""Runs the web frame page (tools/web_frame) in Debian's headless Chromium,
served on 127.0.0.1, reads the pictures it prints to the console, writes them
as web_NAME.png beside the Linux tool's NAME.png with a difference picture
(diff_NAME.png: each channel's difference times 16) and prints for each shot
the share of pixels within one and two levels on every channel and the mean
difference per channel. Called by scripts/web-frame.sh:
    web_frame_compare.py PAGE_DIR SHOTS_DIR [SHOT.png ...]
Exits 1 when the page gives no picture of a shot asked for, or when a shot's
share of pixels within two levels is below VILAROTA_WEB_FRAME_BOUND (a
fraction; unset, nothing is bounded)."""
import base64
import functools
import http.server
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

TIMEOUT = 600  # seconds for the whole page on a loaded machine


def read_png(path):
    """8-bit RGB or RGBA PNG -> (width, height, RGB rows top first)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, width = 8, b"", 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6) or body[12] != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, b"".join(rows)


def write_png(path, width, height, rgb):
    """RGB rows top first -> PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def flipped(width, height, rgb):
    stride = width * 3
    return b"".join(rgb[y * stride:(y + 1) * stride] for y in reversed(range(height)))


def serve(folder):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_pictures(page_dir, shots):
    """Runs the page for the shots named (all when none) and returns
    {name: (width, height, RGB rows top first)} in the page's order."""
    server = serve(page_dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/web_frame.html?{','.join(shots)}"
    console = re.compile(r'CONSOLE[^\]]*\] "(.*)", source: ')
    pictures, current, pieces = {}, None, []
    with tempfile.TemporaryDirectory() as profile:
        browser = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--enable-logging=stderr", "--v=0", f"--user-data-dir={profile}", "--no-first-run",
             "--window-size=800,600", url],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        timer = threading.Timer(TIMEOUT, browser.kill)
        timer.start()
        try:
            for line in browser.stderr:
                match = console.search(line)
                if not match:
                    continue
                message = match.group(1)
                if message.startswith("shot "):
                    _, current, width, height = message.split()
                    pieces = []
                elif message.startswith("pixels ") and current:
                    pieces.append(base64.b64decode(message[7:]))
                elif message.startswith("end ") and current:
                    pictures[current] = (int(width), int(height),
                                         flipped(int(width), int(height), b"".join(pieces)))
                    current = None
                elif message == "done":
                    break
                else:
                    print(f"page: {message}")
        finally:
            timer.cancel()
            browser.kill()
            browser.wait()
            server.shutdown()
    return pictures


def compare(linux, web):
    """Share within one and two levels (every channel of a pixel), mean
    difference per channel, and the difference picture."""
    within1 = within2 = total = 0
    diff = bytearray(len(linux))
    for i in range(0, len(linux), 3):
        d = max(abs(linux[i] - web[i]), abs(linux[i + 1] - web[i + 1]), abs(linux[i + 2] - web[i + 2]))
        within1 += d <= 1
        within2 += d <= 2
        for k in range(3):
            c = abs(linux[i + k] - web[i + k])
            total += c
            diff[i + k] = min(255, c * 16)
    pixels = len(linux) // 3
    return within1 / pixels, within2 / pixels, total / len(linux), bytes(diff)


def main():
    page_dir, shots_dir, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    started = time.monotonic()
    pictures = page_pictures(page_dir, wanted)
    wanted = wanted or list(pictures)
    print(f"page: {len(pictures)} pictures in {time.monotonic() - started:.1f} s")
    bound = float(os.environ.get("VILAROTA_WEB_FRAME_BOUND", "0"))
    missing = 0
    print(f"{'shot':24} {'within 1':>9} {'within 2':>9} {'mean':>6}")
    for name in wanted:
        if name not in pictures:
            print(f"{name:24} no picture from the page")
            missing += 1
            continue
        width, height, web = pictures[name]
        lw, lh, linux = read_png(os.path.join(shots_dir, name))
        if (lw, lh) != (width, height):
            print(f"{name:24} sizes differ: Linux {lw}x{lh}, web {width}x{height}")
            missing += 1
            continue
        one, two, mean, diff = compare(linux, web)
        write_png(os.path.join(shots_dir, "web_" + name), width, height, web)
        write_png(os.path.join(shots_dir, "diff_" + name), width, height, diff)
        below = two < bound
        missing += below
        print(f"{name:24} {one:9.2%} {two:9.2%} {mean:6.2f}" + (f"  below {bound:.2%}" if below else ""))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
