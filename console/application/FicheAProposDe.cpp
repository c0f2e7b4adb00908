/*
 * Shows the modal about box of a product. Afficher makes the form, InitialiserFiche creates the
 * empty controls, Initialiser fills them from the application's information, and Disposer places
 * them from top to bottom. Picture names come from the product and the kind of application through
 * GetAProposDe; a name or resource that gives no picture hides its control. FInformation, once
 * set, also tells ChangeScale and WndProc that there is something to lay out again after a dpi
 * change.
 */
#include "console/application/FicheAProposDe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/coquille/FicheMentionsLegales.h"

KZ_CHAINE_RESSOURCE(FicheAProposDe, Titre, u"A propos");
KZ_CHAINE_RESSOURCE(FicheAProposDe, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(FicheAProposDe, Credits, u"Crédits aux composants");
KZ_CHAINE_RESSOURCE(FicheAProposDe, Copyright, u"MORVANE. Tous droits réservés.");

namespace {

// At 96 dpi.
constexpr int32_t kLargeurContenu = 391;
constexpr int32_t kMarge = 10;
constexpr int32_t kEcart = 5;
constexpr int32_t kHauteurPanelFermer = 28;
constexpr int32_t kLargeurBtnFermer = 71;
constexpr int32_t kHauteurLigne = 18;
constexpr int32_t kCoteIcone = 32;
// Posted by the form to itself and handled in its WndProc; the value lies in the range Windows
// leaves to a window class for private messages.
constexpr UINT WM_DISPOSER_A_PROPOS = 0x3431;

// Compares the underlying values, so that a country beyond USA, the highest one accepted, gets no
// flag and never reaches NomImageDrapeau.
bool PaysValide(TypePaysDistribution APays) {
  return static_cast<uint8_t>(APays) <= static_cast<uint8_t>(TypePaysDistribution::USA);
}

// The resource, or null on any error.
template <class T>
std::unique_ptr<TGraphic> ChargerImage(StringView ANom) {
  // An empty name means that the product has no such picture, so no load is tried.
  if (ANom.empty()) return nullptr;
  try {
    auto image = std::make_unique<T>();
    image->LoadFromResourceName(HInstance, ANom);
    // A picture without width or height is refused here because DestRect and Disposer divide by
    // both or one of them.
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0) return nullptr;
    return image;
  } catch (const Exception&) {
    // A failed load costs the box one picture, not its opening: the callers hide a control whose
    // graphic is null.
    return nullptr;
  }
}

// Gives the form the two naming functions below through IAProposDe. The picture depends on the
// product alone, the icon on the product and the kind of application.
class TAProposDeBrimex final : public TImplemente<TObjetInterfacable, IAProposDe> {
 public:
  TAProposDeBrimex() : TImplemente(true) {}
  String NomImage(IInformationApplication& AInformation) override {
    return NomImageAProposBrimex(AInformation.GetProduit());
  }
  String NomIcone(IInformationApplication& AInformation) override {
    return NomIconeAProposBrimex(AInformation.GetProduit(), AInformation.GetGenreApplication());
  }
};

}  // namespace

// Takes ownership and frees the former picture; null empties the control, after which DestRect is
// empty and Paint draws nothing.
void TImageAPropos::SetGraphic(std::unique_ptr<TGraphic> AGraphic) {
  FGraphic = std::move(AGraphic);
  Invalidate();
}

TRect TImageAPropos::DestRect() const {
  if (!FGraphic) return {};
  const int32_t largeur = FGraphic->GetWidth();
  const int32_t hauteur = FGraphic->GetHeight();
  // The smaller of the two ratios lets the whole picture fit. A 782 x 200 picture in a 391 x 300
  // control gives 0.5 and 1.5, so it is drawn 391 x 100 at x = 0, y = 100.
  double echelle = std::min(static_cast<double>(GetWidth()) / largeur,
                            static_cast<double>(GetHeight()) / hauteur);
  // Without Agrandir a small picture keeps its own size: 16 x 11 in a 32 x 32 control has a ratio
  // of 2, held to 1, and lands at x = 8, y = 10.
  if (!Agrandir) echelle = std::min(echelle, 1.0);
  const auto l = static_cast<int32_t>(largeur * echelle);
  const auto h = static_cast<int32_t>(hauteur * echelle);
  const int32_t x = (GetWidth() - l) / 2;
  const int32_t y = (GetHeight() - h) / 2;
  return {x, y, x + l, y + h};
}

void TImageAPropos::Paint() {
  if (FGraphic) GetCanvas()->StretchDraw(DestRect(), FGraphic.get());
}

TFicheAProposDe::TFicheAProposDe(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheAProposDe_RS_Titre), 1) {}

