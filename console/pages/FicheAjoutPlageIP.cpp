/*
 * Shows a dialog where IP addresses are entered either as one block (address and prefix) or as a
 * first and a last address, and merges the result into a list of blocks. TypeEditionBlocsIp owns
 * that list: it opens the dialog, loads it with an existing block if there is one, and takes the
 * result back after validation. Inside the dialog the two entries live side by side in FBlocSaisi
 * and FPlageSaisie, and the checked radio button decides which one counts. InitialiserFiche
 * creates the controls that Charger and the handlers rely on, so it has to run before them.
 */
#include "console/pages/FicheAjoutPlageIP.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, Titre, u"Saisie des adresses IP");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ParBloc, u"Par bloc");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ParPlage, u"Par plage");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, InformationsBloc, u"Saisir un bloc d'adresses IP :");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, AdresseDebut, u"Première adresse IP du bloc");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, Masque, u"Masque");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, InformationsPlage, u"Saisir une plage d'adresses IP :");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, PlageDebut, u"Première adresse IP de la plage");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, PlageFin, u"Dernière adresse IP de la plage");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, PlagesAutorisees, u"Plage d'adresses IP convertie en blocs");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, HintIPDebut, u"Saisir la première adresse du bloc");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, HintMasque, u"Saisir le masque de sous réseau");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, HintPlageDebut, u"Saisir la première adresse de la plage");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, HintPlageFin, u"Saisir la dernière adresse de la plage");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, AdresseInvalide, u"Adresse invalide");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, AdresseUnique, u"Uniquement l'adresse IP %s");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, AdressesDeA, u"Adresses IP de %0:s à %1:s");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ToutesAdresses, u"(Toutes les adresses)");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ClasseA, u"(Adresse classe A)");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ClasseB, u"(Adresse classe B)");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, ClasseC, u"(Adresse classe C)");
KZ_CHAINE_RESSOURCE(FicheAjoutPlageIP, AdresseSeulement, u"(Cette adresse seulement)");

namespace {

// The client area and the controls' places, at 96 dpi.
constexpr int32_t kLargeurAjoutPlage = 520;
constexpr int32_t kHauteurAjoutPlage = 255;
constexpr int32_t kLargeurBoutonAjoutPlage = 75;
constexpr int32_t kHauteurBoutonAjoutPlage = 22;
// The inline edit holds the longest IPv6 text.
constexpr int32_t kLongueurMaxAdresseIp = 39;

// Gives 32 for a 4-byte address, 128 for a 16-byte one and 0 for an empty one; the dialog tells
// IPv4 from IPv6 by this value.
int32_t NombreBitsAdresse(const TBytes& AAdresse) {
  return static_cast<int32_t>(AAdresse.size()) * 8;
}

TypeBlocIp BlocDuPrefixe(const TBytes& AAdresse, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(AAdresse, ANombreBits);
  return bloc;
}

// The pointer is taken by reference so that the form's own field receives the new control. The
// zone is left, top, right, bottom: {8, 32, 268, 48} makes a label 260 wide and 16 high.
void CreerLibelle(TKzLabel*& ALibelle, TWinControl* AParent, StringView ACaption,
                  const TRect& AZone, bool AItalique) {
  CreerComposantDans(ALibelle, AParent);
  ALibelle->SetParent(AParent);
  ALibelle->SetCaption(ACaption);
  ALibelle->SetBounds(AZone.Left, AZone.Top, AZone.Width(), AZone.Height());
  if (AItalique) ALibelle->GetFont()->SetStyle(fsItalic);
}

void CreerPanneauAdresse(TKzPanelEdit*& APanneau, TWinControl* AParent, const TRect& AZone,
                         StringView AHint, bool AHintVisible, const TNotifyEvent& AOnClick) {
  CreerComposantDans(APanneau, AParent);
  APanneau->SetParent(AParent);
  APanneau->SetBounds(AZone.Left, AZone.Top, AZone.Width(), AZone.Height());
  APanneau->SetHint(AHint);
  APanneau->SetShowHint(AHintVisible);
  APanneau->OnClick = AOnClick;
}

}  // namespace

