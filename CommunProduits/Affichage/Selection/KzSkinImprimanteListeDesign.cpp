/*
 * Builds the panel on which the user sets up the printing of a list: data to print, font,
 * orientation, margins, header and footer, columns and buttons. AfterConstruction creates the
 * controls, some without a parent at first, and connects the events of QovSelection. SetParent
 * then attaches the page control and its tabs, and its first call with a parent runs Loaded.
 * Loaded fills the font, size and copy lists, lets a handler define the content of QovSelection,
 * sets the captions again and refreshes the enabled states. Nearly all the code relies on the
 * control pointers that AfterConstruction filled.
 */
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesign.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Listes/ListeParametrable.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesignCreation.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

// Each entry is used below as KzSkinImprimanteListeDesign_RS_ followed by its second argument, and
// its text is read through ChargerChaine.
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, DonneesAImprimer, u"Données à imprimer");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Selection, u"Sélection");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Extraction, u"Extraction");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Tout, u"Tout");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Detail, u"Détail :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Police, u"Police");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, TailleStandard, u"Taille standard");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Orientation, u"Orientation");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Portrait, u"Portrait");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Paysage, u"Paysage");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Marges, u"Marges (cm)");
// The four margin captions carry their own colon, so they are loaded as they stand. Header, page
// title and footer have none and get kSuffixeLibelle added where they are used as labels.
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Haut, u"Haut :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Bas, u"Bas :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Gauche, u"Gauche :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Droite, u"Droite :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, PersonnalisationColonnes,
                    u"Personnalisation des colonnes");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, EnteteEtPied, u"En-tête et pied de page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Entete, u"En-tête");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, DateEtHeure, u"Date et heure");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, NumeroDePage, u"Numéro de page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, NomDeBase, u"Nom de base");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, NomEtablissement, u"Nom de l'établissement");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, TitreDePage, u"Titre de page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, PiedDePage, u"Pied de page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, ChoixEntete, u"Choix en-tête");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, ChoixPied, u"Choix pied de page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, MiseEnPage, u"Mise en page");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Contenu, u"Contenu");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Options, u"Options");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, AutresOptions, u"Autres options");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, ParametresEmail, u"Paramètres e-mail");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Fermer, u"Fermer");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Apercu, u"Aperçu");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Imprimer, u"Imprimer");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, GestionParametres,
                    u"Gestion des paramètres d'impression");
// Besides being handed to TraduireSortieImpression, this text decides whether TraduireLibelles
// runs at all: when it loads empty, no caption is replaced.
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesign, Configuration, u"Configuration");

