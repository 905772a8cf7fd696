"""What the program benchmarks share: the processor time the program
spends on a piece of work (the program itself is started as the program's
tests start it, program_run.program_on)."""
import os
import signal
import subprocess
import time


def cpu_seconds(pid):
    """User and system time of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class CpuClock:
    """The processor time a process spends from start() to stop(), its
    threads too: perf's task-clock (to the microsecond) where perf may
    watch the process, else the kernel's counts of clock ticks."""

    def __init__(self, pid, folder):
        self.pid = pid
        self.out = os.path.join(folder, "task-clock")
        self.perf = None
        self.ticks = None

    def start(self):
        try:
            self.perf = subprocess.Popen(["perf", "stat", "-e", "task-clock", "-x", ",", "-p", str(self.pid),
                                          "-o", self.out], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # perf counts from the moment it is attached to every thread.
            time.sleep(0.3)
            if self.perf.poll() is not None:
                self.perf = None
        except OSError:
            self.perf = None
        self.ticks = cpu_seconds(self.pid)

    def stop(self):
        ticks = cpu_seconds(self.pid) - self.ticks
        if self.perf is None:
            return ticks
        self.perf.send_signal(signal.SIGINT)
        self.perf.wait()
        with open(self.out) as f:
            for line in f:
                fields = line.split(",")
                if len(fields) > 2 and fields[2] == "task-clock" and fields[0] not in ("", "<not counted>"):
                    return float(fields[0]) / 1000
        return ticks
