"""Loads one of the drawing scripts of this folder as a module: their names hold hyphens, which
`import` does not take."""
import importlib.util
import os

ICI = os.path.dirname(os.path.abspath(__file__))


def charger(nom, fichier):
    spec = importlib.util.spec_from_file_location(nom, os.path.join(ICI, fichier))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