namespace {

// The captions before the first translation, where they differ from the resource texts.
constexpr char16_t kEnteteEtPiedConstruction[] = u"Entête et pied de page";
// These captions show only until TraduireLibelles replaces them, and they stay if it returns
// early.
constexpr char16_t kEnteteConstruction[] = u"Entête :";
constexpr char16_t kChoixEnteteConstruction[] = u"Entête établissement :";
constexpr char16_t kChoixPiedConstruction[] = u"Pied personnalisé :";
constexpr char16_t kAutresOptionsConstruction[] = u"Autres Options";
// Serves both as the height of a header row and as the step from one row's top to the next, so the
// two cannot drift apart.
constexpr int32_t kHauteurLigneTitrePage = 23;

// Pads a group title with one space on each side, so "Police" becomes " Police ". TraduireLibelles
// uses it for the group boxes only.
String EntreEspaces(const TChaineRessource& ATexte) { return u" " + ChargerChaine(ATexte) + u" "; }

// A numeric edit of a margin in centimetres.
void PreparerMarge(TKzNumericEdit& AEdition, int32_t AGauche, int32_t AHaut) {
  // AHaut counts from below the group's title, not from the top of the group, and the edit keeps
  // its own height. An edit at 147 ends at 180, inside the 200 of GBMarges.
  AEdition.SetBounds(AGauche, AHaut + kHauteurTitreGroupe, 33, AEdition.GetHeight());
  AEdition.SetValueType(vtFloat);
  // Margins run from 0 to 99 cm, and two decimals make the finest step 0.01 cm, a tenth of a
  // millimetre.
  AEdition.SetMinValue(0);
  AEdition.SetMaxValue(99);
  AEdition.SetDecimal(2);
  AEdition.SetShowDigits(true);
}

// Whether the application's printer has a device context, the default printer's when the
// selected one has none.
bool ImprimanteDisponible() {
  // Asking for the handle can throw EPrinter. The exception is swallowed here so that the attempt
  // with the default printer can follow.
  try {
    return Printer()->GetHandle() != nullptr;
  } catch (const EPrinter&) {
  }
  try {
    // Index -1 selects the default printer. Printer() is shared by the whole application, so this
    // choice remains in force after the function returns.
    Printer()->SetPrinterIndex(-1);
    return Printer()->GetHandle() != nullptr;
  } catch (const EPrinter&) {
    // A second failure means that no printer can be used. The caller gets false instead of an
    // exception and leaves its font list empty.
    return false;
  }
}

// A picture resource at its own size.
void PlacerImage(TImage& AImage, StringView ARessource, int32_t AGauche, int32_t AHaut) {
  // The picture must be loaded before SetBounds, which reads the width and height from it. With
  // Stretch off it is drawn unscaled, so the control fits the picture exactly.
  AImage.GetPicture()->GetBitmap()->Assign(*ChargerPngRessource(ARessource));
  AImage.Stretch = false;
  AImage.SetBounds(AGauche, AHaut, AImage.GetPicture()->GetWidth(),
                   AImage.GetPicture()->GetHeight());
}

// A row of the header group: its caption, a check box without caption and an edit from the left;
// from the right, a choice and its caption.
void PreparerLigneSaisie(TKzLabel& ALibelle, TKzCheckBox& ACoche, TKzEdit& AEdition,
                         int32_t AMargeEdition, TKzComboBox& AChoix, TKzLabel& ALibelleChoix) {
  // Works on controls that already have their parent. The captions of both labels are set by the
  // caller afterwards, so the label widths read here are provisional.
  ALibelle.SetAlign(alLeft);
  AlignerAvecMarges(ALibelle, {8, 3, 3, 3});
  ACoche.SetCaption(u"");
  ACoche.SetWidth(20);
  ACoche.SetAutoSize(true);
  ACoche.SetWordWrap(true);
  // Controls aligned alLeft stack in the order of their Left, so each one is first put 10 pixels
  // beyond the previous one. If the label ends at 68, the check box starts at 78; the alignment
  // then settles the final position.
  ACoche.SetLeft(ALibelle.GetLeft() + ALibelle.GetWidth() + 10);
  ACoche.SetAlign(alLeft);
  AlignerAvecMarges(ACoche, {5, 3, 3, 3});
  AEdition.SetWidth(200);
  AEdition.SetMaxLength(250);
  AEdition.SetLeft(ACoche.GetLeft() + ACoche.GetWidth() + 10);
  AEdition.SetAlign(alLeft);
  AlignerAvecMarges(AEdition, {AMargeEdition, 3, 3, 3});
  AChoix.SetWidth(90);
  // A sorted list does not keep the order in which items are added, so an entry has to be found by
  // its text and not by its insertion rank.
  AChoix.SetSorted(true);
  AChoix.SetStyle(csDropDownList);
  // The choice is aligned before its caption and so takes the outer right edge; the caption then
  // settles on its left.
  AChoix.SetAlign(alRight);
  AlignerAvecMarges(AChoix, {5, 3, 3, 3});
  ALibelleChoix.SetAlign(alRight);
  AlignerAvecMarges(ALibelleChoix, {5, 3, 3, 3});
}

// A row of the header group: alTop, 23 high.
void PreparerLigneTitrePage(TKzSkinPanel& APanel) {
  APanel.SetAlign(alTop);
  APanel.SetHeight(kHauteurLigneTitrePage);
  APanel.BevelOuter = bvNone;
}

}  // namespace

