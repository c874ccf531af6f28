#!/usr/bin/python3
"""The browser build's font subsets: each listed face is the family it names, keeps every character its
languages' texts, numbers and prices can show, and sheds the rest; complex scripts keep their shaping."""
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import subset_fonts  # noqa: E402


class FontSubsetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = cls.tmp.name
        subprocess.run([sys.executable, os.path.join(ROOT, "tools/web/subset_fonts.py"),
                        "--list", os.path.join(ROOT, "web/fonts.txt"), "--tex", os.path.join(ROOT, "resources/tex"),
                        "--out", os.path.join(cls.out, "res"), "--licences", os.path.join(cls.out, "site"),
                        "--python", sys.executable], check=True)
        cls.faces = subset_fonts.read_list(os.path.join(ROOT, "web/fonts.txt"))
        cls.tex = os.path.join(ROOT, "resources/tex")
        cls.languages = sorted(n[:-4] for n in os.listdir(cls.tex) if n.endswith(".txt"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def subset(self, face):
        return TTFont(os.path.join(self.out, "res/fonts/web", subset_fonts.file_name(face["family"])))

    def test_each_file_holds_the_family_and_weight_it_is_named_after(self):
        for face in self.faces:
            family, bold = face["family"], face["family"].endswith(" Bold")
            if bold:
                family = family[:-len(" Bold")]
            with self.subTest(face["family"]):
                for font in (TTFont(face["file"], fontNumber=face["index"], lazy=True), self.subset(face)):
                    # Some name tables carry the weight in the family ("NanumSquareRound Regular").
                    named = font["name"].getBestFamilyName()
                    for weight in (" Regular", " Bold"):
                        named = named[:-len(weight)] if named.endswith(weight) else named
                    self.assertEqual(named, family)
                    self.assertEqual(font["OS/2"].usWeightClass >= 600, bold)

    def test_every_character_its_languages_show_is_kept(self):
        prices = "0123456789.,$€£¥₩₹₫฿₺₽ "
        for face in self.faces:
            uses = self.languages if face["languages"] == ["all"] else face["languages"]
            original = set(TTFont(face["file"], fontNumber=face["index"], lazy=True).getBestCmap())
            kept = set(self.subset(face).getBestCmap())
            for lang in uses:
                with self.subTest(face=face["family"], lang=lang):
                    wanted = subset_fonts.text_characters(self.tex, lang) | set(prices)
                    # What the face never had, no subset can hold; those fall back to another face.
                    missing = sorted(c for c in wanted if ord(c) in original and ord(c) not in kept)
                    self.assertEqual(missing, [])

    def test_a_subset_sheds_what_no_text_uses(self):
        cases = [
            # family, a character the face has that none of its languages' texts use
            ("Noto Sans CJK JP", "鬱"),
            ("NanumGothic", "똠"),
            ("DejaVu Sans", "♞"),
        ]
        for family, ch in cases:
            with self.subTest(family):
                face = next(f for f in self.faces if f["family"] == family)
                self.assertIn(ord(ch), TTFont(face["file"], fontNumber=face["index"], lazy=True).getBestCmap())
                self.assertNotIn(ord(ch), self.subset(face).getBestCmap())
                size = os.path.getsize(os.path.join(self.out, "res/fonts/web", subset_fonts.file_name(family)))
                self.assertLess(size, 200_000)

    def test_complex_scripts_keep_their_shaping_rules(self):
        for family, script in [("Waree", "thai"), ("Lohit Devanagari", "dev2"), ("NanumGothic", "hang")]:
            with self.subTest(family):
                face = next(f for f in self.faces if f["family"] == family)
                original = TTFont(face["file"], fontNumber=face["index"])
                font = self.subset(face)
                for table in ("GSUB", "GPOS"):
                    if table not in original or not any(
                            r.ScriptTag == script for r in original[table].table.ScriptList.ScriptRecord):
                        continue
                    self.assertIn(table, font)
                    tags = {r.ScriptTag for r in font[table].table.ScriptList.ScriptRecord}
                    self.assertIn(script, tags, table)
                    self.assertGreater(font[table].table.LookupList.LookupCount, 0, table)

    def test_licences_ship_beside_the_fonts_outside_the_packages(self):
        for face in self.faces:
            name = subset_fonts.file_name(face["family"])[:-4] + ".LICENSE.txt"
            with self.subTest(face["family"]):
                with open(os.path.join(self.out, "site/fonts/web", name), encoding="utf-8") as f:
                    text = f.read()
                self.assertIn(face["family"], text.splitlines()[0])
                self.assertIn("Copyright", text)
                self.assertFalse(os.path.exists(os.path.join(self.out, "res/fonts/web", name)))

if __name__ == "__main__":
    unittest.main()
