#!/usr/bin/env python3
"""The duplicate-definition check on two small libraries: one class defined in both is refused,
an inline function used by both is not."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verifier-symboles.py")


class VerifierSymboles(unittest.TestCase):
    def Bibliotheque(self, ADossier, ANom, ASource):
        source = os.path.join(ADossier, ANom + ".cpp")
        objet = os.path.join(ADossier, ANom + ".o")
        archive = os.path.join(ADossier, "lib" + ANom + ".a")
        with open(source, "w", encoding="utf-8") as fichier:
            fichier.write(ASource)
        subprocess.run(["c++", "-c", source, "-o", objet], check=True)
        subprocess.run(["ar", "rcs", archive, objet], check=True)
        return archive

    def Verifier(self, ASourceA, ASourceB):
        with tempfile.TemporaryDirectory() as dossier:
            a = self.Bibliotheque(dossier, "a", ASourceA)
            b = self.Bibliotheque(dossier, "b", ASourceB)
            return subprocess.run([sys.executable, SCRIPT, a, b], capture_output=True, text=True)

    def test_une_classe_definie_deux_fois_est_refusee(self):
        resultat = self.Verifier("struct T { T(); }; T::T() {}\nint a() { return 1; }\n",
                                 "struct T { T(); }; T::T() {}\nint b() { return 2; }\n")
        self.assertEqual(resultat.returncode, 1)
        self.assertIn("T::T()", resultat.stdout)
        self.assertIn("liba.a", resultat.stdout)
        self.assertIn("libb.a", resultat.stdout)

    def test_le_code_en_ligne_partage_est_admis(self):
        commun = "inline int f(int x) { return x * 3; }\n"
        resultat = self.Verifier(commun + "int (*pa)(int) = &f;\n", commun + "int (*pb)(int) = &f;\n")
        self.assertEqual(resultat.returncode, 0, resultat.stdout)


if __name__ == "__main__":
    unittest.main()
