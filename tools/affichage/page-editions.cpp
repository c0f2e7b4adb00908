/*
 * Lays ten edit controls of different kinds on a parent in a grid of two columns and reports the
 * events of two of them as lines of text. A local helper gives a control its parent and the next
 * free cell, so the order of the calls sets the layout. The numeric edit and the spin edit call a
 * journal component, which holds the output callback.
 */
#include "tools/affichage/page-editions.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionTelephone.h"

namespace {

// The page's events, told to the demo's output; owned by the page's first control.
class TJournalEditions final : public TComponent {
 public:
  KZ_CLASSE(TJournalEditions, TComponent)
  TJournalEditions(TCleComposant ACle, TComponent* AOwner,
                   std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FLigne(std::move(ALigne)) {}

  void SurValeur(TObject* ASender) {
    // The cast is unchecked: this handler may be attached to a TKzNumericEdit and to nothing else.
    FLigne("valeur " + EnUtf8(static_cast<TKzNumericEdit*>(ASender)->GetText()));
  }
  void SurHaut(TObject*) { FLigne("bouton up"); }
  void SurBas(TObject*) { FLigne("bouton down"); }

 private:
  // Called without a test, so it must hold a target: an empty std::function would throw at the
  // first event.
  std::function<void(const std::string&)> FLigne;
};

}  // namespace

void CreerPageEditions(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  auto* journal = CreerComposant<TJournalEditions>(&AParent, std::move(ALigne));
  int32_t rang = 0;
  const auto placer = [&](TControl* AControle) {
    AControle->SetParent(&AParent);
    // Rows fill from left to right: rank 3 gives 20 + 220 * 1 = 240 across and 20 + 30 * 1 = 50
    // down.
    AControle->SetBounds(20 + 220 * (rang % 2), 20 + 30 * (rang / 2), 200, 20);
    ++rang;
  };
  auto* recherche = CreerComposant<TKzEdit>(&AParent);
  placer(recherche);
  recherche->SetTexteIndicatif(u"Rechercher");
  auto* lecture = CreerComposant<TKzEdit>(&AParent);
  placer(lecture);
  lecture->SetText(u"Lecture seule");
  lecture->SetReadOnly(true);
  auto* motDePasse = CreerComposant<TKzEditPassword>(&AParent);
  placer(motDePasse);
  auto* pourcentage = CreerComposant<TKzNumericEdit>(&AParent);
  placer(pourcentage);
  pourcentage->SetMaxValue(100);
  pourcentage->SetUnitText(u"%");
  // Attached once the maximum and the unit are set, so setting them writes no line.
  pourcentage->OnChange = TNotifyEvent(journal, &TJournalEditions::SurValeur);
  auto* heure = CreerComposant<TKzNumericEdit>(&AParent);
  placer(heure);
  heure->SetValueType(vtTime);
  auto* spin = CreerComposant<TKzSpinEdit>(&AParent);
  placer(spin);
  spin->SetMinValue(1);
  spin->SetMaxValue(10);
  spin->OnUpButtonClick = TNotifyEvent(journal, &TJournalEditions::SurHaut);
  spin->OnDownButtonClick = TNotifyEvent(journal, &TJournalEditions::SurBas);
  // Neither of these two needs settings, so no variable is kept. They take ranks 6 and 7, the
  // fourth row at y 110.
  placer(CreerComposant<TKzNumTelephoneEdit>(&AParent));
  placer(CreerComposant<TKzIndiceTelephoniqueEdit>(&AParent));
  auto* date = CreerComposant<TKzEditMask>(&AParent);
  placer(date);
  date->SetEditMask(u"!99/99/9999;1;_");
  auto* jours = CreerComposant<TKzComboBox>(&AParent);
  placer(jours);
  for (const char16_t* jour : {u"Lundi", u"Mardi", u"Mercredi", u"Jeudi", u"Vendredi"})
    jours->GetItems()->Add(jour);
  jours->SetDefaultText(u"Choisir un jour");
}
