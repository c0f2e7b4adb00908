// The output group of the print-settings panel of lists: the kind of output in the title, then
// one option panel per kind, all filling the same area; the owner shows the chosen one.

#include <tuple>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesign.h"
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesignCreation.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/ChainesRessources.h"

// Builds the controls of the output group and later gives them their translated texts.
// CreerSortieImpression comes first: it makes the title row of choices, then the option panels,
// filled by the CreerPanel methods, and stores the controls in members of
// TKzSkinImprimanteListeDesign. RemplirUnites and TraduireSortieImpression use those members
// without testing them, so they must run after it. Captions set at creation may come from the
// constants below rather than from the resources; TraduireSortieImpression replaces them.
// Positions are fixed pixel values or derive from controls made just before, so the order of
// creation is part of the layout.
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, TypeDeSortie, u"Type de sortie");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Imprimante, u"Imprimante");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Email, u"E-mail");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, PDF, u"PDF");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Ical, u"iCal");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Maileva, u"Maileva");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Nom, u"Nom");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Aucune, u"Aucune");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Format, u"Format");
// This text and those of Largeur and Hauteur carry their own colon, so TraduireSortieImpression
// uses them as they are. TypeDeSortie, Nom and Format have none and receive kSuffixeLibelle there,
// so a colon must not be written into them as well.
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, NbCopies, u"Nb. de copies :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, CopiesTriees, u"Copies triées");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, NoirEtBlanc, u"Impression en noir et blanc");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AmeliorerLisibilite,
                    u"Améliorer la lisibilité");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, UnDocumentParRessource,
                    u"Un document par ressource");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Joindre, u"Joindre");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AvecPDF, u"*.pdf");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Protege, u"Protégé");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Imprimable, u"Imprimable");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AvecMhtml, u"*.mhtml");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, ApercuDansMail,
                    u"Aperçu (*.png) dans le corps du mail");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AjusterDansEditeur,
                    u"Ajuster dans l'éditeur de mail du destinataire s'il le permet");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, ImprimerUnExemplaire,
                    u"Imprimer un exemplaire");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, ATousLesDestinataires,
                    u"A tous les destinataires");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, SansEmail,
                    u"Uniquement à ceux qui ne reçoivent pas d'e-mail");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, A5, u"A5");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, A4, u"A4");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, A3, u"A3");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Personnalise, u"Personnalisé");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Largeur, u"L :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Hauteur, u"H :");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Millimetres, u"mm");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, Pixels, u"px");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AvecIcal, u"*.ics (iCal)");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, AvecFuseauHoraire,
                    u"Utiliser le fuseau horaire des paramètres système");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, SansFuseauHoraire,
                    u"Ne pas se référer au fuseau horaire");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, UnPDFParRessource,
                    u"Un document *.pdf par ressource");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, OuvrirDossier,
                    u"Ouvrir le dossier à l'issue de la génération");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, DateDansNomFichier,
                    u"Ajouter la date au nom du fichier");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, HintProtege,
                    u"Empêche toutes modifications du *.pdf");
KZ_CHAINE_RESSOURCE(KzSkinImprimanteListeDesignSortie, HintImprimable,
                    u"Empêche l'impression du *.pdf");

namespace {

// The captions before the first translation, where they differ from the resource texts.
constexpr char16_t kTypeDeSortieConstruction[] = u"Type de sortie :";
constexpr char16_t kEmailConstruction[] = u"Email";
// The trailing space counts: LabelImp2 starts where the label holding this text ends, so with a
// label sized to its text the space keeps the printer's name off the colon.
constexpr char16_t kNomConstruction[] = u"Nom : ";
constexpr char16_t kFormatConstruction[] = u"Format :";
constexpr char16_t kAmeliorerLisibiliteConstruction[] = u"Ameliorer la lisibilité";
constexpr char16_t kAvecFuseauHoraireConstruction[] =
    u"Utiliser le fuseau horaire des paramètres Windows";
constexpr char16_t kOuvrirDossierConstruction[] = u"Ouvrir le dossier à 'issue de la génération";
constexpr char16_t kDateDansNomFichierConstruction[] = u"Ajouter la date au nom de fichier";
constexpr char16_t kConfigurationConstruction[] = u"Configuration";
constexpr TypeCodeChar kGlypheOptionsAvancees = 0xF031;

// The selected printer's name; the resource text "Aucune" when it cannot be had.
String NomImprimante() {
  try {
    // GetPrinter hands back four values at once. The driver, the port and the device mode handle
    // are received because the call requires them; the name alone is used.
    String nom, pilote, port;
    HGLOBAL mode = nullptr;
    Printer()->GetPrinter(nom, pilote, port, mode);
    return nom;
  } catch (const Exception&) {
    // A failure to read the printer must not stop the panel from being built, so a displayable
    // text takes the place of the name and the exception ends here.
    return ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Aucune);
  }
}