String DescriptionBlocIp(const TypeBlocIp& ABloc) {
  const String premiere = AdresseIpEnTexte(ABloc.Plage.Debut, fiComplet);
  // A prefix as long as the address leaves no free bit, so the block is that one address.
  if (ABloc.NombreBits == NombreBitsAdresse(ABloc.Plage.Debut))
    return Format(ChargerChaine(FicheAjoutPlageIP_RS_AdresseUnique), {premiere});
  return Format(ChargerChaine(FicheAjoutPlageIP_RS_AdressesDeA),
                {premiere, AdresseIpEnTexte(ABloc.Plage.Fin, fiComplet)});
}

int32_t PlusPetitPrefixeIp(const TBytes& AAdresse) { return NombreBitsMasque(AAdresse); }

String TexteMasqueIPv4(int32_t APrefixe) {
  String texte = Format(
      u"/%d;%s",
      {APrefixe,
       AdresseIpEnTexte(BlocDuPrefixe({255, 255, 255, 255}, APrefixe).Plage.Debut, fiComplet)});
  const auto remarque = [](int32_t APrefixeRemarque) -> const TChaineRessource* {
    switch (APrefixeRemarque) {
      case 0:
        return &FicheAjoutPlageIP_RS_ToutesAdresses;
      case 8:
        return &FicheAjoutPlageIP_RS_ClasseA;
      case 16:
        return &FicheAjoutPlageIP_RS_ClasseB;
      case 24:
        return &FicheAjoutPlageIP_RS_ClasseC;
      case 32:
        return &FicheAjoutPlageIP_RS_AdresseSeulement;
      default:
        return nullptr;
    }
  }(APrefixe);
  // The separator goes in with the remark, so a prefix without one gives two parts rather than an
  // empty third.
  if (remarque) texte += u";" + ChargerChaine(*remarque);
  return texte;
}

// --- The edited list

bool TypeEditionBlocsIp::EditerBlocIp(TComponent* AOwner, int32_t AIndiceBloc) {
  auto* fiche = CreerComposant<TFicheAjoutePlageIP>(AOwner);
  // Destroys the dialog on every way out of the method, including a cancel or an exception.
  struct TLiberation {
    TFicheAjoutePlageIP* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  // Decided before the dialog opens; an index such as -1 opens it blank, and the result is then
  // added.
  const bool existant = AIndiceBloc >= 0 && AIndiceBloc < static_cast<int32_t>(BlocsIp.size());
  if (existant) fiche->Charger(BlocsIp[AIndiceBloc]);
  if (fiche->ShowModal() != mrOk) return false;
  if (existant) BlocsIp.erase(BlocsIp.begin() + AIndiceBloc);
  fiche->ResultatDansBlocs(*this);
  // The merge can change the number and the order of the blocks, so the texts are rebuilt in full
  // rather than patched.
  ConstruireDonneesAffichage();
  return true;
}

void TypeEditionBlocsIp::SupprimerBlocIp(int32_t AIndiceBloc) {
  if (AIndiceBloc < 0 || AIndiceBloc >= static_cast<int32_t>(BlocsIp.size())) return;
  BlocsIp.erase(BlocsIp.begin() + AIndiceBloc);
  // The names and hints are filled separately from the blocks and may be shorter, hence a check
  // for each. Removing the same index from all three keeps them aligned.
  if (AIndiceBloc < static_cast<int32_t>(NomsBlocsIp.size()))
    NomsBlocsIp.erase(NomsBlocsIp.begin() + AIndiceBloc);
  if (AIndiceBloc < static_cast<int32_t>(HintsBlocsIp.size()))
    HintsBlocsIp.erase(HintsBlocsIp.begin() + AIndiceBloc);
  NombreBlocsIp = static_cast<int32_t>(BlocsIp.size());
}

// Entry i of the names and of the hints describes block i. This must be called after a change to
// BlocsIp that does not update them itself, as EditerBlocIp does after its merge.
void TypeEditionBlocsIp::ConstruireDonneesAffichage() {
  NombreBlocsIp = static_cast<int32_t>(BlocsIp.size());
  NomsBlocsIp.clear();
  HintsBlocsIp.clear();
  for (const TypeBlocIp& bloc : BlocsIp) {
    NomsBlocsIp.push_back(BlocIpEnTexte(bloc, fiCourt));
    HintsBlocsIp.push_back(DescriptionBlocIp(bloc));
  }
}

// --- The dialog

TFicheAjoutePlageIP::TFicheAjoutePlageIP(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheAjoutPlageIP_RS_Titre), 1) {}

