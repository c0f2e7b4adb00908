/*
 * Puts number selectors above the chooser's lists and keeps the inherited column data in step with
 * them. DoCreate builds one combo per captioned utility; a change in a combo goes to
 * SurChangementNombre, which finds the utility through the combo's Tag, then updates names,
 * descriptors and transfer panel before recomputing the cumulated columns. The constructor has the
 * utilities keep their state, which RestaurerUtilitaires brings back, called by the cancel button
 * or by ShowModal.
 */
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonneDynamique.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/Format.h"

TFicheCPChoixColonneDynamique::TFicheCPChoixColonneDynamique(
    TCleComposant ACle, TComponent* AOwner,
    std::vector<IPtr<IUtilitaireAffichageColonneDynamique>> AUtilitaires)
    : TFicheCPChoixColonne(ACle, AOwner), FUtilitaires(std::move(AUtilitaires)) {
  for (const auto& utilitaire : FUtilitaires) utilitaire->Memoriser();
}

void TFicheCPChoixColonneDynamique::DoCreate() {
  TFicheCPChoixColonne::DoCreate();
  FPanelSelecteurs = CreerComposant<TKzSkinPanel>(this);
  FPanelSelecteurs->SetParent(this);
  FPanelSelecteurs->SetAlign(alTop);
  FPanelSelecteurs->SetAlignWithMargins(true);
  // The panel must exist by now, since ConstruireSelecteurs parents its rows on it; with no
  // captioned utility the height is 0.
  FPanelSelecteurs->SetHeight(ConstruireSelecteurs());
  // The button keeps its modal result: it still closes the dialog.
  BtnAnnuler->OnClick = TNotifyEvent(this, &TFicheCPChoixColonneDynamique::RestaurerUtilitaires);
}

int32_t TFicheCPChoixColonneDynamique::ConstruireSelecteurs() {
  int32_t total = 0;
  for (size_t i = 0; i < FUtilitaires.size(); ++i) {
    IUtilitaireAffichageColonneDynamique& utilitaire = *FUtilitaires[i];
    const String libelle = utilitaire.GetLibelle();
    // No caption, no row, but the Tags still follow FUtilitaires: if only utilities 0 and 2 have
    // captions, their combos carry 0 and 2.
    if (libelle.empty()) continue;
    auto* ligne = CreerComposant<TKzSkinPanel>(this);
    ligne->SetMargins({3, 5, 3, 3});
    ligne->SetAlignWithMargins(true);
    ligne->SetAlign(alTop);
    auto* etiquette = CreerComposant<TKzLabel>(this);
    etiquette->SetParent(ligne);
    etiquette->SetCaption(libelle);
    etiquette->SetMargins({3, 3, 5, 3});
    etiquette->SetAlignWithMargins(true);
    etiquette->SetAlign(alLeft);
    auto* combo = CreerComposant<TKzComboBox>(this);
    combo->SetParent(ligne);
    combo->SetStyle(csDropDownList);
    combo->SetAlign(alLeft);
    combo->Tag = static_cast<intptr_t>(i);
    combo->OnChange = TNotifyEvent(this, &TFicheCPChoixColonneDynamique::SurChangementNombre);
    ligne->SetHeight(combo->GetHeight());
    ligne->SetParent(FPanelSelecteurs);
    TControl* rangee[] = {etiquette, combo};
    EmpilerControlesAlignes(rangee);
    // Starting at 0 makes each item's index equal to the number it shows, which lets
    // SurChangementNombre read the number from GetItemIndex.
    for (int32_t n = 0; n <= utilitaire.GetNombreMax(); ++n)
      combo->GetItems()->Add(Format(u"%d", {n}));
    combo->SelectionnerTexte(Format(u"%d", {utilitaire.GetNombre()}));
    total += ligne->GetHeight() + ligne->GetMargins().Top + ligne->GetMargins().Bottom;
  }
  return total;
}

void TFicheCPChoixColonneDynamique::SurChangementNombre(TObject* ASender) {
  auto* combo = dynamic_cast<TKzComboBox*>(ASender);
  if (!combo || combo->Tag < 0 || static_cast<size_t>(combo->Tag) >= FUtilitaires.size()) return;
  IUtilitaireAffichageColonneDynamique& utilitaire = *FUtilitaires[combo->Tag];
  const int32_t nombre = combo->GetItemIndex();
  const int32_t actuel = utilitaire.GetNombre();
  if (nombre == actuel) return;
  const std::vector<String> noms = utilitaire.GetColonnesPourNombre(nombre);
  bool affichees = false;
  for (const String& nom : noms) {
    if (nombre > actuel) {
      // A column seen before keeps its element and its place in the display order.
      if (!FDescripteurs.contains(nom)) {
        // Names are only appended, and stay when a number is lowered: an element is 1 + an index,
        // so removing one would shift those after it. With 12 names present, a new one becomes
        // element 13.
        FNoms.push_back(nom);
        FOrdreAffichage.push_back(nom);
      }
      // Looked up after the append; before it, a new name would give 0.
      const uint32_t element = ElementDe(nom);
      const bool visible = utilitaire.EstVisible(nom);
      FDescripteurs[nom] = TypeDescriptifColonne::Create(
          nom, utilitaire.GetTitreCourt(nom), utilitaire.GetTitreLong(nom), utilitaire.GetHint(nom),
          visible, false, false, static_cast<int32_t>(element), 0);
      if (visible)
        FTransfert->AjouterElementDestination(element);
      else
        FTransfert->AjouterElementOrigine(element);
      affichees = affichees || visible;
    } else if (const uint32_t element = ElementDe(nom); element > 0) {
      FTransfert->RetirerElement(element);
      // Out of both sides: no longer displayed, so never counted among the cumul levels.
      Descripteur(nom).Visible = false;
    }
  }
  // Needed only when the displayed side gained a column; removals leave the others in order.
  if (affichees) TrierDestinationParOrdreAffichage();
  // Before the refresh, because the cells read the cumulated columns when they paint.
  CalculerColonnesCumulees();
  FTransfert->Actualiser();
}

void TFicheCPChoixColonneDynamique::RestaurerUtilitaires(TObject*) {
  FUtilitairesRestaures = true;
  for (const auto& utilitaire : FUtilitaires) utilitaire->Restaurer();
}

int32_t TFicheCPChoixColonneDynamique::ShowModal() {
  // Cleared at each showing, so that an earlier cancel does not block the restoration of this one.
  FUtilitairesRestaures = false;
  const int32_t resultat = TFicheCPChoixColonne::ShowModal();
  // The flag avoids a second restoration when the cancel button's click has already done it.
  if (resultat != mrOk && !FUtilitairesRestaures) RestaurerUtilitaires(nullptr);
  return resultat;
}
