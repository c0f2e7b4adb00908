/*
 * Builds two skin data objects and two sorted catalogues of colour sets, then passes changes of
 * colours, window set and size on to the skins. The skins sit in a vector indexed by their number,
 * while the set last given to each number is also kept in a map. A bad skin number raises
 * EListError, whereas a bad catalogue index yields a default and an unknown name yields false. The
 * constructor subscribes to the window colour event when it has an event manager, and the
 * destructor withdraws that before freeing the skins.
 */
#include "console/coquille/GestionSkin.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// The drawing library's set "Citrouille", skin 0's colours.
constexpr size_t kJeuCitrouille = 4;
// The second catalogue's set given beyond its end.
constexpr size_t kJeuSecondaireBleu = 3;

[[noreturn]] void IndexHorsLimites(int32_t AIndex) {
  throw EListError(Format(u"Index de liste hors limites (%d)", {AIndex}));
}

// With 3 sets, indexes 0 to 2 pass; -1 and 3 do not.
bool DansCatalogue(const std::vector<TJeuxCouleurs>& ACatalogue, int32_t AIndex) {
  return AIndex >= 0 && static_cast<size_t>(AIndex) < ACatalogue.size();
}

// Returns the first set whose name matches, letter case ignored. When none does, AJeu is reset to
// a default set, so the caller's earlier value is lost.
bool ChercherDansCatalogue(const std::vector<TJeuxCouleurs>& ACatalogue, StringView ANom,
                           TJeuxCouleurs& AJeu) {
  for (const TJeuxCouleurs& jeu : ACatalogue) {
    int resultat;
    // A false return is taken as equality; resultat is only there because the call needs it.
    if (!ComparerChainesSansCasse(jeu.Nom, ANom, resultat)) {
      AJeu = jeu;
      return true;
    }
  }
  AJeu = {};
  return false;
}

// The sort is stable: sets whose names compare equal keep the order of the source list.
void TrierCatalogue(std::vector<TJeuxCouleurs>& ACatalogue) {
  std::stable_sort(ACatalogue.begin(), ACatalogue.end(),
                   [](const TJeuxCouleurs& A, const TJeuxCouleurs& B) {
                     // Strictly less, as the sort requires: equal names must give false both ways.
                     return ComparerJeuxCouleurs(A, B) < 0;
                   });
}

}  // namespace

// Only the names count: two sets with the same name compare equal whatever their colours.
int ComparerJeuxCouleurs(const TJeuxCouleurs& A, const TJeuxCouleurs& B) {
  int resultat = 0;
  ComparerChaines(A.Nom, B.Nom, resultat);
  return resultat;
}

TGestionSkin::TGestionSkin(IPtr<IGestionGlobaleEvenements> AEvenements)
    : TImplemente(true), FEvenements(std::move(AEvenements)) {
  // Comes before any skin data is made, so a refused theme ends the construction with nothing to
  // free.
  ActiverStyle();

  const std::vector<TJeuxCouleurs> predefinis = JeuxCouleursPredefinis();
  // The + 1 takes in the last set, since the end of a range is excluded: bounds of 2 and 5 would
  // copy the four sets 2, 3, 4 and 5.
  FCatalogue.assign(predefinis.begin() + kPremierJeuCatalogue,
                    predefinis.begin() + kDernierJeuCatalogue + 1);
  TrierCatalogue(FCatalogue);
  // The product's theme stays first, whatever the others' names sort to.
  const std::vector<TJeuxCouleurs> secondaires = JeuxCouleursSecondaires();
  // The first set is left out of the sort and put back in front afterwards. The source list must
  // hold at least one set, or both begin() + 1 and front() are invalid.
  FCatalogueSecondaire.assign(secondaires.begin() + 1, secondaires.end());
  TrierCatalogue(FCatalogueSecondaire);
  FCatalogueSecondaire.insert(FCatalogueSecondaire.begin(), secondaires.front());

  // Both slots must exist before SetJeuCouleurs, which reaches the skin through GetSkinData and
  // raises on a number beyond the vector.
  PlacerSkinData(0);
  PlacerSkinData(1);
  // The index applies to the full predefined list, not to FCatalogue, which is a sorted part of
  // it.
  SetJeuCouleurs(0, predefinis.at(kJeuCitrouille));
  SetJeuCouleurs(1, JeuCouleursNeutre());

  // Subscribed last, once skin 1 is there to be recoloured.
  if (FEvenements)
    FEvenements->GetGestionnaireInvocateurs()
        ->GetInvocateur<TJeuCouleursFenetreChangeEvent>()
        ->Ajouter(Abonne());
}

TGestionSkin::~TGestionSkin() {
  // Unsubscribed before the skins are destroyed, so that no notice reaches a freed one.
  if (FEvenements)
    FEvenements->GetGestionnaireInvocateurs()
        ->GetInvocateur<TJeuCouleursFenetreChangeEvent>()
        ->Retirer(Abonne());
  for (TKzSkinData* skin : FSkinData) Detruire(skin);
}

// Leaves the current style alone when themes are off. A theme file wins over the built-in
// resources, so ModeSombre only matters when nothing is loaded from a file.
void TGestionSkin::ActiverStyle() {
  const TypeOptionsLibrairiesGestionThemesVCL& options = OptionsLibrairies().GestionThemesVCL;
  if (!options.themeactif) return;
  String nom;
  if (options.chargementdepuisfichier)
    nom = TStyleManager::LoadFromFile(options.fichier);
  else
    nom = TStyleManager::LoadFromResource(options.ModeSombre ? u"THEME_KZSOMBRE" : u"THEME_KZ");
  TStyleManager::SetStyle(nom);
}