void TFicheAjoutePlageIP::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetClientWidth(kLargeurAjoutPlage);
  SetClientHeight(kHauteurAjoutPlage);
  KeyPreview = true;

  // The index is the prefix itself, so both ends count: 33 texts for IPv4 and 129 for IPv6. They
  // are prepared here once and RemplirMasques only picks from them.
  for (int32_t i = 0; i <= 32; ++i) FTextesMasquesIPv4[i] = TexteMasqueIPv4(i);
  // No dotted mask for IPv6, so these texts hold a single part and are drawn in one column.
  for (int32_t i = 0; i <= 128; ++i) FTextesMasquesIPv6[i] = Format(u"/%d", {i});

  CreerComposantDans(KzSkinPanel1, this);
  KzSkinPanel1->SetParent(this);
  KzSkinPanel1->SetBounds(8, 6, kLargeurAjoutPlage - 16, 26);
  const auto radio = [this](TKzRadioButton*& ARadio, StringView ACaption, int32_t ALeft) {
    CreerComposantDans(ARadio, KzSkinPanel1);
    ARadio->SetParent(KzSkinPanel1);
    ARadio->SetCaption(ACaption);
    ARadio->SetBounds(ALeft, 4, 90, 18);
    ARadio->OnClick = TNotifyEvent(this, &TFicheAjoutePlageIP::RadioConfigClick);
  };
  radio(irdbtnConfigMasque, ChargerChaine(FicheAjoutPlageIP_RS_ParBloc), 4);
  // Placed after the first button's right edge: 4 + 90 + 5 = 99.
  radio(irdbtnConfigPlage, ChargerChaine(FicheAjoutPlageIP_RS_ParPlage),
        irdbtnConfigMasque->GetLeft() + irdbtnConfigMasque->GetWidth() + 5);

  CreerComposantDans(KzGroupBox1, this);
  KzGroupBox1->SetParent(this);
  KzGroupBox1->SetBounds(8, 36, kLargeurAjoutPlage - 16, 178);
  // Both panels fill the same group box and so lie one over the other; RadioConfigClick shows one
  // and hides the other.
  const auto panneau = [this](TKzSkinPanel*& APanneau) {
    CreerComposantDans(APanneau, KzGroupBox1);
    APanneau->SetParent(KzGroupBox1);
    APanneau->SetAlign(alClient);
  };

  panneau(pnlConfigMasque);
  CreerLibelle(lblInformationsBloc, pnlConfigMasque,
               ChargerChaine(FicheAjoutPlageIP_RS_InformationsBloc), {8, 6, 400, 22}, false);
  CreerLibelle(lblAdresseDebut, pnlConfigMasque, ChargerChaine(FicheAjoutPlageIP_RS_AdresseDebut),
               {8, 32, 268, 48}, true);
  CreerPanneauAdresse(KzPanelEditIPDebut, pnlConfigMasque, {8, 50, 268, 70},
                      ChargerChaine(FicheAjoutPlageIP_RS_HintIPDebut), true,
                      TNotifyEvent(this, &TFicheAjoutePlageIP::KzPanelEditIPDebutClick));
  CreerLibelle(KzLabel3, pnlConfigMasque, u"/", {282, 52, 290, 68}, false);
  CreerLibelle(lblMasque, pnlConfigMasque, ChargerChaine(FicheAjoutPlageIP_RS_Masque),
               {294, 32, 394, 48}, true);
  CreerComposantDans(icmbxMasque, pnlConfigMasque);
  icmbxMasque->SetParent(pnlConfigMasque);
  icmbxMasque->SetStyle(csOwnerDrawFixed);
  icmbxMasque->SetBounds(294, 50, 49, 20);
  icmbxMasque->SetHint(ChargerChaine(FicheAjoutPlageIP_RS_HintMasque));
  icmbxMasque->OnComboBoxDrawItem = TKzDrawItem(this, &TFicheAjoutePlageIP::DessinerMasque);
  // The closed box is only 49 wide, too narrow for three columns, so it has its own drawing,
  // limited to the prefix.
  icmbxMasque->OnClosedBoxDrawItem = TKzDrawItem(this, &TFicheAjoutePlageIP::DessinerMasqueFerme);
  icmbxMasque->OnCalcItemWidth = [this](TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex) {
    return LargeurListeMasques(AControl, ACanvas, AIndex);
  };
  icmbxMasque->OnSelect = TNotifyEvent(this, &TFicheAjoutePlageIP::icmbxMasqueSelect);
  CreerComposantDans(lblIndicationPlageAutorisee, pnlConfigMasque);
  lblIndicationPlageAutorisee->SetParent(pnlConfigMasque);
  // A fixed size with wrapping: the description of an IPv6 block holds two full addresses of 39
  // characters each and may need more than one line.
  lblIndicationPlageAutorisee->SetAutoSize(false);
  lblIndicationPlageAutorisee->SetWordWrap(true);
  lblIndicationPlageAutorisee->SetBounds(8, 84, kLargeurAjoutPlage - 48, 60);

  panneau(pnlConfigPlage);
  CreerLibelle(lblInformationsPlage, pnlConfigPlage,
               ChargerChaine(FicheAjoutPlageIP_RS_InformationsPlage), {8, 6, 400, 22}, false);
  CreerLibelle(lblPlageDebut, pnlConfigPlage, ChargerChaine(FicheAjoutPlageIP_RS_PlageDebut),
               {8, 32, 238, 48}, true);
  CreerLibelle(lblPlageFin, pnlConfigPlage, ChargerChaine(FicheAjoutPlageIP_RS_PlageFin),
               {248, 32, 478, 48}, true);
  CreerPanneauAdresse(KzPanelEditPlageDebut, pnlConfigPlage, {8, 50, 238, 70},
                      ChargerChaine(FicheAjoutPlageIP_RS_HintPlageDebut), true,
                      TNotifyEvent(this, &TFicheAjoutePlageIP::KzPanelEditPlageClick));
  // The hint stays off while the field is disabled; ActualiserBlocsPlage turns both on once a
  // range exists.
  CreerPanneauAdresse(KzPanelEditPlageFin, pnlConfigPlage, {248, 50, 478, 70},
                      ChargerChaine(FicheAjoutPlageIP_RS_HintPlageFin), false,
                      TNotifyEvent(this, &TFicheAjoutePlageIP::KzPanelEditPlageClick));
  CreerLibelle(lblPlagesAutorisees, pnlConfigPlage,
               ChargerChaine(FicheAjoutPlageIP_RS_PlagesAutorisees), {8, 74, 400, 90}, false);
  CreerComposantDans(ilstbxMasquesAAjouter, pnlConfigPlage);
  ilstbxMasquesAAjouter->SetParent(pnlConfigPlage);
  ilstbxMasquesAAjouter->SetBounds(8, 90, 470, 68);
  // For display only: its lines are recomputed from FPlageSaisie by ActualiserBlocsPlage.
  ilstbxMasquesAAjouter->SetEnabled(false);

  // The buttons are laid from right to left, each call moving this edge. It starts at 512, so
  // Annuler spans 437 to 512; the edge becomes 431 and Valider spans 356 to 431.
  int32_t droite = kLargeurAjoutPlage - 8;
  const auto bouton = [this, &droite](TKzButton*& ABouton, StringView ACaption,
                                      TModalResult AResultat) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(this);
    ABouton->SetBounds(droite - kLargeurBoutonAjoutPlage,
                       kHauteurAjoutPlage - 8 - kHauteurBoutonAjoutPlage, kLargeurBoutonAjoutPlage,
                       kHauteurBoutonAjoutPlage);
    ABouton->SetAnchors(akRight | akBottom);
    ABouton->SetCaption(ACaption);
    // Ends the modal dialog with this result, which EditerBlocIp compares with mrOk.
    ABouton->ModalResult = AResultat;
    droite = ABouton->GetLeft() - 6;
  };
  bouton(btnAnnuler, ChargerChaine(FicheAjoutPlageIP_RS_Annuler), mrCancel);
  btnAnnuler->Cancel = true;
  bouton(btnOk, ChargerChaine(FicheAjoutPlageIP_RS_Valider), mrOk);
  // Validation stays closed until RemplirMasques or ActualiserBlocsPlage has something to
  // validate.
  btnOk->SetEnabled(false);

  lblIndicationPlageAutorisee->SetVisible(false);
  ilstbxMasquesAAjouter->SetVisible(false);
  lblPlagesAutorisees->SetVisible(false);
  icmbxMasque->SetEnabled(false);
  KzPanelEditPlageFin->SetEnabled(false);
  irdbtnConfigMasque->CocherSansEvenement(true);
  // The handler is called directly, last, because it reads the checked state and touches both
  // panels and the button, which must all exist by then.
  RadioConfigClick(irdbtnConfigMasque);
}

