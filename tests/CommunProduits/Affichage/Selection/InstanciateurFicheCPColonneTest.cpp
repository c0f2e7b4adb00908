/*
 * Checks the factory of column choosers: how long a chooser lives, its link to the form it was
 * made for, and the dynamic variant whose selectors add and remove numbered columns. Choosers are
 * held by counted references, and a witness component records the moment one is freed. For the
 * dynamic variant, a test utility supplies the columns between two numbers and counts how often
 * its state is kept and restored. A test opens the chooser, changes a number through its combo,
 * then reads the two lists, the result or those counters.
 */
#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonneDynamique.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "tests/CommunProduits/Affichage/Selection/ChoixColonneEssai.h"

namespace {

using TNoms = std::vector<std::string>;

// Told when the component it watches is freed.
class TTemoinLiberation final : public TComponent {
 public:
  TTemoinLiberation(TCleComposant ACle, TComponent* AOwner, TComponent* AObserve)
      : TComponent(ACle, AOwner), FObserve(AObserve) {
    // Asks the watched component to announce its destruction; without this, Notification would not
    // be told of a component that has another owner or none.
    AObserve->FreeNotification(this);
  }
  bool Libere = false;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    // Removals of other components can arrive here too, hence the comparison. FObserve is only
    // compared, never followed, so it may point to a freed component afterwards.
    if (AOperation == opRemove && AComponent == FObserve) Libere = true;
  }

 private:
  TComponent* FObserve;
};

// Periods: from 0 to NombreMax, the columns "<name><n>a" (displayed) and "<name><n>b" (hidden,
// labelled so that it would sort first) of each number n up to the current one. Going to a
// number makes it current.
class TUtilitaireEssai final
    : public TImplemente<TObjetInterfacable, IUtilitaireAffichageColonneDynamique> {
 public:
  TUtilitaireEssai(std::string ANom, StringView ALibelle, int32_t ANombreMax, int32_t ANombre)
      : TImplemente(true),
        FNom(std::move(ANom)),
        FLibelle(ALibelle),
        FNombreMax(ANombreMax),
        FNombre(ANombre) {}

  String GetTitreLong(StringView ANom) override {
    // P3b becomes "Aaa P3b" and P3a "Zzz P3a", on either side of the "Mmm" labels of the starting
    // columns, so a list sorted by label would show in the expected orders. The name must not be
    // empty.
    return ANom.back() == u'b' ? u"Aaa " + String(ANom) : u"Zzz " + String(ANom);
  }
  String GetTitreCourt(StringView ANom) override { return String(ANom); }
  String GetHint(StringView) override { return {}; }
  bool EstVisible(StringView ANom) override { return ANom.back() == u'a'; }
  int32_t GetNombreMax() override { return FNombreMax; }
  int32_t GetNombre() override { return FNombre; }
  std::vector<String> GetColonnesPourNombre(int32_t ANombre) override {
    std::vector<String> noms;
    // Covers the numbers above the lower one up to the higher one, in either direction. Going from
    // 2 to 4 gives P3a, P3b, P4a and P4b; from 3 back to 2 gives P3a and P3b; an unchanged number
    // gives nothing.
    for (int32_t n = std::min(ANombre, FNombre) + 1; n <= std::max(ANombre, FNombre); ++n)
      for (const char* suffixe : {"a", "b"})
        noms.push_back(DepuisUtf8(FNom + std::to_string(n) + suffixe));
    // Set after the loop, which still needs the former number as one of its bounds.
    FNombre = ANombre;
    return noms;
  }
  void Restaurer() override {
    ++Restaurations;
    // Goes back to the number of the last Memoriser, or to 0 if there was none.
    FNombre = FMemorise;
  }
  void Memoriser() override {
    ++Memorisations;
    FMemorise = FNombre;
  }
  String GetLibelle() override { return FLibelle; }

  int Memorisations = 0;
  int Restaurations = 0;

 private:
  std::string FNom;
  String FLibelle;
  int32_t FNombreMax;
  int32_t FNombre;
  int32_t FMemorise = 0;
};