// Returns the control it was given, with its own type, so that a creation, its placing and a
// SetCaption can be chained in one statement. Width and height are left alone, which suits
// controls that size themselves; those needing a given width use SetBounds instead.
template <class T>
T* Placer(T* AControle, int32_t AGauche, int32_t AHaut) {
  AControle->SetLeft(AGauche);
  AControle->SetTop(AHaut);
  return AControle;
}

// Shared by the four unit boxes, two for e-mail and two for PDF, so that they stay alike. The
// height passed back is the one the box already has, since a combo box takes its height from its
// font rather than from the layout.
void PreparerChoixUnite(TKzComboBox& AChoix, int32_t AGauche, int32_t AHaut) {
  AChoix.SetBounds(AGauche, AHaut, 50, AChoix.GetHeight());
  // The list orders its entries by text, so an entry's index follows the alphabet and not the
  // order of the Add calls: "mm" comes at 0 and "px" at 1. A translation or a new unit can change
  // these indexes.
  AChoix.SetSorted(true);
  // A pure drop-down list: the user picks one of the units and cannot type another text.
  AChoix.SetStyle(csDropDownList);
}

void PreparerBoutonOptionsAvancees(TKzFlatBoutonImage& ABouton) {
  ABouton.SetGlyphes(kGlypheOptionsAvancees, kGlypheOptionsAvancees, clNone, clNone);
  // A group index other than 0 turns the button into one that stays down after a click, as with
  // the VCL's speed buttons. It is the state of an open or closed set of options, not a one-time
  // action.
  ABouton.GroupIndex = 1;
  // Without this, a button that is alone in its group could be pressed but not released by a
  // second click.
  ABouton.SetAllowAllUp(true);
}

}  // namespace