void TFicheAjoutePlageIP::RadioConfigClick(TObject*) {
  btnOk->SetEnabled(false);
  const bool bloc = ModeBloc();
  pnlConfigMasque->SetVisible(bloc);
  pnlConfigPlage->SetVisible(!bloc);
  // Gives validation back at once when a range is already held, for instance one loaded by
  // Charger.
  if (!bloc) ActualiserBlocsPlage();
}

bool TFicheAjoutePlageIP::SaisirAdresse(TKzPanelEdit& APanneau, TBytes& AAdresse) {
  TypeToucheDeValidation touche = tvAucune;
  // The edit starts from the address already shown, so it can be corrected instead of typed again.
  String texte = APanneau.GetCaption();
  // False here means the edit was left without validation; no message is shown and the callers
  // return with their state unchanged.
  if (!LancerSaisieDynamiqueFacade(&APanneau, kLongueurMaxAdresseIp, true, false,
                                   ValidationParEntreeOuTabulation, touche, texte))
    return false;
  // An empty text reads as no address: refused like any other text that is none.
  if (!EssayerTexteEnAdresseIp(Rogner(texte), AAdresse) || AAdresse.empty()) {
    InformationSimple(ChargerChaine(FicheAjoutPlageIP_RS_AdresseInvalide), u"");
    return false;
  }
  return true;
}