void TGestionSkin::PlacerSkinData(int32_t ANumero) {
  const auto numero = static_cast<size_t>(ANumero);
  // Growing fills the gap with null slots: placing number 3 in a vector of 2 gives 4 slots, with
  // slot 2 left null.
  if (FSkinData.size() <= numero) FSkinData.resize(numero + 1, nullptr);
  Detruire(FSkinData[numero]);
  // Cleared before the new object is made: if that raises, the slot must not keep a freed pointer
  // that the destructor would free again.
  FSkinData[numero] = nullptr;
  // Made with the set "NEUTRE".
  FSkinData[numero] = CreerComposant<TKzSkinData>(nullptr);
  FSkinData[numero]->Taille = FTaille;
}

// Recolours the skin without touching FJeuxParNumero: afterwards GetJeuCouleursSkin(1) reads the
// skin's own set, while GetJeuCouleurs(1) still answers the one last given to SetJeuCouleurs.
void TGestionSkin::SurJeuCouleursFenetreChange(TJeuxCouleurs AJeu) {
  if (FSkinData.size() > 1 && FSkinData[1]) FSkinData[1]->SetJeuCouleurs(AJeu);
}

// Raises outside the vector but may return null for an empty slot, which GetJeuCouleursSkin and
// SetJeuCouleurs therefore test.
TKzSkinData* TGestionSkin::GetSkinData(int32_t ANumero) {
  if (ANumero < 0 || static_cast<size_t>(ANumero) >= FSkinData.size()) IndexHorsLimites(ANumero);
  return FSkinData[static_cast<size_t>(ANumero)];
}

void TGestionSkin::AppliquerSkin(TControl* AControle, int32_t ANumero) {
  const IPtr<ISkinnable> skinnable = Supports<ISkinnable>(AControle);
  if (!skinnable) throw EIntfCastError(u"Interface non supportée");
  skinnable->SetKzSkinData(GetSkinData(ANumero));
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursSkin(int32_t ANumero) {
  const TKzSkinData* skin = GetSkinData(ANumero);
  return skin ? skin->JeuCouleurs : TJeuxCouleurs{};
}

// Reads the map and not the skin, so only numbers that went through SetJeuCouleurs are found; the
// others raise.
TJeuxCouleurs TGestionSkin::GetJeuCouleurs(int32_t ANumero) {
  const auto it = FJeuxParNumero.find(ANumero);
  if (it == FJeuxParNumero.end()) throw EListError(u"Élément introuvable");
  return it->second;
}

void TGestionSkin::SetJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) {
  FJeuxParNumero[ANumero] = AJeu;
  TKzSkinData* skin = GetSkinData(ANumero);
  if (!skin) IndexHorsLimites(ANumero);
  skin->SetJeuCouleurs(AJeu);
}

int32_t TGestionSkin::NbJeuxCouleurs() { return static_cast<int32_t>(FCatalogue.size()); }

String TGestionSkin::NomJeuCouleurs(int32_t AIndex) {
  return DansCatalogue(FCatalogue, AIndex) ? FCatalogue[static_cast<size_t>(AIndex)].Nom : String();
}

bool TGestionSkin::ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) {
  return ChercherDansCatalogue(FCatalogue, ANom, AJeu);
}

TJeuxCouleurs TGestionSkin::JeuCouleurs(int32_t AIndex) {
  return DansCatalogue(FCatalogue, AIndex) ? FCatalogue[static_cast<size_t>(AIndex)]
                                           : JeuCouleursNeutre();
}

int32_t TGestionSkin::NbJeuxCouleursSecondaires() {
  return static_cast<int32_t>(FCatalogueSecondaire.size());
}

String TGestionSkin::NomJeuCouleursSecondaire(int32_t AIndex) {
  return DansCatalogue(FCatalogueSecondaire, AIndex)
             ? FCatalogueSecondaire[static_cast<size_t>(AIndex)].Nom
             : String();
}

bool TGestionSkin::ChercherJeuCouleursSecondaire(StringView ANom, TJeuxCouleurs& AJeu) {
  return ChercherDansCatalogue(FCatalogueSecondaire, ANom, AJeu);
}

// The fallback index applies to the library's own list, not to the sorted FCatalogueSecondaire,
// where the same position may hold another set.
TJeuxCouleurs TGestionSkin::JeuCouleursSecondaire(int32_t AIndex) {
  return DansCatalogue(FCatalogueSecondaire, AIndex)
             ? FCatalogueSecondaire[static_cast<size_t>(AIndex)]
             : JeuxCouleursSecondaires().at(kJeuSecondaireBleu);
}

TJeuxCouleurs TGestionSkin::GetJeuCouleursFenetre() { return FJeuCouleursFenetre; }

// Changes only the third colour set of each skin; the main one stays as it was.
void TGestionSkin::SetJeuCouleursFenetre(const TJeuxCouleurs& AJeu) {
  FJeuCouleursFenetre = AJeu;
  for (TKzSkinData* skin : FSkinData)
    if (skin) skin->JeuCouleurs3 = AJeu;
}

uint8_t TGestionSkin::GetTaille() { return FTaille; }

// FTaille is kept as well as passed on, because PlacerSkinData gives it to each skin it makes.
void TGestionSkin::SetTaille(uint8_t ATaille) {
  FTaille = ATaille;
  for (TKzSkinData* skin : FSkinData)
    if (skin) skin->Taille = ATaille;
}