// Creates the controls without text or final bounds. It must run before Initialiser, which uses
// the control pointers unchecked.
void TFicheAProposDe::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetMaximiser(false);
  SetResizeable(false);

  CreerComposantDans(Image1, this);
  Image1->SetParent(this);
  Image1->Agrandir = true;
  CreerComposantDans(ImageFlagPays, this);
  ImageFlagPays->SetParent(this);
  ImageFlagPays->SetAnchors(akTop | akRight);

  CreerComposantDans(PanelCopyRight, this);
  PanelCopyRight->BorderStyle = bsNone;
  PanelCopyRight->BevelOuter = bvNone;
  PanelCopyRight->SetParent(this);
  CreerComposantDans(ImageIconeProduit, this);
  ImageIconeProduit->SetParent(PanelCopyRight);
  ImageIconeProduit->Agrandir = true;
  const auto libelle = [this](TKzLabel*& ALabel) {
    CreerComposantDans(ALabel, this);
    ALabel->SetParent(PanelCopyRight);
  };
  libelle(LabelNomApplication);
  libelle(Copyright);
  libelle(LabelWebML);
  LabelWebML->OnClick = TNotifyEvent(this, &TFicheAProposDe::LabelWebMLClick);

  CreerComposantDans(PanelFermer, this);
  PanelFermer->BorderStyle = bsNone;
  PanelFermer->BevelOuter = bvNone;
  PanelFermer->SetParent(this);
  CreerComposantDans(BtnFermer, this);
  BtnFermer->SetParent(PanelFermer);
  // Esc presses this button, and its modal result closes the box, so it needs no OnClick.
  BtnFermer->Cancel = true;
  BtnFermer->ModalResult = mrCancel;
}

// AInformation must not be null, since it is dereferenced at once. It can be called again with
// other information: the captions, pictures and visibility are all set anew.
void TFicheAProposDe::Initialiser(const IPtr<IInformationApplication>& AInformation,
                                  uint8_t ADrapeau) {
  FInformation = AInformation;
  FDrapeau = ADrapeau;
  IInformationApplication& information = *FInformation;

  SetCaption(ChargerChaine(FicheAProposDe_RS_Titre));
  BtnFermer->SetCaption(ChargerChaine(FicheAProposDe_RS_Fermer));

  IAProposDe* apropos = GetAProposDe();
  // The generic form has no IAProposDe and so shows neither picture nor icon. This picture is read
  // as JPEG, the flag and the icon as PNG.
  Image1->SetGraphic(apropos ? ChargerImage<TJPEGImage>(apropos->NomImage(information)) : nullptr);
  Image1->SetVisible(Image1->GetGraphic() != nullptr);

  const TypePaysDistribution pays = information.GetPaysDistribution();
  ImageFlagPays->SetGraphic(PaysValide(pays) ? ChargerImage<TKzPngImage>(NomImageDrapeau(pays))
                                             : nullptr);
  ImageFlagPays->SetVisible(ImageFlagPays->GetGraphic() != nullptr);

  ImageIconeProduit->SetGraphic(apropos ? ChargerImage<TKzPngImage>(apropos->NomIcone(information))
                                        : nullptr);
  ImageIconeProduit->SetVisible(ImageIconeProduit->GetGraphic() != nullptr);

  LabelNomApplication->GetFont()->SetStyle(fsBold);
  LabelNomApplication->SetCaption(information.NomEtVersion(4, kOptionNomLibelleGenre));
  Copyright->SetWordWrap(false);
  Copyright->SetCaption(String(u"\u00A9 ") + ChargerChaine(FicheAProposDe_RS_Copyright));
  LabelWebML->SetLblStyle(lHyperText);
  LabelWebML->SetCaption(ChargerChaine(FicheAProposDe_RS_Credits));
  // Comes last because the layout reads the visibility of the images and measures the captions set
  // above.
  Disposer();
}