void TFicheAjoutePlageIP::KzPanelEditIPDebutClick(TObject*) {
  TBytes adresse;
  if (!SaisirAdresse(*KzPanelEditIPDebut, adresse)) return;
  // The caption is written back from the parsed address, so it shows the normalized form rather
  // than what was typed.
  KzPanelEditIPDebut->SetCaption(AdresseIpEnTexte(adresse, fiCourt));
  // The full prefix keeps every bit of the address. RemplirMasques needs this block in place
  // first, as it takes the address length from it.
  FBlocSaisi = BlocDuPrefixe(adresse, NombreBitsAdresse(adresse));
  // A new address starts again at its full prefix, whatever mask was chosen before.
  RemplirMasques(NombreBitsAdresse(adresse), PlusPetitPrefixeIp(adresse));
}

// Expects FBlocSaisi to hold the address already and APrefixe to lie between APlusPetit and the
// address length; outside these bounds the index selected below would match no line.
void TFicheAjoutePlageIP::RemplirMasques(int32_t APrefixe, int32_t APlusPetit) {
  icmbxMasque->SetEnabled(true);
  icmbxMasque->SetShowHint(true);
  btnOk->SetEnabled(true);
  lblIndicationPlageAutorisee->SetVisible(true);
  const int32_t total = NombreBitsAdresse(FBlocSaisi.Plage.Debut);
  TStrings& lignes = *icmbxMasque->GetItems();
  lignes.Clear();
  for (int32_t prefixe = total; prefixe >= APlusPetit; --prefixe)
    lignes.Add(total == 32 ? FTextesMasquesIPv4[prefixe] : FTextesMasquesIPv6[prefixe]);
  icmbxMasque->SetItemIndex(total - APrefixe);
  // Applies the line just selected: the block takes its prefix and the description follows.
  icmbxMasqueSelect(icmbxMasque);
}

