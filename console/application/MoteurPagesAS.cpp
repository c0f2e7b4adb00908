/*
 * Draws the vertical tab bar of the entity on show and keeps the page area in step with the
 * selected tab. SetEntite hands the entity's collection to the bar; activating a tab makes the bar
 * report an object, and the page area queues a change that checks the object still belongs to the
 * entity before Changer builds its page or shows a text. The entity's lock enters by a second
 * path: when it closes, a text replaces the page.
 */
#include "console/application/MoteurPagesAS.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Base/Exception.h"

namespace {

constexpr int32_t kHauteurMin = 40;
constexpr int32_t kRayonCoins = 8;
constexpr int32_t kLignesLibelle = 3;

}  // namespace

// --- Pages and tabs

TAffichageAS::TAffichageAS(TCollectionAffichage* ACollection, StringView AID,
                           TEntiteAdministrable& AEntite)
    : TObjetAffichage(ACollection, AID), FEntite(AEntite) {
  OnAvantActivation = [this](TObjetAffichage& AObjet, TObject* AOrigine, bool& AAccepter) {
    SurAvantActivation(AObjet, AOrigine, AAccepter);
  };
}

void TAffichageAS::SurAvantActivation(TObjetAffichage&, TObject* AOrigine, bool& AAccepter) {
  // Only a click on a tab is the user's: the program's own selections need no login.
  AAccepter = dynamic_cast<TGraphicTab*>(AOrigine) ? FEntite.Authentifier() : true;
}

TOngletAS::TOngletAS(TCollectionAffichage* ACollection, StringView AID,
                     TEntiteAdministrable& AEntite)
    : TAffichageAS(ACollection, AID, AEntite) {
  AttacherSousCollection(std::make_unique<TCollectionAffichage>(this));
}

TOngletAS::~TOngletAS() = default;

// The resource is loaded whole, then cut into states 0, 1 and 2 of 3, the order the getters rely
// on. On a reload the existing image objects are refilled, so pointers from the getters stay
// valid; an empty name frees them.
void TOngletAS::ChargerImages(StringView ANomRessource) {
  if (ANomRessource.empty()) {
    for (auto& image : FImages) image.reset();
    return;
  }
  TKzPngImage complete;
  complete.LoadFromResourceNameNoDPI(ANomRessource);
  for (int32_t etat = 0; etat < 3; ++etat) {
    if (!FImages[etat]) FImages[etat] = std::make_unique<TKzPngImage>();
    CopierGraphicEtatDepuisGraphicComplet(*FImages[etat], complete, etat, 3);
  }
}

// --- Tab drawing

TGraphicOngletAS::TGraphicOngletAS(TCleComposant ACle, TComponent* AOwner,
                                   TKzControleCollectionAffichageAS* ABarre,
                                   TObjetAffichage* AObjet)
    : TGraphicTab(ACle, AOwner, ABarre, AObjet), FBarreAS(ABarre) {
  DefinirLibelle(&AObjet->Libelle);
}

// Disabled is tested first: the current tab of a disabled bar gets its disabled image, not the
// active one.
TKzPngImage* TGraphicOngletAS::ImageCourante() const {
  const auto* onglet = dynamic_cast<const TOngletAS*>(Objet());
  if (!onglet) return nullptr;
  if (!GetEnabled() || !FBarreAS->GetEnabled()) return onglet->GetImageDesactivee();
  return EstCourant() || Survole() ? onglet->GetImageActive() : onglet->GetImageNormale();
}

// Measured on a one-pixel bitmap, so it needs no painting under way. The height is that of three
// full lines whatever the caption; the left edge is the scaled icon width plus a tenth: 32 pixels
// give 352 / 10 = 35.
TRect TGraphicOngletAS::RectTexte() {
  const int32_t ppi = PPIControle(this);
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = *mesure.GetCanvas();
  canvas.GetFont()->SetName(FBarreAS->GetFont()->GetName());
  canvas.GetFont()->SetSize(10);
  canvas.GetFont()->SetPixelsPerInch(ppi);
  const TKzPngImage* image = ImageCourante();
  const int32_t gauche = image ? ValeurSelonDPI(image->GetWidth(), ppi) * 11 / 10 : 0;
  return {gauche, 0, GetWidth(), kLignesLibelle * canvas.TextHeight(u"0")};
}

