/*
 * Runs the modal dialog that picks an application's start-up language. Afficher takes the
 * languages and the program from LanguesProgramme, whose source can be replaced, and
 * InitialiserFiche builds the controls before Remplir moves the definitions into the combo and
 * FLangues. Both are filled in the same loop, so a combo index is also an index in FLangues, and
 * validation relies on it. A valid choice is stored with EnregistrerLangueDemarrage and then
 * confirmed by a message.
 */
#include "console/configuration/Fiche_ChoixLangue.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"

KZ_CHAINE_RESSOURCE(Fiche_ChoixLangue, Titre, u"Choix de la langue de l'application");
// The %s receives the application's name, set in Remplir.
KZ_CHAINE_RESSOURCE(Fiche_ChoixLangue, Explication,
                    u"Choisissez la langue dans laquelle vous souhaitez exécuter %s");
KZ_CHAINE_RESSOURCE(Fiche_ChoixLangue, Annuler, u"&Annuler");
KZ_CHAINE_RESSOURCE(Fiche_ChoixLangue, Valider, u"&Valider");
KZ_CHAINE_RESSOURCE(Fiche_ChoixLangue, Confirmation,
                    u"La langue \"%s\" sera prise en compte au prochain démarrage de "
                    u"l'application.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurChoixLangue = 253;
constexpr int32_t kMargeChoixLangue = 5;
constexpr int32_t kHauteurPanelBas = 29;
constexpr int32_t kLargeurCombo = 243;
constexpr int32_t kHauteurPanelFermer = 28;
constexpr int32_t kLargeurBoutonsChoixLangue = 69;

// Empty means that LanguesProgramme answers for the running process.
std::function<TypeLanguesProgramme()> SourceLanguesProgramme;

TKzSkinPanel* PanneauChoixLangue(TKzSkinPanel*& APanneau, TWinControl* AParent, int32_t AHauteur) {
  CreerComposantDans(APanneau, AParent);
  APanneau->BorderStyle = bsNone;
  APanneau->BevelOuter = bvNone;
  APanneau->BevelInner = bvNone;
  APanneau->SetParent(AParent);
  APanneau->SetHeight(AHauteur);
  // Top-aligned controls stack in the order of their Top, so a value beyond the others sends the
  // new panel to the bottom. Creation order thus gives the order on screen: explanation, combo
  // panel, button panel.
  APanneau->SetTop(10000);
  APanneau->SetAlign(alTop);
  return APanneau;
}

}  // namespace

TypeLanguesProgramme LanguesProgramme() {
  // Calling an empty std::function throws, hence the test first.
  if (SourceLanguesProgramme) return SourceLanguesProgramme();
  return {DefinitionsLangues(), CheminExecutable()};
}

void DefinirSourceLanguesProgramme(std::function<TypeLanguesProgramme()> ASource) {
  SourceLanguesProgramme = std::move(ASource);
}

TFicheChoixLangue::TFicheChoixLangue(TCleComposant ACle, TComponent* AOwner,
                                     TypeLanguesProgramme ALangues)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(Fiche_ChoixLangue_RS_Titre), 1),
      FProgramme(std::move(ALangues.Programme)),
      FDefinitions(std::move(ALangues.Definitions)) {}