void TFicheAjoutePlageIP::icmbxMasqueSelect(TObject*) {
  const int32_t total = NombreBitsAdresse(FBlocSaisi.Plage.Debut);
  // Index 8 of an IPv4 list gives 32 - 8 = 24. The start address comes through unchanged because
  // the list stops at the prefix that keeps its last set bit; with a shorter prefix bits would be
  // cleared, and a later choice of a longer one could not bring them back.
  FBlocSaisi = BlocDuPrefixe(FBlocSaisi.Plage.Debut, total - icmbxMasque->GetItemIndex());
  lblIndicationPlageAutorisee->SetCaption(DescriptionBlocIp(FBlocSaisi));
}

void TFicheAjoutePlageIP::ActualiserBlocsPlage() {
  ilstbxMasquesAAjouter->GetItems()->Clear();
  // An empty first address means that no range has been entered yet: the list stays hidden and
  // validation closed.
  if (FPlageSaisie.Debut.empty()) return;
  for (const TypeBlocIp& bloc : PlageEnBlocsIp(FPlageSaisie))
    ilstbxMasquesAAjouter->GetItems()->Add(BlocIpEnTexte(bloc, fiCourt));
  ilstbxMasquesAAjouter->SetVisible(true);
  lblPlagesAutorisees->SetVisible(true);
  btnOk->SetEnabled(true);
  KzPanelEditPlageFin->SetEnabled(true);
  KzPanelEditPlageFin->SetShowHint(true);
}

void TFicheAjoutePlageIP::KzPanelEditPlageClick(TObject* ASender) {
  // The cast relies on InitialiserFiche attaching this handler to the two range fields, both of
  // type TKzPanelEdit.
  auto* panneau = static_cast<TKzPanelEdit*>(ASender);
  TBytes adresse;
  if (!SaisirAdresse(*panneau, adresse)) return;
  if (panneau == KzPanelEditPlageDebut) {
    FPlageSaisie.Debut = adresse;
    if (FPlageSaisie.Fin.size() != adresse.size() ||
        ComparerAdressesIp(FPlageSaisie.Fin, adresse) < 0)
      FPlageSaisie.Fin = adresse;
  } else {
    FPlageSaisie.Fin = adresse;
    if (FPlageSaisie.Debut.size() != adresse.size() ||
        ComparerAdressesIp(FPlageSaisie.Debut, adresse) > 0)
      FPlageSaisie.Debut = adresse;
  }
  // Both captions are refreshed, since entering one end may have moved the other.
  KzPanelEditPlageDebut->SetCaption(AdresseIpEnTexte(FPlageSaisie.Debut, fiCourt));
  KzPanelEditPlageFin->SetCaption(AdresseIpEnTexte(FPlageSaisie.Fin, fiCourt));
  ActualiserBlocsPlage();
}

void TFicheAjoutePlageIP::Charger(const TypeBlocIp& ABloc) {
  // A stored block is outside input: one that is no block of an address loads nothing.
  const int32_t total = NombreBitsAdresse(ABloc.Plage.Debut);
  // Returning here leaves the dialog as InitialiserFiche made it, empty and with validation
  // closed. The bounds also keep the mask index computed by RemplirMasques inside its list.
  if ((total != 32 && total != 128) || ABloc.NombreBits < 0 || ABloc.NombreBits > total) return;
  FPlageSaisie = BlocDuPrefixe(ABloc.Plage.Debut, ABloc.NombreBits).Plage;
  FBlocSaisi = BlocDuPrefixe(FPlageSaisie.Debut, total);
  KzPanelEditIPDebut->SetCaption(AdresseIpEnTexte(FPlageSaisie.Debut, fiCourt));
  KzPanelEditPlageDebut->SetCaption(AdresseIpEnTexte(FPlageSaisie.Debut, fiCourt));
  KzPanelEditPlageFin->SetCaption(AdresseIpEnTexte(FPlageSaisie.Fin, fiCourt));
  RemplirMasques(ABloc.NombreBits, PlusPetitPrefixeIp(FPlageSaisie.Debut));
}

void TFicheAjoutePlageIP::ResultatDansBlocs(TypeEditionBlocsIp& AEdition) const {
  // The mode checked at validation decides; what was entered in the other mode is ignored.
  const std::vector<TypeBlocIp> saisis =
      ModeBloc() ? std::vector<TypeBlocIp>{FBlocSaisi} : PlageEnBlocsIp(FPlageSaisie);
  // Only the blocks are updated here; the caller has to rebuild the names and hints, as
  // EditerBlocIp does.
  AEdition.BlocsIp = FusionnerBlocsIp(AEdition.BlocsIp, saisis);
}

