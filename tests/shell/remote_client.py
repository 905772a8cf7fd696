"""A request to the running program through its remote-control socket."""

import socket
import struct

from x_display import DEADLINE


def client_request(path, number, text):
    """One request through the remote-control socket; its answer."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(DEADLINE)
        s.connect(path)
        s.sendall(struct.pack("<iI", number, len(text)) + text)
        answer = b""
        while len(answer) < 8:
            part = s.recv(8 - len(answer))
            if not part:
                break
            answer += part
    return struct.unpack("<ii", answer) if len(answer) == 8 else None