// Creates the group from the outside in, because a control needs its parent first: the group, the
// title row, the choices in it, then the option panels and their contents. The members it fills
// are what the other methods of the output group work on, so it must have run before them.
void TKzSkinImprimanteListeDesign::CreerSortieImpression() {
  CreerControlePanneau(GBSortieImpression, this, u"GBSortieImpression", this);
  GBSortieImpression->SetCaption(u"");
  GBSortieImpression->SetAlign(alTop);
  // These 120 pixels hold the title row of 24 with its margins, and what is left goes to the
  // option panel aligned to the client area. A taller row in one of the panels therefore needs a
  // change here or a resize by the owner.
  GBSortieImpression->SetHeight(120);
  AlignerAvecMarges(*GBSortieImpression, {3, 3, 3, 8});
  GBSortieImpression->SetPadding({3, 3, 3, 3});

  CreerControlePanneau(PanelTypeSortie, this, u"PanelTypeSortie", GBSortieImpression);
  PanelTypeSortie->SetCaption(kTypeDeSortieConstruction);
  PanelTypeSortie->SetAlign(alTop);
  PanelTypeSortie->SetHeight(24);
  PanelTypeSortie->SetAlignWithMargins(true);
  // The table holds the address of each member pointer, not its value, because the members are
  // filled by the loop below. The order of the entries is the order in which the choices are
  // handed to the title row.
  const std::tuple<TKzRadioButton**, const char16_t*, String> choix[] = {
      {&RBSortieImprimante, u"RBSortieImprimante",
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Imprimante)},
      {&RBSortieEmail, u"RBSortieEmail", kEmailConstruction},
      {&RBSortiePDF, u"RBSortiePDF", ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_PDF)},
      {&RBSortieIcal, u"RBSortieIcal", ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Ical)},
      {&RBSortieMaileva, u"RBSortieMaileva",
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Maileva)}};
  for (const auto& [bouton, nom, caption] : choix) {
    // Created without a parent: AjouterControle, two lines down, is what hands the choice to the
    // title row, once it has its name and its caption.
    CreerControlePanneau(*bouton, this, nom, nullptr);
    (*bouton)->SetCaption(caption);
    PanelTypeSortie->AjouterControle(*bouton, 0, 5);
  }
  // These two kinds start hidden although their buttons and panels are created like the others.
  // Code that reaches the members thus finds them set, whether or not the owner offers the choice.
  RBSortieIcal->SetVisible(false);
  RBSortieMaileva->SetVisible(false);

  // The option panels, in the order of the choices above. All are aligned to the client area of
  // the same group and so cover one another; nothing here hides the ones that are not chosen.
  const std::pair<TKzSkinPanel**, const char16_t*> panneaux[] = {
      {&PanelImprimante, u"PanelImprimante"},
      {&PanelEmail, u"PanelEmail"},
      {&PanelPDF, u"PanelPDF"},
      {&PanelIcal, u"PanelIcal"},
      {&PanelMaileva, u"PanelMaileva"}};
  for (const auto& [panneau, nom] : panneaux) {
    CreerControlePanneau(*panneau, this, nom, GBSortieImpression);
    (*panneau)->BevelOuter = bvNone;
    (*panneau)->SetAlign(alClient);
    // The entry refers to the member itself, which the creation above has just set, so comparing
    // pointers tells which panel this turn is about. The filling methods use that member as the
    // parent and must not run before it exists. PanelMaileva matches none of the tests and stays
    // empty.
    if (*panneau == PanelImprimante) CreerPanelImprimante();
    if (*panneau == PanelEmail) CreerPanelEmail();
    if (*panneau == PanelPDF) CreerPanelPDF();
    if (*panneau == PanelIcal) CreerPanelIcal();
  }
  // Must follow the loop, since LabelImp2 is created by CreerPanelImprimante.
  LabelImp2->SetCaption(NomImprimante());
  // The hint repeats the caption, so a printer name too long for the space can still be read under
  // the mouse. Code that changes the caption has to change the hint too, as
  // TraduireSortieImpression does.
  LabelImp2->SetHint(LabelImp2->GetCaption());
}

// Lays out the printer options in four rows, at heights near 5, 25, 46 and 64. Boxes sit a pixel
// or two above the labels of their row so that the texts line up. LabelImp2 is left without a
// caption here and receives the printer's name from CreerSortieImpression.
void TKzSkinImprimanteListeDesign::CreerPanelImprimante() {
  TKzSkinPanel* p = PanelImprimante;
  Placer(CreerControlePanneau(LabelImp1, this, u"LabelImp1", p), 10, 5)
      ->SetCaption(kNomConstruction);
  // The width is read after LabelImp1 has its caption. As LabelImp1 starts at 10, its width plus
  // 10 is exactly its right edge: a label 36 wide puts the name at 46.
  Placer(CreerControlePanneau(LabelImp2, this, u"LabelImp2", p), LabelImp1->GetWidth() + 10, 5);
  LabelImp2->SetShowHint(true);
  Placer(CreerControlePanneau(LabelFormat, this, u"LabelFormat", p), 10, 25)
      ->SetCaption(kFormatConstruction);
  CreerControlePanneau(ELabelFormat, this, u"ELabelFormat", p);
  ELabelFormat->SetBounds(60, 23, 185, ELabelFormat->GetHeight());
  ELabelFormat->SetSorted(true);
  ELabelFormat->SetStyle(csDropDownList);
  // The rest of this row derives from the format box: it ends at 60 + 185 = 245, so this label
  // starts at 275, the copies box at 275 + 80 = 355, and CopiesTriees at 355 + 60 = 415, which is
  // 10 pixels after the box of 50 ends. Widening the format box moves the whole chain.
  Placer(CreerControlePanneau(LabelCopies, this, u"LabelCopies", p),
         ELabelFormat->GetLeft() + ELabelFormat->GetWidth() + 30, 25)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_NbCopies));
  CreerControlePanneau(ELabelCopies, this, u"ELabelCopies", p);
  ELabelCopies->SetBounds(LabelCopies->GetLeft() + 80, 23, 50, ELabelCopies->GetHeight());
  // Left unsorted on purpose, unlike the format box: a sort by text would put 10 before 2, so the
  // numbers keep the order in which they are added.
  ELabelCopies->SetSorted(false);
  ELabelCopies->SetStyle(csDropDownList);
  Placer(CreerControlePanneau(CopiesTriees, this, u"CopiesTriees", p), ELabelCopies->GetLeft() + 60,
         24)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_CopiesTriees));
  AlignerAvecMarges(*CopiesTriees, {6, 3, 3, 3});
  Placer(CreerControlePanneau(ImpressionNoirEtBlanc, this, u"ImpressionNoirEtBlanc", p), 10, 46)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_NoirEtBlanc));
  Placer(
      CreerControlePanneau(AdapterLisibiliteNoirEtBlanc, this, u"AdapterLisibiliteNoirEtBlanc", p),
      200, 46)
      ->SetCaption(kAmeliorerLisibiliteConstruction);
  Placer(CreerControlePanneau(CBUnDocumentParRessource, this, u"CBUnDocumentParRessource", p), 10,
         64)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_UnDocumentParRessource));
  Placer(CreerControlePanneau(BoutonImprimante, this, u"BoutonImprimante", p), 0, 4);
  BoutonImprimante->SetImageRessource(u"ImpParametres");
  BoutonImprimante->SetAutosize(true);
  // A provisional hint: TraduireSortieImpression replaces it with the text its caller supplies.
  BoutonImprimante->SetHint(kConfigurationConstruction);
  BoutonImprimante->SetShowHint(true);
  BoutonImprimante->SetMargins({5, 3, 5, 3});
}

