"""How scripts/fuzz counts the inputs of its libFuzzer workers: every
worker's, also of one that ended at a finding.
    worker_runs_test.py <fuzz/worker_runs.awk>"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

COUNTER = sys.argv.pop(1)

ENDED = """INFO: Seed: 1911
#2\tINITED cov: 5120 ft: 9001 corp: 2/622b exec/s: 0 rss: 61Mb
#16384\tpulse  cov: 6000 ft: 11000 corp: 90/4Kb lim: 329 exec/s: 40 rss: 301Mb
#31088\tDONE   cov: 6101 ft: 11230 corp: 97/5Kb lim: 329 exec/s: 17 rss: 310Mb
Done 31088 runs in 1801 second(s)
stat::number_of_executed_units: 31088
stat::average_exec_per_sec:     17
"""

CRASHED = """INFO: Seed: 1912
#2\tINITED cov: 5120 ft: 9001 corp: 2/622b exec/s: 0 rss: 61Mb
#16384\tpulse  cov: 6000 ft: 11000 corp: 90/4Kb lim: 329 exec/s: 40 rss: 301Mb
#30190\tNEW    cov: 6090 ft: 11200 corp: 95/5Kb lim: 329 exec/s: 17 rss: 305Mb L: 91/329 MS: 1 InsertByte-
model_open: the tree differs after a save:
==4242== ERROR: libFuzzer: deadly signal
MS: 2 ChangeByte-CopyPart-; base unit: 0123456789abcdef
artifact_prefix='build/fuzz/artifacts/model_open/'; Test unit written to crash-0123
stat::number_of_executed_units: 30211
stat::average_exec_per_sec:     16
"""

# Killed before it could say its count: its last status line stands.
KILLED = """#2\tINITED cov: 5120 ft: 9001 corp: 2/622b exec/s: 0 rss: 61Mb
#8192\tpulse  cov: 5900 ft: 10000 corp: 80/4Kb lim: 200 exec/s: 40 rss: 290Mb
==4243== ERROR: AddressSanitizer: heap-buffer-overflow
"""


class WorkerRuns(unittest.TestCase):
    def count(self, *logs):
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for i, text in enumerate(logs):
                path = pathlib.Path(folder) / f"fuzz-{i}.log"
                path.write_text(text)
                paths.append(str(path))
            done = subprocess.run(["awk", "-f", COUNTER, *paths], capture_output=True, text=True, check=True)
            return done.stdout.split()

    def test_every_worker_counts(self):
        cases = [
            ("one ended, one at a finding", (ENDED, CRASHED), ["61299", "31088", "30211"]),
            ("both at findings", (CRASHED, CRASHED), ["60422", "30211", "30211"]),
            ("one killed before its count", (ENDED, KILLED), ["39280", "31088", "8192"]),
            ("one that ran nothing", (ENDED, ""), ["31088", "31088", "0"]),
        ]
        for name, logs, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.count(*logs), expected)


if __name__ == "__main__":
    unittest.main()
