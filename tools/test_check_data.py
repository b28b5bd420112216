"""The data-folder check: what it counts as a difference and what it leaves out."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_data  # noqa: E402


class CheckDataTest(unittest.TestCase):
    def folder(self, files):
        root = tempfile.mkdtemp(prefix="check_data_test.")
        self.addCleanup(shutil.rmtree, root)
        for rel, content in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        return root

    def test_differences(self):
        reference = check_data.digests(self.folder({"a.dat": b"1", "sub/b.dat": b"2"}))
        cases = [
            ({"a.dat": b"1", "sub/b.dat": b"2"}, []),
            ({"a.dat": b"1"}, ["missing: sub/b.dat"]),
            ({"a.dat": b"1", "sub/b.dat": b"2", "c.dat": b""}, ["not in the manifest: c.dat"]),
            ({"a.dat": b"1", "sub/b.dat": b"3"}, ["different: sub/b.dat"]),
            # The compilers' stamps and temporary folders are not data.
            ({"a.dat": b"1", "sub/b.dat": b"2", ".stamp": b"x", ".tmp/c.dat": b"y"}, []),
        ]
        for files, expected in cases:
            with self.subTest(files=sorted(files)):
                actual = check_data.digests(self.folder(files))
                self.assertEqual(check_data.compare(reference, actual), expected)

    def test_manifest_round_trip_and_malformed_lines(self):
        root = self.folder({"x.dat": b"abc"})
        with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as f:
            f.write("# comment\n%s  x.dat\n" % check_data.sha256(os.path.join(root, "x.dat")))
        self.addCleanup(os.remove, f.name)
        self.assertEqual(check_data.compare(check_data.read_manifest(f.name),
                                            check_data.digests(root)), [])
        with open(f.name, "w") as g:
            g.write("abc x.dat\n")
        with self.assertRaises(ValueError):
            check_data.read_manifest(f.name)


if __name__ == "__main__":
    unittest.main()
