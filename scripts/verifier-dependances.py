#!/usr/bin/env python3
"""Checks the include graph of the libraries.

Reads the includes of every source under the library trees, maps each file to its library and
folder, and fails, naming the file, on an include of a library that its own does not build on, or
on a circle between the folders of one library.

    scripts/verifier-dependances.py [root] [--liste]
    scripts/verifier-dependances.py --architecture ARCHITECTURE.md

--liste also prints the library and folder dependencies found. --architecture checks instead that
the page's table of libraries names every library of BIBLIOTHEQUES once, in its folder, building on
exactly the libraries declared here (other words of a cell are free), so that the two cannot drift.
"""

import collections
import os
import re
import sys

# The libraries, lowest first: folder, name and the libraries it builds on directly. A library
# may include its own files and those of every library below the ones it names, nothing else.
# A new library, or a new tree under relay/ or console/, takes its place here first.
BIBLIOTHEQUES = [
    ("CommunProduits/Base", "kz_base", []),
    ("CommunProduits/Plateforme", "kz_plateforme", ["kz_base"]),
    ("CommunProduits/Objets", "kz_objets", ["kz_plateforme"]),
    ("CommunProduits/Serialisation", "kz_serialisation", ["kz_objets"]),
    ("CommunProduits/Execution", "kz_execution", ["kz_objets"]),
    ("CommunProduits/Xi", "kz_xi", ["kz_serialisation"]),
    ("CommunProduits/Systeme", "kz_systeme", ["kz_serialisation"]),
    ("CommunProduits/Transports", "kz_transports", ["kz_objets"]),
    ("CommunProduits/Securite", "kz_securite", ["kz_serialisation", "kz_transports"]),
    ("CommunProduits/Communication", "kz_communication",
     ["kz_execution", "kz_transports", "kz_systeme", "kz_securite"]),
    ("CommunProduits/Http", "kz_http", ["kz_communication"]),
    ("CommunProduits/GestionServices", "kz_gestionservices", ["kz_communication"]),
    ("CommunProduits/Application", "kz_application", ["kz_communication"]),
    ("CommunProduits/Internet", "kz_internet", ["kz_http", "kz_application"]),
    ("CommunProduits/ServicesServeur", "kz_servicesserveur",
     ["kz_internet", "kz_application", "kz_xi"]),
    ("CommunProduits/Bureautique", "kz_bureautique", ["kz_application"]),
    ("CommunProduits/Affichage/Noyau", "kz_affichage_noyau", ["kz_application"]),
    ("CommunProduits/Affichage/Plateforme", "kz_affichage_plateforme", ["kz_affichage_noyau"]),
    ("CommunProduits/Affichage/Dessin", "kz_affichage_dessin", ["kz_affichage_plateforme"]),
    ("CommunProduits/Affichage/Controles", "kz_affichage_controles", ["kz_affichage_dessin"]),
    ("CommunProduits/Affichage/Graphiques", "kz_affichage_graphiques", ["kz_affichage_controles"]),
    ("CommunProduits/Affichage/Widgets", "kz_affichage_widgets",
     ["kz_affichage_controles", "kz_bureautique", "kz_internet"]),
    ("CommunProduits/Affichage/Dialogues", "kz_affichage_dialogues",
     ["kz_affichage_widgets"]),
    ("CommunProduits/Affichage/Widgets/Dialogues", "kz_affichage_widgets_dialogues",
     ["kz_affichage_dialogues"]),
    ("CommunProduits/Affichage/Listes", "kz_affichage_listes",
     ["kz_affichage_dialogues", "kz_xi"]),
    ("CommunProduits/Affichage/Impression", "kz_affichage_impression",
     ["kz_affichage_listes", "kz_affichage_dialogues"]),
    ("CommunProduits/Affichage/Selection", "kz_affichage_selection",
     ["kz_affichage_listes", "kz_affichage_widgets_dialogues"]),
    ("CommunProduits/Affichage/Statistiques", "kz_affichage_statistiques",
     ["kz_affichage_listes", "kz_affichage_graphiques"]),
    ("console/coquille", "kz_console_coquille",
     ["kz_affichage_widgets_dialogues", "kz_affichage_listes", "kz_bureautique",
      "kz_servicesserveur", "kz_gestionservices"]),
    ("console/pages", "kz_console_pages", ["kz_console_coquille", "kz_affichage_selection"]),
    ("console/configuration", "kz_console_configuration", ["kz_console_pages", "kz_gestionservices"]),
    ("console/assistance", "kz_console_assistance", ["kz_console_configuration"]),
    ("console/outils", "kz_console_outils",
     ["kz_affichage_selection", "kz_affichage_widgets_dialogues", "kz_affichage_listes",
      "kz_affichage_statistiques"]),
    ("console/messagerie", "kz_console_messagerie", ["kz_console_configuration"]),
    ("console/application", "kz_console_application",
     ["kz_console_configuration", "kz_console_assistance", "kz_console_outils", "kz_gestionservices"]),
    ("relay/base", "kz_relais_base", ["kz_application", "kz_xi"]),
    ("relay/utilisateurs", "kz_relais_utilisateurs", ["kz_relais_base", "kz_servicesserveur"]),
    ("relay/journaux", "kz_relais_journaux", ["kz_application"]),
    ("relay/connexions", "kz_relais_connexions", ["kz_relais_journaux", "kz_servicesserveur"]),
    ("relay/securite", "kz_relais_securite", ["kz_relais_connexions", "kz_xi"]),
    ("relay/signalement", "kz_relais_signalement", ["kz_relais_securite"]),
    ("relay/authentification", "kz_relais_authentification",
     ["kz_relais_utilisateurs", "kz_relais_connexions", "kz_relais_journaux"]),
    ("relay/lien", "kz_relais_lien",
     ["kz_relais_utilisateurs", "kz_relais_connexions", "kz_relais_journaux", "kz_servicesserveur"]),
    ("relay/service", "kz_relais_service",
     ["kz_relais_connexions", "kz_relais_securite", "kz_relais_signalement",
      "kz_relais_utilisateurs", "kz_servicesserveur"]),
    ("relay/administration", "kz_relais_administration",
     ["kz_relais_service", "kz_relais_connexions", "kz_relais_lien", "kz_relais_authentification",
      "kz_servicesserveur", "kz_gestionservices"]),
    ("relay/application", "kz_relais_application",
     ["kz_relais_journaux", "kz_relais_connexions", "kz_relais_service", "kz_servicesserveur",
      "kz_gestionservices", "kz_relais_lien", "kz_relais_administration"]),
    ("programmes/vevezoqov", "VevezoQov", ["kz_relais_application", "kz_relais_base"]),
    ("programmes/adminvevezoqov", "AdminVevezoQov",
     ["kz_console_application", "kz_console_messagerie", "kz_affichage_impression"]),
    ("programmes/vevezoqov-pac", "kz_evaluateur_pac", []),
]

