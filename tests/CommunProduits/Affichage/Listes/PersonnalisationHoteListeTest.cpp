// The column chooser and the table viewer reached through the application's list services: the
// descriptors the host hands the chooser, its confirmed choice applied, and the viewer kept
// following the selection.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// What a chooser was given and answered, kept after it is freed.
struct TReleveChoix {
  // Held by value, since the tests read these descriptors after the chooser has been destroyed.
  std::vector<TypeDescriptifColonne> Descripteurs;
  int32_t CumulsProposes = 0, CumulsDonnes = 0, CumulsMax = 0;
  String Titre;
  bool BoutonParDefaut = false, DecorateurLibere = false, Libere = false;
  TModalResult Reponse = mrOk;
  std::vector<std::pair<String, bool>> Resultat;
  int32_t NombreCumuls = 0;
};

// A chooser that answers as told and writes down what it was given.
class TChoixEssai final : public TImplemente<TObjetInterfacable, IFicheCPChoixColonne> {
 public:
  // Keeps a reference, not a copy: the record must outlive the chooser, because even the
  // destructor writes to it. It lives in TServicesEssai, which the fixture holds for the whole
  // test.
  explicit TChoixEssai(TReleveChoix& AReleve) : TImplemente(true), FReleve(AReleve) {}
  ~TChoixEssai() override { FReleve.Libere = true; }

  // Copies the arguments into the record, replacing what an earlier chooser left there. The two
  // unnamed flags are not recorded, so no test can check them.
  void Initialiser(const std::vector<TypeDescriptifColonne>& ADescripteurs,
                   int32_t ANombreCumulsProposes, StringView ATitre, bool, int32_t ANombreCumuls,
                   int32_t ANombreCumulsMax, bool) override {
    FReleve.Descripteurs = ADescripteurs;
    FReleve.CumulsProposes = ANombreCumulsProposes;
    FReleve.Titre = String(ATitre);
    FReleve.CumulsDonnes = ANombreCumuls;
    FReleve.CumulsMax = ANombreCumulsMax;
  }
  // Only the request is recorded. The null return means no button exists, and the callback is
  // dropped, so default widths are never restored through this chooser.
  TControl* AfficherBoutonLargeursParDefaut(const TNotifyEvent&) override {
    FReleve.BoutonParDefaut = true;
    return nullptr;
  }
  void DefinirDecorateur(IPtr<IDecorateurChoixColonne>) override {}
  void LibererDecorateur() override { FReleve.DecorateurLibere = true; }
  void Vider() override {}
  void SetCumulsLibres(bool) override {}
  void SetAvecSurcolonnes(bool) override {}
  void DefinirSurcolonnes(const TSurcolonnes&, bool) override {}
  // Replaces the caller's list with the prepared answer and returns its size. Each pair is a
  // column name and whether it is shown, in display order.
  int32_t GetResultat(std::vector<std::pair<String, bool>>& AListe) override {
    AListe = FReleve.Resultat;
    return static_cast<int32_t>(AListe.size());
  }
  std::vector<String> GetColonnesAffichees() override { return {}; }
  std::vector<TypeDescriptifColonne> GetDescripteursResultat() override { return {}; }
  int32_t GetNombreCumuls() override { return FReleve.NombreCumuls; }
  // Gives back the maximum received by Initialiser, so it is meaningful only after that call.
  int32_t GetNombreCumulsMax() override { return FReleve.CumulsMax; }
  bool GetSaufOrdre() override { return false; }
  String GetNomColonne(TypeListeSelection, int32_t) override { return {}; }
  const std::vector<String>& GetColonnesCumulees() override { return FVide; }
  const TDescripteursColonnes& GetDescripteurs() override { return FDescripteurs; }
  // Returns the prepared answer at once, without a modal loop, so a test must set Reponse before
  // the action that opens the chooser.
  int32_t ShowModal() override { return FReleve.Reponse; }
  bool GetCumulsLibres() override { return false; }

