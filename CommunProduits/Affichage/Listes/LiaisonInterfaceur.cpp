// The grid's data adapter: binding, the adapter's notifications, the article behind a row, the
// column settings written and the column lists applied.
#include <algorithm>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

// The direction written when there is none to read.
constexpr int8_t kSansSens = 1;

}  // namespace

// Passing null only unbinds. Binding the same adapter again releases it first and then sets it up
// anew; the statistics mode is left in either case.
void TVeskListe::SetInterfaceur(const IPtr<IInterfaceurListe>& AInterfaceur) {
  // A copy: the argument may be the reference unbinding drops.
  const IPtr<IInterfaceurListe> interfaceur = AInterfaceur;
  if (FInterfaceur) LibererInterfaceur();
  FInterfaceur = interfaceur;
  if (FInterfaceur) {
    FInterfaceur->SetSurModification(
        TSurModificationListe(this, &TVeskListe::SurModificationInterfaceur));
    FInterfaceur->SetSurDestruction(
        TSurDestructionInterfaceur(this, &TVeskListe::SurDestructionInterfaceur));
    FInterfaceur->SetDrawControlManager(
        IPtr<IDrawControlManager>(static_cast<IDrawControlManager*>(this)));
    FInterfaceur->SetSelectionManager(
        IPtr<ISelectionManagerListe>(static_cast<ISelectionManagerListe*>(this)));
    FListeHote->ReconstruireMenuTri();
  }
  FListeHote->QuitterModeStatistiques();
}

// The managers and callbacks are withdrawn while the reference is still held, because an adapter
// kept alive elsewhere must not go on calling this grid. A second call finds no adapter and does
// nothing.
void TVeskListe::LibererInterfaceur() {
  if (!FInterfaceur) return;
  FInterfaceur->SetSelectionManager(nullptr);
  FInterfaceur->SetDrawControlManager(nullptr);
  FInterfaceur->SetSurModification({});
  FInterfaceur->SetSurDestruction({});
  FInterfaceur = nullptr;
}

void TVeskListe::SurDestructionInterfaceur(TObject*) { LibererInterfaceur(); }

// Which rows changed is ignored. Additions, deletions and clearing close a search on display; the
// statistics are refreshed whatever the kind of change.
void TVeskListe::SurModificationInterfaceur(const uint32_t*, int32_t, int32_t AKind) {
  if (FListeHote->RechercheAffichee() &&
      (AKind == mlAjout || AKind == mlSuppression || AKind == mlVidage))
    FListeHote->FermerRecherche(false);
  FListeHote->RafraichirStatistiques();
}

bool TVeskListe::GetNumeroArticle(int32_t ARow, uint32_t& AArticle, bool AArborescentSeulement) {
  AArticle = 0;
  if (ARow < FFixedRows || !FInterfaceur) return false;
  TIndexComparaison_* ordre = FInterfaceur->GetOrdreAffichage();
  if (!ordre) return false;
  if (AArborescentSeulement && !FInterfaceur->GetArborescent()) return false;
  // Ranks start at 1 on the first row under the fixed ones: with two fixed rows, row 5 has rank 4.
  // A number of 0 means no article, the same value the early returns leave in AArticle.
  AArticle = NumeroAuRangIndex(*ordre, ARow - FFixedRows + 1);
  return AArticle != 0;
}

bool TVeskListe::SansTri() {
  if (!FInterfaceur) return false;
  int8_t sens1 = 0, sens2 = 0;
  FInterfaceur->GetSensTris(sens1, sens2);
  // The direction is a signed byte, so the marker 255 is held as -1 and would never compare equal
  // without the cast.
  return static_cast<uint8_t>(sens1) == 255;
}

