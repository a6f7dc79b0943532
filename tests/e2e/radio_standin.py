#!/usr/bin/env python3
"""Plays an EnOcean USB gateway on a pseudo-terminal, so that the Learn devices and Monitor windows
have senders and live telegrams to show without hardware.

    radio_standin.py NAME_FILE [SECONDS]

Writes the name of the terminal's program side to NAME_FILE; the program opens it as its serial
port. While a program holds the port, the stand-in answers its questions for the stick's version
and base ID, sends a round of teach-in telegrams once per opening, and then a round of data
telegrams every half second. Ends after SECONDS (300 unless given) or on SIGTERM.
"""

import os
import select
import signal
import sys
import time


def crc8(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def frame(packet_type, data, optional=b""):
    header = bytes([len(data) >> 8, len(data) & 0xFF, len(optional), packet_type])
    return b"\x55" + header + bytes([crc8(header)]) + data + optional + bytes([crc8(data + optional)])


def radio(rorg_and_data, sender, dbm, status=0x00):
    """A radio telegram as the stick hands it on: one sub-telegram, broadcast, the signal strength."""
    data = bytes.fromhex(rorg_and_data) + sender.to_bytes(4, "big") + bytes([status])
    return frame(0x01, data, bytes([1, 0xFF, 0xFF, 0xFF, 0xFF, -dbm, 0]))


# The stick's answers: version (application 2.11.1.0, API 2.6.3.0, chip ID, description) and base ID.
VERSION = frame(0x02, bytes.fromhex("00 020b0100 02060300 0180abcd 45078201") + b"GATEWAYCTRL".ljust(16, b"\0"))
BASE_ID = frame(0x02, bytes.fromhex("00ff800000"))
NOT_SUPPORTED = frame(0x02, b"\x02")

# Once per opening: what a commissioning walk through a plant room hears.
TEACH_INS = [
    radio("a5 082fff80", 0x0504A1B2, -58),  # 4BS teach-in of A5-02-05 with its profile
    radio("a5 10080b80", 0x0505C7E1, -66),  # 4BS teach-in of A5-04-01 with its profile
    radio("d5 00", 0x0581C3D4, -71),  # 1BS teach-in of a window contact
    radio("d4 a0ff46000001d2", 0x0419E0F3, -63),  # UTE teach-in of D2-01-00
    radio("f6 30", 0xFEFBF71C, -60, 0x30),  # a rocker: RPS has no teach-in, its ID is learned
    radio("a5 00007308", 0x01A2B3C4, -55),  # a device the configuration already has, sending data
    radio("f6 10", 0xFEE01234, -93, 0x30),  # the neighbour's rocker at the edge of reach
]


def data_round(n):
    """Live values that move a little from round to round, so the monitor shows a changing list."""
    temp = 0x80 + (n % 5)  # about 20 °C, read as A5-02-05 falling and A5-04-01 rising
    hum = 0x73 + (n % 3)  # about 46 %
    telegrams = [radio("a5 00%02x%02x08" % (hum, temp), 0x01A2B3C4, -54 - n % 3)]
    if n % 2 == 0:
        telegrams.append(radio("f6 %02x" % (0x30 if n % 4 == 0 else 0x00), 0xFEFBF71C, -61, 0x30))
    if n % 3 == 0:
        telegrams.append(radio("d5 %02x" % (0x09 if n % 6 == 0 else 0x08), 0x0581C3D4, -70))
    return b"".join(telegrams)


def answers(buffer):
    """The answers to the command frames in buffer, and what remains of an incomplete frame."""
    out = b""
    while True:
        start = buffer.find(b"\x55")
        if start < 0:
            return out, b""
        buffer = buffer[start:]
        if len(buffer) < 6:
            return out, buffer
        length = (buffer[1] << 8) | buffer[2]
        total = 6 + length + buffer[3] + 1
        if crc8(buffer[1:5]) != buffer[5]:
            buffer = buffer[1:]
            continue
        if len(buffer) < total:
            return out, buffer
        if buffer[4] == 0x05 and length > 0:
            out += {0x03: VERSION, 0x08: BASE_ID}.get(buffer[6], NOT_SUPPORTED)
        buffer = buffer[total:]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 300.0
    master, slave = os.openpty()
    name = os.ttyname(slave)
    # Only the program holds the terminal's other side, so that its closing shows here as a hang-up.
    os.close(slave)
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write(name + "\n")
    os.replace(sys.argv[1] + ".tmp", sys.argv[1])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

    end = time.monotonic() + seconds
    poller = select.poll()
    poller.register(master, select.POLLIN)
    pending = b""
    opened = False  # a program holds the port and has asked its questions
    rounds = 0
    next_round = 0.0
    while time.monotonic() < end:
        events = dict(poller.poll(100))
        if events.get(master, 0) & select.POLLHUP:
            opened, pending = False, b""
            time.sleep(0.1)
            continue
        if events.get(master, 0) & select.POLLIN:
            try:
                pending += os.read(master, 256)
            except OSError:
                continue
            reply, pending = answers(pending)
            if reply:
                os.write(master, reply)
                if not opened:
                    opened = True
                    time.sleep(0.2)
                    os.write(master, b"".join(TEACH_INS))
                    next_round = time.monotonic() + 0.5
        if opened and time.monotonic() >= next_round:
            os.write(master, data_round(rounds))
            rounds += 1
            next_round = time.monotonic() + 0.5


if __name__ == "__main__":
    main()