 private:
  TReleveChoix& FReleve;
  std::vector<String> FVide;
  TDescripteursColonnes FDescripteurs;
};

// The viewer: the articles the list tells it.
class TVisuEssai final : public TImplemente<TObjetInterfacable, IFicheVisuTableAff> {
 public:
  TVisuEssai() : TImplemente(true) {}
  // Every notification in order of arrival, repeats included, so a comparison with a one-element
  // vector also proves that nothing else was sent.
  std::vector<uint32_t> Articles;
  void SetArticleCourant(uint32_t ANumero) override { Articles.push_back(ANumero); }
};

// The test aggregate: its first operation gives the chooser's factory, its second the viewer's.
class TServicesEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe,
                         IInstanciateurFicheChoixColonne, IInstanciateurVisuTableAff> {
 public:
  TServicesEssai() : TImplemente(true) {}
  // One record shared by all the choosers of a test. CreerFiche resets only Libere; the other
  // fields keep their last value until a chooser writes them again.
  TReleveChoix Releve;
  int32_t Choix = 0;  // choosers made
  TWinControl* Proprietaire = nullptr;
  IPtr<TVisuEssai> Visu;
  int32_t Visualiseurs = 0;
  TPoint PointVisu;
  // Kept so that a test can play the viewer's part and announce a chosen article to the list.
  IPtr<IHandlerEventFicheVisuTableAff> Handler;

  // The aggregate is its own factory: this returns a further reference to the same object, so the
  // counters stay readable in one place.
  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override {
    return IPtr<IInstanciateurFicheChoixColonne>(this);
  }
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override {
    return IPtr<IInstanciateurVisuTableAff>(this);
  }
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override {
    return nullptr;
  }
  IPtr<IFicheCPChoixColonne> CreerFiche(TWinControl* AOwner) override {
    Proprietaire = AOwner;
    ++Choix;
    // Cleared before each creation, so a true value afterwards comes from the destruction of this
    // chooser and not of a previous one.
    Releve.Libere = false;
    return CreerReference<IFicheCPChoixColonne, TChoixEssai>(Releve);
  }
  IPtr<IFicheCPChoixColonne> CreerFicheDynamique(
      TWinControl*, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>&) override {
    return nullptr;
  }
  IPtr<IFicheVisuTableAff> CreerFicheVisuTableAff(TKzCustomSkinListe*, TPoint APoint,
                                                  IPtr<IInterfaceurListe>,
                                                  IPtr<IHandlerEventFicheVisuTableAff> AHandler,
                                                  TKzSkinData*, bool) override {
    ++Visualiseurs;
    PointVisu = APoint;
    Handler = std::move(AHandler);
    // Visu and the returned pointer share one object, which lets the test read the articles while
    // the list holds the viewer.
    Visu = CreerReference<TVisuEssai>();
    return IPtr<IFicheVisuTableAff>(Visu.get());
  }
};

