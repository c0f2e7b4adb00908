#!/usr/bin/env python3
"""Checks that no function or variable is defined in two of the project's libraries.

The linker takes the first archive member that defines a symbol and never looks at the others, so
two classes of one name in two libraries link without a word and a program gets whichever its
link order finds first. Fails, naming the symbol and both libraries. Inline and template code
(weak symbols) is left out: the compiler emits it in every library that uses it.

The libraries are archives (.a) or, in the sanitizer build, shared objects (.so), where the same
first-found rule holds at load time.

    scripts/verifier-symboles.py BIBLIOTHEQUE.a|.so...
"""

import subprocess
import sys

# Strong definitions: code, initialised and zeroed data, read-only data.
GENRES_FORTS = set("TDBR")
# What the linker defines in every shared object it writes.
SYMBOLES_EDITEUR_LIENS = {"__bss_start", "_edata", "_end", "_init", "_fini"}


def Definitions(ABibliotheque):
    resultat = subprocess.run(["nm", "--defined-only", ABibliotheque], capture_output=True,
                              text=True, check=True)
    symboles = set()
    for ligne in resultat.stdout.splitlines():
        champs = ligne.split()
        if len(champs) == 3 and champs[1] in GENRES_FORTS and champs[2] not in SYMBOLES_EDITEUR_LIENS:
            symboles.add(champs[2])
    return symboles


def Doublons(ABibliotheques):
    proprietaires = {}
    for bibliotheque in ABibliotheques:
        for symbole in Definitions(bibliotheque):
            proprietaires.setdefault(symbole, []).append(bibliotheque)
    return {s: b for s, b in proprietaires.items() if len(b) > 1}


def main(AArguments):
    doublons = Doublons(AArguments)
    for symbole in sorted(doublons):
        lisible = subprocess.run(["c++filt", symbole], capture_output=True, text=True).stdout.strip()
        print(f"{lisible} : défini dans {', '.join(doublons[symbole])}")
    return 1 if doublons else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