// Lays out the e-mail options: the attachments at the top left, the preview under them, then two
// inner panels, one for the printed copy and one for the paper size. The inner panels matter
// beyond layout, as radio buttons exclude one another within the same parent.
void TKzSkinImprimanteListeDesign::CreerPanelEmail() {
  TKzSkinPanel* p = PanelEmail;
  Placer(CreerControlePanneau(EmailLabelJoindre, this, u"EmailLabelJoindre", p), 8, 6)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Joindre));
  Placer(CreerControlePanneau(EmailCBAvecPDF, this, u"EmailCBAvecPDF", p), 52, 4)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecPDF));
  Placer(CreerControlePanneau(EmailCBProtegerPDF, this, u"EmailCBProtegerPDF", p), 110, 4)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Protege));
  // Stuck to the right edge of the check box, which must have its caption before its width is
  // read. Its top is 4 - 2 = 2, as the button is set slightly higher than the box it belongs to.
  Placer(CreerControlePanneau(EmailBtnPDFProtegerAvance, this, u"EmailBtnPDFProtegerAvance", p),
         EmailCBProtegerPDF->GetLeft() + EmailCBProtegerPDF->GetWidth(),
         EmailCBProtegerPDF->GetTop() - 2);
  // Third link of the chain: with a box of 60 and a button of 20, the button would start at 110 +
  // 60 = 170 and this box at 170 + 20 + 8 = 198.
  Placer(CreerControlePanneau(EmailCBPDFImprimable, this, u"EmailCBPDFImprimable", p),
         EmailBtnPDFProtegerAvance->GetLeft() + EmailBtnPDFProtegerAvance->GetWidth() + 8, 4)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Imprimable));
  Placer(CreerControlePanneau(EmailCBAvecMhtml, this, u"EmailCBAvecMhtml", p), 52, 24)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecMhtml));
  Placer(CreerControlePanneau(EmailBtnPDFOptionsAvancees, this, u"EmailBtnPDFOptionsAvancees", p),
         EmailCBAvecMhtml->GetLeft() + EmailCBAvecMhtml->GetWidth() + 8,
         EmailCBAvecMhtml->GetTop() - 4);
  PreparerBoutonOptionsAvancees(*EmailBtnPDFOptionsAvancees);
  Placer(CreerControlePanneau(EmailCBApercu, this, u"EmailCBApercu", p), 8, 40)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ApercuDansMail));
  Placer(CreerControlePanneau(EmailCBAjusterDansEditeur, this, u"EmailCBAjusterDansEditeur", p), 30,
         57)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AjusterDansEditeur));
  Placer(CreerControlePanneau(EmailLabelFormat, this, u"EmailLabelFormat", p), 345, 5)
      ->SetCaption(kFormatConstruction);

  // Coordinates inside this panel count from its own corner, so the three lines sit at 0, 16 and
  // 32 within its height of 49. The two choices are indented by 8 under the check box, and their
  // separate parent keeps them from releasing a paper size when one is picked.
  CreerControlePanneau(EmailPanelMode, this, u"EmailPanelMode", p);
  EmailPanelMode->BevelOuter = bvNone;
  EmailPanelMode->SetBounds(8, 89, 270, 49);
  Placer(CreerControlePanneau(EmailModeCBAvecImpression, this, u"EmailModeCBAvecImpression",
                              EmailPanelMode),
         0, 0)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ImprimerUnExemplaire));
  Placer(CreerControlePanneau(EmailModeRBDoubleImpression, this, u"EmailModeRBDoubleImpression",
                              EmailPanelMode),
         8, 16)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ATousLesDestinataires));
  Placer(CreerControlePanneau(EmailModeRBImpressionSiAucunMail, this,
                              u"EmailModeRBImpressionSiAucunMail", EmailPanelMode),
         8, 32)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_SansEmail));

  // Holds the paper sizes as one set of exclusive choices, next to the two custom dimensions. The
  // widest row ends at 120 + 50 = 170, inside the panel's 185.
  CreerControlePanneau(EmailPanelTailleFormat, this, u"EmailPanelTailleFormat", p);
  EmailPanelTailleFormat->BevelOuter = bvNone;
  EmailPanelTailleFormat->SetBounds(350, 20, 185, 80);
  TKzSkinPanel* f = EmailPanelTailleFormat;
  CreerControlePanneau(EmailPanelSeparateur, this, u"EmailPanelSeparateur", f);
  EmailPanelSeparateur->SetBounds(0, 0, 2, 25);
  EmailPanelSeparateur->SetVisible(false);
  Placer(CreerControlePanneau(EmailRBA5, this, u"EmailRBA5", f), 0, 0)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A5));
  Placer(CreerControlePanneau(EmailRBA4, this, u"EmailRBA4", f), 0, 20)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A4));
  Placer(CreerControlePanneau(EmailRBA3, this, u"EmailRBA3", f), 0, 40)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A3));
  Placer(CreerControlePanneau(EmailRBPersonnalise, this, u"EmailRBPersonnalise", f), 42, 0)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Personnalise));
  Placer(CreerControlePanneau(EmailLabelL, this, u"EmailLabelL", f), 55, 22)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Largeur));
  Placer(CreerControlePanneau(EmailLabelH, this, u"EmailLabelH", f), 55, 42)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Hauteur));
  // The object expression of a call is evaluated before its arguments since C++17, so EmailEditL
  // is already set when its height is read. Moving the creation into an argument next to that
  // read, as in a call of Placer, would lose this guarantee.
  CreerControlePanneau(EmailEditL, this, u"EmailEditL", f)
      ->SetBounds(75, 20, 40, EmailEditL->GetHeight());
  CreerControlePanneau(EmailEditH, this, u"EmailEditH", f)
      ->SetBounds(75, 40, 40, EmailEditH->GetHeight());
  // The box follows its edit field on the same row: the field ends at 75 + 40 = 115 and the unit
  // starts at 120. Its list is still empty here and is filled by RemplirUnites.
  PreparerChoixUnite(*CreerControlePanneau(EmailComboL, this, u"EmailComboL", f), 120, 20);
  PreparerChoixUnite(*CreerControlePanneau(EmailComboH, this, u"EmailComboH", f), 120, 40);

  Placer(CreerControlePanneau(EmailCBAvecIcal, this, u"EmailCBAvecIcal", p), 52, 44)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecIcal));
  // The iCal controls start hidden because they share their place with others: this box lies at
  // 52, 44, across the line of EmailCBApercu at 40. Showing them calls for hiding or moving what
  // is under them.
  EmailCBAvecIcal->SetVisible(false);
  CreerControlePanneau(EmailPanelIcal, this, u"EmailPanelIcal", p);
  EmailPanelIcal->BevelOuter = bvNone;
  // Spans 240 to 510 across and 40 to 74 down, which overlaps EmailPanelTailleFormat, starting at
  // 350, 20. The two panels cannot be read side by side at these positions.
  EmailPanelIcal->SetBounds(240, 40, 270, 34);
  EmailPanelIcal->SetMargins({3, 3, 3, 1});
  EmailPanelIcal->SetVisible(false);
  Placer(CreerControlePanneau(EmailRBIcalAvecFuseauHoraire, this, u"EmailRBIcalAvecFuseauHoraire",
                              EmailPanelIcal),
         10, 4)
      ->SetCaption(kAvecFuseauHoraireConstruction);
  Placer(CreerControlePanneau(EmailRBIcalSansFuseauHoraire, this, u"EmailRBIcalSansFuseauHoraire",
                              EmailPanelIcal),
         10, 18)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_SansFuseauHoraire));
}