class PersonnalisationHoteListe : public TBoucleFichesEssai {
 protected:
  // The base counter is reset before the table is created. The services are registered globally,
  // which is why TearDown has to withdraw them.
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    DefinirInstanciateursServicesListe(IPtr<IInstanciateursServicesListe>(FServices.get()));
  }
  // Components go first, since the host is bound to the table through its interfaceur; the table
  // is destroyed only once nothing displays it.
  void TearDown() override {
    Application()->DestroyComponents();
    DefinirInstanciateursServicesListe(nullptr);
    Detruire(FTable);
  }
  // Columns A, B and C, C under two title groups; A the fixed column; rows r1 to r5.
  TKzSkinListe& Liste() {
    for (int32_t i = 1; i <= 5; ++i) FArticles.push_back(FTable->Ajouter(u"r", i));
    FTable->Afficher();
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 600, 400);
    FFiche->Show();
    FHote = CreerComposant<TKzSkinListe>(FFiche);
    FHote->SetParent(FFiche);
    FHote->SetBounds(0, 0, 520, 300);
    // Each column gets distinct short and long titles, for example "Court C" and "Titre C", so a
    // test can tell which of the two a descriptor used.
    for (const char16_t* nom : {u"A", u"B", u"C"}) {
      auto* colonne = new TColonneFonction(nom, 60, {});
      colonne->SetTitres(String(u"Court ") + nom, String(u"Titre ") + nom);
      FHote->AjouterColonne(colonne);
    }
    TVeskListe& grille = *FHote->GetListe();
    grille.SetAvecGroupesColonnes(true);
    // The two leading spaces of this label do not appear in the long label the descriptor test
    // expects, so that test also covers trimming.
    grille.AjouterColonneAuGroupe(u"C", 1, 0, u"  Groupe A");
    grille.AjouterColonneAuGroupe(u"C", 2, 1, u"Groupe B");
    FHote->SetFixedRows(3);
    FHote->SetFixedCols(1);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(FTable->GetNombreLignes());
    FHote->SetAvecBouton(bCle, true);
    return *FHote;
  }
  // Reads the displayed columns from rank 1 until the first empty name, which marks the end. A
  // hidden column is simply absent from the result.
  static std::vector<std::string> Affichees(const TKzCustomSkinListe& AHote) {
    std::vector<std::string> noms;
    for (int32_t rang = 1; !AHote.GetNomColonneAffichee(rang).empty(); ++rang)
      noms.push_back(EnUtf8(AHote.GetNomColonneAffichee(rang)));
    return noms;
  }
  // Returns a reference into the record, valid until another chooser is initialised. An unknown
  // name throws, which fails the test instead of comparing against a made-up descriptor.
  const TypeDescriptifColonne& Descripteur(StringView ANom) {
    for (const TypeDescriptifColonne& d : FServices->Releve.Descripteurs)
      if (d.Nom == ANom) return d;
    throw std::runtime_error("no descriptor");
  }

  IPtr<TServicesEssai> FServices = CreerReference<TServicesEssai>();
  TTablePeinte* FTable = nullptr;
  std::vector<uint32_t> FArticles;
  TForm* FFiche = nullptr;
  TKzSkinListe* FHote = nullptr;
};

// Goes through the button rather than calling PersonnaliserListe, so it covers the wiring from
// click to applied choice.
TEST_F(PersonnalisationHoteListe, TheKeyButtonOpensTheChooserAndAppliesItsChoice) {
  Liste();
  // Must be set before the click, because the whole exchange with the chooser takes place inside
  // it. B is answered as not shown, hence the expected A, C.
  FServices->Releve.Resultat = {{u"A", true}, {u"C", true}, {u"B", false}};
  FHote->GetBoutonInterne(bCle)->Click();
  ASSERT_EQ(FServices->Choix, 1);
  // The chooser is owned by the form that carries the host, not by the host itself.
  EXPECT_EQ(FServices->Proprietaire, FFiche);
  // Freed at the host's release.
  EXPECT_TRUE(FServices->Releve.Libere);
  EXPECT_EQ(Affichees(*FHote), (std::vector<std::string>{"A", "C"}));
}

