// The column settings read back by column name: order, visibility, widths, flags, sort criteria
// and levels. Columns the settings do not know keep what they have and their current position.
#include <algorithm>
#include <array>
#include <utility>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/CriteresTri.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PersistanceColonnes.h"

namespace {

// What LireColonnes gathers for a column before anything is reordered. The entry starts from the
// column's current place and visibility, and a stored value replaces them where there is one.
struct TypeRangVisibilite {
  int32_t FNumero = 0;
  int32_t FRang = 0;
  bool FVisibilite = false;
};

// A sort criterion as the settings give it back.
struct TypeCritereLu {
  int8_t Sens = 1;
  String NomColonne;
  int32_t NumeroColonne = -1;
  bool SensLu = false;
};

}  // namespace

void TKzCustomSkinListe::SauverColonnes(IPersistanceColonnes& APersistance, int32_t AOptions) {
  FVeskListe->SauverColonnes(APersistance, static_cast<uint8_t>(AOptions));
}

// AOptions chooses what is read: 1 order, 2 widths, 4 visibility, 8 allowed, 0x10 editable, 0x20
// sort criteria, 0x40 first movable column, 0x80 levels. The update and the column change are
// closed here only if they were opened here, so a caller may already hold either. The column
// change ends before the widths are copied, because they are read from the displayed columns.
bool TKzCustomSkinListe::ChargerColonnes(IPersistanceColonnes& APersistance, int32_t AOptions) {
  const bool ouverte = BeginUpdate();
  const bool colonnesOuvertes = !FVeskListe->EnModifColonnes();
  FVeskListe->DebutModifColonnes();
  bool resultat = false;
  try {
    resultat = LireColonnes(APersistance, AOptions);
  } catch (...) {
    if (colonnesOuvertes) FVeskListe->FinModifColonnes();
    FVeskListe->MoveTopLeft(GetFixedCols(), GetFixedRows());
    if (ouverte) EndUpdate();
    throw;
  }
  if (colonnesOuvertes) FVeskListe->FinModifColonnes();
  // The widths follow the columns now displayed.
  const TTableInfoColonneOrdonnee& affichees = FVeskListe->GetColonnesAffichees();
  for (int32_t rang = 1; rang <= GetColCount(); ++rang)
    if (const TAbstractInfoColonne* colonne = affichees.GetColonneParRang(rang))
      FVeskListe->SetColWidths(rang - 1, colonne->Largeur);
  FVeskListe->MoveTopLeft(GetFixedCols(), GetFixedRows());
  if (ouverte) EndUpdate();
  // With no column known to the settings, the first movable column and the levels keep their
  // values.
  if (!resultat) return false;
  if (int32_t valeur = 0; (AOptions & 0x40) && APersistance.LireValeurAffichage(valeur))
    FPremiereColonneDeplacable = valeur;
  int32_t niveaux = 0;
  int32_t niveauCourant = 0;
  // Levels that were not asked for, or cannot be read, go back to zero rather than staying as they
  // were.
  if (!(AOptions & 0x80) || !APersistance.LireNiveaux(niveaux, niveauCourant))
    niveaux = niveauCourant = 0;
  SetNombreNiveaux(niveaux);
  SetNiveauCourant(niveauCourant);
  return true;
}

bool TKzCustomSkinListe::LireColonnes(IPersistanceColonnes& APersistance, int32_t AOptions) {
  bool resultat = false;
  const int32_t dpi = FVeskListe->GetDPI();
  // Stored widths count only if the caller asks for them and the user may size columns in this
  // list.
  const bool largeurs = (AOptions & 2) && GetOptions().Contient(goColSizing);
  const TTableInfoColonneOrdonnee& ordre = FVeskListe->GetColonnesOrdonnees();
  std::vector<TypeRangVisibilite> rangs;
  for (int32_t i = 0; i < ordre.Count(); ++i) {
    TAbstractInfoColonne* colonne = ordre[i];
    if (!colonne) break;
    const String& nom = colonne->Nom;
    if (largeurs) {
      // The pixel width and the millimetre width are read independently, so either may be present
      // alone; the column is marked as read from the settings for the pixel one only.
      if (int32_t largeur = 0; APersistance.LireLargeur(nom, largeur, dpi)) {
        colonne->Largeur = largeur;
        colonne->SetLargeurLuePersistance();
      }
      if (int32_t largeurMM = 0; APersistance.LireLargeurMM(nom, largeurMM))
        colonne->LargeurMM = largeurMM;
    }
    if (bool autorisee = false; (AOptions & 8) && APersistance.LireAutorisee(nom, autorisee))
      colonne->Autorisee = autorisee;
    if (bool editable = false; (AOptions & 0x10) && APersistance.LireEditable(nom, editable))
      colonne->SetEditable(editable);
    // Ranks count from 1, so a column without a stored position competes with its current place:
    // the third one enters as rank 3.
    TypeRangVisibilite entree{colonne->Numero, i + 1, colonne->Affichee};
    if (int32_t rang = 0; (AOptions & 1) && APersistance.LirePosition(nom, rang))
      entree.FRang = rang;
    if (bool visible = false; (AOptions & 4) && APersistance.LireVisible(nom, visible))
      entree.FVisibilite = visible;
    rangs.push_back(entree);
    // One known column is enough for the load to count as successful.
    if (APersistance.ColonneConnue(nom)) resultat = true;
  }
  // This comes after the loop because the entries hold visibilities gathered before the criteria
  // were read; without the correction, the list applied below could hide a sort column again.
  if (AOptions & 0x20) {
    LireCriteresTri(APersistance);
    // A sorted column stays shown whatever visibility was stored for it.
    for (TypeRangVisibilite& entree : rangs)
      for (int32_t j = 1; j <= FNombreTris; ++j)
        if (const TCurseurTri* curseur = GetCurseurTri(j);
            curseur && curseur->FNumeroColonne == entree.FNumero)
          entree.FVisibilite = true;
  }
  if ((AOptions & 1) && resultat) {
    // A stored rank may equal the current place of a column without one. The lower column number
    // then goes first: with rank 2 for both numbers 7 and 4, 4 precedes 7.
    std::stable_sort(rangs.begin(), rangs.end(), [](const auto& A, const auto& B) {
      return A.FRang != B.FRang ? A.FRang < B.FRang : A.FNumero < B.FNumero;
    });
    std::vector<std::pair<String, bool>> liste;
    for (const TypeRangVisibilite& entree : rangs)
      if (const TAbstractInfoColonne* colonne = GetInfoColonne(entree.FNumero))
        liste.emplace_back(colonne->Nom, entree.FVisibilite);
    FVeskListe->AppliquerListeColonnes(liste);
  }
  return resultat;
}

