/*
 * Shows a list of users with a print-settings form beside it, and turns those settings into a
 * preview or a print run. One page component builds both forms and handles their events. A click
 * on either button reads the chosen output, builds a new report from the panel's current state,
 * runs it and writes the outcome as a line. The printed columns come from the settings form's own
 * list, while the rows and their texts come from the list of users. The page also listens to the
 * screen's change of active form to announce the buttons.
 */
#include "tools/affichage/page-impression.h"

#include <memory>
#include <utility>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"
#include "CommunProduits/Affichage/Impression/CibleRapportPDF.h"
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/ListeParametrable.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesign.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/FicheImpression.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "tools/affichage/annonce-boutons.h"
#include "tools/affichage/imprimable-liste.h"
#include "tools/affichage/utilisateurs-connectes-demo.h"

namespace {

using C = TypeColonneUtilisateurConnecte;

// Serves twice: as the job name of the reports and as the first text of the title box. A title
// edited by the user does not change the job name.
constexpr char16_t kTitre[] = u"Utilisateurs connectés";
// The platform's paper number.
constexpr int16_t kPapierA4 = 9;

// Tenths of a millimetre from pixels at 96 dpi.
int32_t DixiemesMMDePixels(int32_t APixels) { return APixels * 254 / 96; }

class TPageImpression final : public TComponent {
 public:
  KZ_CLASSE(TPageImpression, TComponent)
  TPageImpression(TCleComposant ACle, TComponent* AOwner, std::string ADossierPdf,
                  std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FDossierPdf(std::move(ADossierPdf)), FLigne(std::move(ALigne)) {}

  void Construire(TForm& AFiche);

 protected:
  // The screen's event is bound to this object and the screen is shared by the forms. Without this
  // reset, a later activation would call a destroyed page.
  void AvantDestruction() override {
    Screen()->OnActiveFormChange = {};
    TComponent::AvantDestruction();
  }

 private:
  void ConstruireFicheImpression(TForm& AFiche);
  // The printer's papers, each with its number, A4 chosen; none without a printer.
  void RemplirFormatsPapier();
  void DefinirColonnesImprimees(TObject*);
  void SurSortie(TObject*);
  void SurApercu(TObject*);
  void SurImprimer(TObject*);
  void SurFicheActive(TObject*);

  TypeCibleRapport CibleChoisie() const {
    // The printer is the fallback: whatever is checked other than the PDF button counts as the
    // printer. FPanneau must exist before this is called.
    return FPanneau->RBSortiePDF->GetChecked() ? impCiblePDF : impCibleImprimante;
  }
  static const char* NomCible(TypeCibleRapport ACible) {
    return ACible == impCiblePDF ? "PDF" : "Imprimante";
  }
  // A report of the list for the chosen output, its target current.
  std::unique_ptr<TRapport> PreparerRapport(TypeCibleRapport ACible);
  void LireOptionsRapport(TOptionsRapport& AOptions) const;
  TContenuListeImprimee ContenuImprime() const;

  std::string FDossierPdf;
  std::function<void(const std::string&)> FLigne;
  // These four stay null until Construire has run. They are plain pointers that the page does not
  // delete.
  TKzSkinListe* FListe = nullptr;
  TKzSkinFormImpression* FFicheImpression = nullptr;
  TKzSkinImprimanteListeDesign* FPanneau = nullptr;
  TKzSkinListeParametrable* FListeParametrable = nullptr;
};

void TPageImpression::Construire(TForm& AFiche) {
  FListe = CreerListeUtilisateursConnectes(AFiche);
  FListe->SetBounds(8, 8, AFiche.GetClientWidth() - 16, AFiche.GetClientHeight() - 16);
  ConstruireFicheImpression(AFiche);
  // Attached last, so an activation caused by the Show call while the pages are built does not
  // reach SurFicheActive.
  Screen()->OnActiveFormChange = TNotifyEvent(this, &TPageImpression::SurFicheActive);
}

void TPageImpression::ConstruireFicheImpression(TForm& AFiche) {
  FFicheImpression = CreerComposant<TKzSkinFormImpression>(&AFiche, u"", nullptr);
  FFicheImpression->SetCaption(u"Impression de la liste");
  FFicheImpression->SetBounds(AFiche.GetLeft() + AFiche.GetWidth() + 16, AFiche.GetTop(), 720, 600);
  // The panel lays itself out once its window exists.
  FFicheImpression->Show();
  FPanneau = CreerComposant<TKzSkinImprimanteListeDesign>(FFicheImpression);
  FPanneau->SetAlign(alTop);
  // The whole list is printed, from a form that stays open.
  FPanneau->SetAvecChoixDonnees(false);
  FPanneau->SetBoutonsVisible(
      {TypeBoutonImpressionListe::BoutonApercu, TypeBoutonImpressionListe::BoutonImprimer});
  // Its first parent fills the font, size and copy choices.
  FPanneau->SetParent(FFicheImpression);
  FListeParametrable = CreerComposant<TKzSkinListeParametrable>(FPanneau);
  FListeParametrable->SetCaption(u"Colonnes imprimées");
  // Landscape A4 less its margins of 1 cm.
  FListeParametrable->SetLargeurZoneImprimeeMM(277);
  // In place before the panel receives the list below, so that a request for the columns made
  // during that call finds its handler.
  FListeParametrable->SurDefinirColonne =
      TNotifyEvent(this, &TPageImpression::DefinirColonnesImprimees);
  FPanneau->SetListeParametrable(FListeParametrable);
  RemplirFormatsPapier();

  // The outputs the demo has: the printer and the PDF file, protected, printable.
  FPanneau->RBSortieEmail->SetVisible(false);
  // Checked before the click handlers are attached. The first state of the option panels is set by
  // the direct call to SurSortie further down, which also writes a first "sortie" line.
  FPanneau->RBSortieImprimante->SetChecked(true);
  FPanneau->RBSortieImprimante->OnClick = TNotifyEvent(this, &TPageImpression::SurSortie);
  FPanneau->RBSortiePDF->OnClick = TNotifyEvent(this, &TPageImpression::SurSortie);
  FPanneau->PDFCBProtegerPDF->SetChecked(true);
  FPanneau->PDFCBPDFImprimable->SetChecked(true);
  FPanneau->PDFRBA4->SetChecked(true);
  FPanneau->Paysage->SetChecked(true);
  // The 277 mm given to the column list rests on these margins: 297 - 2 * 10. Nothing in this page
  // computes it again when the user changes the margins or the orientation.
  for (TKzNumericEdit* marge :
       {FPanneau->EHaut, FPanneau->EBas, FPanneau->EGauche, FPanneau->EDroite})
    marge->SetValue(1);
  FPanneau->ImpressionDateEtHeure->SetChecked(true);
  FPanneau->ImpressionNumeroPage->SetChecked(true);
  FPanneau->ChkTitre->SetChecked(true);
  FPanneau->ETitre->SetText(kTitre);
  FPanneau->ChkPied->SetChecked(true);
  FPanneau->EPied->SetText(u"Démo affichage");
  FPanneau->BoutonPreview->OnClick = TNotifyEvent(this, &TPageImpression::SurApercu);
  FPanneau->BoutonPrint->OnClick = TNotifyEvent(this, &TPageImpression::SurImprimer);
  SurSortie(nullptr);
  // Runs after SurSortie, so the panel is arranged with the option panels already shown or hidden.
  FPanneau->Arranger();
  FPanneau->ArrangerTitrePage();
  FFicheImpression->DemanderAjustement();
}

void TPageImpression::RemplirFormatsPapier() {
  // A report and a target made just to ask for the papers. The target is built on the report, so
  // the report is declared first and destroyed last.
  TRapport rapport;
  TPossede<TCibleRapportImprimante> imprimante = CreerPossede<TCibleRapportImprimante>(rapport);
  imprimante->RemplirFormatsPapier();
  // A reference into the target's options, valid while imprimante lives; hence the copy into the
  // panel's own items.
  const TStringList& papiers = imprimante->OptionsImprimante().FormatPapierDisponible();
  TStrings& formats = *FPanneau->ELabelFormat->GetItems();
  for (int32_t i = 0; i < papiers.GetCount(); ++i)
    formats.AddObject(papiers.Get(i), papiers.GetObject(i));
  // An item's object slot holds the paper's number disguised as a pointer, 9 for A4. It must not
  // be followed as an object; PreparerRapport casts it back to a number.
  FPanneau->ELabelFormat->SetItemIndex(
      formats.IndexOfObject(reinterpret_cast<TObject*>(intptr_t{kPapierA4})));
}

void TPageImpression::DefinirColonnesImprimees(TObject*) {
  // The first GetListe gives the skinned list, the second the grid inside it that takes the
  // columns.
  TVeskListe& grille = *FListeParametrable->GetListe()->GetListe();
  for (const C type : kColonnesUtilisateursConnectes) {
    // The name is the column's identity: ContenuImprime finds the column type again from it, so it
    // must stay one that ColonneUtilisateurConnecteDeNom understands.
    auto* colonne =
        new TInfoColonne(NomColonneUtilisateurConnecte(type), LargeurParDefaut(type), u"");
    colonne->SetTitres(Libelle(type), LibelleLong(type));
    // The division drops the remainder: 120 pixels give 30480 / 96 = 317, that is 31.7 mm.
    colonne->LargeurMM = DixiemesMMDePixels(LargeurParDefaut(type));
    grille.AjouterColonne(colonne);
  }
}

// The panel leaves the switching to its owner: only the chosen output's options show.
void TPageImpression::SurSortie(TObject*) {
  const TypeCibleRapport cible = CibleChoisie();
  FPanneau->PanelImprimante->SetVisible(cible == impCibleImprimante);
  FPanneau->PanelPDF->SetVisible(cible == impCiblePDF);
  // These outputs are not offered by the demo, so their options stay hidden whichever button is
  // checked.
  for (TKzSkinPanel* autre : {FPanneau->PanelEmail, FPanneau->PanelIcal, FPanneau->PanelMaileva})
    autre->SetVisible(false);
  FLigne(std::string("sortie ") + NomCible(cible));
}

void TPageImpression::LireOptionsRapport(TOptionsRapport& AOptions) const {
  AOptions.NomDuJob = kTitre;
  AOptions.Orientation = FPanneau->Paysage->GetChecked() ? poLandscape : poPortrait;
  // TMarges is given left, top, right, bottom here, which is not the order of the loop that sets
  // the boxes to 1. Mind the order when editing either.
  AOptions.MargesPage = TMarges(FPanneau->EGauche->GetValue(), FPanneau->EHaut->GetValue(),
                                FPanneau->EDroite->GetValue(), FPanneau->EBas->GetValue());
  AOptions.AvecDate = FPanneau->ImpressionDateEtHeure->GetChecked();
  AOptions.AvecPage = FPanneau->ImpressionNumeroPage->GetChecked();
  AOptions.AvecBase = FPanneau->AvecNomBase->GetChecked();
  AOptions.NomBase = u"Emplois du temps 2026";
  AOptions.AvecNomEtab = FPanneau->ImpressionNomEtablissement->GetChecked();
  AOptions.EnteteGauche = u"Lycée de démonstration";
  AOptions.AvecPied = FPanneau->ChkPied->GetChecked();
  // Emptied first, so the footer holds the box's text alone, or nothing when the footer is
  // unchecked.
  AOptions.Pied.Clear();
  if (AOptions.AvecPied) AOptions.Pied.Add(FPanneau->EPied->GetText());
}

TContenuListeImprimee TPageImpression::ContenuImprime() const {
  TContenuListeImprimee contenu;
  if (FPanneau->ChkTitre->GetChecked()) contenu.Titre = FPanneau->ETitre->GetText();
  // An empty font box leaves the content's own default font.
  if (!FPanneau->EFont->GetText().empty()) contenu.Police = FPanneau->EFont->GetText();
  // Text that is not a number, zero and negative sizes leave the default size; "11" sets 11.
  if (int32_t taille = 0;
      TryTexteEnEntier32(FPanneau->ETailleFont->GetText(), taille) && taille > 0)
    contenu.TaillePolice = taille;
  TKzSkinListe& liste = *FListeParametrable->GetListe();
  std::vector<C> colonnes;
  // Displayed ranks start at 1 and follow the order on screen, so columns the user has moved are
  // printed where they were put.
  for (int32_t rang = 1; rang <= FListeParametrable->GetNombreColonnes(); ++rang) {
    const TAbstractInfoColonne* colonne =
        liste.GetInfoColonne(liste.GetNumeroColonneAffichee(rang));
    if (!colonne) continue;
    // Both vectors grow together, after the null test. The text callback relies on it: the printed
    // column at index n has its type at colonnes[n].
    colonnes.push_back(ColonneUtilisateurConnecteDeNom(colonne->Nom));
    contenu.Colonnes.push_back({colonne->TitreCourt, colonne->LargeurMM});
  }
  // The count is taken now, but the texts are read from the live list when the report asks for
  // them. The list must therefore keep these rows until the run is over.
  contenu.NombreLignes = NombreUtilisateurs(*FListe);
  // colonnes is copied into the callback because the local vector ends with this method. The list
  // is held by pointer and must outlive the report.
  contenu.Texte = [liste = FListe, colonnes](int32_t ALigne, int32_t AColonne) {
    return TexteCelluleUtilisateur(*liste, ALigne, colonnes[AColonne]);
  };
  return contenu;
}

std::unique_ptr<TRapport> TPageImpression::PreparerRapport(TypeCibleRapport ACible) {
  auto rapport = std::make_unique<TRapport>();
  LireOptionsRapport(rapport->Options());
  TCibleRapport* cible = nullptr;
  if (ACible == impCiblePDF) {
    TPossede<TCibleRapportPDF> pdf = CreerPossede<TCibleRapportPDF>(*rapport);
    TOptionsCiblePDF& options = pdf->OptionsPDF();
    options.Repertoire = DepuisUtf8(FDossierPdf);
    options.ConfirmationRepertoire = false;
    options.OuvertureDossier = false;
    options.OuvertureFichier = false;
    // The panel asks whether to protect and the option says whether the file can be modified,
    // hence the negation.
    options.PDFModifiable = !FPanneau->PDFCBProtegerPDF->GetChecked();
    options.PDFImprimable = FPanneau->PDFCBPDFImprimable->GetChecked();
    // A4 is the fallback when neither A5 nor A3 is checked.
    options.RenduImage.FormatDocument = FPanneau->PDFRBA5->GetChecked()   ? impA5
                                        : FPanneau->PDFRBA3->GetChecked() ? impA3
                                                                          : impA4;
    // Taken before the move, which hands the target over to the report's list. SetCibleCourante
    // below still needs the pointer.
    cible = pdf.get();
    rapport->ListeCibles().AjouterCible(std::move(pdf), impCiblePDF);
  } else {
    TPossede<TCibleRapportImprimante> imprimante = CreerPossede<TCibleRapportImprimante>(*rapport);
    TOptionsCibleImprimante& options = imprimante->OptionsImprimante();
    // Text that does not parse as a number leaves the target's own number of copies.
    if (int32_t copies = 0; TryTexteEnEntier32(FPanneau->ELabelCopies->GetText(), copies))
      options.NbCopies = copies;
    options.CopiesTriees = FPanneau->CopiesTriees->GetChecked();
    // The index is -1 when no paper is selected, as when there is no printer; the target then
    // keeps its own paper.
    if (const int32_t format = FPanneau->ELabelFormat->GetItemIndex(); format >= 0)
      options.FormatPapier = static_cast<uint16_t>(
          reinterpret_cast<intptr_t>(FPanneau->ELabelFormat->GetItems()->GetObject(format)));
    options.NoirEtBlanc = FPanneau->ImpressionNoirEtBlanc->GetChecked();
    cible = imprimante.get();
    rapport->ListeCibles().AjouterCible(std::move(imprimante), impCibleImprimante);
  }
  rapport->SetCibleCourante(cible, ACible);
  // The panel and the column list are read at this point, so later changes to them do not alter
  // this report's title, font or columns.
  Creer<TImprimableListe>(*rapport, ContenuImprime());
  return rapport;
}

void TPageImpression::SurApercu(TObject*) {
  const TypeCibleRapport cible = CibleChoisie();
  try {
    // Declared outside the preview's own life: the preview form works on this report through a
    // plain pointer, so the report must still exist until the form is destroyed.
    std::unique_ptr<TRapport> rapport = PreparerRapport(cible);
    rapport->LancerApercu();
    auto* apercu = CreerComposant<TFicheApercuImp>(FFicheImpression);
    apercu->SetRapport(rapport.get());
    apercu->AppliquerTypeCible(cible);
    const bool lance = apercu->Executer();
    // The form goes first, then the report's preview is released, so the form is not left showing
    // something already freed.
    Detruire(apercu);
    rapport->LibererApercu();
    FLigne(lance ? "apercu imprime" : "apercu ferme");
  } catch (const Exception& e) {
    FLigne("erreur " + EnUtf8(e.Message()));
  }
}

void TPageImpression::SurImprimer(TObject*) {
  const TypeCibleRapport cible = CibleChoisie();
  try {
    // The report is a temporary that lives to the end of this statement: Lancer runs to its
    // result, then the report is destroyed.
    const bool reussi = PreparerRapport(cible)->Lancer();
    FLigne(std::string("impression ") + NomCible(cible) + (reussi ? " ok" : " echec"));
  } catch (const Exception& e) {
    FLigne("erreur " + EnUtf8(e.Message()));
  }
}

// Once the activation's own events are handled, the form laid out and painted.
void TPageImpression::SurFicheActive(TObject*) {
  // The call runs later, so it holds a copy of the output callback instead of the page, which may
  // be gone by then. The active form is asked for again at that time, as it may have changed or be
  // null.
  PosterAppelThreadPrincipal([ligne = FLigne] {
    if (TCustomForm* fiche = Screen()->GetActiveForm()) AnnoncerBoutons(*fiche, ligne);
  });
}

}  // namespace

void CreerPageImpression(TForm& AFiche, const std::string& ADossierPdf,
                         std::function<void(const std::string&)> ALigne) {
  // The form owns the page, so it outlives this function and goes on answering the events.
  CreerComposant<TPageImpression>(&AFiche, ADossierPdf, std::move(ALigne))->Construire(AFiche);
}