// Creates no control. They come in AfterConstruction, so code that runs in between must not count
// on them, which is why SetParent tests PageControle.
TKzSkinImprimanteListeDesign::TKzSkinImprimanteListeDesign(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {}

// The creation steps depend on each other. CreerContenuEtBoutons needs CadreMMP, made by
// CreerMiseEnPage, to put it on its tab, and CreerTitrePage comes last because it needs both
// TabMiseEnPage and the position of CadreMMP. The events are connected once QovSelection exists.
void TKzSkinImprimanteListeDesign::AfterConstruction() {
  TImplemente::AfterConstruction();
  SetCaption(u"");
  BevelOuter = bvNone;
  SetPadding({3, 3, 3, 3});
  FBoutonsVisible = {BoutonFermer, BoutonApercu, BoutonImprimer};

  CreerChoixDonnees();
  CreerSortieImpression();
  CreerControlePanneau(PanelSousChoixCible, this, u"PanelSousChoixCible", this);
  PreparerEspaceur(*PanelSousChoixCible, alTop, {3, 3, 3, 8});
  // The page control is created without a parent; SetParent places it in the panel when the panel
  // itself gets one.
  CreerControlePanneau(PageControle, this, u"PageControle", nullptr);
  CreerMiseEnPage();
  CreerContenuEtBoutons();
  CreerTitrePage();

  // The panel stands between QovSelection and its own users: these methods pass the events on to
  // the handlers set on the panel, with the panel as sender.
  QovSelection->OnListeChange =
      TNotifyEvent(this, &TKzSkinImprimanteListeDesign::QovSelectionListeChange);
  QovSelection->SurRequetePassage =
      TRequetePassage(this, &TKzSkinImprimanteListeDesign::QovSelectionRequetePassage);
  QovSelection->SurAutoriserBoutonBas =
      TRequeteAutoriser(this, &TKzSkinImprimanteListeDesign::QovSelectionAutoriserBoutonBas);
  QovSelection->SurAutoriserBoutonHaut =
      TRequeteAutoriser(this, &TKzSkinImprimanteListeDesign::QovSelectionAutoriserBoutonHaut);

  // Each setter receives the value its own field already holds, now that the controls exist for it
  // to act on.
  SetAffichageUnDocumentParRessource(FAffichageUnDocumentParRessource);
  SetAffichagePDFUnDocumentParRessource(FAffichagePDFUnDocumentParRessource);
  SetAffichageEmailApercuDansLeCorpsDuMail(FAffichageEmailApercuDansLeCorpsDuMail);
  SetAffichageAdapterLisibiliteNoirEtBlanc(FAffichageAdapterLisibiliteNoirEtBlanc);
  GBRessAImprimer->SetVisible(FAvecChoixDonnees);
}

// Builds the top of the panel: a spacer, the group with the three radio buttons and its detail
// line, then another spacer. Those pieces are aligned alTop, and the detail line sits at the
// bottom of the group.
void TKzSkinImprimanteListeDesign::CreerChoixDonnees() {
  CreerControlePanneau(PanelSurChoixDonnees, this, u"PanelSurChoixDonnees", this);
  PreparerEspaceur(*PanelSurChoixDonnees, alTop, {3, 3, 3, 3});

  CreerControlePanneau(GBRessAImprimer, this, u"GBRessAImprimer", this);
  GBRessAImprimer->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_DonneesAImprimer));
  GBRessAImprimer->SetAlign(alTop);
  GBRessAImprimer->SetHeight(45);
  AlignerAvecMarges(*GBRessAImprimer, {3, 3, 3, 8});

  CreerControlePanneau(PanelRessAImprimer, this, u"PanelRessAImprimer", GBRessAImprimer);
  PanelRessAImprimer->BevelOuter = bvNone;
  PanelRessAImprimer->SetAlign(alTop);
  PanelRessAImprimer->SetHeight(20);
  const std::pair<TKzRadioButton**, const TChaineRessource*> choix[] = {
      {&RBSelection, &KzSkinImprimanteListeDesign_RS_Selection},
      {&RBExtraction, &KzSkinImprimanteListeDesign_RS_Extraction},
      {&RBTout, &KzSkinImprimanteListeDesign_RS_Tout}};
  const char16_t* noms[] = {u"RBSelection", u"RBExtraction", u"RBTout"};
  // The running left edge keeps the buttons in the order of the table when alLeft stacks them. The
  // first starts at 0, and if it is 70 wide the second is put at 80.
  int32_t gauche = 0;
  for (size_t i = 0; i < std::size(choix); ++i) {
    TKzRadioButton* bouton =
        CreerControlePanneau(*choix[i].first, this, noms[i], PanelRessAImprimer);
    bouton->SetCaption(ChargerChaine(*choix[i].second));
    bouton->SetLeft(gauche);
    bouton->SetAlign(alLeft);
    AlignerAvecMarges(*bouton, {5, 0, 5, 5});
    gauche += bouton->GetWidth() + 10;
  }
  // The height of 20 set above was provisional. The real one can be computed only now that the
  // buttons and their margins are in place.
  PanelRessAImprimer->SetHeight(CalculerTailleMinimaleConteneur(PanelRessAImprimer, false).Y);

  CreerControlePanneau(PanelDetailRessAImprimer, this, u"PanelDetailRessAImprimer",
                       GBRessAImprimer);
  PanelDetailRessAImprimer->BevelOuter = bvNone;
  PanelDetailRessAImprimer->SetAlign(alBottom);
  PanelDetailRessAImprimer->SetHeight(16);
  AlignerAvecMarges(*PanelDetailRessAImprimer, {3, 4, 3, 3});
  // The detail line and its two labels start hidden and without text. TraduireLibelles later gives
  // a caption to the first label only and does not show anything.
  PanelDetailRessAImprimer->SetVisible(false);
  for (auto [libelle, nom] : {std::pair{&LabelTitreDetailRessources, u"LabelTitreDetailRessources"},
                              std::pair{&LabelDetailRessources, u"LabelDetailRessources"}}) {
    CreerControlePanneau(*libelle, this, nom, PanelDetailRessAImprimer);
    (*libelle)->SetCaption(u"");
    (*libelle)->SetAlign(alLeft);
    AlignerAvecMarges(**libelle, {5, 3, 3, 3});
    (*libelle)->SetVisible(false);
  }

  CreerControlePanneau(PanelSousChoixDonnees, this, u"PanelSousChoixDonnees", this);
  PreparerEspaceur(*PanelSousChoixDonnees, alTop, {3, 3, 3, 8});
}

