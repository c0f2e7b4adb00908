// The servers the console administers at a distance, as its settings file lists them: the node
// written whole after each change, damaged entries left out and written back without, and the
// subscribers' notices.
#include "console/application/ListeServeursAdministresADistance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/ParametresConsoleEssai.h"
#include "tests/console/application/TraitementDiffereEnregistreEssai.h"

namespace ListeServeursAdministresADistanceEssai {

using Lignes = std::vector<std::string>;

// Writes each notice as one line, the kind of change then the identifier, so that a test checks
// both the content and the order of the notices.
class TAbonneListeEssai final
    : public TImplemente<TObjetInterfacable, IAbonneListeServeursAdministresADistance> {
 public:
  explicit TAbonneListeEssai(Lignes& AJournal) : TImplemente(true), FJournal(AJournal) {}
  void SurAjoutServeurAdministreADistance(const String& AIdentifiant) override {
    FJournal.push_back("ajout " + EnUtf8(AIdentifiant));
  }
  void SurModificationServeurAdministreADistance(const String& AIdentifiant) override {
    FJournal.push_back("modification " + EnUtf8(AIdentifiant));
  }
  void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) override {
    FJournal.push_back("suppression " + EnUtf8(AIdentifiant));
  }

 private:
  // A reference to the fixture's journal, which must therefore outlive the subscriber.
  Lignes& FJournal;
};

// Each test works on a real settings file. The members' order matters: FFichier is computed from
// FInformation, and FAbonne holds a reference to FJournal, so each must come after the one it
// uses.
class ListeServeursAdministresADistance : public ::testing::Test {
 protected:
  // Leaves no file for the next test. Some tests have already removed it, which is not an error
  // for this call.
  ~ListeServeursAdministresADistance() override { std::filesystem::remove(FFichier); }

  // A list read from the file, as the console opens it, with the subscriber.
  IPtr<TListeServeursAdministresADistance> Ouvrir() {
    const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(FInformation);
    // Deferred work goes to FTraitements, where it waits until the test runs it, and the two ports
    // are the ones GetPortsInterdits must return.
    auto liste = CreerReference<TListeServeursAdministresADistance>(
        IPtr<IPersistanceParametresApplicatif>(
            TPersistanceParametresApplicatif::CreateDansDossierApplication(*FInformation, *dossier,
                                                                           nullptr)),
        FTraitements, std::vector<uint16_t>{49300, 49400});
    // Subscribed only once the list is built, so anything told during the reading would not reach
    // FJournal.
    liste->GetAbonnes()->Ajouter(FAbonne);
    return liste;
  }
  // Reads the file itself and not the list, so it shows what was really written; the text is empty
  // when the file or the node is absent.
  std::string Noeud() const {
    return NoeudParametresConsoleEssai(FFichier, "LISTESERVEURSADMINADISTANCE");
  }
  // The SERVEUR element as written; an empty text makes an empty element.
  static std::string Serveur(const std::string& ADomaine, const std::string& APort,
                             const std::string& ANom, const std::string& ADescription,
                             const std::string& AFamille, const std::string& AAdresse) {
    // The text goes in as it is, without escaping, so a test that expects "&" in the file must
    // pass "&amp;".
    const auto element = [](const std::string& ANomElement, const std::string& ATexte) {
      return ATexte.empty() ? "<" + ANomElement + "/>"
                            : "<" + ANomElement + ">" + ATexte + "</" + ANomElement + ">";
    };
    return "<SERVEUR>" + element("NOMDOMAINE", ADomaine) + element("PORTTCP", APort) +
           element("NOM", ANom) + element("DESCRIPTION", ADescription) +
           element("FAMILLEADRESSERETENUE", AFamille) + element("ADRESSERETENUE", AAdresse) +
           "</SERVEUR>";
  }
  // Identifier, description and retained address keep their defaults; a test that needs them sets
  // them afterwards.
  static TypeServeurAdministreADistance Entree(const char16_t* AAdresse, uint16_t APort,
                                               const char16_t* ANom) {
    TypeServeurAdministreADistance serveur;
    serveur.AdresseServeur = AAdresse;
    serveur.PortServeur = APort;
    serveur.Nom = ANom;
    return serveur;
  }

