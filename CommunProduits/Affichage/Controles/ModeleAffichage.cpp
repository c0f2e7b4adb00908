/*
 * Models what the program can display as a tree: a collection holds objects, and an object may
 * hold a sub-collection. Update asks each object's OnUpdate for its rights, carries the results up
 * from the sub-collections and, when the structure changed, recounts and replaces a current object
 * that can no longer be shown. Activer works the other way, from the top of the tree down, and
 * each collection remembers its current object. Objects and collections share dictionaries that
 * belong to the collection which created them.
 */
#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Texte/Casse.h"

TObjetAffichage::TObjetAffichage(TCollectionAffichage* ACollection, StringView AID)
    : TObjetInterfacable(false), ID(AID) {
  // The collection holds the object through a smart pointer from here on, so the object must come
  // from new. An ID already present is refused, and the object then stays outside the collection.
  if (ACollection) ACollection->Ajouter(this);
}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::AssignerDictionnaires(TDictionnaireObjetParClasse* AObjets,
                                            TDictionnaireExtensions* AExtensions) {
  DictionnaireObjets = AObjets;
  Extensions = AExtensions;
}

TObjetAffichage* TObjetAffichage::GetProprietaire() const {
  return Collection ? Collection->Owner() : nullptr;
}

int32_t TObjetAffichage::PositionDansCollection() const {
  return Collection ? Collection->IndexOf(this) : -1;
}

bool TObjetAffichage::EstCourant() const {
  return Collection && Collection->ObjetAffichageCourant() == this;
}

bool TObjetAffichage::EstVisible() const {
  // The access right is required in every case; the mode, the check and the mark are alternatives
  // to one another.
  return VisibleDroitAcces && (Mode == tmShowAll || Mode == tmChangeSettings || Checked || Marque);
}

bool TObjetAffichage::EstAccessible(bool ADroitsSeuls) const {
  if (!Acces || !(ADroitsSeuls ? VisibleDroitAcces : EstVisible())) return false;
  const TObjetAffichage* proprietaire = GetProprietaire();
  return !proprietaire || proprietaire->EstAccessible(ADroitsSeuls);
}

void TObjetAffichage::SetChecked(bool AValeur) {
  Checked = AValeur;
  SetMarque(false);
}

void TObjetAffichage::SetMarque(bool AValeur) {
  // True only when this object goes from unmarked to marked; marking it again gives false. The
  // same value is written to all its owners.
  const bool modifiee = AValeur && AValeur != Marque;
  // The mark climbs to the top because an unchecked owner would otherwise stay hidden, and the
  // marked object with it. Clearing climbs in the same way.
  for (TObjetAffichage* objet = this; objet; objet = objet->GetProprietaire()) {
    objet->MarqueModifiee = modifiee;
    objet->Marque = AValeur;
  }
}

TObjetAffichage* TObjetAffichage::ProchainVisible(bool AMemeNiveau) {
  if (!Collection) return nullptr;
  // Searches from the start of the collection, not from this object's position, and skips the
  // object itself.
  const auto premier = [this]() -> TObjetAffichage* {
    for (int32_t i = 0; i < Collection->Nombre(); ++i) {
      TObjetAffichage* objet = Collection->GetItemFromIndex(i);
      if (objet != this && objet->Acces && objet->EstVisible()) return objet;
    }
    return nullptr;
  };
  TObjetAffichage* proprietaire = GetProprietaire();
  if (!proprietaire || AMemeNiveau) return premier();
  // Neighbours under an owner that is not accessible cannot be reached, so the search then moves
  // up to the owner's own neighbours.
  if (proprietaire->EstAccessible(false))
    if (TObjetAffichage* objet = premier()) return objet;
  return proprietaire->ProchainVisible(false);
}