void TKzSkinImprimanteListeDesign::CreerMiseEnPage() {
  // The tab that will hold this frame does not exist yet, so it is built without a parent.
  // CreerContenuEtBoutons moves it to TabMiseEnPage.
  CreerControlePanneau(CadreMMP, this, u"CadreMMP", nullptr);
  CadreMMP->BevelOuter = bvNone;
  CadreMMP->SetAlign(alTop);
  CadreMMP->SetHeight(65);

  CreerControlePanneau(GBPolice, this, u"GBPolice", CadreMMP);
  GBPolice->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_Police));
  GBPolice->SetAlign(alLeft);
  GBPolice->SetWidth(185);
  AlignerAvecMarges(*GBPolice, {3, 3, 5, 3});
  CreerControlePanneau(EFont, this, u"EFont", GBPolice);
  // Both lists of the group end at the same right edge: 10 + 160 here and 125 + 45 for
  // ETailleFont, so 170 within a width of 185.
  EFont->SetBounds(10, kHauteurTitreGroupe, 160, EFont->GetHeight());
  EFont->SetSorted(true);
  EFont->SetStyle(csDropDownList);
  CreerControlePanneau(TailleFont, this, u"TailleFont", GBPolice);
  TailleFont->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_TailleStandard));
  TailleFont->SetLeft(10);
  TailleFont->SetTop(25 + kHauteurTitreGroupe);
  CreerControlePanneau(ETailleFont, this, u"ETailleFont", GBPolice);
  ETailleFont->SetBounds(125, 23 + kHauteurTitreGroupe, 45, ETailleFont->GetHeight());
  // Must stay unsorted. As text "10" would come before "8", while RemplirTailles works out the
  // index of a size from its numeric position.
  ETailleFont->SetSorted(false);
  ETailleFont->SetStyle(csDropDownList);

  CreerControlePanneau(GBOrientation, this, u"GBOrientation", CadreMMP);
  GBOrientation->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_Orientation));
  GBOrientation->SetAlign(alClient);
  AlignerAvecMarges(*GBOrientation, {3, 3, 3, 3});
  CreerControlePanneau(Portrait, this, u"Portrait", GBOrientation);
  Portrait->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_Portrait));
  Portrait->SetLeft(10);
  Portrait->SetTop(kHauteurTitreGroupe);
  CreerControlePanneau(ImagePortrait, this, u"ImagePortrait", GBOrientation);
  PlacerImage(*ImagePortrait, u"ImpPortrait", 100, 17);
  CreerControlePanneau(Paysage, this, u"Paysage", GBOrientation);
  Paysage->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_Paysage));
  Paysage->SetLeft(10);
  Paysage->SetTop(20 + kHauteurTitreGroupe);
  CreerControlePanneau(ImagePaysage, this, u"ImagePaysage", GBOrientation);
  PlacerImage(*ImagePaysage, u"ImpPaysage", 100, 40);

  CreerControlePanneau(GBMarges, this, u"GBMarges", CadreMMP);
  GBMarges->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_Marges));
  GBMarges->SetAlign(alRight);
  GBMarges->SetWidth(200);
  AlignerAvecMarges(*GBMarges, {5, 3, 3, 3});
  // Each entry gives the variable, the component name, the text, then x and y below the group's
  // title. The captions sit 2 pixels lower than their edits, 2 and 22 against 0 and 20, to line up
  // with the text in them.
  const std::tuple<TKzLabel**, const char16_t*, const TChaineRessource*, int32_t, int32_t>
      libelles[] = {{&Haut, u"Haut", &KzSkinImprimanteListeDesign_RS_Haut, 10, 2},
                    {&Bas, u"Bas", &KzSkinImprimanteListeDesign_RS_Bas, 10, 22},
                    {&Gauche, u"Gauche", &KzSkinImprimanteListeDesign_RS_Gauche, 95, 2},
                    {&Droite, u"Droite", &KzSkinImprimanteListeDesign_RS_Droite, 95, 22}};
  for (const auto& [libelle, nom, texte, x, y] : libelles) {
    CreerControlePanneau(*libelle, this, nom, GBMarges);
    (*libelle)->SetCaption(ChargerChaine(*texte));
    (*libelle)->SetLeft(x);
    (*libelle)->SetTop(y + kHauteurTitreGroupe);
  }
  const std::tuple<TKzNumericEdit**, const char16_t*, int32_t, int32_t> marges[] = {
      {&EHaut, u"EHaut", 45, 0},
      {&EBas, u"EBas", 45, 20},
      {&EGauche, u"EGauche", 147, 0},
      {&EDroite, u"EDroite", 147, 20}};
  for (const auto& [edition, nom, x, y] : marges)
    PreparerMarge(*CreerControlePanneau(*edition, this, nom, GBMarges), x, y);
}