void TFicheChoixLangue::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetMaximiser(false);
  SetBorderWidth(1);
  SetConstraints({100, 97, 0, 0});
  SetClientWidth(kLargeurChoixLangue);

  CreerComposantDans(LabelExplication, this);
  LabelExplication->SetParent(this);
  LabelExplication->SetMargins({kMargeChoixLangue, kMargeChoixLangue, kMargeChoixLangue, 0});
  LabelExplication->SetAlignWithMargins(true);
  LabelExplication->SetAlign(alTop);
  LabelExplication->SetWordWrap(true);
  LabelExplication->SetAutoSize(true);

  PanneauChoixLangue(PanelBas, this, kHauteurPanelBas);
  CreerComposantDans(CBLangues, this);
  CBLangues->SetParent(PanelBas);
  CBLangues->SetBounds(kMargeChoixLangue, 3, kLargeurCombo, CBLangues->GetHeight());
  CBLangues->OnChange = TNotifyEvent(this, &TFicheChoixLangue::CBLanguesChange);

  PanneauChoixLangue(PanelFermer, this, kHauteurPanelFermer);
  PanelFermer->SetMargins({kMargeChoixLangue, 0, 0, 0});
  PanelFermer->SetAlignWithMargins(true);
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ATexte) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelFermer);
    ABouton->SetWidth(kLargeurBoutonsChoixLangue);
    ABouton->SetAlign(alRight);
    ABouton->SetCaption(ChargerChaine(ATexte));
  };
  bouton(BtnAnnuler, Fiche_ChoixLangue_RS_Annuler);
  bouton(BtnValider, Fiche_ChoixLangue_RS_Valider);
  // A button with a modal result closes the form by itself, so cancelling needs no handler and
  // stores nothing.
  BtnAnnuler->ModalResult = mrCancel;
  BtnAnnuler->Cancel = true;
  // Its click sets the result: without a language chosen the form stays open.
  BtnValider->Default = true;
  BtnValider->SetMargins({0, 0, kMargeChoixLangue, 0});
  BtnValider->SetAlignWithMargins(true);
  BtnValider->OnClick = TNotifyEvent(this, &TFicheChoixLangue::BtnValiderClick);
  TControl* const pile[] = {BtnAnnuler, BtnValider};
  EmpilerControlesAlignes(pile);
  // Comes last because it writes to the label, the combo and BtnValider and measures both panels.
  Remplir();
}

void TFicheChoixLangue::Remplir() {
  // Without this service the name stays empty and the explanation is formatted with an empty name.
  IPtr<IInformationApplication> information;
  if (TSingletonDictionnaireExtensions::TryGet(information) && information)
    FNomApplication = information->GetNomApplication();
  LabelExplication->SetCaption(
      Format(ChargerChaine(Fiche_ChoixLangue_RS_Explication), {FNomApplication}));
  // The new caption may wrap onto more lines, so the layout is redone before the label is
  // measured. At 96 dpi the client height is then the label's bottom plus 5 + 29 + 28, that is 62.
  Realign();
  SetClientHeight(LabelExplication->GetTop() + LabelExplication->GetHeight() + kMargeChoixLangue +
                  PanelBas->GetHeight() + PanelFermer->GetHeight());

  String actif;
  bool avecActif = false;
  // The exchange leaves FDefinitions empty, and each definition is then moved on to FLangues; a
  // second call would add no language.
  for (TypeDefinitionLangue& definition : std::exchange(FDefinitions, {})) {
    // The last active one when several claim it.
    if (definition.Actif) {
      actif = definition.Description;
      avecActif = true;
    }
    // The description is copied to the combo before the next line moves the definition away.
    CBLangues->GetItems()->Add(definition.Description);
    FLangues.push_back(std::make_unique<TDefinitionLangue>(std::move(definition)));
  }
  // With no active language nothing is preselected and BtnValider stays disabled until
  // CBLanguesChange sees a selection.
  if (avecActif)
    CBLangues->SelectionnerTexte(actif);
  else
    BtnValider->SetEnabled(false);
}

void TFicheChoixLangue::CBLanguesChange(TObject*) {
  BtnValider->SetEnabled(CBLangues->GetItemIndex() >= 0);
}

void TFicheChoixLangue::BtnValiderClick(TObject*) {
  const int32_t choix = CBLangues->GetItemIndex();
  // Rejects the -1 of an empty selection and an index past FLangues before the modal result is
  // set.
  if (choix < 0 || choix >= static_cast<int32_t>(FLangues.size())) return;
  ModalResult = mrOk;
  const TypeDefinitionLangue& langue = FLangues[static_cast<size_t>(choix)]->Valeur;
  EnregistrerLangueDemarrage(false, FProgramme, langue.IdLangue);
  ErreurSimple(Format(ChargerChaine(Fiche_ChoixLangue_RS_Confirmation), {langue.Description}));
}

void TFicheChoixLangue::Afficher() {
  auto* fiche = CreerComposant<TFicheChoixLangue>(nullptr, LanguesProgramme());
  // The destructor frees the form when ShowModal returns and also when it throws.
  struct TLiberation {
    TFicheChoixLangue* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->ShowModal();
}