bool TObjetAffichage::Activer(bool AAvecAncetres, TObject* AOrigine) {
  // From the deepest current descendant to this object, then up to the top.
  std::vector<TObjetAffichage*> chaine;
  for (TObjetAffichage* objet = this;
       objet->SousCollection && objet->SousCollection->ObjetAffichageCourant();
       objet = objet->SousCollection->ObjetAffichageCourant())
    chaine.insert(chaine.begin(), objet->SousCollection->ObjetAffichageCourant());
  chaine.push_back(this);
  if (AAvecAncetres)
    for (TObjetAffichage* ancetre = GetProprietaire(); ancetre;
         ancetre = ancetre->GetProprietaire())
      chaine.push_back(ancetre);
  // Read backwards, the chain runs from the top down: for group G, its tab T and T's current child
  // C it holds C, T, G and is visited as G, T, C. All are asked before anything changes, so a
  // refusal leaves every current object as it was.
  for (auto objet = chaine.rbegin(); objet != chaine.rend(); ++objet) {
    if (!(*objet)->OnAvantActivation) continue;
    bool accepter = true;
    (*objet)->OnAvantActivation(**objet, AOrigine, accepter);
    if (!accepter) return false;
  }
  for (auto objet = chaine.rbegin(); objet != chaine.rend(); ++objet) {
    if (TCollectionAffichage* collection = (*objet)->Collection) {
      // The old current object is told while it is still current, even when it is the one being
      // activated again.
      if (TObjetAffichage* courant = collection->ObjetAffichageCourant())
        courant->Desactiver(AOrigine);
      collection->SetObjetAffichageCourant(*objet);
    }
    // The last argument is true only for the object on which Activer was called, not for its
    // ancestors or descendants.
    if ((*objet)->OnActivation) (*objet)->OnActivation(**objet, AOrigine, *objet == this);
  }
  return true;
}

// Tells this object first, then the current ones below it. The sub-collections keep their current
// objects, which lets a later Activer come back to the same place.
void TObjetAffichage::Desactiver(TObject* AOrigine) {
  if (OnDesactivation) OnDesactivation(*this, AOrigine);
  if (SousCollection)
    if (TObjetAffichage* courant = SousCollection->ObjetAffichageCourant())
      courant->Desactiver(AOrigine);
}

void TObjetAffichage::AttacherSousCollection(std::unique_ptr<TCollectionAffichage> ACollection) {
  SousCollection = std::move(ACollection);
  // Passes on the dictionaries this object has now; ones assigned to it later do not reach the
  // sub-collection.
  SousCollection->AffecterDictionnaires(DictionnaireObjets, Extensions);
}

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
  // The current pointer goes first, as the objects it could point to are about to be released. The
  // dictionaries go last because the objects hold pointers to them.
  FObjetAffichageCourant = nullptr;
  FList.clear();
  AffecterDictionnaires(nullptr, nullptr);
}

void TCollectionAffichage::CreerDictionnaires() {
  AffecterDictionnaires(new TDictionnaireObjetParClasse(false), new TDictionnaireExtensions());
  // Set after the call, which resets the flag to false.
  FProprietaireDictionnaires = true;
}

void TCollectionAffichage::AffecterDictionnaires(TDictionnaireObjetParClasse* AObjets,
                                                 TDictionnaireExtensions* AExtensions) {
  if (FProprietaireDictionnaires) {
    delete FDictionnaireObjets;
    FExtensions->Vider();
    delete FExtensions;
  }
  FProprietaireDictionnaires = false;
  // Objects already in the list keep their old pointers, so CreerDictionnaires belongs before the
  // first Ajouter.
  FDictionnaireObjets = AObjets;
  FExtensions = AExtensions;
}