class InstanciateurFicheCPColonneTest : public TChoixColonneEssai {
 protected:
  IPtr<IInstanciateurFicheChoixColonne> FInstanciateur =
      CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>();

  // The chooser must also be a TComponent, as the witness registers with it at once. The witness
  // belongs to the application and not to the chooser, so it can still be read once the chooser is
  // gone.
  TTemoinLiberation* Temoin(IFicheCPChoixColonne& AFiche) {
    auto* fiche = dynamic_cast<TComponent*>(&AFiche);
    return CreerComposant<TTemoinLiberation>(Application(), fiche);
  }
};

// Each chooser goes with the last reference to it, in whatever order the references and the
// factory go, never before; its columns hold none (ASan sees any use after the free).
TEST_F(InstanciateurFicheCPColonneTest, ChaqueFicheLibereeASaDerniereReference) {
  // 0 drops the factory, 1 the first reference, 2 its copy. The list has to start sorted for
  // next_permutation to go through all six orders.
  std::vector<int> ordre = {0, 1, 2};
  do {
    IPtr<IInstanciateurFicheChoixColonne> instanciateur(
        CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>());
    IPtr<IFicheCPChoixColonne> premiere = instanciateur->CreerFiche(nullptr);
    IPtr<IFicheCPChoixColonne> seconde = instanciateur->CreerFiche(nullptr);
    ASSERT_NE(premiere.get(), seconde.get());
    premiere->Initialiser({ColonneEssai("A", "v"), ColonneEssai("B", "")}, 0, u"", true, 0, 0,
                          true);
    IPtr<IFicheCPChoixColonne> copie = premiere;
    TTemoinLiberation* temoinPremiere = Temoin(*premiere);
    TTemoinLiberation* temoinSeconde = Temoin(*seconde);
    for (size_t i = 0; i < ordre.size(); ++i) {
      switch (ordre[i]) {
        case 0:
          instanciateur = nullptr;
          break;
        case 1:
          premiere = nullptr;
          break;
        case 2:
          copie = nullptr;
          break;
      }
      // For the order 1, 0, 2 this is false, false, then true: dropping the factory does not
      // count, and the copy alone keeps the chooser alive.
      const bool premiereLibre = !premiere && !copie;
      EXPECT_EQ(temoinPremiere->Libere, premiereLibre) << ordre[0] << ordre[1] << ordre[2];
      // The second chooser keeps its reference throughout the loop, so neither the factory nor the
      // first chooser may take it along.
      EXPECT_FALSE(temoinSeconde->Libere);
    }
    seconde = nullptr;
    EXPECT_TRUE(temoinSeconde->Libere);
    // The witnesses would otherwise stay with the application and pile up from one order to the
    // next.
    Detruire(temoinPremiere);
    Detruire(temoinSeconde);
  } while (std::next_permutation(ordre.begin(), ordre.end()));
}

// The form it was made for is only its window's: freed first, it leaves the chooser whole, and
// the chooser no longer refers to it.
TEST_F(InstanciateurFicheCPColonneTest, ProprietaireLibereAvantLaFiche) {
  auto* proprietaire = CreerComposant<TKzSkinForm>(Application(), CreateNew);
  auto* panneau = CreerComposant<TKzSkinPanel>(proprietaire);
  panneau->SetParent(proprietaire);
  // Made from the panel, not the form: the chooser has to find the form that holds it, as the next
  // check shows.
  FFiche = FInstanciateur->CreerFiche(panneau);
  EXPECT_EQ(Fiche().PopupParent, proprietaire);
  // With no owner, the chooser is not destroyed along with the form's components.
  EXPECT_EQ(Fiche().GetOwner(), nullptr);
  TTemoinLiberation* temoin = Temoin(*FFiche);
  Detruire(proprietaire);
  EXPECT_FALSE(temoin->Libere);
  EXPECT_EQ(Fiche().PopupParent, nullptr);
  FFiche->Initialiser({ColonneEssai("A", "v"), ColonneEssai("B", "v")}, 0, u"", true, 0, 0, false);
  // Its window is made with no form behind it.
  Fiche().HandleNeeded();
  EXPECT_EQ(Affichees(), (TNoms{"A", "B"}));
  // The fixture held the last reference, so the chooser goes here.
  FFiche = nullptr;
  EXPECT_TRUE(temoin->Libere);
  Detruire(temoin);
}

