#!/usr/bin/env python3
"""Times files through the Linux spooler's raw queue to a local socket sink
beside the same bytes sent straight into that sink, and prints them beside
this system's print command and its raw pipe (from bench_monitor's JSON).

Run by bench/peer-spooler, which starts the spooler daemon and makes the
queue; not meant to be run alone.
  peer_spooler.py SERVER OURS_JSON SIZE...
"""
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time


class Sink:
    """Counts what each connection brings and when its last byte came."""

    def __init__(self):
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(8)
        self.port = self.server.getsockname()[1]
        self.done = []
        self.changed = threading.Condition()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            connection, _ = self.server.accept()
            count, last = 0, time.monotonic()
            while True:
                chunk = connection.recv(1 << 20)
                if not chunk:
                    break
                count += len(chunk)
                last = time.monotonic()
            connection.close()
            with self.changed:
                self.done.append((count, last))
                self.changed.notify_all()

    def wait(self, index, timeout=120):
        with self.changed:
            if not self.changed.wait_for(lambda: len(self.done) > index, timeout):
                raise SystemExit("peer_spooler: the sink got no job")
            return self.done[index]


def repetitions(size):
    return 9 if size <= (16 << 20) else 5


def time_peer(sink, server, path, size):
    """Medians in ms: the raw send and the spooler's queue, to the last byte."""
    env = dict(os.environ, CUPS_SERVER=server)
    raw, queued = [], []
    with open(path, "rb") as file:
        data = file.read()
    for _ in range(repetitions(size)):
        index = len(sink.done)
        start = time.monotonic()
        with socket.create_connection(("127.0.0.1", sink.port)) as connection:
            connection.sendall(data)
        count, last = sink.wait(index)
        if count != size:
            raise SystemExit(f"peer_spooler: the sink got {count} of {size} bytes")
        raw.append((last - start) * 1000)

        index = len(sink.done)
        start = time.monotonic()
        subprocess.run(["lp", "-d", "peer", "-o", "raw", path], env=env, check=True, capture_output=True)
        count, last = sink.wait(index)
        if count != size:
            raise SystemExit(f"peer_spooler: the queue delivered {count} of {size} bytes")
        queued.append((last - start) * 1000)
    return statistics.median(raw), statistics.median(queued)


def ours(json_path):
    """Medians in ms of RawPipe/N and PrintCommand/N by size."""
    with open(json_path) as file:
        report = json.load(file)
    found = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name, size = run["run_name"].split("/")[:2]  # name/size/real_time
        found[(name, int(size))] = run["real_time"]
    return found


def main():
    server, ours_json = sys.argv[1:3]
    sizes = [int(each) for each in sys.argv[3:]]
    sink = Sink()
    # The queue is made now that the sink's port is known.
    subprocess.run(["lpadmin", "-p", "peer", "-E", "-v", f"socket://127.0.0.1:{sink.port}"],
                   env=dict(os.environ, CUPS_SERVER=server), check=True, capture_output=True)
    ours_found = ours(ours_json)
    print(f"{'size':>8} | {'spooler raw':>11} {'spooler':>9} {'ratio':>5} | "
          f"{'our raw':>9} {'pnqtprint':>9} {'ratio':>5} | {'ours vs spooler':>15}")
    with tempfile.TemporaryDirectory() as folder:
        for size in sizes:
            path = os.path.join(folder, f"job-{size}")
            with open(path, "wb") as file:
                file.write(os.urandom(size))
            peer_raw, peer_queue = time_peer(sink, server, path, size)
            our_raw = ours_found.get(("RawPipe", size), float("nan"))
            our_print = ours_found.get(("PrintCommand", size), float("nan"))
            label = f"{size >> 20} MiB" if size >= (1 << 20) else f"{size >> 10} KiB"
            print(f"{label:>8} | {peer_raw:9.2f}ms {peer_queue:7.2f}ms {peer_raw / peer_queue:5.2f} | "
                  f"{our_raw:7.2f}ms {our_print:7.2f}ms {our_raw / our_print:5.2f} | "
                  f"{peer_queue / our_print:13.2f} x")


if __name__ == "__main__":
    main()
