/*
 * Holds the table of cursor numbers and resource names, and fills the screen's cursor list from it
 * once the deferred initialisation runs.
 */
#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"

#include <utility>

#include "CommunProduits/Objets/Modele/CycleDeVie.h"

// crCurseurClic in the header repeats number 25 of this table, so the two must change together.
// The size 42 is also written in both files: with fewer entries than that the code still compiles,
// and the remaining ones get number 0 and a null name.
const std::array<TCurseurPersonnalise, 42> kCurseursPersonnalises{{
    {1, u"CurseurDoubleClic"},
    {2, u"CurseurClicDroit"},
    {3, u"CurseurFlecheAvecPoigneeVersLeBas"},
    {4, u"CurseurFlecheAvecPoigneeVersLeHaut"},
    {5, u"CurseurFlecheAvecPoigneeDoubleVerticale"},
    {6, u"CurseurFlecheAvecPoigneeVersLaDroite"},
    {7, u"CurseurFlecheAvecPoigneeVersLaGauche"},
    {8, u"CurseurFlecheAvecPoigneeDoubleHorizontale"},
    {9, u"CurseurAbsence"},
    {10, u"CurseurRetard"},
    {11, u"CurseurEclusion"},
    {12, u"CurseurSensInterdit"},
    {13, u"CurseurPinceau"},
    {14, u"CurseurPinceauBleu"},
    {15, u"CurseurPinceauMagenta"},
    {16, u"CurseurPinceauViolet"},
    {17, u"CurseurPinceauBleuClair"},
    {18, u"CurseurPinceauOrange"},
    {19, u"CurseurPinceauRouge"},
    {20, u"CurseurPinceauVert"},
    {21, u"CurseurCliclong"},
    {22, u"CurseurMainOuverte"},
    {23, u"CurseurCreationCours"},
    {24, u"CurseurInfirmerie"},
    {25, u"CurseurClic"},
    {26, u"CurseurPinceauGris"},
    {27, u"CurseurAssistantActive"},
    {28, u"CurseurPeriodeCloturee"},
    {29, u"CurseurPinceauBlanc"},
    {30, u"CurseurCtrl+Clic"},
    {31, u"CurseurInclureDans"},
    {32, u"CurseurDeplacerIci"},
    {33, u"CurseurCalcul2"},
    {34, u"CurseurDevoirCloture"},
    {35, u"CurseurSilhouetteEleve"},
    {36, u"CurseurAppelVerrouille"},
    {37, u"CurseurSeuil"},
    {38, u"CurseurActionImpossible"},
    {39, u"CurseurChangerGroupe"},
    {40, u"CurseurChangerListe"},
    {41, u"CurseurChangerOrdre"},
    {42, u"CurseurSuppression"},
}};

namespace {

TypeProcedureInitialisation GProcedurePrecedente = nullptr;

void ChargerCurseurs() {
  // The pointer is cleared before the call, so the earlier procedure cannot be run a second time
  // from here, even if it leads back to this function.
  if (const TypeProcedureInitialisation precedente = std::exchange(GProcedurePrecedente, nullptr))
    precedente();
  const HINSTANCE module = FindResourceHInstance(HInstance);
  for (const TCurseurPersonnalise& curseur : kCurseursPersonnalises)
    Screen()->SetCursors(curseur.Numero, LoadCursor(module, curseur.Nom));
}

}  // namespace

// Meant to be called once, before the deferred initialisation runs: another call overwrites the
// saved predecessor.
void InstallerChargementCurseurs() {
  GProcedurePrecedente = InstallerInitialisationDifferee(&ChargerCurseurs);
}