class FicheCPChoixColonneDynamiqueTest : public InstanciateurFicheCPColonneTest {
 protected:
  // Kept by the fixture as well as by the chooser, so the counters remain readable after the
  // chooser has gone. FPeriodes starts at 2 out of 4.
  IPtr<TUtilitaireEssai> FPeriodes{Creer<TUtilitaireEssai>("P", u"Périodes", 4, 2)};
  IPtr<TUtilitaireEssai> FSansLibelle{Creer<TUtilitaireEssai>("S", u"", 3, 0)};

  TFicheCPChoixColonneDynamique& Dynamique() {
    // Valid only once FFiche holds a dynamic chooser; with another kind the cast gives null.
    return *dynamic_cast<TFicheCPChoixColonneDynamique*>(FFiche.get());
  }
  void OuvrirDynamique() {
    FFiche = FInstanciateur->CreerFicheDynamique(
        nullptr, {IPtr<IUtilitaireAffichageColonneDynamique>(FPeriodes),
                  IPtr<IUtilitaireAffichageColonneDynamique>(FSansLibelle)});
    FFiche->Initialiser({ColonneEssai("A", "v", "Mmm A"), ColonneEssai("B", "", "Mmm B")}, 0, u"",
                        true, 0, 0, false);
  }
  // The selectors' combos, in order.
  std::vector<TKzComboBox*> Combos() {
    std::vector<TKzComboBox*> combos;
    // Walks the components the form owns and leaves out its own combo for the number of cumuls,
    // which is not a selector.
    for (int32_t i = 0; i < Fiche().GetComponentCount(); ++i)
      if (auto* combo = dynamic_cast<TKzComboBox*>(Fiche().GetComponents(i));
          combo && combo != Fiche().CBNombresCumuls)
        combos.push_back(combo);
    return combos;
  }
  void Choisir(TKzComboBox& ACombo, int32_t ANombre) {
    // The items run from 0 upwards, so a number is also its index. The handler is then called
    // directly, without relying on the combo to raise its event.
    ACombo.SetItemIndex(ANombre);
    Dynamique().SurChangementNombre(&ACombo);
  }
};