# Circles between folders known when this check came, each admitted as one unit until it is broken.
# A folder that joins one, or a new circle, is refused.
CERCLES_ADMIS = [
    {"CommunProduits/Objets/Comparaisons", "CommunProduits/Objets/Modele", "CommunProduits/Objets/Nombres",
     "CommunProduits/Objets/Texte", "CommunProduits/Objets/TypeInfo"},
    {"CommunProduits/Serialisation", "CommunProduits/Serialisation/Descriptions",
     "CommunProduits/Serialisation/Textes"},
]

# The trees whose every source belongs to a library of the table.
ARBRES = ["CommunProduits", "relay", "console", "programmes"]

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)


def Utilisables(ABibliotheques):
    """Each library's own name and those of every library below it."""
    directes = {nom: set(dessous) for _, nom, dessous in ABibliotheques}
    resultat = {}

    def Parcourir(ANom):
        if ANom not in resultat:
            resultat[ANom] = {ANom}
            for dessous in directes.get(ANom, ()):
                resultat[ANom] |= Parcourir(dessous)
        return resultat[ANom]

    for nom in directes:
        Parcourir(nom)
    return resultat


def Bibliotheque(AChemin, ABibliotheques):
    """The library holding AChemin (the longest folder that contains it) and that folder."""
    meilleure = None
    for dossier, nom, _ in ABibliotheques:
        if AChemin.startswith(dossier + "/") and (meilleure is None or len(dossier) > len(meilleure[0])):
            meilleure = (dossier, nom)
    return meilleure


