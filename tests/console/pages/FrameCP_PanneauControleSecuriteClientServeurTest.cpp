/*
 * Tests the panel that lists connected addresses: how loaded records become rows, how the sort
 * column shapes them, what the cells show, and how the release button works with the owning page.
 * Charger takes a level and the records; LirePoste and TexteCellule then read the rows back, and
 * the fixture turns them into strings to compare. The sort mode follows the list's sort column and
 * is picked up at a rebuild such as ConfigurerListe. The owner is played by a small struct whose
 * handlers log their calls and load the panel again.
 */
#include "console/pages/FrameCP_PanneauControleSecuriteClientServeur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// The panel filling a form of its design size.
class PanneauControleSecurite : public TFichesConsoleEssai {
 protected:
  PanneauControleSecurite() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 808, 416);
    FPanneau = CreerComposant<TFrameCP_PanneauControleSecuriteClientServeur>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetAlign(alClient);
    FFiche->Show();
  }

  // Each data row as the address column shows it, "b:" in bold, "i:" in italics.
  std::vector<std::string> LignesIP() const {
    std::vector<std::string> lignes;
    TypeIPPosteConnecte poste;
    // Row 0 is the title row, so data starts at 1 and the loop ends when LirePoste refuses a rank
    // past the last row.
    for (int32_t rang = 1; FPanneau->LirePoste(rang, poste); ++rang) {
      bool gras = false;
      bool italique = false;
      const String texte = FPanneau->TexteCellule(1, poste, gras, italique);
      lignes.push_back((gras ? "b:" : italique ? "i:" : "") + EnUtf8(texte));
    }
    return lignes;
  }
  std::string Cellule(int32_t AColonne, const TypeIPPosteConnecte& APoste) const {
    bool gras = false;
    bool italique = false;
    return EnUtf8(FPanneau->TexteCellule(AColonne, APoste, gras, italique));
  }
  void Capturer(const std::string& ANom) {
    // Several rounds of messages let pending layout and painting finish before the capture. This
    // method hides the base class's Capturer, which takes a form and a resolution.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / ANom).u16string())));
  }

  TForm* FFiche = nullptr;
  TFrameCP_PanneauControleSecuriteClientServeur* FPanneau = nullptr;
};

TypeIPPosteConnecte Poste(TBytes AIp, const char16_t* AMachine, int64_t ATick,
                          bool ASuspendu = false, uint32_t ASuspensions = 0, uint32_t APoints = 0) {
  // The tick is the record's last field but the third argument here, so that tests can leave out
  // the three suspension values.
  return {std::move(AIp), AMachine, ASuspendu, ASuspensions, APoints, ATick};
}

TEST_F(PanneauControleSecurite, CaptionsAndTheLevelsCaption) {
  EXPECT_EQ(EnUtf8(FPanneau->LabelIPPosteConnecte->GetCaption()), "Adresses IP connectées");
  EXPECT_EQ(EnUtf8(FPanneau->QovSpeedButtonRafraichir->GetCaption()), "Rafraîchir");
  EXPECT_EQ(EnUtf8(FPanneau->KzbsSkinButtonViderListeIPSuspendues1->GetCaption()),
            "Débloquer les IP suspendues");
  EXPECT_EQ(FPanneau->QovSortedStringListIPPosteConnecte->GetNombreColonnes(), 4);
  EXPECT_EQ(FPanneau->QovSortedStringListIPPosteConnecte->GetRowCount(), 1);
  struct TCas {
    int32_t Niveau;
    const char* Libelle;
  };
  // The levels share one panel and run in order: the case for 5 passes only because 4 came just
  // before and left its 10 minutes in place.
  for (const TCas& cas : {TCas{0, ""}, TCas{1, "Dernières connexions TCP (60 dernières minutes)"},
                          TCas{2, "Dernières connexions TCP (30 dernières minutes)"},
                          TCas{3, "Dernières connexions TCP (30 dernières minutes)"},
                          TCas{4, "Dernières connexions TCP (10 dernières minutes)"},
                          // Any other level leaves the caption as it was.
                          TCas{5, "Dernières connexions TCP (10 dernières minutes)"}}) {
    FPanneau->Charger(cas.Niveau, {});
    EXPECT_EQ(EnUtf8(FPanneau->LabelDerniereConnexion->GetCaption()), cas.Libelle) << cas.Niveau;
  }
}

