#include "CommunProduits/Affichage/Listes/AscenseursListe.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"

TKzAscenseurListe::TKzAscenseurListe(TCleComposant ACle, TComponent* AOwner,
                                     TKzCustomSkinListe& ASkinListe, TScrollBarKind AKind)
    : TKzCustomSkinPanel(ACle, AOwner), FSkinListe(ASkinListe), FListe(ASkinListe.GetListe()) {
  CreerComposantDans(FAscenseur, this);
  FAscenseur->SetKind(AKind);
  FAscenseur->SetParent(this);
  BrancherAscenseur();
}

void TKzAscenseurListe::MettreAJourVisibilite() {
  if (FSkinListe.DifererMiseAJour(TKzCustomSkinListe::maAscenseurs)) return;
  const bool visible = VisibiliteVoulue();
  Disposer();
  if (visible == GetVisible()) return;
  SetVisible(visible);
  FSkinListe.AjusterPositions();
}

void TKzAscenseurListe::AjouterBouton(TKzFlatBoutonImage* ABouton, int32_t APosition) {
  ABouton->SetTabStop(false);
  ABouton->SetParent(this);
  const auto position = static_cast<size_t>(APosition);
  if (APosition < 0 || position >= FBoutons.size())
    FBoutons.push_back(ABouton);
  else
    FBoutons.insert(FBoutons.begin() + APosition, ABouton);
  MettreAJourVisibilite();
}

TKzAscenseurHListe::TKzAscenseurHListe(TCleComposant ACle, TComponent* AOwner,
                                       TKzCustomSkinListe& ASkinListe)
    : TKzAscenseurListe(ACle, AOwner, ASkinListe, sbHorizontal) {
  SetName(u"AscenseurH");
  FAscenseur->SetName(u"ScrollH");
  for (auto [label, nom] :
       {std::pair{&FLabelExtraction, u"Extraction"}, std::pair{&FLabelSelection, u"Selection"}}) {
    CreerComposantDans(*label, this);
    (*label)->SetName(nom);
    (*label)->SetParent(this);
  }
  for (auto [bouton, nom] :
       {std::pair{&FBoutonZoomPlus, u"ZoomPlus"}, std::pair{&FBoutonZoomMoins, u"ZoomMoins"}}) {
    CreerComposantDans(*bouton, this);
    (*bouton)->SetName(nom);
    (*bouton)->SetParent(this);
    (*bouton)->SetTabStop(false);
    (*bouton)->SetVisible(false);
  }
  SetHeight(ASkinListe.GetHauteurAscenseurH());
}

bool TKzAscenseurHListe::VisibiliteVoulue() const {
  return FAscenseur->GetVisible() || FLabelExtraction->GetVisible() ||
         FLabelSelection->GetVisible();
}

TKzAscenseurVListe::TKzAscenseurVListe(TCleComposant ACle, TComponent* AOwner,
                                       TKzCustomSkinListe& ASkinListe)
    : TKzAscenseurListe(ACle, AOwner, ASkinListe, sbVertical) {
  SetName(u"AscenseurV");
  FAscenseur->SetName(u"ScrollV");
  SetWidth(ASkinListe.GetLargeurAscenseurV());
}

bool TKzAscenseurVListe::VisibiliteVoulue() const {
  for (int32_t i = 0; i < GetControlCount(); ++i)
    if (GetControls(i)->GetVisible()) return true;
  return false;
}

TKzSkinListeBoutonImage* TKzAscenseurVListe::CreerBouton(StringView ANom, bool AFocus) {
  // Owned by the host, which outlives its panels' buttons' users.
  auto* bouton = CreerComposant<TKzSkinListeBoutonImage>(&FSkinListe, &FSkinListe, AFocus);
  bouton->SetName(u"_" + String(ANom));
  bouton->SetParent(this);
  bouton->SetShowHint(true);
  bouton->SetTabStop(false);
  bouton->SetVisible(false);
  return bouton;
}