def Sources(ARacine):
    for arbre in ARBRES:
        for dossier, _, fichiers in os.walk(os.path.join(ARacine, arbre)):
            for fichier in fichiers:
                if fichier.endswith(EXTENSIONS):
                    chemin = os.path.join(dossier, fichier)
                    yield os.path.relpath(chemin, ARacine).replace(os.sep, "/"), chemin


def Includes(AChemin):
    with open(AChemin, encoding="utf-8", errors="replace") as fichier:
        texte = fichier.read()
    for correspondance in INCLUDE.finditer(texte):
        yield texte.count("\n", 0, correspondance.start()) + 1, correspondance.group(1)


def Circuit(AGraphe, ADepart, AComposante):
    """The shortest circle through ADepart inside the strongly connected AComposante."""
    parents, file = {ADepart: None}, collections.deque([ADepart])
    while file:
        noeud = file.popleft()
        for suivant in sorted(AGraphe[noeud]):
            if suivant == ADepart:
                chemin = [ADepart]
                while noeud is not None:
                    chemin.append(noeud)
                    noeud = parents[noeud]
                return chemin[::-1]
            if suivant in AComposante and suivant not in parents:
                parents[suivant] = noeud
                file.append(suivant)
    raise AssertionError(f"{ADepart} hors de sa composante")


def Composantes(AGraphe):
    """The strongly connected components of more than one folder (Tarjan, iterative)."""
    index, bas, pile, sur_pile, resultat = {}, {}, [], set(), []
    for depart in sorted(AGraphe):
        if depart in index:
            continue
        travail = [(depart, iter(sorted(AGraphe[depart])))]
        index[depart] = bas[depart] = len(index)
        pile.append(depart)
        sur_pile.add(depart)
        while travail:
            noeud, voisins = travail[-1]
            voisin = next(voisins, None)
            if voisin is not None:
                if voisin not in index:
                    index[voisin] = bas[voisin] = len(index)
                    pile.append(voisin)
                    sur_pile.add(voisin)
                    travail.append((voisin, iter(sorted(AGraphe.get(voisin, ())))))
                elif voisin in sur_pile:
                    bas[noeud] = min(bas[noeud], index[voisin])
                continue
            travail.pop()
            if travail:
                bas[travail[-1][0]] = min(bas[travail[-1][0]], bas[noeud])
            if bas[noeud] == index[noeud]:
                composante = set()
                while True:
                    membre = pile.pop()
                    sur_pile.discard(membre)
                    composante.add(membre)
                    if membre == noeud:
                        break
                if len(composante) > 1:
                    resultat.append(composante)
    return resultat


