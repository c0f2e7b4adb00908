#!/usr/bin/env python3
"""Compiles alone each file that a build compiles inside a unity batch.

A unity batch lets a file use what an earlier file of its batch included; built alone, the file
shows the include it lacks. Reads the build folder's compile_commands.json, checks each member of
each batch Unity/<target>/unity_*.cxx but the first (the batch itself compiles that one with nothing
before it) with the batch's own command and -fsyntax-only (through ccache when present, so an unchanged file
costs a cache hit), and fails when one does not compile.

With --depuis COMMIT, only the members that changed since COMMIT (committed or not, and new files)
are checked: the check before handing in a change, where the whole one takes minutes.

Usage: fichiers-seuls.py BUILD_FOLDER [-j JOBS] [--depuis COMMIT]
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

INCLUSION_UNITY = re.compile(r'^#include "(.+)"$', re.MULTILINE)


def membres_unity(fichier_unity):
    """The batch's files, whose paths are relative to the batch (cmake/Bibliotheques.cmake)."""
    with open(fichier_unity, encoding="utf-8") as f:
        membres = INCLUSION_UNITY.findall(f.read())
    dossier = os.path.dirname(fichier_unity)
    return [os.path.normpath(os.path.join(dossier, membre)) for membre in membres]


def commande_seule(arguments, fichier_unity, membre):
    """The batch's command for MEMBRE alone: same flags, no output, syntax only."""
    resultat = []
    i = 0
    while i < len(arguments):
        argument = arguments[i]
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if argument in ("-c", "-MD", "-MMD"):
            i += 1
            continue
        resultat.append(membre if argument == fichier_unity else argument)
        i += 1
    return resultat + ["-fsyntax-only"]


def fichiers_changes(sources, depuis):
    """The files changed since DEPUIS in the git tree holding SOURCES, as absolute paths."""
    racine = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=sources,
                            capture_output=True, text=True, check=True).stdout.strip()
    def git(*arguments):
        return subprocess.run(["git", *arguments], cwd=racine, capture_output=True, text=True,
                              check=True).stdout.splitlines()
    noms = git("diff", "--name-only", "--diff-filter=d", depuis, "--") + \
        git("ls-files", "--others", "--exclude-standard")
    return {os.path.realpath(os.path.join(racine, nom)) for nom in noms}


def verifications(dossier_build, retenir=lambda membre: True):
    with open(os.path.join(dossier_build, "compile_commands.json"), encoding="utf-8") as f:
        entrees = json.load(f)
    lanceur = [shutil.which("ccache")] if shutil.which("ccache") else []
    for entree in entrees:
        fichier = entree["file"]
        if not re.search(r"/Unity/[^/]+/unity_\d+_cxx\.cxx$", fichier):
            continue
        arguments = entree.get("arguments") or shlex.split(entree["command"])
        for membre in membres_unity(fichier)[1:]:
            if retenir(membre):
                yield membre, entree["directory"], lanceur + commande_seule(arguments, fichier, membre)


def dossier_sources(dossier_build):
    with open(os.path.join(dossier_build, "CMakeCache.txt"), encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith("CMAKE_HOME_DIRECTORY:"):
                return ligne.split("=", 1)[1].strip()
    raise SystemExit(f"{dossier_build} : CMakeCache.txt sans CMAKE_HOME_DIRECTORY")


def environnement_ccache(dossier_build):
    """ccache keyed as the build keys it (cmake/Options.cmake): paths relative to the sources."""
    return dict(os.environ, CCACHE_NOHASHDIR="true", CCACHE_BASEDIR=dossier_sources(dossier_build))


def compiler(verification, environnement):
    membre, dossier, commande = verification
    resultat = subprocess.run(commande, cwd=dossier, env=environnement, capture_output=True,
                              text=True, check=False)
    return membre, resultat.returncode, resultat.stdout + resultat.stderr


def main():
    analyseur = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyseur.add_argument("dossier_build")
    analyseur.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    analyseur.add_argument("--depuis", metavar="COMMIT",
                           help="only the files changed since COMMIT")
    options = analyseur.parse_args()

    retenir = lambda membre: True
    if options.depuis:
        changes = fichiers_changes(dossier_sources(options.dossier_build), options.depuis)
        retenir = lambda membre: os.path.realpath(membre) in changes
    liste = list(verifications(options.dossier_build, retenir))
    echecs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as executeur:
        environnement = environnement_ccache(options.dossier_build)
        for membre, code, sortie in executeur.map(lambda v: compiler(v, environnement), liste):
            if code != 0:
                echecs.append(membre)
                print(f"{membre} ne compile pas seul :\n{sortie}", file=sys.stderr)
    print(f"Fichiers compilés seuls : {len(liste)}, en échec : {len(echecs)}")
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