// Unlike the e-mail panel, this one leaves most of its layout to alignment: the options fill the
// client area in stacked rows, and the format block keeps a fixed width on the right. The three
// helpers below exist because aligned controls are ordered by position, which has to be set for
// each new one.
void TKzSkinImprimanteListeDesign::CreerPanelPDF() {
  CreerControlePanneau(PDFPanelOptions, this, u"PDFPanelOptions", PanelPDF);
  PDFPanelOptions->BevelOuter = bvNone;
  PDFPanelOptions->SetAlign(alClient);
  AlignerAvecMarges(*PDFPanelOptions, {3, 6, 3, 3});
  // The pointer is taken by reference, so the helper sets the member itself and the later calls
  // can use it as a parent.
  const auto ligne = [this](TKzSkinPanel*& APanel, StringView ANom, int32_t AHauteur) {
    CreerControlePanneau(APanel, this, ANom, PDFPanelOptions);
    APanel->BevelOuter = bvNone;
    APanel->SetAlign(alTop);
    // Controls aligned to the top are stacked in the order of their Top. A new row starts at 0 and
    // could land above the earlier ones; giving it the full height of the parent sends it below
    // them, so the rows appear in the order of the calls.
    APanel->SetTop(PDFPanelOptions->GetHeight());
    APanel->SetHeight(AHauteur);
  };
  const auto coche = [this](TKzCheckBox*& ACoche, StringView ANom, TKzSkinPanel* APanel,
                            String ACaption) {
    CreerControlePanneau(ACoche, this, ANom, APanel);
    ACoche->SetCaption(ACaption);
    // The same device across the row: the panel's width as Left puts the box to the right of those
    // already aligned. It has to be set before SetAlign, which places the box at once.
    ACoche->SetLeft(APanel->GetWidth());
    ACoche->SetAlign(alLeft);
    AlignerAvecMarges(*ACoche, {6, 3, 3, 3});
  };
  const auto bouton = [this](TKzFlatBoutonImage*& ABouton, StringView ANom, TKzSkinPanel* APanel) {
    CreerControlePanneau(ABouton, this, ANom, APanel);
    // Placed like the boxes, so boxes and buttons of one row can be mixed and come out from left
    // to right in the order of the calls.
    ABouton->SetLeft(APanel->GetWidth());
    ABouton->SetAlign(alLeft);
  };
  ligne(PDFPanelDocParRess, u"PDFPanelDocParRess", 18);
  coche(PDFCBUnDocumentParRessource, u"PDFCBUnDocumentParRessource", PDFPanelDocParRess,
        ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_UnPDFParRessource));
  // In this row the order of the calls is what ties each button to its box: the protection box and
  // its button, then the printable box and the advanced options. Swapping two calls swaps them on
  // screen.
  ligne(PDFPanelProtectionsPDF, u"PDFPanelProtectionsPDF", 19);
  coche(PDFCBProtegerPDF, u"PDFCBProtegerPDF", PDFPanelProtectionsPDF,
        ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Protege));
  bouton(PDFBtnProtegerAvance, u"PDFBtnProtegerAvance", PDFPanelProtectionsPDF);
  AlignerAvecMarges(*PDFBtnProtegerAvance, {3, 3, 15, 3});
  coche(PDFCBPDFImprimable, u"PDFCBPDFImprimable", PDFPanelProtectionsPDF,
        ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Imprimable));
  bouton(PDFBtnOptionsPDFAvancees, u"PDFBtnOptionsPDFAvancees", PDFPanelProtectionsPDF);
  PreparerBoutonOptionsAvancees(*PDFBtnOptionsPDFAvancees);
  ligne(PDFPanelDossier, u"PDFPanelDossier", 18);
  coche(PDFCBOuvertureDossier, u"PDFCBOuvertureDossier", PDFPanelDossier,
        kOuvrirDossierConstruction);

  // Created after the options panel, yet it takes its 200 pixels first: alignment serves the
  // client area last, whatever the order of creation, so PDFPanelOptions receives the remaining
  // width.
  CreerControlePanneau(PDFPanelFormat, this, u"PDFPanelFormat", PanelPDF);
  PDFPanelFormat->BevelOuter = bvNone;
  PDFPanelFormat->SetAlign(alRight);
  PDFPanelFormat->SetWidth(200);
  TKzSkinPanel* f = PDFPanelFormat;
  Placer(CreerControlePanneau(PDFLabelFormat, this, u"PDFLabelFormat", f), 0, 5)
      ->SetCaption(kFormatConstruction);
  // The block resembles the e-mail one, shifted by about 5 to the right and 20 down because its
  // title label is inside the panel here. The widest row ends at 125 + 50 = 175 of the 200
  // available.
  Placer(CreerControlePanneau(PDFRBA5, this, u"PDFRBA5", f), 5, 20)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A5));
  Placer(CreerControlePanneau(PDFRBA4, this, u"PDFRBA4", f), 5, 40)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A4));
  Placer(CreerControlePanneau(PDFRBA3, this, u"PDFRBA3", f), 5, 60)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A3));
  Placer(CreerControlePanneau(PDFRBPersonnalise, this, u"PDFRBPersonnalise", f), 45, 20)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Personnalise));
  Placer(CreerControlePanneau(PDFLabelL, this, u"PDFLabelL", f), 60, 42)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Largeur));
  Placer(CreerControlePanneau(PDFLabelH, this, u"PDFLabelH", f), 60, 60)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Hauteur));
  // Relies on the same order of evaluation as the e-mail fields: the creation sets PDFEditL before
  // its height is read.
  CreerControlePanneau(PDFEditL, this, u"PDFEditL", f)
      ->SetBounds(80, 40, 40, PDFEditL->GetHeight());
  CreerControlePanneau(PDFEditH, this, u"PDFEditH", f)
      ->SetBounds(80, 60, 40, PDFEditH->GetHeight());
  PreparerChoixUnite(*CreerControlePanneau(PDFComboL, this, u"PDFComboL", f), 125, 40);
  PreparerChoixUnite(*CreerControlePanneau(PDFComboH, this, u"PDFComboH", f), 125, 60);
}