// Builds the header and footer group as three stacked rows: header check boxes, page title, page
// footer. The title and footer rows share their layout through PreparerLigneSaisie.
void TKzSkinImprimanteListeDesign::CreerTitrePage() {
  CreerControlePanneau(GBTitrePage, this, u"GBTitrePage", TabMiseEnPage);
  GBTitrePage->SetCaption(kEnteteEtPiedConstruction);
  GBTitrePage->SetAlign(alTop);
  // Placed just under CadreMMP, because alTop stacks controls by their Top: with a smaller one the
  // group could slip above the font, orientation and margin frame.
  GBTitrePage->SetTop(CadreMMP->GetTop() + CadreMMP->GetHeight());
  // The three rows take 3 x 23 = 69 of the 104 pixels; the other 35 are left for the group's title
  // and border.
  GBTitrePage->SetHeight(104);

  CreerControlePanneau(PanelEntete, this, u"PanelEntete", GBTitrePage);
  PreparerLigneTitrePage(*PanelEntete);
  CreerControlePanneau(ImpressionEntete, this, u"ImpressionEntete", PanelEntete);
  ImpressionEntete->SetCaption(kEnteteConstruction);
  ImpressionEntete->SetAlign(alLeft);
  AlignerAvecMarges(*ImpressionEntete, {8, 3, 3, 3});
  const std::tuple<TKzCheckBox**, const char16_t*, const TChaineRessource*> cases[] = {
      {&ImpressionDateEtHeure, u"ImpressionDateEtHeure",
       &KzSkinImprimanteListeDesign_RS_DateEtHeure},
      {&ImpressionNumeroPage, u"ImpressionNumeroPage",
       &KzSkinImprimanteListeDesign_RS_NumeroDePage},
      {&AvecNomBase, u"AvecNomBase", &KzSkinImprimanteListeDesign_RS_NomDeBase},
      {&ImpressionNomEtablissement, u"ImpressionNomEtablissement",
       &KzSkinImprimanteListeDesign_RS_NomEtablissement}};
  // Starts to the right of the row's label and grows by each box's width plus 10, so that alLeft
  // keeps the boxes in table order.
  int32_t gauche = ImpressionEntete->GetWidth() + 20;
  for (const auto& [coche, nom, texte] : cases) {
    CreerControlePanneau(*coche, this, nom, PanelEntete);
    (*coche)->SetCaption(ChargerChaine(*texte));
    (*coche)->SetLeft(gauche);
    (*coche)->SetAlign(alLeft);
    AlignerAvecMarges(**coche, {6, 3, 3, 3});
    gauche += (*coche)->GetWidth() + 10;
  }

  CreerControlePanneau(PanelTitrePage, this, u"PanelTitrePage", GBTitrePage);
  PreparerLigneTitrePage(*PanelTitrePage);
  // One row height below the header row, so that alTop places it second. The footer row is put
  // below this one in the same way.
  PanelTitrePage->SetTop(PanelEntete->GetTop() + kHauteurLigneTitrePage);
  CreerControlePanneau(ImpressionTitreDePage, this, u"ImpressionTitreDePage", PanelTitrePage);
  CreerControlePanneau(ChkTitre, this, u"ChkTitre", PanelTitrePage);
  CreerControlePanneau(ETitre, this, u"ETitre", PanelTitrePage);
  CreerControlePanneau(ChoixEnteteEtablissement, this, u"ChoixEnteteEtablissement", PanelTitrePage);
  CreerControlePanneau(FLblChoixEnteteEtab, this, u"FLblChoixEnteteEtab", PanelTitrePage);
  PreparerLigneSaisie(*ImpressionTitreDePage, *ChkTitre, *ETitre, 5, *ChoixEnteteEtablissement,
                      *FLblChoixEnteteEtab);
  // The suffix is added here because the resource holds the bare words. TraduireLibelles composes
  // the same caption again.
  ImpressionTitreDePage->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_TitreDePage) +
                                    kSuffixeLibelle);
  FLblChoixEnteteEtab->SetCaption(kChoixEnteteConstruction);

  CreerControlePanneau(PanelPiedDePage, this, u"PanelPiedDePage", GBTitrePage);
  PreparerLigneTitrePage(*PanelPiedDePage);
  PanelPiedDePage->SetTop(PanelTitrePage->GetTop() + kHauteurLigneTitrePage);
  CreerControlePanneau(ImpressionPiedDePage, this, u"ImpressionPiedDePage", PanelPiedDePage);
  CreerControlePanneau(ChkPied, this, u"ChkPied", PanelPiedDePage);
  CreerControlePanneau(EPied, this, u"EPied", PanelPiedDePage);
  CreerControlePanneau(ChoixPiedDePagePersonnalise, this, u"ChoixPiedDePagePersonnalise",
                       PanelPiedDePage);
  CreerControlePanneau(FLblChoixPied, this, u"FLblChoixPied", PanelPiedDePage);
  PreparerLigneSaisie(*ImpressionPiedDePage, *ChkPied, *EPied, 6, *ChoixPiedDePagePersonnalise,
                      *FLblChoixPied);
  ImpressionPiedDePage->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_PiedDePage) +
                                   kSuffixeLibelle);
  FLblChoixPied->SetCaption(kChoixPiedConstruction);
}

