#!/usr/bin/env python3
"""The include-graph check on small trees: each planted fault is refused with its file named."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "verifier-dependances.py")


class VerifierDependances(unittest.TestCase):
    def Verifier(self, AFichiers):
        """Runs the check on a tree of AFichiers (path -> the paths it includes)."""
        with tempfile.TemporaryDirectory() as racine:
            for chemin, inclus in AFichiers.items():
                complet = os.path.join(racine, chemin)
                os.makedirs(os.path.dirname(complet), exist_ok=True)
                with open(complet, "w", encoding="utf-8") as fichier:
                    fichier.write("#pragma once\n")
                    fichier.writelines(f'#include "{i}"\n' for i in inclus)
            resultat = subprocess.run([sys.executable, SCRIPT, racine], capture_output=True, text=True,
                                      timeout=60)
        return resultat.returncode, resultat.stderr

    def test_un_arbre_en_ordre_passe(self):
        code, sortie = self.Verifier({
            "CommunProduits/Base/String.h": [],
            "CommunProduits/Objets/Modele/Objet.h": ["CommunProduits/Base/String.h", "<vector>"],
            "CommunProduits/Objets/Texte/Casse.cpp": ["CommunProduits/Objets/Modele/Objet.h"],
            "CommunProduits/Communication/Services/A.h": ["CommunProduits/Objets/Modele/Objet.h"],
            "CommunProduits/Communication/Interlocuteurs/B.h": ["CommunProduits/Communication/Services/A.h"],
        })
        self.assertEqual((code, sortie), (0, ""))

    def test_une_inclusion_hors_des_couches_du_dessous_est_refusee(self):
        cas = [
            # upward
            ("CommunProduits/Base/Format.cpp", "CommunProduits/Objets/Modele/Objet.h", "kz_objets"),
            # sideways: a sibling of the same layer
            ("CommunProduits/Xi/Xi.h", "CommunProduits/Systeme/Registre.h", "kz_systeme"),
            # the runtime below the call stack
            ("CommunProduits/Execution/KzThread.h", "CommunProduits/Communication/Service.h",
             "kz_communication"),
        ]
        for fautif, inclus, cible in cas:
            with self.subTest(fautif=fautif):
                code, sortie = self.Verifier({
                    fautif: ["CommunProduits/Base/String.h", inclus],
                    "CommunProduits/Base/String.h": [],
                    inclus: [],
                })
                self.assertEqual(code, 1)
                self.assertIn(f"{fautif}:3 : inclut {inclus}", sortie)
                self.assertIn(cible, sortie)

    def test_un_cercle_entre_dossiers_est_refuse_avec_ses_fichiers(self):
        code, sortie = self.Verifier({
            "CommunProduits/Communication/Services/Liste.cpp": [
                "CommunProduits/Communication/Interlocuteurs/Gestionnaire.h"],
            "CommunProduits/Communication/Interlocuteurs/Gestionnaire.h": [
                "CommunProduits/Communication/Rappels/Rappel.h"],
            "CommunProduits/Communication/Rappels/Rappel.h": [
                "CommunProduits/Communication/Services/Liste.h"],
            "CommunProduits/Communication/Services/Liste.h": [],
        })
        self.assertEqual(code, 1)
        self.assertIn("cercle entre dossiers", sortie)
        for fichier in ("Services/Liste.cpp:2", "Interlocuteurs/Gestionnaire.h:2", "Rappels/Rappel.h:2"):
            self.assertIn(f"CommunProduits/Communication/{fichier} inclut", sortie)

    def test_un_cercle_admis_passe_mais_pas_un_dossier_qui_le_rejoint(self):
        admis = {
            "CommunProduits/Serialisation/Flux.h": ["CommunProduits/Serialisation/Descriptions/D.h"],
            "CommunProduits/Serialisation/Descriptions/D.h": ["CommunProduits/Serialisation/Flux.h"],
        }
        self.assertEqual(self.Verifier(admis), (0, ""))
        code, sortie = self.Verifier({
            **admis,
            "CommunProduits/Serialisation/Descriptions/E.h": ["CommunProduits/Serialisation/Champs/C.h"],
            "CommunProduits/Serialisation/Champs/C.h": ["CommunProduits/Serialisation/Flux.h"],
        })
        self.assertEqual(code, 1)
        self.assertIn("CommunProduits/Serialisation/Champs/C.h:2 inclut", sortie)

    def test_un_dossier_absent_de_la_table_est_refuse(self):
        code, sortie = self.Verifier({"CommunProduits/Nouveau/N.h": [], "relay/main.cpp": []})
        self.assertEqual(code, 1)
        self.assertIn("CommunProduits/Nouveau/N.h : dossier absent", sortie)
        self.assertIn("relay/main.cpp : dossier absent", sortie)


    def test_la_table_de_la_page_suit_celle_du_script(self):
        """The real ARCHITECTURE.md passes; each drift of a copy of it is named with its line."""
        with open(os.path.join(os.path.dirname(SCRIPT), "..", "ARCHITECTURE.md"), encoding="utf-8") as f:
            page = f.read()
        ligne = "| `kz_relais_journaux` | `relay/journaux/` | `kz_application` |"
        self.assertIn(ligne, page)
        cas = [
            (page, 0, None),
            (page.replace(ligne, "| `kz_relais_journaux` | `relay/journaux/` | `kz_internet` |"), 1,
             "kz_relais_journaux construite sur kz_internet, BIBLIOTHEQUES dit kz_application"),
            (page.replace(ligne, "| `kz_relais_journaux` | `relay/journal/` | `kz_application` |"), 1,
             "kz_relais_journaux dans relay/journal/"),
            (page.replace(ligne + "\n", ""), 1, "kz_relais_journaux absente de la table"),
            (page.replace(ligne, ligne + "\n| `kz_relais_nouveau` | `relay/nouveau/` | `kz_base` |"), 1,
             "kz_relais_nouveau absente de BIBLIOTHEQUES"),
        ]
        for texte, code_attendu, message in cas:
            with tempfile.TemporaryDirectory() as dossier:
                chemin = os.path.join(dossier, "ARCHITECTURE.md")
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(texte)
                resultat = subprocess.run([sys.executable, SCRIPT, "--architecture", chemin],
                                          capture_output=True, text=True, timeout=60)
            self.assertEqual(resultat.returncode, code_attendu, resultat.stderr)
            if message:
                self.assertIn(message, resultat.stderr)


if __name__ == "__main__":
    unittest.main()