TEST_F(FicheCPChoixColonneDynamiqueTest, UnSelecteurParUtilitaireAvecLibelle) {
  OuvrirDynamique();
  EXPECT_EQ(FPeriodes->Memorisations, 1);
  // The state is kept for both utilities, although only the first has a selector.
  EXPECT_EQ(FSansLibelle->Memorisations, 1);
  const std::vector<TKzComboBox*> combos = Combos();
  ASSERT_EQ(combos.size(), 1u);
  TNoms items;
  for (int32_t i = 0; i < combos[0]->GetItems()->GetCount(); ++i)
    items.push_back(EnUtf8(combos[0]->GetItems()->Get(i)));
  EXPECT_EQ(items, (TNoms{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(combos[0]->GetItemIndex(), 2);
  EXPECT_GT(Dynamique().GetPanelSelecteurs()->GetHeight(), 0);

  IPtr<TUtilitaireEssai> seul(Creer<TUtilitaireEssai>("S", u"", 3, 0));
  // Replaces the chooser opened above, so the pointers in combos must not be used from here on.
  FFiche = FInstanciateur->CreerFicheDynamique(nullptr,
                                               {IPtr<IUtilitaireAffichageColonneDynamique>(seul)});
  EXPECT_EQ(Dynamique().GetPanelSelecteurs()->GetHeight(), 0);
  EXPECT_TRUE(Combos().empty());
}

// Raising a number adds its columns on the side the utility says, after the columns known at the
// start; lowering it takes them out of both sides; raised again they come back to their elements
// and their places.
TEST_F(FicheCPChoixColonneDynamiqueTest, ChangerLeNombreAjouteEtRetireSesColonnes) {
  OuvrirDynamique();
  TKzComboBox& combo = *Combos().at(0);
  Choisir(combo, 3);
  EXPECT_EQ(Affichees(), (TNoms{"A", "P3a"}));
  EXPECT_EQ(Cachees(), (TNoms{"B", "P3b"}));
  // Keeps the element numbers given on the first rise, to compare them after the columns have left
  // and returned.
  const TypeListe<uint32_t> avant = Panneau().GetElementsDestination();
  SelectionnerAffichees({2});
  // Moves P3a, in row 2, up one place; this is the order that has to survive the lowering and the
  // second rise.
  Panneau().DeplacerSelection(-1);
  EXPECT_EQ(Affichees(), (TNoms{"P3a", "A"}));
  Choisir(combo, 2);
  EXPECT_EQ(Affichees(), TNoms{"A"});
  EXPECT_EQ(Cachees(), TNoms{"B"});
  Choisir(combo, 3);
  EXPECT_EQ(Affichees(), (TNoms{"P3a", "A"}));
  EXPECT_EQ(Cachees(), (TNoms{"B", "P3b"}));
  // Compared without regard to order, since P3a has moved meanwhile: the same elements must be
  // there, not new ones for the returning columns.
  EXPECT_TRUE(
      std::is_permutation(avant.begin(), avant.end(), Panneau().GetElementsDestination().begin()));
  std::vector<std::pair<String, bool>> resultat;
  EXPECT_EQ(FFiche->GetResultat(resultat), 2);
  // Displayed columns come first, in their order and marked true, then the hidden ones marked
  // false.
  EXPECT_EQ(resultat, (std::vector<std::pair<String, bool>>{
                          {u"P3a", true}, {u"A", true}, {u"B", false}, {u"P3b", false}}));
}

// "Annuler", Escape or the close box: every utility back to its kept state, once.
TEST_F(FicheCPChoixColonneDynamiqueTest, AnnulerRestaureLesUtilitaires) {
  for (const bool parBouton : {true, false}) {
    SCOPED_TRACE(parBouton);
    // A new utility for each round starts with its counters at zero and its number at 2.
    // FSansLibelle is reused, which is why its counter is reset at the end of the round.
    FPeriodes = IPtr<TUtilitaireEssai>(Creer<TUtilitaireEssai>("P", u"Périodes", 4, 2));
    OuvrirDynamique();
    // The steps are queued before ShowModal and run inside its loop: the first raises the number
    // to 4, the second closes the form.
    Plus([this] { Choisir(*Combos().at(0), 4); });
    Plus([this, parBouton] {
      if (parBouton)
        Cliquer(*Fiche().BtnAnnuler);
      else
        Fiche().Close();
    });
    EXPECT_EQ(FFiche->ShowModal(), mrCancel);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FPeriodes->Restaurations, 1);
    EXPECT_EQ(FSansLibelle->Restaurations, 1);
    // Would be 4 if the cancelled change had been left in place.
    EXPECT_EQ(FPeriodes->GetNombre(), 2);
    FSansLibelle->Restaurations = 0;
  }
  // Validated: nothing goes back.
  OuvrirDynamique();
  // FPeriodes still carries the restoration counted in the last round.
  FPeriodes->Restaurations = FSansLibelle->Restaurations = 0;
  Plus([this] { Cliquer(*Fiche().BtnFermer); });
  EXPECT_EQ(FFiche->ShowModal(), mrOk);
  // The counters only go up, so a sum of 0 means that neither utility was restored.
  EXPECT_EQ(FPeriodes->Restaurations + FSansLibelle->Restaurations, 0);
}

}  // namespace