// Runs three calls in a row on the same list: cancelled, confirmed, then without services. Their
// order matters, since each one checks the state left by the previous one.
TEST_F(PersonnalisationHoteListe, DescriptorsCarryTheNamesSetsAndLongLabels) {
  Liste();
  FServices->Releve.Reponse = mrCancel;
  int32_t cumuls = 1;
  // B is expected fixed through the first list and C hidden through the second; B is also
  // cumulable through the fourth. The last argument, false here, decides whether the default
  // widths button is requested.
  EXPECT_FALSE(
      FHote->PersonnaliserListe({u"B"}, {u"C"}, {}, {u"B", u"C"}, cumuls, 4, nullptr, false));
  const TReleveChoix& choix = FServices->Releve;
  EXPECT_EQ(choix.Titre, u"Personnalisation de la liste");
  EXPECT_EQ(choix.CumulsProposes, 2);
  EXPECT_EQ(choix.CumulsDonnes, 1);
  EXPECT_EQ(choix.CumulsMax, 4);
  EXPECT_FALSE(choix.BoutonParDefaut);
  EXPECT_TRUE(choix.DecorateurLibere);
  ASSERT_EQ(choix.Descripteurs.size(), 3u);
  // A is in none of the lists passed: it is fixed because the host has one fixed column.
  EXPECT_TRUE(Descripteur(u"A").Fixe);
  EXPECT_TRUE(Descripteur(u"A").ToujoursVisible);
  EXPECT_TRUE(Descripteur(u"B").Fixe);
  EXPECT_TRUE(Descripteur(u"B").Cumulable);
  EXPECT_FALSE(Descripteur(u"C").Fixe);
  EXPECT_TRUE(Descripteur(u"C").Cachee);
  // The group labels come outermost first, joined to the long title by " > ". A column without a
  // group, such as A below, keeps its long title alone.
  EXPECT_EQ(Descripteur(u"C").LibelleLong, u"Groupe A > Groupe B > Titre C");
  EXPECT_EQ(Descripteur(u"A").LibelleLong, u"Titre A");
  EXPECT_EQ(Descripteur(u"C").LibelleCourt, u"Court C");
  // Descriptor ranks start at 0, so the third column has rank 2, whereas GetNomColonneAffichee
  // counts from 1.
  EXPECT_EQ(Descripteur(u"C").Rang, 2);
  // Cancelled: nothing changes.
  EXPECT_EQ(cumuls, 1);
  EXPECT_EQ(Affichees(*FHote), (std::vector<std::string>{"A", "B", "C"}));
  // Confirmed: the order, the visibility and the level count come back.
  FServices->Releve.Reponse = mrOk;
  FServices->Releve.Resultat = {{u"C", true}, {u"A", true}, {u"B", true}};
  FServices->Releve.NombreCumuls = 3;
  EXPECT_TRUE(FHote->PersonnaliserListe({}, {}, {}, {}, cumuls, 4, nullptr, true));
  // The level count is an in-out argument: it goes from 1 to the chooser's 3 on confirmation, and
  // was left at 1 by the cancelled call.
  EXPECT_EQ(cumuls, 3);
  EXPECT_TRUE(FServices->Releve.BoutonParDefaut);
  EXPECT_EQ(Affichees(*FHote), (std::vector<std::string>{"C", "A", "B"}));
  // Without the list services nothing opens.
  DefinirInstanciateursServicesListe(nullptr);
  // The count stays at 2, one chooser for the cancelled call and one for the confirmed call, so
  // this third call fails before creating any.
  EXPECT_FALSE(FHote->PersonnaliserListe({}, {}, {}, {}, cumuls, 4, nullptr, true));
  EXPECT_EQ(FServices->Choix, 2);
}

TEST_F(PersonnalisationHoteListe, TheViewerFollowsTheSelectionAndSelectsWhatItChooses) {
  Liste();
  FHote->AfficherVisualiseur();
  // The second request must reuse the open viewer: the factory is called once.
  FHote->AfficherVisualiseur();
  EXPECT_EQ(FServices->Visualiseurs, 1);
  ASSERT_TRUE(FServices->Visu);
  FHote->GetListe()->SetLignesSelectionnees({3});
  EXPECT_EQ(FServices->Visu->Articles, std::vector<uint32_t>{FArticles[2]});
  EXPECT_TRUE(FServices->Handler->SurChoixArticle(FArticles[4]));
  EXPECT_EQ(FHote->GetLignesSelectionnees(), std::vector<uint32_t>{5});
  EXPECT_FALSE(FServices->Handler->SurChoixArticle(999));
  EXPECT_EQ(FHote->GetLignesSelectionnees(), std::vector<uint32_t>{5});
}

}  // namespace