TKzSkinListeBoutonImage* TKzAscenseurVListe::GetBoutonInterne(TypeBoutonInterne ABouton) {
  TKzSkinListeBoutonImage*& bouton = FBoutonsInternes[ABouton];
  if (bouton) return bouton;
  bouton = CreerBouton(IdentifiantValeur(ABouton), ABouton != bRecherche);
  if (ABouton == bFlecheHaut) bouton->Tag = -1;
  if (ABouton == bFlecheBas) bouton->Tag = 1;
  bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonInterne);
  return bouton;
}

void TKzAscenseurVListe::ClicBoutonInterne(TObject* ASender) {
  auto* bouton = static_cast<TKzSkinListeBoutonImage*>(ASender);
  const auto trouve = std::find(FBoutonsInternes.begin(), FBoutonsInternes.end(), bouton);
  if (trouve == FBoutonsInternes.end()) return;
  TKzCustomSkinListe& hote = FSkinListe;
  const TNotifyEvent* evenement = nullptr;
  switch (static_cast<TypeBoutonInterne>(trouve - FBoutonsInternes.begin())) {
    case bCle:
      evenement = &hote.OnBoutonCleClick;
      break;
    case bCrayon:
      evenement = &hote.OnBoutonCrayonClick;
      break;
    case bPlus:
      evenement = &hote.OnBoutonPlusClick;
      break;
    case bPoubelle:
      evenement = &hote.OnBoutonPoubelleClick;
      break;
    case bDeploiement:
      evenement = &hote.OnBoutonDeploiementClick;
      break;
    case bStat:
      evenement = &hote.OnBoutonStatClick;
      break;
    case bCumulEnListe:
      evenement = &hote.OnBoutonFamillesClick;
      break;
    case bExport:
      evenement = &hote.OnBoutonCSVClick;
      break;
    case bImport:
      evenement = &hote.OnBoutonImportClick;
      break;
    case bFlecheHaut:
    case bFlecheBas:
      hote.DoBoutonFlecheClick(bouton->Tag);
      return;
    case bRecherche:
    case bVisuTableAff:
      return;
  }
  if (evenement && *evenement) (*evenement)(&hote);
}

void TKzAscenseurVListe::LibererBoutonsNiveau() {
  for (TKzSkinListeBoutonImage*& bouton : FBoutonsNiveau) {
    Detruire(bouton);
    bouton = nullptr;
  }
}

void TKzAscenseurVListe::CreerBoutonsNiveau() {
  LibererBoutonsNiveau();
  const int32_t nombre = FSkinListe.GetNombreNiveaux();
  for (int32_t i = 0; i < nombre; ++i) {
    TKzSkinListeBoutonImage* bouton = CreerBouton(Format(u"%dCumul", {nombre - i}), true);
    bouton->Tag = i;
    bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonNiveau);
    bouton->SetVisible(true);
    FBoutonsNiveau[static_cast<size_t>(i)] = bouton;
  }
}

bool TKzAscenseurVListe::GetAvecBoutonSansCumul() const {
  return FBoutonsNiveau[9] && FBoutonsNiveau[9]->GetVisible();
}

void TKzAscenseurVListe::SetAvecBoutonSansCumul(bool AValeur) {
  if (FSkinListe.GetNombreNiveaux() < 1 && AValeur) return;
  if (FBoutonsNiveau[9]) {
    FBoutonsNiveau[9]->SetVisible(AValeur);
  } else if (AValeur) {
    TKzSkinListeBoutonImage* bouton = CreerBouton(u"SansCumul", true);
    bouton->Tag = 9;
    bouton->OnClick = TNotifyEvent(this, &TKzAscenseurVListe::ClicBoutonNiveau);
    bouton->SetVisible(true);
    FBoutonsNiveau[9] = bouton;
  }
  MettreAJourVisibilite();
}

void TKzAscenseurVListe::ClicBoutonNiveau(TObject* ASender) {
  const intptr_t tag = static_cast<TComponent*>(ASender)->Tag;
  TKzCustomSkinListe& hote = FSkinListe;
  hote.SetNiveauCourant(tag == 9 ? 0 : hote.GetNombreNiveaux() - static_cast<int32_t>(tag));
  if (hote.OnBoutonNiveauClick)
    hote.OnBoutonNiveauClick(&hote);
  else
    FListe->SetNiveau(hote.GetNiveauCourant());
}