// --- The mask list, drawn in three columns for IPv4

void TFicheAjoutePlageIP::MesurerColonnes(TCanvas& ACanvas) {
  // Text widths need a canvas, so the measuring waits for the first drawing or width request and
  // is then kept for the life of the form.
  if (FColonnesMesurees) return;
  FColonnesMesurees = true;
  const int32_t marge = ValeurSelonDPI(5, PPIControle(icmbxMasque));
  FColonnePrefixe = marge;
  // The trailing spaces in the measured samples make the gap between columns, and the samples are
  // the longest texts of their columns.
  FColonneMasque = ACanvas.TextWidth(u"/32   ") + marge;
  FColonneCommentaire = ACanvas.TextWidth(u"255.255.255.255   ") + FColonneMasque;
  int32_t commentaire = 0;
  for (const TChaineRessource* texte :
       {&FicheAjoutPlageIP_RS_AdresseSeulement, &FicheAjoutPlageIP_RS_ClasseA,
        &FicheAjoutPlageIP_RS_ClasseB, &FicheAjoutPlageIP_RS_ClasseC})
    commentaire = std::max(commentaire, ACanvas.TextWidth(ChargerChaine(*texte)));
  // The widest of the measured remarks, added to the start of the third column, gives the width of
  // the IPv4 list.
  FLargeurIPv4 = commentaire + FColonneCommentaire;
  FLargeurIPv6 = ACanvas.TextWidth(u"/128") + marge;
}

int32_t TFicheAjoutePlageIP::LargeurListeMasques(TWinControl*, TCanvas* ACanvas, int32_t) {
  // Without a canvas, and before any measuring, the widths returned below are still 0.
  if (ACanvas) MesurerColonnes(*ACanvas);
  // The width depends on the address family and not on the line, so the index is ignored; with no
  // address entered it is 0.
  switch (FBlocSaisi.Plage.Debut.size()) {
    case 4:
      return FLargeurIPv4;
    case 16:
      return FLargeurIPv6;
    default:
      return 0;
  }
}

void TFicheAjoutePlageIP::DessinerMasque(TWinControl*, TCanvas* ACanvas, int32_t AIndex, int32_t,
                                         int32_t, const TRect& ARect, TOwnerDrawState) {
  if (!ACanvas) return;
  MesurerColonnes(*ACanvas);
  // The background is painted before the index is checked, so a line without an item is still
  // cleared.
  ACanvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= icmbxMasque->GetItems()->GetCount()) return;
  const String texte = icmbxMasque->GetItems()->Get(AIndex);
  const std::vector<String> parties = DecouperChaine(texte, u";", -1, false);
  const int32_t colonnes[] = {FColonnePrefixe, FColonneMasque, FColonneCommentaire};
  // An IPv4 text gives two or three parts and an IPv6 one a single part; the limit of 3 keeps the
  // index within the columns.
  for (size_t i = 0; i < parties.size() && i < 3; ++i) {
    TRect zone = ARect;
    zone.Left += colonnes[i];
    DessinerTexteRect(*ACanvas, zone, parties[i], DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
}

void TFicheAjoutePlageIP::DessinerMasqueFerme(TWinControl*, TCanvas* ACanvas, int32_t AIndex,
                                              int32_t, int32_t, const TRect& ARect,
                                              TOwnerDrawState) {
  if (!ACanvas) return;
  ACanvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= icmbxMasque->GetItems()->GetCount()) return;
  const std::vector<String> parties =
      DecouperChaine(icmbxMasque->GetItems()->Get(AIndex), u";", -1, false);
  // Guards the access to the first part below.
  if (parties.empty()) return;
  TRect zone = ARect;
  // Uses its own small margin, scaled to the control's resolution, so it does not depend on
  // MesurerColonnes having run.
  zone.Left += ValeurSelonDPI(2, PPIControle(icmbxMasque));
  DessinerTexteRect(*ACanvas, zone, parties[0], DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