// Builds the column group, the button bar and the tabs, then puts the two frames created without a
// parent on their tabs.
void TKzSkinImprimanteListeDesign::CreerContenuEtBoutons() {
  CreerControlePanneau(GBContenu, this, u"GBContenu", nullptr);
  GBContenu->SetCaption(ChargerChaine(KzSkinImprimanteListeDesign_RS_PersonnalisationColonnes));
  GBContenu->SetAlign(alTop);
  GBContenu->SetHeight(190);
  CreerControlePanneau(PanelSelection, this, u"PanelSelection", GBContenu);
  PanelSelection->BevelOuter = bvNone;
  PanelSelection->SetAlign(alClient);
  AlignerAvecMarges(*PanelSelection, {6, 0, 6, 0});
  CreerControlePanneau(QovSelection, this, u"QovSelection", PanelSelection);
  QovSelection->SetAlign(alClient);

  CreerControlePanneau(PanelSousOnglet, this, u"PanelSousOnglet", this);
  PreparerEspaceur(*PanelSousOnglet, alBottom, {3, 5, 3, 3});
  CreerControlePanneau(PanelSousListe, this, u"PanelSousListe", this);
  PreparerEspaceur(*PanelSousListe, alBottom, {3, 5, 3, 3});
  CreerControlePanneau(PanelBoutons, this, u"PanelBoutons", this);
  PanelBoutons->BevelOuter = bvNone;
  PanelBoutons->SetAlign(alBottom);
  PanelBoutons->SetHeight(30);
  PanelBoutons->SetAlignWithMargins(true);

  const std::tuple<TKzButton**, const char16_t*, const TChaineRessource*> boutons[] = {
      {&BoutonPrint, u"BoutonPrint", &KzSkinImprimanteListeDesign_RS_Imprimer},
      {&BoutonPreview, u"BoutonPreview", &KzSkinImprimanteListeDesign_RS_Apercu},
      {&BoutonQuitter, u"BoutonQuitter", &KzSkinImprimanteListeDesign_RS_Fermer}};
  for (const auto& [bouton, nom, texte] : boutons) {
    CreerControlePanneau(*bouton, this, nom, PanelBoutons);
    (*bouton)->SetCaption(ChargerChaine(*texte));
    (*bouton)->SetAlign(alRight);
    AlignerAvecMarges(**bouton, {2, 3, 0, 0});
  }
  // On a modal form, a click on this button closes it with mrCancel without needing a click
  // handler.
  BoutonQuitter->ModalResult = mrCancel;
  CreerControlePanneau(BoutonFormatImpression, this, u"BoutonFormatImpression", PanelBoutons);
  BoutonFormatImpression->SetCaption(
      ChargerChaine(KzSkinImprimanteListeDesign_RS_GestionParametres));
  BoutonFormatImpression->SetAutoSize(true);
  BoutonFormatImpression->SetAlign(alLeft);
  AlignerAvecMarges(*BoutonFormatImpression, {3, 3, 3, 3});
  // Hidden from the start, and no code below shows it; its caption is translated all the same.
  BoutonFormatImpression->SetVisible(false);

  const std::tuple<TTabSheet**, const char16_t*, String> onglets[] = {
      {&TabMiseEnPage, u"TabMiseEnPage", ChargerChaine(KzSkinImprimanteListeDesign_RS_MiseEnPage)},
      {&TabContenu, u"TabContenu", ChargerChaine(KzSkinImprimanteListeDesign_RS_Contenu)},
      {&TabOptions, u"TabOptions", ChargerChaine(KzSkinImprimanteListeDesign_RS_Options)},
      {&TabAutresOptions, u"TabAutresOptions", kAutresOptionsConstruction},
      {&TabParametreEmail, u"TabParametreEmail",
       ChargerChaine(KzSkinImprimanteListeDesign_RS_ParametresEmail)}};
  for (const auto& [onglet, nom, texte] : onglets) {
    // The tabs are not yet linked to the page control. SetParent does that, in an order that also
    // fixes their order on screen.
    CreerControlePanneau(*onglet, this, nom, nullptr);
    (*onglet)->SetCaption(texte);
  }
  // Possible only now that the tabs exist. CreerTitrePage, which runs next, creates its group
  // directly on TabMiseEnPage.
  CadreMMP->SetParent(TabMiseEnPage);
  GBContenu->SetParent(TabContenu);
}

// --- Life cycle

void TKzSkinImprimanteListeDesign::SetParent(TWinControl* AParent) {
  TImplemente::SetParent(AParent);
  // Removing the parent needs nothing more, and a call that comes before AfterConstruction has
  // created the page control stops here too. What follows runs again at each new parent, except
  // Loaded.
  if (!AParent || !PageControle) return;
  RemplirUnites();
  PageControle->SetParent(this);
  PageControle->SetAlign(alClient);
  // Pairs each tab with its visibility. The layout tab is always shown, the e-mail tab is hidden
  // here, and the other three follow the panel's display fields as they stand at this moment.
  const std::pair<TTabSheet*, bool> onglets[] = {{TabMiseEnPage, true},
                                                 {TabContenu, FContenu_Affichage},
                                                 {TabOptions, FOptions_Affichage},
                                                 {TabAutresOptions, FOptions2_Affichage},
                                                 {TabParametreEmail, false}};
  for (const auto& [onglet, visible] : onglets) {
    onglet->SetPageControl(PageControle);
    onglet->SetTabVisible(visible);
  }
  // The active page is cleared first, so that the panel opens on the first tab whichever page was
  // active before.
  PageControle->SetActivePage(nullptr);
  PageControle->SetActivePageIndex(0);
  // The properties are set by now, as after reading a form.
  if (!FCharge) {
    // Set before the call, so that a change of parent made during Loaded, by a handler for
    // instance, does not start it a second time.
    FCharge = true;
    Loaded();
  }
}