// Rebuilds the sort cursors from the settings while keeping what these do not mention. The old
// criteria are copied first, stored ones are laid over them by their number 1 or 2, then the
// cursors are set again by column name.
void TKzCustomSkinListe::LireCriteresTri(IPersistanceColonnes& APersistance) {
  std::array<TypeCritereLu, 2> criteres;
  // The name, number and direction are copied out before the cursor is destroyed; they serve for a
  // criterion the settings leave out.
  for (size_t n = 0; n < 2; ++n) {
    if (const std::unique_ptr<TCurseurTri>& curseur = FCurseursTri[n]) {
      criteres[n].Sens = curseur->FSensTri;
      criteres[n].NomColonne = curseur->GetNomColonne();
      if (curseur->FNumeroColonne > 0) criteres[n].NumeroColonne = curseur->FNumeroColonne;
    }
    FCurseursTri[n].reset();
  }
  const int32_t nombreAvant = FNombreTris;
  FNombreTris = 0;
  int32_t trouves = 0;
  const TTableInfoColonneOrdonnee& ordre = FVeskListe->GetColonnesOrdonnees();
  for (int32_t i = 0; i < ordre.Count(); ++i) {
    const TAbstractInfoColonne* colonne = ordre[i];
    if (!colonne) break;
    int32_t numero = 0;
    bool avecSens = false;
    int8_t sens = 1;
    if (colonne->Nom.empty() || !APersistance.LireTri(colonne->Nom, numero, avecSens, sens) ||
        (numero != 1 && numero != 2))
      continue;
    // A criterion shows its column.
    FVeskListe->SetColonneVisible(colonne->Numero, true);
    // If two columns claim the same criterion number, the later one in column order takes the
    // slot.
    TypeCritereLu& critere = criteres[static_cast<size_t>(numero - 1)];
    critere.NomColonne = colonne->Nom;
    critere.NumeroColonne = colonne->Numero;
    // A direction other than 1 or -1 is ignored, which leaves that of the former cursor, or 1
    // without one.
    if (avecSens && (sens == 1 || sens == -1)) {
      critere.Sens = sens;
      critere.SensLu = true;
    }
    ++trouves;
  }
  // The count never drops below the former one: one criterion found where two were set still gives
  // two. More than two found, through repeated numbers, count as two.
  SetNombreTris(std::max(std::min(trouves, 2), nombreAvant));
  if (FNombreTris > 0) {
    // The host's handlers are taken away while the columns are set, so that restoring a sort
    // neither announces itself nor asks for permission. They are back before the test of
    // SurTrierColonnes below.
    const TTrisChangesEvent surTrier = std::exchange(SurTrierColonnes, TTrisChangesEvent());
    const TTriAutoriseEvent surAutoriser = std::exchange(SurAutoriserTri, TTriAutoriseEvent());
    TriEnChargement = true;
    for (int32_t j = 1; j <= FNombreTris; ++j) {
      const TypeCritereLu& critere = criteres[static_cast<size_t>(j - 1)];
      String nom = critere.NomColonne;
      // A slot still without a name takes the column displayed at its own rank.
      if (nom.empty() && j <= GetColCount()) nom = GetNomColonneAffichee(j);
      SetNomColonneTri(j, nom);
      if (TCurseurTri* curseur = GetCurseurTri(j)) curseur->FSensTri = critere.Sens;
    }
    SurTrierColonnes = surTrier;
    SurAutoriserTri = surAutoriser;
    TriEnChargement = false;
  }
  IInterfaceurListe* interfaceur = FVeskListe->GetInterfaceur().get();
  if (!interfaceur) return;
  // One direction read from the settings is enough to pass both on.
  if (criteres[0].SensLu || criteres[1].SensLu)
    interfaceur->SetSensTris(criteres[0].Sens, criteres[1].Sens);
  // The interface receives the sort columns only when the host has no sort handler; a missing
  // criterion is passed as -1.
  if (!SurTrierColonnes) {
    int32_t colonnes[2] = {-1, -1};
    for (int32_t j = 1; j <= FNombreTris; ++j)
      if (const TCurseurTri* curseur = GetCurseurTri(j); curseur && curseur->FNumeroColonne > 0)
        colonnes[j - 1] = curseur->FNumeroColonne;
    interfaceur->SetColonnesTris(colonnes[0], colonnes[1]);
  }
}
