"""The build time in a program is the time of its link: a small project built with
cmake/build_datum.cmake, whose program prints its BUILD_DATUM.

    python3 build_datum_test.py --quellen <source dir of the game> [unittest arguments]

Checked: the stamp is the time of the first build; a build with nothing to do does nothing and
leaves it; changing a source of a library the program links relinks it with a newer stamp; and
with SOURCE_DATE_EPOCH set the stamp is that time.
"""

import argparse
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

QUELLEN = None

PROJEKT = """cmake_minimum_required(VERSION 3.25)
project(stempel CXX)
include({modul})
add_library(teil STATIC teil.cpp)
add_executable(stempel main.cpp)
target_link_libraries(stempel PRIVATE teil)
sudoku_build_datum(stempel)
"""

MAIN = """#include <cstdio>
extern const char BUILD_DATUM[];
int teil();
int main() { std::printf("%s\\n", BUILD_DATUM); return teil(); }
"""


def umgebung(epoche=None):
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    if epoche is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoche)
    return env


class BuildDatumTest(unittest.TestCase):

    def setUp(self):
        self.ordner = tempfile.mkdtemp(prefix="sudoku-build-datum-")
        self.addCleanup(shutil.rmtree, self.ordner, ignore_errors=True)
        self.quelle = os.path.join(self.ordner, "quelle")
        self.bau = os.path.join(self.ordner, "bau")
        os.makedirs(self.quelle)
        modul = os.path.join(QUELLEN, "cmake", "build_datum.cmake")
        self.schreiben("CMakeLists.txt", PROJEKT.format(modul=modul))
        self.schreiben("main.cpp", MAIN)
        self.schreiben("teil.cpp", "int teil() { return 0; }\n")

    def schreiben(self, name, text):
        with open(os.path.join(self.quelle, name), "w") as f:
            f.write(text)

    def bauen(self, epoche=None):
        ergebnis = subprocess.run(["cmake", "--build", self.bau], env=umgebung(epoche), capture_output=True,
                                  text=True, timeout=300)
        self.assertEqual(ergebnis.returncode, 0, ergebnis.stdout + ergebnis.stderr)
        return ergebnis.stdout

    def stempel(self):
        ausgabe = subprocess.run([os.path.join(self.bau, "stempel")], capture_output=True, text=True,
                                 timeout=60, check=True).stdout.strip()
        return datetime.datetime.strptime(ausgabe, "%Y-%m-%d %H:%M:%S UTC").replace(tzinfo=datetime.timezone.utc)

    @staticmethod
    def naechste_sekunde():
        """Waits until the clock has passed a whole second, so a new stamp must differ."""
        time.sleep(1.1)

    def test_stempel_ist_die_zeit_des_linkens(self):
        # Configured, then built some seconds later: the stamp is the build's, not the configure's.
        subprocess.run(["cmake", "-S", self.quelle, "-B", self.bau, "-G", "Ninja"], env=umgebung(),
                       capture_output=True, check=True, timeout=300)
        self.naechste_sekunde()
        self.naechste_sekunde()
        vor_dem_bau = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
        self.bauen()
        erster = self.stempel()
        self.assertGreaterEqual(erster, vor_dem_bau)
        self.assertLessEqual(erster, datetime.datetime.now(datetime.timezone.utc))

        # Nothing changed: nothing is done, the stamp stays.
        self.naechste_sekunde()
        self.assertIn("no work to do", self.bauen())
        self.assertEqual(self.stempel(), erster)

        # A library source changed: the program is relinked, with the time of that link.
        self.schreiben("teil.cpp", "int teil() { return 0; } // changed\n")
        vor_dem_bau = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
        self.bauen()
        zweiter = self.stempel()
        self.assertGreater(zweiter, erster)
        self.assertGreaterEqual(zweiter, vor_dem_bau)

        # The program's own source changed, under SOURCE_DATE_EPOCH: exactly that time.
        self.schreiben("main.cpp", MAIN + "// changed\n")
        self.bauen(epoche=1700000000)
        self.assertEqual(self.stempel(), datetime.datetime(2023, 11, 14, 22, 13, 20, tzinfo=datetime.timezone.utc))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--quellen", required=True)
    argumente, rest = parser.parse_known_args()
    QUELLEN = os.path.abspath(argumente.quellen)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
