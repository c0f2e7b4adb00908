#!/usr/bin/env python3
"""The resource generator on small manifests: duplicates, missing files and names in any case."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generer-ressources.py")


class GenererRessources(unittest.TestCase):
    def Generer(self, AManifestes):
        with tempfile.TemporaryDirectory() as racine:
            dossiers = []
            for dossier, lignes in AManifestes.items():
                chemin = os.path.join(racine, dossier)
                os.makedirs(chemin)
                for fichier in ("a.png", "b.png"):
                    with open(os.path.join(chemin, fichier), "wb") as sortie:
                        sortie.write(b"\x89PNG")
                with open(os.path.join(chemin, "ressources.txt"), "w", encoding="utf-8") as sortie:
                    sortie.write(lignes)
                dossiers.append(chemin)
            resultat = subprocess.run(
                [sys.executable, SCRIPT, os.path.join(racine, "r.S"), os.path.join(racine, "r.cpp"),
                 *dossiers], capture_output=True, text=True, timeout=60)
            cpp = ""
            if resultat.returncode == 0:
                with open(os.path.join(racine, "r.cpp"), encoding="utf-8") as fichier:
                    cpp = fichier.read()
        return resultat.returncode, resultat.stderr, cpp

    def test_une_table_triee_en_majuscules(self):
        code, _, cpp = self.Generer({"x": "RCDATA image16 a.png\nrcdata Bouton b.png\n"
                                          "CURSEUR Main a.png 3 4  # hot spot\n"})
        self.assertEqual(code, 0)
        self.assertLess(cpp.index('u"Bouton"'), cpp.index('u"image16"'))
        self.assertIn('{u"CURSEUR", u"Main", kz_ressource_0, kz_ressource_0_fin, 3, 4}', cpp)

    def test_un_doublon_nomme_les_deux_lignes(self):
        code, erreur, _ = self.Generer({"x": "RCDATA Image16 a.png\n",
                                        "y": "# second\nRCDATA IMAGE16 b.png\n"})
        self.assertEqual(code, 1)
        self.assertRegex(erreur, r"y/ressources.txt:2 : RCDATA IMAGE16 déjà déclarée en .*x/ressources.txt:1")

    def test_un_fichier_absent_et_un_type_inconnu_echouent(self):
        code, erreur, _ = self.Generer({"x": "JPEG Photo absente.jpg\nICONE Logo a.png\n"})
        self.assertEqual(code, 1)
        self.assertIn("ressources.txt:1 : fichier absent", erreur)
        self.assertIn("ressources.txt:2 : ligne invalide", erreur)

    def test_le_type_html_est_connu(self):
        code, _, cpp = self.Generer({"x": "html AideDemo a.png\n"})
        self.assertEqual(code, 0)
        self.assertIn('{u"HTML", u"AideDemo", kz_ressource_0, kz_ressource_0_fin, 0, 0}', cpp)


if __name__ == "__main__":
    unittest.main()