// The lists are filled before MettreAJourEtats, which reads the selected number of copies. A
// second run would empty and refill them, losing the user's choices; FCharge keeps SetParent from
// causing one.
void TKzSkinImprimanteListeDesign::Loaded() {
  TImplemente::Loaded();
  RemplirPolices();
  RemplirTailles();
  TStrings& copies = *ELabelCopies->GetItems();
  copies.Clear();
  for (int32_t i = 1; i <= 50; ++i) copies.Add(Format(u"%d", {i}));
  // Item i holds the number i + 1, so index 0 stands for one copy and index 49 for fifty.
  ELabelCopies->SetItemIndex(0);
  // The handler is optional. It runs before the captions are translated and the states refreshed,
  // so both of these have the last word.
  if (OnDefinirContenuListe) OnDefinirContenuListe(this, QovSelection);
  TraduireLibelles();
  MettreAJourEtats();
}

// FListeParametrable can be destroyed before this panel, so the pointer is dropped as soon as its
// removal is announced and never left dangling.
void TKzSkinImprimanteListeDesign::Notification(TComponent* AComponent, TOperation AOperation) {
  TImplemente::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FListeParametrable) FListeParametrable = nullptr;
}

void TKzSkinImprimanteListeDesign::RemplirPolices() {
  TStrings& polices = *EFont->GetItems();
  polices.Clear();
  // Without a usable printer no font is added, so the list stays empty.
  if (ImprimanteDisponible())
    for (const String& police : Printer()->GetFonts()) polices.Add(police);
  // Looked up once the list is full, because EFont is sorted and the printer's order says nothing
  // about the final index. If Arial is missing the first font is chosen.
  const int32_t arial = polices.IndexOf(u"Arial");
  EFont->SetItemIndex(arial >= 0 ? arial : 0);
}

// Lists each size from FTailleFontMin to FTailleFontMax, both included, then selects 8 when the
// range holds it. The index is the distance from the minimum: with sizes 6 to 12, 8 is at 8 - 6 =
// 2. With 10 to 20 the first size is selected, and a maximum below the minimum gives an empty list
// without selection.
void TKzSkinImprimanteListeDesign::RemplirTailles() {
  TStrings& tailles = *ETailleFont->GetItems();
  tailles.Clear();
  for (int32_t taille = FTailleFontMin; taille <= FTailleFontMax; ++taille)
    tailles.Add(Format(u"%d", {taille}));
  constexpr int32_t kTailleParDefaut = 8;
  if (FTailleFontMax < FTailleFontMin)
    ETailleFont->SetItemIndex(-1);
  else if (kTailleParDefaut < FTailleFontMin || kTailleParDefaut > FTailleFontMax)
    ETailleFont->SetItemIndex(0);
  else
    ETailleFont->SetItemIndex(kTailleParDefaut - FTailleFontMin);
}

// Sorting copies has a meaning from two copies on, which is index 1 or more. The readability
// option is enabled only when it is visible and black and white printing is checked. Nothing is
// remembered, so this can be called again after any change.
void TKzSkinImprimanteListeDesign::MettreAJourEtats() {
  CopiesTriees->SetEnabled(ELabelCopies->GetItemIndex() > 0);
  AdapterLisibiliteNoirEtBlanc->SetEnabled(AdapterLisibiliteNoirEtBlanc->GetVisible() &&
                                           ImpressionNoirEtBlanc->GetChecked());
}