int32_t TCollectionAffichage::Ajouter(TObjetAffichage* AObjetAffichage) {
  if (GetItemFromID(AObjetAffichage->ID)) return -1;
  FList.emplace_back(AObjetAffichage);
  AObjetAffichage->Collection = this;
  AObjetAffichage->AssignerDictionnaires(FDictionnaireObjets, FExtensions);
  return Nombre() - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < Nombre() ? FList[static_cast<size_t>(AIndex)].get() : nullptr;
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(StringView AID) const {
  // IDs are compared without regard to case, so "Stock" and "STOCK" cannot both be in one
  // collection.
  const String cle = MajusculesInvariantes(AID);
  for (const auto& objet : FList)
    if (MajusculesInvariantes(objet->ID) == cle) return objet.get();
  return nullptr;
}

int32_t TCollectionAffichage::IndexOf(const TObjetAffichage* AObjetAffichage) const {
  for (int32_t i = 0; i < Nombre(); ++i)
    if (FList[static_cast<size_t>(i)].get() == AObjetAffichage) return i;
  return -1;
}

bool TCollectionAffichage::ADesElementsVisiblesDroitAcces() const {
  return std::any_of(FList.begin(), FList.end(),
                     [](const auto& AObjet) { return AObjet->VisibleDroitAcces; });
}

bool TCollectionAffichage::ADesElementsVisiblesChecked() const {
  return std::any_of(FList.begin(), FList.end(),
                     [](const auto& AObjet) { return AObjet->EstVisible(); });
}

void TCollectionAffichage::UpdateCounters() {
  FCheckedCnt = 0;
  FAccessCount = 0;
  for (const auto& objet : FList) {
    if (!objet->Present || !objet->Disponible || !objet->VisibleDroitAcces) continue;
    // Only objects without a sub-collection count for themselves. Two plain objects, one of them
    // checked, beside a sub-collection of 4 with 3 checked give 6 accessible and 4 checked.
    if (objet->SousCollection) {
      objet->SousCollection->UpdateCounters();
      FCheckedCnt += objet->SousCollection->FCheckedCnt;
      FAccessCount += objet->SousCollection->FAccessCount;
    } else {
      ++FAccessCount;
      if (objet->Checked) ++FCheckedCnt;
    }
  }
}

void TCollectionAffichage::Update(TObject* AContexte,
                                  TypeChangementsUpdateCollectionAffichage& AChangements) {
  AChangements = 0;
  for (const auto& pointeur : FList) {
    TObjetAffichage& objet = *pointeur;
    const TPaireVisibilite avant{objet.VisibleDroitAcces, objet.Acces};
    const String libelle = objet.Libelle, hint = objet.Hint, titre = objet.Titre;
    // OnUpdate writes its answer here rather than in the object, so old and new rights can be
    // compared below.
    TPaireVisibilite apres = avant;
    bool force = false;
    if (objet.OnUpdate) {
      objet.OnUpdate(AContexte, objet, apres);
      // The option overrides the handler's answer, and force reports a structure change even when
      // the rights are the same as before.
      if (OptionsLibrairies().AffichagesToujoursVisibles) apres = {true, true}, force = true;
    }
    if (objet.Libelle != libelle || objet.Hint != hint || objet.Titre != titre)
      AChangements |= CUCA_Libelles;
    if (objet.SousCollection && objet.SousCollection->Nombre() > 0 && apres.Visible &&
        apres.Acces) {
      // Update clears the variable it is given, so passing AChangements itself would lose the
      // changes gathered so far.
      TypeChangementsUpdateCollectionAffichage sousChangements = 0;
      objet.SousCollection->Update(AContexte, sousChangements);
      AChangements |= sousChangements;
      // An object whose sub-elements have all lost their right is hidden too, whatever its own
      // handler answered.
      apres.Visible = objet.SousCollection->ADesElementsVisiblesDroitAcces();
    }
    if (apres.Visible != avant.Visible || apres.Acces != avant.Acces || force) {
      AChangements |= CUCA_Structure;
      objet.Acces = apres.Acces;
      objet.VisibleDroitAcces = apres.Visible;
      if (force) objet.SetChecked(true);
    }
  }
  if (!(AChangements & CUCA_Structure)) return;
  UpdateCounters();
  TObjetAffichage* courant = FObjetAffichageCourant;
  // The replacement comes from the same level and is set directly, without activation events. If
  // there is none, the current object stays.
  if (courant && (!courant->EstVisible() || !courant->Acces))
    if (TObjetAffichage* suivant = courant->ProchainVisible(true)) FObjetAffichageCourant = suivant;
}

TGroupeDeTravail* TAffichage::GetGroupeDeTravail() const {
  // Climbs to the nearest group at any depth, whereas TOnglet looks at its direct owner only.
  for (TObjetAffichage* ancetre = GetProprietaire(); ancetre; ancetre = ancetre->GetProprietaire())
    if (auto* groupe = dynamic_cast<TGroupeDeTravail*>(ancetre)) return groupe;
  return nullptr;
}

TColor TAffichage::GetCouleurPrincipale() const {
  const TGroupeDeTravail* groupe = GetGroupeDeTravail();
  return groupe ? groupe->GetCouleurPrincipale() : 0;
}

TBitmap* TAffichage::GetImage() {
  // Built once and kept, so a later change of NomImagePng or InfoPlimFont has no effect on it.
  // With neither set, the result is null.
  if (FImage) return FImage.get();
  if (!NomImagePng.empty()) {
    TKzPngImage bande;
    bande.LoadFromResourceNameNoDPI(NomImagePng);
    const int32_t cote = ValeurSelonDPICourant(bande.GetHeight());
    TKzPngImage etat;
    CopierGraphicEtatDepuisGraphicComplet(etat, bande, 0, 6);
    RedimensionnerGraphic(etat, cote, cote);
    FImage = std::make_unique<TBitmap>();
    FImage->SetSize(cote, cote);
    TCanvas& canvas = *FImage->GetCanvas();
    canvas.GetBrush()->SetColor(clMenu);
    canvas.FillRect({0, 0, cote, cote});
    canvas.Draw(0, 0, &etat);
    FImage->SetTransparent(true);
  } else if (InfoPlimFont.Initialized()) {
    FImage = TKzPopupMenu::PictoMenuBitmap(InfoPlimFont);
  }
  return FImage.get();
}

TGroupeDeTravail* TOnglet::GetGroupeDeTravail() const {
  return dynamic_cast<TGroupeDeTravail*>(GetProprietaire());
}

TColor TOnglet::GetCouleurPrincipale() const {
  const TGroupeDeTravail* groupe = GetGroupeDeTravail();
  return groupe ? groupe->JeuCouleurs.CouleurFoncee : 0;
}

TColor TOnglet::GetCouleurFondObjet() const {
  const TGroupeDeTravail* groupe = GetGroupeDeTravail();
  return groupe ? groupe->JeuCouleurs.CouleurClaire : clBtnFace;
}

TColor TOnglet::GetCouleurActive() const {
  const TGroupeDeTravail* groupe = GetGroupeDeTravail();
  return groupe ? groupe->JeuCouleurs.CouleurFoncee : 0xE47501;
}

TColor TOnglet::GetCouleurSecondaire() const {
  const TGroupeDeTravail* groupe = GetGroupeDeTravail();
  return groupe ? groupe->JeuCouleurs.CouleurClaire : 0xE47501;
}

TOnglet* TOnglets::GetOngletCourant() const {
  return dynamic_cast<TOnglet*>(ObjetAffichageCourant());
}

TOnglets* TGroupeDeTravail::GetOnglets() const {
  return dynamic_cast<TOnglets*>(SousCollection.get());
}

TGroupeDeTravail* TGroupesDeTravail::GetGroupeDeTravailCourant() const {
  return dynamic_cast<TGroupeDeTravail*>(ObjetAffichageCourant());
}

void TGroupesDeTravail::SetHauteurPolice(int32_t AValeur) {
  FHauteurPolice = AValeur;
  // The zoom level is derived from the height, so setting one updates both.
  SetNiveauZoomPolice(NiveauZoomSelonTaille(AValeur, fontDefault));
}
