#!/usr/bin/env python3
"""The duplicate-definition check on two small libraries, archives or shared objects: one class
defined in both is refused, an inline function used by both is not."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verifier-symboles.py")


class VerifierSymboles(unittest.TestCase):
    def Bibliotheque(self, ADossier, ANom, ASource, AExtension):
        source = os.path.join(ADossier, ANom + ".cpp")
        objet = os.path.join(ADossier, ANom + ".o")
        bibliotheque = os.path.join(ADossier, "lib" + ANom + AExtension)
        with open(source, "w", encoding="utf-8") as fichier:
            fichier.write(ASource)
        subprocess.run(["c++", "-fPIC", "-c", source, "-o", objet], check=True)
        if AExtension == ".a":
            subprocess.run(["ar", "rcs", bibliotheque, objet], check=True)
        else:
            subprocess.run(["c++", "-shared", objet, "-o", bibliotheque], check=True)
        return bibliotheque

    def Verifier(self, ASourceA, ASourceB, AExtension):
        with tempfile.TemporaryDirectory() as dossier:
            a = self.Bibliotheque(dossier, "a", ASourceA, AExtension)
            b = self.Bibliotheque(dossier, "b", ASourceB, AExtension)
            return subprocess.run([sys.executable, SCRIPT, a, b], capture_output=True, text=True)

    def test_une_classe_definie_deux_fois_est_refusee(self):
        for extension in (".a", ".so"):
            with self.subTest(extension=extension):
                resultat = self.Verifier("struct T { T(); }; T::T() {}\nint a() { return 1; }\n",
                                         "struct T { T(); }; T::T() {}\nint b() { return 2; }\n", extension)
                self.assertEqual(resultat.returncode, 1)
                self.assertIn("T::T()", resultat.stdout)
                self.assertIn("liba" + extension, resultat.stdout)
                self.assertIn("libb" + extension, resultat.stdout)
                self.assertNotIn("_edata", resultat.stdout)

    def test_le_code_en_ligne_partage_est_admis(self):
        # A shared object that reads where its data ends gets the linker's own symbols, as the
        # GUI's libraries do through Qt.
        commun = ("inline int f(int x) { return x * 3; }\n"
                  'extern "C" char _edata, _end, __bss_start;\n')
        for extension in (".a", ".so"):
            with self.subTest(extension=extension):
                resultat = self.Verifier(commun + "int (*pa)(int) = &f; char* ea = &_edata + (&_end - &__bss_start);\n",
                                         commun + "int (*pb)(int) = &f; char* eb = &_edata + (&_end - &__bss_start);\n",
                                         extension)
                self.assertEqual(resultat.returncode, 0, resultat.stdout)


if __name__ == "__main__":
    unittest.main()