void TKzSkinImprimanteListeDesign::TraduireLibelles() {
  // An empty text is taken to mean that no translation is available; the captions given at
  // construction then stay in place, including the one passed on at the end.
  if (ChargerChaine(KzSkinImprimanteListeDesign_RS_Configuration).empty()) return;
  using R = std::pair<TControl*, String>;
  const auto texte = [](const TChaineRessource& AChaine) { return ChargerChaine(AChaine); };
  const auto libelle = [](const TChaineRessource& AChaine) {
    return ChargerChaine(AChaine) + kSuffixeLibelle;
  };
  // Every control named here is dereferenced by the loop below without a test, so all of them must
  // have been created. A new control with a text needs its entry here as well as its caption at
  // construction, or it keeps the first text.
  const R libelles[] = {
      {GBRessAImprimer, EntreEspaces(KzSkinImprimanteListeDesign_RS_DonneesAImprimer)},
      {RBSelection, texte(KzSkinImprimanteListeDesign_RS_Selection)},
      {RBExtraction, texte(KzSkinImprimanteListeDesign_RS_Extraction)},
      {RBTout, texte(KzSkinImprimanteListeDesign_RS_Tout)},
      {LabelTitreDetailRessources, texte(KzSkinImprimanteListeDesign_RS_Detail)},
      {GBPolice, EntreEspaces(KzSkinImprimanteListeDesign_RS_Police)},
      {TailleFont, texte(KzSkinImprimanteListeDesign_RS_TailleStandard)},
      {GBOrientation, EntreEspaces(KzSkinImprimanteListeDesign_RS_Orientation)},
      {Portrait, texte(KzSkinImprimanteListeDesign_RS_Portrait)},
      {Paysage, texte(KzSkinImprimanteListeDesign_RS_Paysage)},
      {GBMarges, EntreEspaces(KzSkinImprimanteListeDesign_RS_Marges)},
      {Haut, texte(KzSkinImprimanteListeDesign_RS_Haut)},
      {Bas, texte(KzSkinImprimanteListeDesign_RS_Bas)},
      {Gauche, texte(KzSkinImprimanteListeDesign_RS_Gauche)},
      {Droite, texte(KzSkinImprimanteListeDesign_RS_Droite)},
      {GBContenu, EntreEspaces(KzSkinImprimanteListeDesign_RS_PersonnalisationColonnes)},
      {GBTitrePage, EntreEspaces(KzSkinImprimanteListeDesign_RS_EnteteEtPied)},
      {ImpressionEntete, libelle(KzSkinImprimanteListeDesign_RS_Entete)},
      {ImpressionDateEtHeure, texte(KzSkinImprimanteListeDesign_RS_DateEtHeure)},
      {ImpressionNumeroPage, texte(KzSkinImprimanteListeDesign_RS_NumeroDePage)},
      {AvecNomBase, texte(KzSkinImprimanteListeDesign_RS_NomDeBase)},
      {ImpressionNomEtablissement, texte(KzSkinImprimanteListeDesign_RS_NomEtablissement)},
      {ImpressionTitreDePage, libelle(KzSkinImprimanteListeDesign_RS_TitreDePage)},
      {ImpressionPiedDePage, libelle(KzSkinImprimanteListeDesign_RS_PiedDePage)},
      {FLblChoixEnteteEtab, texte(KzSkinImprimanteListeDesign_RS_ChoixEntete)},
      {FLblChoixPied, texte(KzSkinImprimanteListeDesign_RS_ChoixPied)},
      {TabMiseEnPage, texte(KzSkinImprimanteListeDesign_RS_MiseEnPage)},
      {TabContenu, texte(KzSkinImprimanteListeDesign_RS_Contenu)},
      {TabOptions, texte(KzSkinImprimanteListeDesign_RS_Options)},
      {TabAutresOptions, texte(KzSkinImprimanteListeDesign_RS_AutresOptions)},
      {TabParametreEmail, texte(KzSkinImprimanteListeDesign_RS_ParametresEmail)},
      {BoutonQuitter, texte(KzSkinImprimanteListeDesign_RS_Fermer)},
      {BoutonPreview, texte(KzSkinImprimanteListeDesign_RS_Apercu)},
      {BoutonFormatImpression, texte(KzSkinImprimanteListeDesign_RS_GestionParametres)}};
  for (const auto& [controle, caption] : libelles) controle->SetCaption(caption);
  TraduireSortieImpression(ChargerChaine(KzSkinImprimanteListeDesign_RS_Configuration));
}

// --- QovSelection's events

void TKzSkinImprimanteListeDesign::QovSelectionListeChange(TObject*) {
  // The original sender is ignored; the handler receives the panel and the list, so it needs no
  // access to the panel's members.
  if (OnQovSelectionListeChange) OnQovSelectionListeChange(this, QovSelection);
}

void TKzSkinImprimanteListeDesign::QovSelectionRequetePassage(TObject*, uint32_t AElement,
                                                              TypeRequete, bool& AResultat) {
  // The answer is yes unless a handler changes it through the reference, so without a handler
  // every element may pass. The kind of request is not handed on.
  AResultat = true;
  if (OnQovSelectionSurRequetePassage)
    OnQovSelectionSurRequetePassage(this, QovSelection, AElement, AResultat);
}

void TKzSkinImprimanteListeDesign::QovSelectionAutoriserBoutonBas(TObject*, bool& AResultat) {
  // Allowed by default; the handler gets the preset true and only has to write when it refuses.
  AResultat = true;
  if (OnQovSelectionSurAutoriserBoutonBas)
    OnQovSelectionSurAutoriserBoutonBas(this, QovSelection, AResultat);
}

void TKzSkinImprimanteListeDesign::QovSelectionAutoriserBoutonHaut(TObject*, bool& AResultat) {
  // Same rule as for the down button, with its own handler, so that one direction can be refused
  // while the other stays allowed.
  AResultat = true;
  if (OnQovSelectionSurAutoriserBoutonHaut)
    OnQovSelectionSurAutoriserBoutonHaut(this, QovSelection, AResultat);
}