// In a vertical bar the extent asked for is the tab's height. With an icon 48 pixels high after
// scaling (528 / 10 = 52), text lines of 16 (48 in all) and a minimum of 40, the result is 52.
int32_t TGraphicOngletAS::LargeurPourMode(uint8_t) {
  const int32_t ppi = PPIControle(this);
  const TKzPngImage* image = ImageCourante();
  const int32_t hauteurImage = image ? ValeurSelonDPI(image->GetHeight(), ppi) * 11 / 10 : 0;
  return std::max({hauteurImage, RectTexte().Height(), ValeurSelonDPI(kHauteurMin, ppi)});
}

void TGraphicOngletAS::Paint() {
  TCanvas& canvas = *GetCanvas();
  const int32_t ppi = PPIControle(this);
  const TRect client = GetClientRect();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FBarreAS->CouleurFond());
  canvas.FillRect(client);
  const bool actif = GetEnabled() && FBarreAS->GetEnabled();
  if (EstCourant() || (Survole() && actif)) {
    // Rounded on the left only: the right corners fall outside the tab, which joins the page.
    const TColor couleur =
        EstCourant() ? FBarreAS->JeuCouleurs.CouleurFoncee : FBarreAS->JeuCouleurs.CouleurClaire;
    // RoundRect takes the full width of the corner's ellipse, hence twice the radius: 8 gives 16
    // where nothing is scaled, and the shape then runs 16 pixels past the right edge.
    const int32_t diametre = 2 * ValeurSelonDPI(kRayonCoins, ppi);
    canvas.GetBrush()->SetColor(couleur);
    canvas.GetPen()->SetColor(couleur);
    canvas.RoundRect(0, 0, client.Right + diametre, client.Bottom, diametre, diametre);
  }
  TKzPngImage* image = ImageCourante();
  int32_t gauche = 0;
  if (image) {
    const int32_t largeur = ValeurSelonDPI(image->GetWidth(), ppi);
    const int32_t hauteur = ValeurSelonDPI(image->GetHeight(), ppi);
    const int32_t haut = (client.Height() - hauteur) / 2;
    const int32_t marge = ValeurSelonDPI(4, ppi);
    canvas.StretchDraw({marge, haut, marge + largeur, haut + hauteur}, image);
    gauche = marge + largeur * 11 / 10;
  }
  TFont& police = *canvas.GetFont();
  police.SetName(FBarreAS->GetFont()->GetName());
  police.SetPixelsPerInch(ppi);
  police.SetSize(10);
  police.SetStyle(0);
  police.SetColor(EstCourant() ? TColor(0xFFFFFF) : GetCouleurTexte(actif));
  canvas.GetBrush()->SetStyle(bsClear);
  TRect texte{gauche, 0, client.Right - ValeurSelonDPI(2, ppi), 0};
  TRect mesure = texte;
  mesure.Bottom = client.Bottom;
  // DT_CALCRECT draws nothing and sets the rectangle to the wrapped text, whose height serves to
  // centre it: 32 pixels of text in a tab of 60 run from 14 to 46. Text taller than the tab is
  // capped to its height, so it starts at 0 instead of above the edge.
  DrawTextW(canvas.GetHandle(), Libelle(), mesure, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
  const int32_t hauteurTexte = std::min(mesure.Height(), client.Height());
  texte.Top = (client.Height() - hauteurTexte) / 2;
  texte.Bottom = texte.Top + hauteurTexte;
  DrawTextW(canvas.GetHandle(), Libelle(), texte, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
}

// --- Tab bar

TKzControleCollectionAffichageAS::TKzControleCollectionAffichageAS(TCleComposant ACle,
                                                                   TComponent* AOwner)
    : TKzControleCollectionAffichage(ACle, AOwner) {
  Orientation = OGT_Vertical;
}

TGraphicTab* TKzControleCollectionAffichageAS::NouvelOnglet(TObjetAffichage* AObjet) {
  return CreerComposant<TGraphicOngletAS>(this, this, AObjet);
}

void TKzControleCollectionAffichageAS::ActiverOnglet(TGraphicTab* AOnglet, bool AAvecFocus) {
  TKzControleCollectionAffichage::ActiverOnglet(AOnglet, AAvecFocus);
  Repaint();
  TObjetAffichage* objet = AOnglet->Objet();
  if (objet->SousCollection && objet->SousCollection->ADesElementsVisiblesDroitAcces() &&
      objet->SousCollection->ObjetAffichageCourant())
    objet = objet->SousCollection->ObjetAffichageCourant();
  if (OnChangementAffichage) OnChangementAffichage(this, objet);
  PlacerOnglets();
}

// --- Page area

TZonePagesAS::TZonePagesAS(TComponent* AProprietaire, TWinControl* AZone,
                           TKzControleCollectionAffichageAS& ABarre,
                           IPtr<IGestionTraitementDiffere> AGestion)
    : FProprietaire(AProprietaire), FZone(AZone), FBarre(ABarre), FGestion(std::move(AGestion)) {
  FBarre.OnChangementAffichage = [this](TObject* ASender, TObjetAffichage* AObjet) {
    SurChangementAffichage(ASender, AObjet);
  };
}

// The flag drops first, so a change queued earlier finds it false or gone and does nothing. The
// bar must still exist at this point, since its handler, which captures this object, is removed
// here.
TZonePagesAS::~TZonePagesAS() {
  *FVivant = false;
  if (FEntite) SuivreVerrouillage(false);
  FBarre.OnChangementAffichage = nullptr;
  LibererFrame();
  if (FLibelle) Detruire(std::exchange(FLibelle, nullptr));
}

void TZonePagesAS::SetEntite(TEntiteAdministrable* AEntite) {
  LibererFrame();
  AfficherTexte({});
  // The bar lets go of the former collection before its entity may go.
  FBarre.AfficherCollection(nullptr);
  // Unsubscribing goes through FEntite, so it has to come before the new entity replaces it.
  if (FEntite) {
    SuivreVerrouillage(false);
    FEntite->SetControleAffichage(nullptr);
  }
  FEntite = AEntite;
  if (!FEntite) return;
  FEntite->SetControleAffichage(&FBarre);
  SuivreVerrouillage(true);
  TCollectionAffichage* collection = FEntite->GetCollectionAffichage();
  // An entity shown for the first time opens on its first page.
  if (collection && !collection->ObjetAffichageCourant())
    for (int32_t i = 0; i < collection->Nombre(); ++i) {
      TObjetAffichage* objet = collection->GetItemFromIndex(i);
      if (!objet->EstVisible() || !objet->EstAccessible(false)) continue;
      collection->SetObjetAffichageCourant(objet);
      break;
    }
  // Giving the collection selects a tab, and the bar's report of it then brings the page: none is
  // built directly here.
  FBarre.AfficherCollection(collection);
}

void TZonePagesAS::SurChangementAffichage(TObject*, TObjetAffichage* AObjet) {
  const std::weak_ptr<bool> vivant = FVivant;
  // The page is not built inside the bar's event: the tab that raised it may go meanwhile.
  const auto changer = [this, vivant, AObjet] {
    if (vivant.expired() || !*vivant.lock()) return;
    // The object must still belong to the shown entity's collection.
    TCollectionAffichage* collection = FEntite ? FEntite->GetCollectionAffichage() : nullptr;
    // AObjet may have been destroyed since it was queued, so only its address is compared until it
    // is found among the tabs or their sub-collections. Not found, it becomes null and Changer
    // just empties the area.
    bool connu = false;
    for (int32_t i = 0; collection && i < collection->Nombre() && !connu; ++i) {
      TObjetAffichage* onglet = collection->GetItemFromIndex(i);
      connu = onglet == AObjet ||
              (onglet->SousCollection && onglet->SousCollection->IndexOf(AObjet) >= 0);
    }
    Changer(connu ? AObjet : nullptr);
  };
  if (FGestion)
    FGestion->AjouterCallback(changer, true);
  else
    changer();
}

// FEntite must be set. An entity without a lock, or a lock without its event, is simply not
// followed. Both ways name the same object and method, so the removal designates the handler that
// was added.
void TZonePagesAS::SuivreVerrouillage(bool ASuivre) {
  const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage =
      FEntite->GetVerrouillage();
  const auto evenement =
      verrouillage ? verrouillage->GetEvenementChangementVerrouillage() : nullptr;
  if (!evenement) return;
  const TEvenementNotificationChangementVerrouillageIU delegue(this,
                                                               &TZonePagesAS::SurChangementVerrou);
  if (ASuivre)
    evenement->Ajouter(delegue);
  else
    evenement->Retirer(delegue);
}

// The argument is ignored in favour of the entity's own state. Unlocking builds nothing: with the
// page gone, FFrame is null and the text stays until the next change.
void TZonePagesAS::SurChangementVerrou(bool) {
  // A locked server's page goes, its caption in its place: it would call a server that may go.
  if (!FFrame || !FEntite->EstVerrouille()) return;
  TCollectionAffichage* collection = FEntite->GetCollectionAffichage();
  Changer(collection ? collection->ObjetAffichageCourant() : nullptr);
}

// The order of the cases matters: a disabled bar shows the entity's message even when the entity
// is locked too; a lock or a missing factory comes next, and only then is a page built.
void TZonePagesAS::Changer(TObjetAffichage* AObjet) {
  LibererFrame();
  AfficherTexte({});
  if (!FEntite || !AObjet) return;
  if (!FBarre.GetEnabled()) {
    AfficherTexte(FEntite->GetMessageHTML());
    return;
  }
  const auto* onglet = dynamic_cast<const TOngletAS*>(AObjet);
  const IPtr<IInstanciateurFrameAS> instanciateur =
      onglet ? onglet->GetInstanciateur() : IPtr<IInstanciateurFrameAS>();
  if (FEntite->EstVerrouille() || !instanciateur) {
    AfficherTexte(AObjet->Libelle);
    return;
  }
  String erreur;
  FFrame = ConstruireFramePage(*instanciateur, FProprietaire, FZone, erreur);
  if (FFrame)
    FFrame->SetVisible(true);
  else
    AfficherTexte(erreur);
}

TControl* ConstruireFramePage(IInstanciateurFrameAS& AInstanciateur, TComponent* AOwner,
                              TWinControl* AParent, String& AErreur) {
  // Declared outside the try so that a page whose setup fails after its creation is destroyed
  // before the error is returned.
  TControl* frame = nullptr;
  try {
    frame = AInstanciateur.CreerFrame(AOwner);
    frame->SetName(u"");
    // Hidden before it gets a parent, so it cannot be seen at its unaligned size.
    frame->SetVisible(false);
    frame->SetParent(AParent);
    frame->SetAlign(alClient);
    return frame;
  } catch (const std::exception& e) {
    if (frame) Detruire(frame);
    AErreur = MessageException(e);
    return nullptr;
  }
}

void TZonePagesAS::LibererFrame() {
  // The field is cleared before the destruction starts: a lock change raised meanwhile finds no
  // page and does not free it twice.
  if (FFrame) Detruire(std::exchange(FFrame, nullptr));
}

void TZonePagesAS::AfficherTexte(const String& ATexte) {
  FTexte = ATexte;
  if (ATexte.empty()) {
    if (FLibelle) FLibelle->SetVisible(false);
    return;
  }
  // The label is made at the first text, then kept hidden for the next ones.
  if (!FLibelle) {
    FLibelle = CreerComposant<TLabel>(FZone);
    FLibelle->SetAutoSize(false);
    FLibelle->SetWordWrap(true);
    FLibelle->Alignment = taCenter;
    FLibelle->Layout = tlCenter;
    FLibelle->SetParent(FZone);
    FLibelle->SetAlign(alClient);
  }
  FLibelle->SetCaption(ATexte);
  FLibelle->SetVisible(true);
}