  const IPtr<IInformationApplication> FInformation = CreerInformationApplicationConsole();
  const std::filesystem::path FFichier = FichierParametresConsoleEssai(FInformation);
  Lignes FJournal;
  const IPtr<IInterface> FAbonne{
      CreerReference<IAbonneListeServeursAdministresADistance, TAbonneListeEssai>(FJournal)};
  // Kept by the fixture as well as passed to the list, so that a test can count the waiting work
  // and choose when it runs.
  const IPtr<TTraitementDiffereEnregistreEssai> FTraitements{
      CreerReference<TTraitementDiffereEnregistreEssai>()};
};

TEST_F(ListeServeursAdministresADistance,
       ReadsTheServersInOrderAndLeavesOutAnEntryThatDoesNotRead) {
  // Four entries: a complete one, one whose port is not a number, one whose address does not read,
  // and one with only a domain. The first has NOM before NOMDOMAINE, so reading must not depend on
  // the elements' order.
  EcrireParametresConsoleEssai(
      FFichier,
      "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>"
      "<SERVEUR><NOM>Lycée</NOM><NOMDOMAINE>relais.lycee.fr</NOMDOMAINE><PORTTCP>8193</PORTTCP>"
      "<DESCRIPTION>Bâtiment A</DESCRIPTION><FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"
      "<ADRESSERETENUE>10.0.0.5</ADRESSERETENUE></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>mauvais.port</NOMDOMAINE><PORTTCP>huit</PORTTCP></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>mauvaise.adresse</NOMDOMAINE><FAMILLEADRESSERETENUE>2"
      "</FAMILLEADRESSERETENUE><ADRESSERETENUE>pas une adresse</ADRESSERETENUE></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE></SERVEUR>"
      "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  const auto liste = Ouvrir();
  const std::vector<TypeServeurAdministreADistance> serveurs = liste->GetServeurs();
  // Stops here on a wrong count, since the entries are indexed below.
  ASSERT_EQ(serveurs.size(), 2u);
  EXPECT_EQ(serveurs[0].AdresseServeur, u"relais.lycee.fr");
  EXPECT_EQ(serveurs[0].PortServeur, 8193);
  EXPECT_EQ(serveurs[0].Nom, u"Lycée");
  EXPECT_EQ(serveurs[0].Description, u"Bâtiment A");
  EXPECT_EQ(AdresseSocketEnTexte(serveurs[0].AdresseIPRetenue), u"10.0.0.5");
  // Missing elements leave their fields empty.
  EXPECT_EQ(serveurs[1].AdresseServeur, u"127.0.0.1");
  EXPECT_EQ(serveurs[1].PortServeur, 0);
  EXPECT_TRUE(serveurs[1].Nom.empty());
  // Identifiers are absent from the file, so they are made at reading and must differ between
  // entries.
  EXPECT_NE(serveurs[0].Identifiant, serveurs[1].Identifiant);
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
  EXPECT_EQ(serveurs[0].Identifiant.size(), 38u) << "a GUID in braces";
  EXPECT_TRUE(liste->GetActive());
  // Written back at once, in the writing's order, without the two bad entries.
  EXPECT_EQ(Noeud(),
            "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>" +
                Serveur("relais.lycee.fr", "8193", "Lycée", "Bâtiment A", "2", "10.0.0.5") +
                Serveur("127.0.0.1", "0", "", "", "0", "") +
                "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  EXPECT_TRUE(FJournal.empty());
}

// Each damaged node: what is read, and whether the file is written back.
TEST_F(ListeServeursAdministresADistance,
       DamagedNodesReadWhatTheyCanAndAreRewrittenOnlyWhenAnEntryWasLeftOut) {
  // Two rules meet in these cases. A value that reads oddly is kept without rewriting: "True" with
  // a capital counts as inactive, and port 70000 is cut to 16 bits, 70000 - 65536 = 4464. An entry
  // that does not read is dropped and the file rewritten: port "abc", family 5, family "deux", or
  // 1.2.3 under family 2. Families 2 and 23 are the Windows values for IPv4 and IPv6.
  const struct {
    const char* Nom;
    std::string Noeuds;
    Lignes Lus;  // "domaine:port"
    bool Active;
    // Whether opening the list must change the file's bytes.
    bool Reecrit;
  } cas[] = {
      {"no node", "<AUTRE>1</AUTRE>", {}, false, false},
      {"ACTIVE True",
       "<LISTESERVEURSADMINADISTANCE><ACTIVE>True</ACTIVE></LISTESERVEURSADMINADISTANCE>",
       {},
       false,
       false},
      {"no ACTIVE, no SERVEURS", "<LISTESERVEURSADMINADISTANCE/>", {}, false, false},
      {"second port abc",
       "<LISTESERVEURSADMINADISTANCE><ACTIVE>true</ACTIVE><SERVEURS>"
       "<SERVEUR><NOMDOMAINE>a</NOMDOMAINE><PORTTCP>1</PORTTCP></SERVEUR>"
       "<SERVEUR><NOMDOMAINE>b</NOMDOMAINE><PORTTCP>abc</PORTTCP></SERVEUR>"
       "<SERVEUR><NOMDOMAINE>c</NOMDOMAINE><PORTTCP>3</PORTTCP></SERVEUR>"
       "</SERVEURS></LISTESERVEURSADMINADISTANCE>",
       {"a:1", "c:3"},
       true,
       true},
      {"port kept in 16 bits",
       "<LISTESERVEURSADMINADISTANCE><SERVEURS><SERVEUR><NOMDOMAINE>a</NOMDOMAINE>"
       "<PORTTCP>70000</PORTTCP></SERVEUR></SERVEURS></LISTESERVEURSADMINADISTANCE>",
       {"a:4464"},
       false,
       false},
      {"IPv6 kept, unknown family and bad IPv4 left out",
       "<LISTESERVEURSADMINADISTANCE><SERVEURS>"
       "<SERVEUR><NOMDOMAINE>v6</NOMDOMAINE><FAMILLEADRESSERETENUE>23</FAMILLEADRESSERETENUE>"
       "<ADRESSERETENUE>::1</ADRESSERETENUE></SERVEUR>"
       "<SERVEUR><NOMDOMAINE>f5</NOMDOMAINE><FAMILLEADRESSERETENUE>5</FAMILLEADRESSERETENUE>"
       "<ADRESSERETENUE>1.2.3.4</ADRESSERETENUE></SERVEUR>"
       "<SERVEUR><NOMDOMAINE>v4</NOMDOMAINE><FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"
       "<ADRESSERETENUE>1.2.3</ADRESSERETENUE></SERVEUR>"
       "<SERVEUR><NOMDOMAINE>famille</NOMDOMAINE><FAMILLEADRESSERETENUE>deux"
       "</FAMILLEADRESSERETENUE></SERVEUR>"
       "</SERVEURS></LISTESERVEURSADMINADISTANCE>",
       {"v6:0"},
       false,
       true},
      {"every entry bad",
       "<LISTESERVEURSADMINADISTANCE><ACTIVE>true</ACTIVE><SERVEURS><SERVEUR><PORTTCP>x</PORTTCP>"
       "</SERVEUR></SERVEURS></LISTESERVEURSADMINADISTANCE>",
       {},
       true,
       true},
  };
  for (const auto& [nom, noeuds, lus, active, reecrit] : cas) {
    SCOPED_TRACE(nom);
    EcrireParametresConsoleEssai(FFichier, noeuds);
    // Taken before the list is opened, because opening it is what may rewrite the file.
    const std::string avant = LireFichierEssai(FFichier);
    const auto liste = Ouvrir();
    Lignes vus;
    for (const TypeServeurAdministreADistance& serveur : liste->GetServeurs())
      vus.push_back(EnUtf8(serveur.AdresseServeur) + ":" + std::to_string(serveur.PortServeur));
    EXPECT_EQ(vus, lus);
    EXPECT_EQ(liste->GetActive(), active);
    // Compares the whole file, so a rewrite that altered anything outside the node would also
    // count as a change.
    EXPECT_EQ(LireFichierEssai(FFichier) != avant, reecrit);
    if (reecrit) {
      // The node holds exactly the entries read.
      const std::string noeud = Noeud();
      size_t nombre = 0;
      // The closing bracket in the search text keeps the enclosing "<SERVEURS>" from being counted
      // as an entry.
      for (size_t i = noeud.find("<SERVEUR>"); i != std::string::npos;
           i = noeud.find("<SERVEUR>", i + 1))
        ++nombre;
      EXPECT_EQ(nombre, lus.size()) << noeud;
      // Opening the rewritten file must give the same entries: what the list writes, it can read
      // back without dropping more.
      EXPECT_EQ(Ouvrir()->GetServeurs().size(), lus.size());
    }
  }
}

TEST_F(ListeServeursAdministresADistance, AnAddedServerIsWrittenInTheNodesOrderAndAnnounced) {
  EcrireParametresConsoleEssai(FFichier, "");
  const auto liste = Ouvrir();
  EXPECT_TRUE(Noeud().empty()) << "nothing written by reading";
  TypeServeurAdministreADistance lycee = Entree(u"relais.lycee.fr", 8193, u"Lycée");
  // The list must replace this with an identifier of its own.
  lycee.Identifiant = u"{ignoré}";
  lycee.Description = u"Bâtiment A & B";
  // Built from a family and a text, the two parts that the file stores in separate elements.
  lycee.AdresseIPRetenue = TexteEnAdresseSocket(2, u"10.0.0.5");
  TypeServeurAdministreADistance v6 = Entree(u"v6.lycee.fr", 8194, u"");
  v6.AdresseIPRetenue = TexteEnAdresseSocket(23, u"fe80::1");
  const String premier = liste->AjouterServeur(lycee);
  const String second = liste->AjouterServeur(v6);
  EXPECT_NE(premier, u"{ignoré}");
  // One notice for each addition, in order, carrying the identifier that the call returned.
  EXPECT_EQ(FJournal, (Lignes{"ajout " + EnUtf8(premier), "ajout " + EnUtf8(second)}));
  // The ampersand is escaped in the file only; the entry in memory keeps it plain, as checked just
  // below.
  EXPECT_EQ(Noeud(),
            "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>false</ACTIVE><SERVEURS>" +
                Serveur("relais.lycee.fr", "8193", "Lycée", "Bâtiment A &amp; B", "2", "10.0.0.5") +
                Serveur("v6.lycee.fr", "8194", "", "", "23", "fe80::1") +
                "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  EXPECT_EQ(liste->GetServeur(premier).Description, u"Bâtiment A & B");
  // The same address and port again: both listed.
  liste->AjouterServeur(lycee);
  EXPECT_EQ(liste->GetServeurs().size(), 3u);

  // A change of the flag rewrites the node at once, with the entries still in it.
  liste->SetActive(true);
  EXPECT_TRUE(Noeud().starts_with(
      "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS><SERVEUR>"));
  // Read again, every entry has a new identifier.
  const auto relue = Ouvrir();
  ASSERT_EQ(relue->GetServeurs().size(), 3u);
  EXPECT_TRUE(relue->GetActive());
  // An identifier holds only for the list object that made it, so nobody may store it and use it
  // after a reopening.
  EXPECT_NE(relue->GetServeurs()[0].Identifiant, premier);
  // The IPv6 address survives the trip through its text form and back.
  EXPECT_EQ(relue->GetServeurs()[1].AdresseIPRetenue, v6.AdresseIPRetenue);
  // These come from the constructor's argument in Ouvrir and not from the file.
  EXPECT_EQ(relue->GetPortsInterdits(), (std::vector<uint16_t>{49300, 49400}));
}

// Address and port decide how a modification is carried out: if both stay the same, the entry is
// updated in place under its identifier; if either changes, it is removed and added again later
// under a new one.
TEST_F(ListeServeursAdministresADistance,
       ANewNameChangesInPlaceANewPortReplacesTheEntryAfterTheEvent) {
  EcrireParametresConsoleEssai(FFichier, "");
  const auto liste = Ouvrir();
  const String a = liste->AjouterServeur(Entree(u"a.fr", 1, u"A"));
  const String b = liste->AjouterServeur(Entree(u"b.fr", 2, u"B"));
  FJournal.clear();

  // Same address and port as the entry added above, with only the name and description new.
  TypeServeurAdministreADistance renomme = Entree(u"a.fr", 1, u"A2");
  renomme.Description = u"salle";
  liste->ModifierServeur(a, renomme);
  EXPECT_EQ(FJournal, Lignes{"modification " + EnUtf8(a)});
  EXPECT_EQ(liste->GetServeur(a).Nom, u"A2");
  EXPECT_NE(Noeud().find("<NOM>A2</NOM><DESCRIPTION>salle</DESCRIPTION>"), std::string::npos);
  // Nothing was left waiting: the in-place change was complete when the call returned.
  EXPECT_TRUE(FTraitements->Traitements.empty());
  FJournal.clear();

  // The port: nothing now, then the removal and the addition, the entry at the end.
  liste->ModifierServeur(a, Entree(u"a.fr", 9, u"A3"));
  // Until the deferred work runs, the list still shows the old port and no subscriber has been
  // told.
  EXPECT_TRUE(FJournal.empty());
  EXPECT_EQ(liste->GetServeur(a).PortServeur, 1);
  FTraitements->Executer();
  // The removal is told before the addition, so a subscriber never holds both entries at once.
  ASSERT_EQ(FJournal.size(), 2u);
  EXPECT_EQ(FJournal[0], "suppression " + EnUtf8(a));
  const std::vector<TypeServeurAdministreADistance> serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 2u);
  // The entry b moves to the front, because the replaced one was removed and then appended.
  EXPECT_EQ(serveurs[0].Identifiant, b);
  // The new identifier cannot be known in advance, so it is read from the list; the check ties the
  // notice to the entry it announces.
  EXPECT_EQ(FJournal[1], "ajout " + EnUtf8(serveurs[1].Identifiant));
  EXPECT_NE(serveurs[1].Identifiant, a);
  EXPECT_EQ(serveurs[1].PortServeur, 9);
  EXPECT_EQ(serveurs[1].Nom, u"A3");
  // The address too, case counting.
  FJournal.clear();
  // Only the case of the address differs, "b.fr" against "B.fr", and that is enough to replace the
  // entry.
  liste->ModifierServeur(b, Entree(u"B.fr", 2, u"B"));
  // One piece of work for the removal and one for the addition. The count is 2 and not 4, so the
  // earlier run emptied the queue.
  EXPECT_EQ(FTraitements->Traitements.size(), 2u);
  FTraitements->Executer();
  EXPECT_EQ(FJournal.size(), 2u);
}

// An unknown identifier is treated differently by each method: reading raises, modifying does
// nothing, and removing still writes and notifies.
TEST_F(ListeServeursAdministresADistance, UnknownIdentifiersAndTheLastRemoval) {
  EcrireParametresConsoleEssai(FFichier, "");
  const auto liste = Ouvrir();
  const String a = liste->AjouterServeur(Entree(u"a.fr", 1, u"A"));
  FJournal.clear();
  // Caught by hand so that the message can be compared; reaching ADD_FAILURE means that nothing
  // was thrown.
  try {
    liste->GetServeur(u"{inconnu}");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Serveur administre à distance introuvable");
  }
  // Neither a notice nor deferred work may come of it, although the address and port match no
  // entry.
  liste->ModifierServeur(u"{inconnu}", Entree(u"x", 3, u"X"));
  EXPECT_TRUE(FJournal.empty());
  EXPECT_TRUE(FTraitements->Traitements.empty());
  // Kept as it always was: the node written and the removal told all the same.
  std::filesystem::remove(FFichier);
  liste->SupprimerServeur(u"{inconnu}");
  EXPECT_EQ(FJournal, Lignes{"suppression {inconnu}"});
  // The one real entry is untouched by the removal of an unknown identifier.
  EXPECT_EQ(liste->GetServeurs().size(), 1u);
  // The file had just been deleted, so a node found here can only have been written by that
  // removal.
  EXPECT_FALSE(Noeud().empty());

  liste->SupprimerServeur(a);
  EXPECT_TRUE(liste->GetServeurs().empty());
  // Removing the last entry keeps the node, with an empty SERVEURS element and the flag still
  // written.
  EXPECT_EQ(Noeud(),
            "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>false</ACTIVE><SERVEURS/>"
            "</LISTESERVEURSADMINADISTANCE>");
  // The same flag again writes nothing.
  std::filesystem::remove(FFichier);
  // The flag is already false. With the file deleted beforehand, any write would bring the node
  // back and fail the check.
  liste->SetActive(false);
  EXPECT_TRUE(Noeud().empty());
}

}  // namespace ListeServeursAdministresADistanceEssai