// Each bit of AFlags selects one kind of setting, so 5 writes positions and visibility only.
// Everything is written between DebutEcriture and FinEcriture, which run even when no bit is set.
void TVeskListe::SauverColonnes(IPersistanceColonnes& AFace, uint8_t AFlags) {
  AFace.DebutEcriture(GetDPI(), AFlags);
  int8_t sens[2] = {kSansSens, kSansSens};
  if (FInterfaceur) FInterfaceur->GetSensTris(sens[0], sens[1]);
  for (int32_t i = 0; i < FColonnesOrdonnees.Count(); ++i) {
    TAbstractInfoColonne* colonne = FColonnesOrdonnees[i];
    if (!colonne) break;
    const String& nom = colonne->Nom;
    if ((AFlags & 2) && FOptions.Contient(goColSizing)) {
      AFace.EcrireLargeur(nom, colonne->Largeur);
      AFace.EcrireLargeurMM(nom, colonne->LargeurMM);
    }
    if (AFlags & 1) AFace.EcrirePosition(nom, i + 1);
    if (AFlags & 4) AFace.EcrireVisible(nom, FColonnesAffichees.IndexOf(colonne) >= 0);
    if (AFlags & 8) AFace.EcrireAutorisee(nom, colonne->Autorisee);
    if (AFlags & 16) AFace.EcrireEditable(nom, colonne->GetEditable());
    if (AFlags & 32) {
      int32_t critere = -1;
      // Only the first two sort criteria are looked up, as sens holds two directions. The rank
      // found is 1 or 2 and indexes sens one lower.
      for (int32_t p = 1; p <= FListeHote->NombreTris() && p <= 2; ++p) {
        if (FListeHote->NomColonneTri(p) == nom) {
          critere = p;
          break;
        }
      }
      if (critere < 0)
        AFace.EcrireTri(nom, false, -1, false, kSansSens);
      else if (FInterfaceur)
        AFace.EcrireTri(nom, true, critere, true, sens[critere - 1]);
      else
        AFace.EcrireTri(nom, true, critere, false, kSansSens);
    }
  }
  if (AFlags & 64) AFace.EcrireValeurAffichage(FListeHote->ValeurAffichageSauvee());
  if (AFlags & 128) AFace.EcrireNiveaux(NombreNiveaux, FListeHote->NiveauCourant());
  AFace.FinEcriture();
}

// Shows, hides and reorders the columns after the list, then tells the adapter's handler if a
// visibility changed.
void TVeskListe::AppliquerListeColonnes(const std::vector<std::pair<String, bool>>& AListe) {
  std::vector<std::pair<String, bool>> liste = AListe;
  // The fixed columns need as many shown entries.
  auto affichees =
      std::count_if(liste.begin(), liste.end(), [](const auto& A) { return A.second; });
  // Hidden entries are turned on from the front until there are enough. With two fixed columns and
  // only the second of three entries shown, the first becomes shown and the third stays hidden.
  for (auto& entree : liste) {
    if (affichees >= FFixedCols) break;
    if (!entree.second) {
      entree.second = true;
      ++affichees;
    }
  }
  // Read before the update starts, so that a call made inside a caller's own update leaves
  // FinModifColonnes to that caller, on failure too.
  const bool verrouAppelant = FVerrouMiseAJour;
  DebutModifColonnes();
  bool change = false;
  int32_t position = 0;
  try {
    for (const auto& [nom, visible] : liste) {
      TAbstractInfoColonne* colonne = FColonnesCreation.GetColonneParNom(nom);
      // An unknown name uses up no position, so the columns after it close the gap.
      if (!colonne) continue;
      // Must be compared before SetColonneVisible, which would make the two values agree.
      if (!change && colonne->Affichee != visible) change = true;
      SetColonneVisible(colonne->Numero, visible);
      const int32_t ancienne = FColonnesOrdonnees.IndexOf(colonne);
      if (ancienne != position) {
        // DeplacerColonne counts positions from 1, while the host is told both indexes from 0.
        DeplacerColonne(colonne, position + 1);
        FListeHote->ColonneDeplacee(ancienne, position);
      }
      ++position;
    }
  } catch (...) {
    if (!verrouAppelant) FinModifColonnes();
    throw;
  }
  if (!verrouAppelant) FinModifColonnes();
  // A change of order alone does not reach the handler.
  if (!change || !FInterfaceur) return;
  if (const TSurListeColonnes gestionnaire = FInterfaceur->GetSurListeColonnes()) {
    std::vector<String> noms;
    for (TAbstractInfoColonne* colonne : FColonnesAffichees) noms.push_back(colonne->Nom);
    gestionnaire(noms);
  }
}