// Places the blocks downwards, each one starting from the bottom of the one before, then sizes the
// form. The order matters: the width is needed for centring, and the height is known only at the
// end.
void TFicheAProposDe::Disposer() {
  // The form's own dpi: its controls were scaled with it.
  const auto dpi = [this](int32_t AValeur) { return MulDiv(AValeur, GetCurrentPPI(), 96); };
  // MulDiv rounds to the nearest: at 144 dpi the margin of 10 becomes 15, the gap of 5 becomes 8
  // and the content 587, for a client width of 617.
  const int32_t m = dpi(kMarge);
  const int32_t g = dpi(kEcart);
  FLargeurContenu = dpi(kLargeurContenu);
  SetClientWidth(FLargeurContenu + 2 * m);

  int32_t bas = m;
  if (Image1->GetVisible()) {
    const TGraphic& image = *Image1->GetGraphic();
    // The picture follows the dpi but stays within the form, and its height follows its width. At
    // 96 dpi the client is 411 wide, so an 822 x 300 picture is shown 411 x 150.
    const int32_t largeur = std::min(dpi(image.GetWidth()), GetClientWidth());
    const int32_t hauteur = MulDiv(image.GetHeight(), largeur, image.GetWidth());
    // The control spans the form and DestRect centres the picture in it. A 300 x 100 picture at 96
    // dpi is drawn from x = 55 to 355, which is why the flag is placed from DestRect and not from
    // the control's edge.
    Image1->SetBounds(0, 0, GetClientWidth(), hauteur);
    bas = Image1->GetTop() + Image1->GetHeight();
  }
  if (ImageFlagPays->GetVisible()) {
    const TGraphic& drapeau = *ImageFlagPays->GetGraphic();
    // Right of the picture shown, centred in Image1, or of the form without a picture.
    const int32_t droite =
        Image1->GetVisible() ? Image1->GetLeft() + Image1->DestRect().Right : GetClientWidth() - m;
    const int32_t haut = Image1->GetVisible() ? Image1->GetTop() + 2 : m;
    ImageFlagPays->SetBounds(droite - 2 - drapeau.GetWidth(), haut, drapeau.GetWidth(),
                             drapeau.GetHeight());
    // The flag lies over Image1 and would be hidden if it were behind it.
    ImageFlagPays->BringToFront();
  }

  // This height is provisional. DisposerCopyRight needs the panel's left edge to centre the
  // labels, then sets the real height, from which the closing panel is placed below.
  PanelCopyRight->SetBounds(m - 3, bas, FLargeurContenu, dpi(3 * kHauteurLigne + 2 * kEcart));
  DisposerCopyRight();

  const int32_t hauteurFermer = dpi(kHauteurPanelFermer);
  PanelFermer->SetBounds(0, PanelCopyRight->GetTop() + PanelCopyRight->GetHeight() + g,
                         GetClientWidth(), hauteurFermer);
  BtnFermer->SetBounds(PanelFermer->GetWidth() - m - dpi(kLargeurBtnFermer),
                       (hauteurFermer - dpi(23)) / 2, dpi(kLargeurBtnFermer), dpi(23));
  SetClientHeight(PanelFermer->GetTop() + PanelFermer->GetHeight() + g);
}

void TFicheAProposDe::DisposerCopyRight() {
  const auto dpi = [this](int32_t AValeur) { return MulDiv(AValeur, GetCurrentPPI(), 96); };
  const int32_t g = dpi(kEcart);
  const int32_t ligne = dpi(kHauteurLigne);
  TRect mesure;
  LabelNomApplication->MesurerLibelle(mesure, 0, true);
  // Kept apart because mesure is used again for the next two labels.
  const int32_t largeurNom = mesure.Width();
  // Centred on the form, the panel standing m - 3 from its left.
  const int32_t gaucheNom = (GetClientWidth() - largeurNom) / 2 - PanelCopyRight->GetLeft();
  // The icon's row: the name centred on its height.
  const int32_t cote = dpi(kCoteIcone);
  // The tallest need wins: at 96 dpi, with a name 17 high, the choice is between 18, 17 and 32 +
  // 5, so the row is 37 high and the icon sits 2 below its top.
  const int32_t rangee = std::max({ligne, mesure.Height(), cote + g});
  LabelNomApplication->Layout = tlCenter;
  LabelNomApplication->SetBounds(gaucheNom, 0, largeurNom, rangee);
  // The icon hangs to the left of the name, which stays centred on its own whether or not there is
  // an icon.
  if (ImageIconeProduit->GetVisible())
    ImageIconeProduit->SetBounds(gaucheNom - g - cote, (rangee - cote) / 2, cote, cote);
  Copyright->MesurerLibelle(mesure, 0, true);
  Copyright->SetBounds((GetClientWidth() - mesure.Width()) / 2 - PanelCopyRight->GetLeft(),
                       LabelNomApplication->GetHeight() + g, mesure.Width(), mesure.Height());
  LabelWebML->MesurerLibelle(mesure, 0, true);
  // Right-aligned on the content width, unlike the two centred rows above.
  LabelWebML->SetBounds(FLargeurContenu - mesure.Width(),
                        Copyright->GetTop() + Copyright->GetHeight() + g, mesure.Width(),
                        mesure.Height());
  PanelCopyRight->SetHeight(LabelWebML->GetTop() + LabelWebML->GetHeight() + g);
}

void TFicheAProposDe::ChangeScale(int32_t AM, int32_t AD) {
  // The base class rescales first. Nothing is posted when the scale is unchanged, when there is no
  // information yet to lay out, or when no window exists to receive the message.
  TKzSkinForm::ChangeScale(AM, AD);
  // Placed again once the layer has given the form its bounds at the new dpi.
  if (FInformation && AM != AD && HandleAllocated())
    PostMessage(GetHandle(), WM_DISPOSER_A_PROPOS, 0, 0);
}