def Verifier(ARacine, ABibliotheques=BIBLIOTHEQUES, ACerclesAdmis=CERCLES_ADMIS, AListe=False):
    """The faults found under ARacine, one text each; prints the dependencies when AListe."""
    utilisables = Utilisables(ABibliotheques)
    fautes = []
    dependances = {}  # library -> libraries it includes
    dossiers = {}  # folder -> folders of the same library it includes
    exemples = {}  # (folder, folder) -> the first include that makes the edge
    for relatif, chemin in sorted(Sources(ARacine)):
        source = Bibliotheque(relatif, ABibliotheques)
        if source is None:
            fautes.append(f"{relatif} : dossier absent de la table des bibliothèques")
            continue
        dossier_source = os.path.dirname(relatif)
        dossiers.setdefault(dossier_source, set())
        for ligne, inclus in Includes(chemin):
            cible = Bibliotheque(inclus, ABibliotheques)
            if cible is None:
                continue
            if cible[1] not in utilisables[source[1]]:
                fautes.append(f"{relatif}:{ligne} : inclut {inclus}, mais {source[1]} "
                              f"ne peut pas utiliser {cible[1]}")
                continue
            if cible[1] != source[1]:
                dependances.setdefault(source[1], set()).add(cible[1])
                continue
            dossier_cible = os.path.dirname(inclus)
            if dossier_cible != dossier_source:
                dossiers[dossier_source].add(dossier_cible)
                dossiers.setdefault(dossier_cible, set())
                exemples.setdefault((dossier_source, dossier_cible), f"{relatif}:{ligne} inclut {inclus}")
    for composante in Composantes(dossiers):
        if any(composante <= admis for admis in ACerclesAdmis):
            continue
        # Through a folder that no admitted circle holds, when there is one: that is the news.
        nouveaux = composante.difference(*ACerclesAdmis)
        circuit = Circuit(dossiers, min(nouveaux or composante), composante)
        texte = " -> ".join(circuit)
        details = "".join(f"\n    {exemples[(a, b)]}" for a, b in zip(circuit, circuit[1:]))
        fautes.append(f"cercle entre dossiers : {texte}{details}")
    if AListe:
        for nom in sorted(dependances):
            print(f"{nom} -> {', '.join(sorted(dependances[nom]))}")
        for dossier in sorted(dossiers):
            if dossiers[dossier]:
                print(f"{dossier} -> {', '.join(sorted(dossiers[dossier]))}")
    return fautes


NOM_TABLE = re.compile(r"`([A-Za-z0-9_]+)`")
DOSSIER_TABLE = re.compile(r"`([^`]+)/`")


def VerifierTableArchitecture(AChemin, ABibliotheques=BIBLIOTHEQUES):
    """The differences between the page's table ("| library | folder | builds on |" rows) and
    ABibliotheques, one text each."""
    declarees = {nom: (dossier, set(dessous)) for dossier, nom, dessous in ABibliotheques}
    fautes = []
    vues = set()
    with open(AChemin, encoding="utf-8") as page:
        for numero, ligne in enumerate(page, 1):
            cellules = [c.strip() for c in ligne.strip().strip("|").split("|")]
            if not ligne.startswith("| `") or len(cellules) != 3:
                continue
            noms = NOM_TABLE.findall(cellules[0])
            dossiers = DOSSIER_TABLE.findall(cellules[1])
            dessous = {n for n in NOM_TABLE.findall(cellules[2]) if n in declarees}
            for rang, nom in enumerate(noms):
                if nom not in declarees:
                    fautes.append(f"{AChemin}:{numero} : {nom} absente de BIBLIOTHEQUES")
                    continue
                if nom in vues:
                    fautes.append(f"{AChemin}:{numero} : {nom} a deux lignes")
                vues.add(nom)
                dossier, attendus = declarees[nom]
                # "`Xi/`, `Systeme/`" beside "`CommunProduits/...`": the end of the path is enough.
                if len(dossiers) == len(noms) and not (dossier + "/").endswith("/" + dossiers[rang] + "/") \
                        and dossier != dossiers[rang]:
                    fautes.append(f"{AChemin}:{numero} : {nom} dans {dossiers[rang]}/, "
                                  f"BIBLIOTHEQUES dit {dossier}/")
                if dessous != attendus:
                    fautes.append(f"{AChemin}:{numero} : {nom} construite sur "
                                  f"{', '.join(sorted(dessous)) or 'aucune'}, BIBLIOTHEQUES dit "
                                  f"{', '.join(sorted(attendus)) or 'aucune'}")
    for nom in declarees:
        if nom not in vues:
            fautes.append(f"{AChemin} : {nom} absente de la table")
    return fautes


def main(AArguments):
    if AArguments[:1] == ["--architecture"] and len(AArguments) == 2:
        fautes = VerifierTableArchitecture(AArguments[1])
        for faute in fautes:
            print(faute, file=sys.stderr)
        return 1 if fautes else 0
    liste = "--liste" in AArguments
    autres = [a for a in AArguments if a != "--liste"]
    racine = autres[0] if autres else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    fautes = Verifier(racine, AListe=liste)
    for faute in fautes:
        print(faute, file=sys.stderr)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