// Two check boxes at fixed places are enough here, without inner panels or alignment.
void TKzSkinImprimanteListeDesign::CreerPanelIcal() {
  Placer(CreerControlePanneau(IcalCBAvecDateDansNomFichier, this, u"IcalCBAvecDateDansNomFichier",
                              PanelIcal),
         10, 5)
      ->SetCaption(kDateDansNomFichierConstruction);
  Placer(CreerControlePanneau(IcalCBOuvertureDossier, this, u"IcalCBOuvertureDossier", PanelIcal),
         10, 25)
      ->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_OuvrirDossier));
}

// Fills the unit lists in the current language. The four boxes must exist, so the e-mail and PDF
// panels have to be built first.
void TKzSkinImprimanteListeDesign::RemplirUnites() {
  for (TKzComboBox* choix : {EmailComboL, EmailComboH, PDFComboL, PDFComboH}) {
    TStrings& unites = *choix->GetItems();
    // Emptying first lets the method run again after a change of language without doubling the
    // entries. It also drops the chosen unit, which the caller has to set again.
    unites.Clear();
    unites.Add(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Millimetres));
    unites.Add(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Pixels));
  }
}

// Puts the current language's texts on controls that already exist, so it can be called again at
// each change of language. It changes captions and hints but no positions; those stay as they were
// computed at creation.
void TKzSkinImprimanteListeDesign::TraduireSortieImpression(const String& AConfiguration) {
  // For labels whose resource text is the bare word: the suffix is added in one place, so the word
  // itself stays usable without it.
  const auto libelle = [](const TChaineRessource& AChaine) {
    return ChargerChaine(AChaine) + kSuffixeLibelle;
  };
  // Texts shown in both the e-mail and the PDF panels are loaded once and shared, which also keeps
  // the two panels worded alike.
  const String format = libelle(KzSkinImprimanteListeDesignSortie_RS_Format);
  const String protege = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Protege);
  const String imprimable = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Imprimable);
  const String a5 = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A5);
  const String a4 = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A4);
  const String a3 = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_A3);
  const String personnalise = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Personnalise);
  const String largeur = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Largeur);
  const String hauteur = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Hauteur);
  const String ouvrirDossier = ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_OuvrirDossier);
  // Pairs each control with its text through the common base TControl, so labels, boxes, buttons
  // and panels go through one loop. A new control with a caption needs a line here, or it keeps
  // its creation text. LabelImp2 is absent because it shows a printer's name, and the unit boxes
  // because RemplirUnites handles them.
  const std::pair<TControl*, String> libelles[] = {
      {PanelTypeSortie, libelle(KzSkinImprimanteListeDesignSortie_RS_TypeDeSortie)},
      {RBSortieImprimante, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Imprimante)},
      {RBSortieEmail, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Email)},
      {RBSortiePDF, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_PDF)},
      {RBSortieIcal, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Ical)},
      {RBSortieMaileva, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Maileva)},
      {LabelImp1, libelle(KzSkinImprimanteListeDesignSortie_RS_Nom)},
      {LabelFormat, format},
      {LabelCopies, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_NbCopies)},
      {CopiesTriees, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_CopiesTriees)},
      {ImpressionNoirEtBlanc, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_NoirEtBlanc)},
      {AdapterLisibiliteNoirEtBlanc,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AmeliorerLisibilite)},
      {CBUnDocumentParRessource,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_UnDocumentParRessource)},
      {EmailLabelJoindre, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Joindre)},
      {EmailCBAvecPDF, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecPDF)},
      {EmailCBProtegerPDF, protege},
      {EmailCBPDFImprimable, imprimable},
      {EmailCBAvecMhtml, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecMhtml)},
      {EmailCBApercu, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ApercuDansMail)},
      {EmailCBAjusterDansEditeur,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AjusterDansEditeur)},
      {EmailLabelFormat, format},
      {EmailModeCBAvecImpression,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ImprimerUnExemplaire)},
      {EmailModeRBDoubleImpression,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_ATousLesDestinataires)},
      {EmailModeRBImpressionSiAucunMail,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_SansEmail)},
      {EmailRBA5, a5},
      {EmailRBA4, a4},
      {EmailRBA3, a3},
      {EmailRBPersonnalise, personnalise},
      {EmailLabelL, largeur},
      {EmailLabelH, hauteur},
      {EmailCBAvecIcal, ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecIcal)},
      {EmailRBIcalAvecFuseauHoraire,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_AvecFuseauHoraire)},
      {EmailRBIcalSansFuseauHoraire,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_SansFuseauHoraire)},
      {PDFCBUnDocumentParRessource,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_UnPDFParRessource)},
      {PDFCBProtegerPDF, protege},
      {PDFCBPDFImprimable, imprimable},
      {PDFCBOuvertureDossier, ouvrirDossier},
      {PDFLabelFormat, format},
      {PDFRBA5, a5},
      {PDFRBA4, a4},
      {PDFRBA3, a3},
      {PDFRBPersonnalise, personnalise},
      {PDFLabelL, largeur},
      {PDFLabelH, hauteur},
      {IcalCBAvecDateDansNomFichier,
       ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_DateDansNomFichier)},
      {IcalCBOuvertureDossier, ouvrirDossier}};
  for (const auto& [controle, caption] : libelles) controle->SetCaption(caption);
  // The casts give the braced list a single element type, TControl*, independent of the class each
  // member is declared with.
  for (TControl* protection :
       {static_cast<TControl*>(EmailCBProtegerPDF), static_cast<TControl*>(PDFCBProtegerPDF)})
    protection->SetHint(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_HintProtege));
  for (TControl* impression :
       {static_cast<TControl*>(EmailCBPDFImprimable), static_cast<TControl*>(PDFCBPDFImprimable)})
    impression->SetHint(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_HintImprimable));
  // A printer's name does not depend on the language and is left as it is. With no printer
  // installed the label holds a word instead, which has to be loaded again in the new language,
  // together with the hint that repeats it.
  if (Printer()->GetPrinters().empty()) {
    LabelImp2->SetCaption(ChargerChaine(KzSkinImprimanteListeDesignSortie_RS_Aucune));
    LabelImp2->SetHint(LabelImp2->GetCaption());
  }
  BoutonImprimante->SetHint(AConfiguration);
}