TEST_F(PanneauControleSecurite, OneMachineTakesItsAddressLineTwoKeepItUnderTheAddressInBold) {
  const TBytes a{192, 168, 1, 10};
  const TBytes b{10, 0, 0, 7};
  const TBytes c{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  // Address a has a bare record and two machines, so its bare line stays; b has a bare record and
  // one machine, so the bare one (tick 30) is dropped; c is bare only and sent twice.
  const TArrayIPsPosteConnecte postes = {Poste(a, u"", 50), Poste(a, u"SALLE-12 / eleve", 40),
                                         Poste(a, u"CDI-3 / prof", 60), Poste(b, u"", 30),
                                         Poste(b, u"ADMIN / direction", 20), Poste(c, u"", 10),
                                         // Repeated by the server: shown once.
                                         Poste(c, u"", 10)};
  FPanneau->Charger(4, postes);
  EXPECT_EQ(FPanneau->GetModeTri(), 1);
  EXPECT_EQ(EnUtf8(FPanneau->QovSortedStringListIPPosteConnecte->GetNomColonneTri(1)),
            "ColPosteconnecteHeure");
  // Seven records give five lines plus the title row. They follow rising ticks: 10, 20, 40, 50,
  // then 60.
  EXPECT_EQ(FPanneau->QovSortedStringListIPPosteConnecte->GetRowCount(), 6);
  // By time: plain texts.
  EXPECT_EQ(LignesIP(),
            (std::vector<std::string>{"2001:db8:0:0:0:0:0:1", "10.0.0.7 - ADMIN / direction",
                                      "192.168.1.10 - SALLE-12 / eleve", "192.168.1.10",
                                      "192.168.1.10 - CDI-3 / prof"}));
  TypeIPPosteConnecte nu;
  nu.IP = a;
  // Counts the lines kept for an address, not the records received: 3 for a, but 1 for b once its
  // bare record is gone.
  EXPECT_EQ(FPanneau->NombreEnregistremenIPDansListeIPPosteConnecte(nu), 3);
  nu.IP = b;
  EXPECT_EQ(FPanneau->NombreEnregistremenIPDansListeIPPosteConnecte(nu), 1);

  // By address, as the list's sort column says at the next rebuild.
  FPanneau->QovSortedStringListIPPosteConnecte->SetNomColonneTri(1, u"ColPosteconnecteIP");
  FPanneau->ConfigurerListe();
  EXPECT_EQ(FPanneau->GetModeTri(), 2);
  // The machines under the bold address come in the reverse of their time order, CDI-3 (60) before
  // SALLE-12 (40). The IPv6 address closes the list although its first byte, 0x20 or 32, lies
  // between 10 and 192, so that byte alone does not decide the order.
  EXPECT_EQ(LignesIP(), (std::vector<std::string>{"10.0.0.7 - ADMIN / direction", "b:192.168.1.10",
                                                  "i:   CDI-3 / prof (192.168.1.10)",
                                                  "i:   SALLE-12 / eleve (192.168.1.10)",
                                                  "b:2001:db8:0:0:0:0:0:1"}));
  Capturer("panneau-securite-par-ip.png");
  for (const auto& [colonne, mode] :
       {std::pair{u"ColPosteconnecteEtat", 3}, std::pair{u"ColPosteconnecteNbSusp", 4}}) {
    FPanneau->QovSortedStringListIPPosteConnecte->SetNomColonneTri(1, colonne);
    FPanneau->ConfigurerListe();
    EXPECT_EQ(FPanneau->GetModeTri(), mode);
  }
}

TEST_F(PanneauControleSecurite, SuspensionsInRedTheirPointsOnlyInDebugMode) {
  TOptionsRestaurees options;
  // One address with 2 suspensions and 3000 points, one with none and 150 points: a count of zero
  // is left blank instead of shown as 0, and debug mode adds the points in brackets to either.
  const TypeIPPosteConnecte suspendu = Poste({10, 0, 0, 5}, u"PC1 / prof", 0, true, 2, 3000);
  const TypeIPPosteConnecte jamais = Poste({10, 0, 0, 6}, u"PC2 / prof", 0, false, 0, 150);
  struct TCas {
    bool Debug;
    const char* Suspendu;
    const char* Jamais;
  };
  for (const TCas& cas : {TCas{false, "2", ""}, TCas{true, "2 (3000)", "(150)"}}) {
    OptionsLibrairies().debug = cas.Debug;
    EXPECT_EQ(Cellule(3, suspendu), cas.Suspendu);
    EXPECT_EQ(Cellule(3, jamais), cas.Jamais);
  }
  EXPECT_EQ(Cellule(2, suspendu), "S");
  EXPECT_EQ(Cellule(2, jamais), "");
  // An address of no family the panel knows shows empty, and the cell still draws.
  EXPECT_EQ(Cellule(1, Poste({1, 2, 3}, u"", 0)), "");
}

// The owning page as the panel sees it: its two handlers, and what they did.
struct TProprietaireEssai {
  TFrameCP_PanneauControleSecuriteClientServeur* Panneau = nullptr;
  TArrayIPsPosteConnecte Postes;
  std::vector<std::string> Journal;

  void Vider(TObject* ASender) {
    // The sender is the panel itself, even though the test passes a null sender to the click.
    EXPECT_EQ(ASender, Panneau);
    Journal.push_back("vider");
    for (TypeIPPosteConnecte& poste : Postes) poste.EnBlackListe = false;
  }
  void Rafraichir(TObject*) {
    // Records whether the list was hidden at the moment of the refresh, which can no longer be
    // seen once the click has returned.
    Journal.push_back(Panneau->QovSortedStringListIPPosteConnecte->GetVisible()
                          ? "rafraichir"
                          : "rafraichir masquee");
    Panneau->Charger(4, Postes);
  }
};

TEST_F(PanneauControleSecurite, ReleaseRunsTheOwnersHandlerThenRefreshesWithTheListHidden) {
  const int64_t maintenant = Horloge().Tick();
  TProprietaireEssai proprietaire{
      FPanneau,
      {Poste({127, 0, 0, 9}, u"", maintenant - 2000, true, 1, 800),
       Poste({192, 168, 1, 20}, u"SALLE-4 / eleve", maintenant - 60000, false, 0, 40)},
      {}};
  FPanneau->Charger(4, proprietaire.Postes);
  Capturer("panneau-securite-suspendue.png");
  FPanneau->SurViderListeIPSuspendues = TNotifyEvent(&proprietaire, &TProprietaireEssai::Vider);
  FPanneau->SurRafraichir = TNotifyEvent(&proprietaire, &TProprietaireEssai::Rafraichir);
  FPanneau->KzbsSkinButtonViderListeIPSuspendues1Click(nullptr);
  EXPECT_EQ(proprietaire.Journal, (std::vector<std::string>{"vider", "rafraichir masquee"}));
  EXPECT_TRUE(FPanneau->QovSortedStringListIPPosteConnecte->GetVisible());
  TypeIPPosteConnecte poste;
  // The latest tick comes last: now - 60000 is row 1 and now - 2000 is row 2. The state cell is
  // blank because Vider cleared the flag in the records that Rafraichir then loaded.
  ASSERT_TRUE(FPanneau->LirePoste(2, poste));
  EXPECT_EQ(poste.IP, (TBytes{127, 0, 0, 9}));
  EXPECT_EQ(Cellule(2, poste), "");
  Capturer("panneau-securite-debloquee.png");
}

}  // namespace
