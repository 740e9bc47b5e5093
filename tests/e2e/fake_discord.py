"""A stand-in for the Discord client's IPC socket, run as a process of its own
so that a test can kill it as the system would kill Discord.

    from fake_discord import FakeDiscord
    discord = FakeDiscord(folder)              # listens on folder/discord-ipc-0
    discord.last_activity()                    # what the app last showed
    discord.kill()                             # SIGKILL: the socket file stays behind

How the peer behaves is one row of BEHAVIOURS: "ready" is a sound Discord,
the others misbehave (garbage frames, a handshake never answered, a peer that
stops reading). Every connection, frame and hang-up is written to a log with
the system's monotonic time, which this module reads back.

As a program: fake_discord.py SOCKET BEHAVIOUR LOG (prints "ready" once listening).
"""
import json
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

READY = {"cmd": "DISPATCH", "evt": "READY", "nonce": None,
         "data": {"v": 1, "user": {"id": "1", "username": "prova"}}}


def frame(opcode, payload):
    body = payload if isinstance(payload, bytes) else json.dumps(payload).encode()
    return struct.pack("<II", opcode, len(body)) + body


# answer: sent for each handshake (None: never answered).
# later: sent once the first activity has arrived.
# deaf: reads nothing after the handshake.
BEHAVIOURS = {
    "ready": {"answer": frame(1, READY)},
    "bad_opcode": {"answer": frame(7, READY)},
    "huge_length": {"answer": frame(1, READY),
                    "later": struct.pack("<II", 1, 0x7FFFFFFF) + b'{"cmd":'},
    "not_json": {"answer": frame(1, READY), "later": frame(1, b"\x01\x02 ???")},
    "silent": {"answer": None},
    "deaf": {"answer": frame(1, READY), "deaf": True},
}


# -- the peer process ----------------------------------------------------------
class _Peer:
    def __init__(self, behaviour, log_path):
        self.behaviour = BEHAVIOURS[behaviour]
        self.log = open(log_path, "a", buffering=1)
        self.lock = threading.Lock()
        self.connections = 0

    def note(self, connection, event, **fields):
        with self.lock:
            self.log.write(json.dumps({"t": time.monotonic(), "conn": connection,
                                       "event": event, **fields}) + "\n")

    def serve(self, server):
        server.listen(4)
        print("ready", flush=True)
        while True:
            connection, _ = server.accept()
            self.connections += 1
            threading.Thread(target=self.talk, args=(connection, self.connections),
                             daemon=True).start()

    @staticmethod
    def read(connection, size):
        data = b""
        while len(data) < size:
            try:
                chunk = connection.recv(size - len(data))
            except ConnectionResetError:  # the app closed with our answer unread
                return None
            if not chunk:
                return None
            data += chunk
        return data

    def talk(self, connection, number):
        self.note(number, "connect")
        with connection:
            activities = 0
            while True:
                header = self.read(connection, 8)
                if header is None:
                    break
                opcode, length = struct.unpack("<II", header)
                body = self.read(connection, length)
                if body is None:
                    break
                self.note(number, "frame", opcode=opcode, payload=json.loads(body.decode()))
                if opcode == 0 and self.behaviour["answer"] is not None:
                    if not self.send(connection, self.behaviour["answer"]):
                        break
                    if self.behaviour.get("deaf"):
                        self.wait_for_hang_up(connection)
                        break
                if opcode == 1:
                    activities += 1
                    if activities == 1 and "later" in self.behaviour:
                        if not self.send(connection, self.behaviour["later"]):
                            break
        self.note(number, "hang-up")

    @staticmethod
    def send(connection, data):
        try:
            connection.sendall(data)
            return True
        except OSError:  # the app has gone
            return False

    @staticmethod
    def wait_for_hang_up(connection):
        # Without reading: the app's frames pile up until it gives up and closes.
        # Only hang-ups and errors are asked for, so any answer is one.
        watch = select.poll()
        watch.register(connection, select.POLLRDHUP)
        watch.poll()


def main(path, behaviour, log_path):
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    mine = os.stat(path).st_ino
    try:
        _Peer(behaviour, log_path).serve(server)
    finally:
        # A later peer may have taken the name over.
        if os.path.exists(path) and os.stat(path).st_ino == mine:
            os.unlink(path)


# -- the test's side -----------------------------------------------------------
class FakeDiscord:
    """Starts a peer listening on folder/discord-ipc-0 with one of BEHAVIOURS.
    A socket file a killed peer left behind is replaced, as Discord does."""

    def __init__(self, folder, behaviour="ready", timeout=10):
        self.path = os.path.join(folder, "discord-ipc-0")
        self.behaviour = behaviour
        self.log_path = os.path.join(folder, f"fake-discord-{time.monotonic_ns()}.jsonl")
        if os.path.exists(self.path):
            os.unlink(self.path)
        self.process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), self.path, behaviour, self.log_path],
            stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready or self.process.stdout.readline().strip() != "ready":
            self.kill()
            raise AssertionError(f"fake Discord ({behaviour}) did not start")

    def kill(self):
        """Ends the peer at once (SIGKILL): its connections drop, its socket file stays."""
        self.process.kill()
        self.process.wait(timeout=10)
        self.process.stdout.close()

    def close(self):
        """Ends a peer still running; it removes its socket file itself."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
            self.process.stdout.close()

    def events(self, kind=None):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path) as log:
            lines = [json.loads(line) for line in log if line.endswith("\n")]
        return [e for e in lines if kind is None or e["event"] == kind]

    def connection_times(self):
        return [e["t"] for e in self.events("connect")]

    def hang_up_times(self):
        return [e["t"] for e in self.events("hang-up")]

    def frames(self):
        return [(e["opcode"], e["payload"]) for e in self.events("frame")]

    def handshakes(self):
        return [payload for opcode, payload in self.frames() if opcode == 0]

    def set_activity_messages(self):
        return [payload for opcode, payload in self.frames()
                if opcode == 1 and payload.get("cmd") == "SET_ACTIVITY"]

    def last_activity(self):
        messages = self.set_activity_messages()
        return messages[-1]["args"]["activity"] if messages else None


if __name__ == "__main__":
    main(*sys.argv[1:4])
