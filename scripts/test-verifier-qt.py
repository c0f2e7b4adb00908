#!/usr/bin/env python3
"""The Qt check on small trees: a Qt include outside the layer's private folder is refused."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verifier-qt.py")


class VerifierQt(unittest.TestCase):
    def Verifier(self, AFichiers, AProgrammes=()):
        with tempfile.TemporaryDirectory() as racine:
            for chemin, texte in AFichiers.items():
                complet = os.path.join(racine, chemin)
                os.makedirs(os.path.dirname(complet), exist_ok=True)
                with open(complet, "w", encoding="utf-8") as fichier:
                    fichier.write(texte)
            resultat = subprocess.run([sys.executable, SCRIPT, racine, "--programmes", *AProgrammes],
                                      capture_output=True, text=True, timeout=60)
        return resultat.returncode, resultat.stderr

    def test_qt_dans_le_dossier_prive_et_les_cpp_passe(self):
        code, sortie = self.Verifier({
            "CommunProduits/Affichage/Plateforme/Qt/Chaines.h": "#include <QString>\n",
            "CommunProduits/Affichage/Plateforme/Controles.cpp": "#include <QWidget>\n",
            "CommunProduits/Affichage/Plateforme/Controles.h": "#include <vector>\n#include \"Q.h\"\n",
        })
        self.assertEqual((code, sortie), (0, ""))

    def test_un_entete_qui_inclut_qt_est_refuse_avec_son_nom(self):
        for chemin, inclusion in [
            ("CommunProduits/Affichage/Plateforme/Brouillon.h", "<QWidget>"),
            ("CommunProduits/Application/Brouillon.h", "<QtWidgets>"),
            ("tests/Support/Brouillon.h", "<QtCore/qstring.h>"),
        ]:
            with self.subTest(chemin=chemin):
                code, sortie = self.Verifier({chemin: f"#pragma once\n#include {inclusion}\n"})
                self.assertEqual(code, 1)
                self.assertIn(f"{chemin}:2 : inclut {inclusion}", sortie)

    def test_un_programme_lie_a_qt_est_refuse(self):
        self.assertEqual(self.Verifier({}, ["/bin/sh"]), (0, ""))
        # Qt's offscreen platform plugin links Qt, as a program of the layer does.
        lie = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so"
        code, sortie = self.Verifier({}, ["/bin/sh", lie])
        self.assertEqual(code, 1)
        self.assertIn(f"{lie} : lié à libQt6", sortie)
        code, sortie = self.Verifier({}, ["/absent"])
        self.assertEqual(code, 1)
        self.assertIn("/absent : illisible", sortie)

    def test_qt_atteint_par_une_bibliotheque_du_chemin_d_execution_est_refuse(self):
        # The plugin stands for one of the project's shared libraries that links Qt.
        plugins = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"
        with tempfile.TemporaryDirectory() as dossier:
            programme = os.path.join(dossier, "programme")
            subprocess.run(["cc", "-x", "c", "-", "-o", programme, "-Wl,--no-as-needed", f"-L{plugins}",
                            "-l:libqoffscreen.so", f"-Wl,-rpath,{plugins}", "-Wl,--enable-new-dtags"],
                           input="int main(void) { return 0; }\n", text=True, check=True)
            code, sortie = self.Verifier({}, [programme])
        self.assertEqual(code, 1)
        self.assertIn(f"{programme} : lié à libQt6", sortie)
        self.assertIn("(par libqoffscreen.so)", sortie)


if __name__ == "__main__":
    unittest.main()