void TFicheAProposDe::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_DISPOSER_A_PROPOS) {
    if (FInformation) Disposer();
    // The message is the form's own and stops here; the others go on to the base class.
    return;
  }
  TKzSkinForm::WndProc(AMessage);
}

void TFicheAProposDe::LabelWebMLClick(TObject*) {
  // Before Initialiser there is no information, and the credits open with an empty product name.
  TFicheMentionsLegales::Afficher(kTousGroupesCredits,
                                  FInformation ? FInformation->GetLibelleProduit() : String());
}

// Web pages over https and mail only: a caption naming a file, a folder or another scheme opens
// nothing.
void TFicheAProposDe::LabelUrlClick(TObject* ASender) {
  auto* label = dynamic_cast<TControl*>(ASender);
  // The comparison is case-sensitive, and a sender that is not a control gives a null label; both
  // cases open nothing.
  if (label && label->GetCaption().starts_with(u"https://")) OuvrirDansBureau(label->GetCaption());
}

void TFicheAProposDe::LabelMailClick(TObject* ASender) {
  auto* label = dynamic_cast<TControl*>(ASender);
  // A colon is refused because the caption must be a bare address, to which the scheme is added
  // here.
  if (label && !label->GetCaption().empty() && label->GetCaption().find(u':') == String::npos)
    OuvrirDansBureau(String(u"mailto:") + label->GetCaption());
}

String NomImageAProposBrimex(TypeProduitMorvane AProduit) {
  switch (AProduit) {
    case TypeProduitMorvane::PKW_QOV:
      return u"AProposQOV";
    case TypeProduitMorvane::PKW_VORNET:
    case TypeProduitMorvane::PKW_VORNETPRIM:
      return u"AProposVRT";
    default:
      // The empty name makes ChargerImage return null, which hides the picture.
      return {};
  }
}

String NomIconeAProposBrimex(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenre) {
  using G = TypeGenreApplicationVesk;
  // A server and its administration program share an icon, as do the relay and the HTTP server
  // with theirs: PKW_QOV with GAI_AdminVevezo gives IconeVevezoQOV.
  const bool serveur = AGenre == G::GAI_ServeurDonnees || AGenre == G::GAI_AdminServeurDonnees;
  const bool relais = AGenre == G::GAI_Vevezo || AGenre == G::GAI_AdminVevezo;
  const bool http = AGenre == G::GAI_ServeurHttp || AGenre == G::GAI_AdminServeurHttp;
  switch (AProduit) {
    case TypeProduitMorvane::PKW_QOV:
      if (AGenre == G::GAI_Monoposte) return u"IconeMonoposteQOV";
      if (AGenre == G::GAI_Client) return u"IconeClientQOV";
      if (serveur) return u"IconeServeurQOV";
      if (relais) return u"IconeVevezoQOV";
      return {};
    case TypeProduitMorvane::PKW_VORNET:
      if (AGenre == G::GAI_Monoposte) return u"IconeMonoposteVT";
      if (AGenre == G::GAI_Client) return u"IconeClientVT";
      if (serveur) return u"IconeServeurVT";
      if (relais) return u"IconeVevezoVT";
      // Only this product has an icon for the HTTP server; the other two fall through to the empty
      // name, and so show none.
      if (http) return u"IconeVTNet";
      return {};
    case TypeProduitMorvane::PKW_VORNETPRIM:
      if (AGenre == G::GAI_Client) return u"IconeClientVTPrim";
      if (serveur) return u"IconeServeurVTPrim";
      return {};
    default:
      return {};
  }
}

TFicheAProposDeBrimex::TFicheAProposDeBrimex(TCleComposant ACle, TComponent* AOwner)
    : TFicheAProposDe(ACle, AOwner), FAProposDe(CreerReference<IAProposDe, TAProposDeBrimex>()) {}

TFicheAProposDeBrimex::~TFicheAProposDeBrimex() = default;

// The pointer is lent: FAProposDe keeps the object alive as long as the form.
IAProposDe* TFicheAProposDeBrimex::GetAProposDe() { return FAProposDe.get(); }

void TFicheAProposDeBrimex::Afficher(const IPtr<IAttente>& AAttente,
                                     const IPtr<IInformationApplication>& AInformation,
                                     uint8_t ADrapeau) {
  auto* fiche = CreerComposant<TFicheAProposDeBrimex>(Application()->GetMainForm());
  // Declared right after the form is made, so that an exception from Initialiser or ShowModal
  // frees it too.
  struct TLiberation {
    TFicheAProposDeBrimex* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->FAttente = AAttente;
  fiche->Initialiser(AInformation, ADrapeau);
  fiche->ShowModal();
}
