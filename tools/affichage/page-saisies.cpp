/*
 * Shows several kinds of input on one page: a text and a duration edited in place, names dragged
 * to another list or to a bin, and a tree of groups and tabs whose visibility follows check boxes.
 * The constructor creates the controls, and the rest runs from their events. During a drag the
 * handlers share one drag object, set at the start, adjusted at each hover and forgotten at the
 * end. A change of rights updates the collection first and refills the tree after, since the tree
 * shows the state the update has computed.
 */
#include "tools/affichage/page-saisies.h"

#include <cmath>
#include <memory>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Controles/SaisieDuree.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Durations are fractions of a day: 1440 minutes / 96 = 15 minutes.
constexpr double kQuartDHeure = 1.0 / 96;

// The page's controls, model and handlers; owned by the page's parent.
class TPageSaisies final : public TComponent {
 public:
  KZ_CLASSE(TPageSaisies, TComponent)
  TPageSaisies(TCleComposant ACle, TComponent* AOwner, TWinControl& AParent,
               std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FParent(AParent), FLigne(std::move(ALigne)) {
    FGestionnaire.Installer();
    CreerSaisies();
    CreerGlisser();
    CreerGroupes();
  }

  void SurClicLibelle(TObject*) {
    // The entry starts from the current caption and works on this copy, so when it returns false
    // the label keeps its text and no line is written.
    String texte = FLibelle->GetCaption();
    TypeToucheDeValidation touche = tvAucune;
    if (!LancerSaisieDynamique(FLibelle, {0, 0, FLibelle->GetWidth(), FLibelle->GetHeight()}, 50,
                               true, true, nullptr, touche, texte))
      return;
    FLibelle->SetCaption(texte);
    FLigne("libelle " + EnUtf8(texte));
  }
  void SurClicDuree(TObject*) {
    TypeToucheDeValidation touche = tvAucune;
    // Edited as a copy: FDuree changes only once the entry has been accepted.
    double duree = FDuree;
    if (!SaisirDureeDynamique(FChampDuree, FChampDuree->RectEdition(0), 0, 1, kQuartDHeure, touche,
                              duree, {}))
      return;
    FDuree = duree;
    FChampDuree->SetCaption(TexteDuree());
    FLigne("duree " + EnUtf8(TexteDuree()));
  }

  void SurDebutGlisse(TObject*, TDragObject*& AObjet) {
    const int32_t rang = FNoms->GetItemIndex();
    // With no name selected, AObjet is left as it came and the page keeps no drag object.
    if (rang < 0) return;
    FObjetGlisse = new TDragControlVesk(FNoms, dlaDeplacement);
    // A name is outside text: it never becomes HTML by itself.
    FObjetGlisse->Title = TexteHintExterne(FNoms->TexteElement(rang));
    AObjet = FObjetGlisse;
  }
  // SurSurvol tests this pointer before using it; left set, it would let a later hover work on the
  // object of a finished drag.
  void SurFinGlisse(TObject*, TObject*, int32_t, int32_t) { FObjetGlisse = nullptr; }
  void SurSurvol(TObject* ASender, TObject*, int32_t, int32_t, TDragState AEtat, bool& AAccept) {
    TDragControlVesk* objet = FObjetGlisse;
    if (!objet) return;
    // Each hover starts again from a refusal, then the bin or the other list accepts. Over the
    // list of names the drop therefore stays refused, and nothing remains from the control hovered
    // before.
    objet->SetLookDragAction(objet->OnOrigin() ? dlaAucun : objet->GetDefaultAction());
    objet->OverlayLine = TDragControlVesk::dlpNone;
    objet->SetAcceptDrag(false);
    if (ASender == FCorbeille) {
      objet->SetLookDragAction(dlaSuppression);
      objet->SetAcceptDrag(true);
    } else if (ASender == FAutre) {
      objet->SetAcceptDrag(true);
    }
    AAccept = objet->GetAcceptDrag();
    // Comes last because the picture has to be rebuilt from the action and acceptance set above.
    objet->RecreateImgDrag(ASender, AEtat);
  }
  void SurDepot(TObject* ASender, TObject*, int32_t, int32_t) {
    const int32_t rang = FNoms->GetItemIndex();
    if (rang < 0) return;
    // The name is copied before the deletion, after which the same rank means the next name: once
    // rank 1 is deleted, the former rank 2 answers to it. On the bin the name is just removed; on
    // the other list it is added at the end of the handler's work.
    const String nom = FNoms->TexteElement(rang);
    FNoms->GetItems()->Delete(rang);
    if (ASender == FAutre) FAutre->GetItems()->Add(nom);
    FLigne((ASender == FAutre ? "deplace " : "supprime ") + EnUtf8(nom));
  }

  void SurDroit(TObject*) { MettreAJourGroupes(); }
  void SurClicArbre(TObject*) {
    const int32_t rang = FArbre->GetItemIndex();
    if (rang < 0) return;
    // The cast holds because Remplir attaches a TObjetAffichage to each row, group or tab. The
    // list only refers to these objects.
    auto* objet = static_cast<TObjetAffichage*>(FArbre->GetItems()->GetObject(rang));
    const bool active = objet->Activer(true, this);
    FLigne((active ? "active " : "refuse ") + EnUtf8(objet->ID));
    // Done after a refusal too, so the marks always show the objects that are really current.
    Remplir();
  }

 private:
  template <class T>
  T* Placer(int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
    // The page component owns the control, while SetParent below places it in the parent's window:
    // lifetime and display follow two different objects.
    auto* controle = CreerComposant<T>(this);
    controle->SetParent(&FParent);
    controle->SetBounds(AX, AY, ALargeur, AHauteur);
    return controle;
  }
  String TexteDuree() const {
    // Rounded to whole minutes before the split, so a product just under 65 still gives 65, shown
    // as 1h05, where a plain cast would give 64.
    const auto minutes = static_cast<int32_t>(std::lround(FDuree * 1440));
    return Format(u"%dh%.2d", {minutes / 60, minutes % 60});
  }

  void CreerSaisies() {
    FLibelle = Placer<TKzLabel>(20, 20, 200, 20);
    FLibelle->SetCaption(u"Cliquer pour modifier");
    // This text is the page's own and is marked as HTML on purpose; the names and the hint of
    // their list go through TexteHintExterne instead.
    FLibelle->SetHint(
        MarquerTexteHtml(u"<b>Libellé</b> modifié sur place : Entrée valide, "
                         u"Échap annule",
                         0));
    FLibelle->SetShowHint(true);
    FLibelle->OnClick = TNotifyEvent(this, &TPageSaisies::SurClicLibelle);
    FChampDuree = Placer<TKzPanelEdit>(240, 20, 120, 20);
    FChampDuree->SetCaption(TexteDuree());
    FChampDuree->SetHint(MarquerTexteHtml(u"Durée en heures et minutes, <i>1h00 au plus</i>", 0));
    FChampDuree->SetShowHint(true);
    FChampDuree->OnClick = TNotifyEvent(this, &TPageSaisies::SurClicDuree);
  }

  void CreerGlisser() {
    FNoms = Placer<TListBox>(20, 60, 150, 120);
    // Names as they would come from a relay, one of them shaped like marked HTML.
    for (const char16_t* nom :
         {u"Dupont Marie", u"Martin Léo", u"<veskohtml!><b>Durand</b>", u"Petit Anne"})
      FNoms->GetItems()->Add(nom);
    // The drag starts without a call from the page; SurDebutGlisse then supplies the object that
    // is dragged.
    FNoms->DragMode = dmAutomatic;
    FNoms->SetHint(TexteHintExterne(u"<veskohtml!><i>glisser</i> un nom"));
    FNoms->SetShowHint(true);
    FNoms->OnStartDrag = TStartDragEvent(this, &TPageSaisies::SurDebutGlisse);
    FNoms->OnEndDrag = TEndDragEvent(this, &TPageSaisies::SurFinGlisse);
    FAutre = Placer<TListBox>(190, 60, 150, 120);
    FCorbeille = Placer<TPanel>(360, 60, 100, 120);
    FCorbeille->SetCaption(u"Corbeille");
    // The list of names also gets the hover handler, though it has no drop handler, so that the
    // look is brought up to date when the drag comes back over its origin.
    for (TControl* cible : {static_cast<TControl*>(FNoms), static_cast<TControl*>(FAutre),
                            static_cast<TControl*>(FCorbeille)})
      cible->OnDragOver = TDragOverEvent(this, &TPageSaisies::SurSurvol);
    FAutre->OnDragDrop = TDragDropEvent(this, &TPageSaisies::SurDepot);
    FCorbeille->OnDragDrop = TDragDropEvent(this, &TPageSaisies::SurDepot);
  }

  TCheckBox* CaseACocher(StringView ALegende, bool ACoche) {
    // Each box sits 26 pixels under the one before: the first at 200, the fifth at 200 + 26 * 4 =
    // 304.
    auto* cases = Placer<TCheckBox>(290, 200 + 26 * FCases++, 300, 22);
    cases->SetCaption(ALegende);
    cases->SetChecked(ACoche);
    // Connected after SetChecked, so that ticking a new box cannot run SurDroit while the groups
    // are still being built.
    cases->OnClick = TNotifyEvent(this, &TPageSaisies::SurDroit);
    return cases;
  }

  void CreerGroupes() {
    FArbre = Placer<TListBox>(20, 200, 250, 200);
    FArbre->OnClick = TNotifyEvent(this, &TPageSaisies::SurClicArbre);
    FGroupes.CreerDictionnaires();
    const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
    int32_t rang = 0;
    for (const auto& [groupeId, onglets] :
         {std::pair{u"Pédagogie", std::vector<const char16_t*>{u"Notes", u"Agenda"}},
          std::pair{u"Vie scolaire", std::vector<const char16_t*>{u"Absences", u"Punitions"}}}) {
      // The object joins the collection given to its constructor, where GetItemFromID and Remplir
      // find it later; the tabs do the same with their group's subcollection.
      auto* groupe = new TGroupeDeTravail(&FGroupes, groupeId);
      groupe->Libelle = groupeId;
      // The two groups take colour sets 2 and 3, so the predefined list must hold at least four.
      groupe->JeuCouleurs = jeux[static_cast<size_t>(2 + rang++)];
      groupe->AttacherSousCollection(std::make_unique<TOnglets>(groupe));
      for (const char16_t* ongletId : onglets) {
        auto* onglet = new TOnglet(groupe->SousCollection.get(), ongletId);
        onglet->Libelle = ongletId;
        TCheckBox* droit = CaseACocher(Format(u"Droit %s", {String(ongletId)}), true);
        // The box's pointer is captured by value: droit is local to the loop, and a reference to
        // it would dangle when Update calls this later.
        onglet->OnUpdate = [droit](TObject*, TObjetAffichage&, TPaireVisibilite& APaire) {
          APaire.Visible = droit->GetChecked();
        };
      }
      // A group stays visible whatever its tabs' rights, so it keeps its row even with both tabs
      // hidden.
      groupe->OnUpdate = [](TObject*, TObjetAffichage&, TPaireVisibilite& APaire) {
        APaire.Visible = true;
      };
    }
    FRefus = CaseACocher(u"Refuser l'activation de Vie scolaire", false);
    // The identifier must match the one given in the loop above. The box is read at each
    // activation, so ticking it later takes effect without connecting anything again.
    FGroupes.GetItemFromID(u"Vie scolaire")->OnAvantActivation =
        [this](TObjetAffichage&, TObject*, bool& AAccepter) { AAccepter = !FRefus->GetChecked(); };
    MettreAJourGroupes();
  }
  void MettreAJourGroupes() {
    TypeChangementsUpdateCollectionAffichage changements = 0;
    FGroupes.Update(this, changements);
    Remplir();
  }
  // One row per visible object, tabs indented, the current ones marked.
  void Remplir() {
    TStrings& lignes = *FArbre->GetItems();
    lignes.Clear();
    for (int32_t i = 0; i < FGroupes.Nombre(); ++i) {
      TObjetAffichage* groupe = FGroupes.GetItemFromIndex(i);
      // Skips the tabs as well: a tab is listed only under a visible group.
      if (!groupe->EstVisible()) continue;
      // The object goes with its row because hidden ones shift the ranks: without the right to
      // Notes, row 1 is Agenda although its index among the tabs is still 1 and the group took row
      // 0.
      lignes.AddObject((groupe->EstCourant() ? u"> " : u"  ") + groupe->Libelle, groupe);
      for (int32_t j = 0; j < groupe->SousCollection->Nombre(); ++j) {
        TObjetAffichage* onglet = groupe->SousCollection->GetItemFromIndex(j);
        if (!onglet->EstVisible()) continue;
        lignes.AddObject((onglet->EstCourant() ? u"      > " : u"        ") + onglet->Libelle,
                         onglet);
      }
    }
  }

  TWinControl& FParent;
  std::function<void(const std::string&)> FLigne;
  THintManager FGestionnaire;
  TKzLabel* FLibelle = nullptr;
  TKzPanelEdit* FChampDuree = nullptr;
  // 0.0625 * 1440 = 90 minutes, shown as 1h30. The value is set before the constructor's body
  // runs, and CreerSaisies already reads it for the caption.
  double FDuree = 0.0625;
  TListBox* FNoms = nullptr;
  TListBox* FAutre = nullptr;
  TPanel* FCorbeille = nullptr;
  TDragControlVesk* FObjetGlisse = nullptr;
  TListBox* FArbre = nullptr;
  TCheckBox* FRefus = nullptr;
  int32_t FCases = 0;
  TGroupesDeTravail FGroupes{nullptr};
};

}  // namespace

// The result is not kept: the page belongs to AParent, which frees it. ALigne must be callable, as
// the handlers use it without a test.
void CreerPageSaisies(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  CreerComposant<TPageSaisies>(&AParent, AParent, std::move(ALigne));
}
