/*
 * Feeds hand-built sessions through a test service into the connected-users table and checks the
 * lines, their order and their cell texts. A test sets FService->Sessions, calls Remplir, then
 * reads the table either as a whole through Arbre, which flattens the tree into indented strings,
 * or as one record through Seule. A manual clock replaces the real one for the life of the
 * fixture, so that connection durations come out as exact texts.
 */
#include "console/pages/TableAffUtilisateursConnectes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/console/pages/ServiceInfosServeurEssai.h"

namespace {

using C = TypeColonneUtilisateurConnecte;
using G = TypeGenreApplicationVesk;

// The relay identifiers only have to differ from one another: sessions carrying the same one are
// expected under the same relay line.
const TGUID kRelaisA{"{AAAAAAAA-0000-0000-0000-000000000001}"};
const TGUID kRelaisB{"{BBBBBBBB-0000-0000-0000-000000000002}"};
const TGUID kRelaisC{"{CCCCCCCC-0000-0000-0000-000000000003}"};
const TGUID kIci{"{00000000-0000-0000-0000-000000000000}"};

// Builds a session authorised to modify, with a fresh IdSession so that two sessions of one user
// stay distinct. HeureConnexion, StrBase and StrVersion are left alone; a test that needs them
// assigns them afterwards. The user kinds 0, 1 and 2 are the ones expected below under
// "Administratif", "Enseignant" and "Vie scolaire".
TypeAffUtilisateurConnecte SessionTable(const TGUID& APasserelle, bool ADirecte, G AGenre,
                                        StringView AIdentite, StringView APoste,
                                        uint8_t AGenreUtilisateur = 1) {
  TypeAffUtilisateurConnecte s;
  s.IdentifiantPasserelle = APasserelle;
  s.ConnexionDirecte = ADirecte;
  s.GenreClient = AGenre;
  s.StrIdentite = AIdentite;
  s.Poste = APoste;
  s.GenreUtilisateur = AGenreUtilisateur;
  s.Statut = TypeStatutConnexion::AutoriseModif;
  s.IdSession = NouveauGuid();
  return s;
}

class TableAffUtilisateursConnectes : public ::testing::Test {
 protected:
  // Workstation first, then user: the expected trees of the relay test rest on this order, and a
  // test that needs another one sets its own columns.
  TableAffUtilisateursConnectes() { FTable->SetColonnesTri({C::TCUC_Poste, C::TCUC_NomUtil}); }
  // The destructor's body runs before the members are destroyed, so the table goes while the
  // service and the substituted clock still exist.
  ~TableAffUtilisateursConnectes() override { Detruire(FTable); }

  // The displayed lines, in order: two spaces per level, then the user text and the workstation.
  std::vector<std::string> Arbre() {
    std::vector<std::string> lignes;
    FTable->RecalculerVisibles();
    // Ranks run from 1 to the count inclusive. A rank is only a position; GetNumeroDuRang turns it
    // into the line number that GetPere and Contenu take.
    for (int32_t rang = 1; rang <= FTable->GetNombreLignes(); ++rang) {
      const uint32_t numero = FTable->GetNumeroDuRang(rang);
      std::string retrait;
      // Climbs to the root, where the parent's number is 0, adding two spaces per ancestor: a user
      // under a relay under a mode heading gets four.
      for (uint32_t pere = FTable->GetPere(numero); pere; pere = FTable->GetPere(pere))
        retrait += "  ";
      const TypeAffUtilisateurConnecte& ligne = *FTable->Contenu(numero);
      std::string texte = EnUtf8(Texte(ligne, C::TCUC_NomUtil));
      // A mode heading is put in brackets in place of a user text. Other lines add a workstation
      // only if they have one, so a relay line without a record of its own leaves nothing but its
      // indentation.
      if (ligne.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_mode)
        texte = "[" + EnUtf8(Texte(ligne, C::TCUC_Mode)) + "]";
      else if (!ligne.Poste.empty())
        texte += " @" + EnUtf8(ligne.Poste);
      lignes.push_back(retrait + texte);
    }
    return lignes;
  }
  static String Texte(const TypeAffUtilisateurConnecte& ALigne, C AColonne) {
    return ALigne.StrAffiche[static_cast<size_t>(AColonne)];
  }
  // The one line of a single session.
  TypeAffUtilisateurConnecte Seule(const TypeAffUtilisateurConnecte& ASession) {
    // Replaces all the sessions of the service by this one and returns a copy of the line, which
    // stays usable after the next fill. The count is checked with EXPECT, so a wrong count is
    // reported but does not stop the reading.
    FService->Sessions = {ASession};
    FTable->Remplir(FService.get());
    EXPECT_EQ(FTable->GetNombreLignes(), 1);
    return *FTable->Contenu(FTable->GetNumeroDuRang(1));
  }

  // The order of these members matters: the substitution refers to the clock and must be built
  // after it and destroyed before it, and the table is created once the manual clock is in place.
  THorlogeManuelle FHorloge{1000, 13'000'000'000'000};
  TSubstitutionHorloge FSubstitution{FHorloge};
  TAffichageListeUtilisateurConnecte* FTable = Creer<TAffichageListeUtilisateurConnecte>();
  IPtr<TServiceInfosServeurEssai> FService = CreerReference<TServiceInfosServeurEssai>();
};

// Two direct users, relay A carrying two users, relay B whose own record is missing with one,
// relay C reporting itself with nobody.
std::vector<TypeAffUtilisateurConnecte> SessionsDeDeuxRelais() {
  // Relay A's own record stands between its two users, Anne before it and Bruno after it, so the
  // grouping cannot rely on the relay's record arriving first.
  return {SessionTable(kRelaisB, false, G::GAI_Client, u"Zoé", u"p-b1", 2),
          SessionTable(kIci, true, G::GAI_Client, u"Marc", u"p-02", 0),
          SessionTable(kRelaisA, false, G::GAI_Client, u"Anne", u"p-a2", 1),
          SessionTable(kRelaisA, true, G::GAI_Vevezo, u"", u"relais-a", 0),
          SessionTable(kRelaisA, false, G::GAI_Client, u"Bruno", u"p-a1", 0),
          SessionTable(kIci, true, G::GAI_Client, u"Léa", u"p-01", 1),
          SessionTable(kRelaisC, true, G::GAI_Vevezo, u"", u"relais-c", 0)};
}

TEST_F(TableAffUtilisateursConnectes, UsersHangUnderTheirOwnRelayFlatAndGroupedByKind) {
  FService->Sessions = SessionsDeDeuxRelais();
  FTable->Remplir(FService.get());
  // A relay line's workstation sorts it; a missing direct record gives an empty relay line.
  EXPECT_EQ(Arbre(),
            (std::vector<std::string>{"", "  Zoé @p-b1", "Léa @p-01", "Marc @p-02",
                                      "Vevezo (2 connexions) @relais-a", "  Bruno @p-a1",
                                      "  Anne @p-a2", "Vevezo (aucune connexion) @relais-c"}));

  FTable->SetOrdonnerParMode(true);
  FTable->Remplir(FService.get());
  // Relay A is repeated under each mode where it has a user and still shows its total of 2
  // connections there. Relay C, which has no user, goes under the mode of its own record, kind 0.
  EXPECT_EQ(Arbre(), (std::vector<std::string>{
                         "[Administratif]", "  Marc @p-02", "  Vevezo (2 connexions) @relais-a",
                         "    Bruno @p-a1", "  Vevezo (aucune connexion) @relais-c", "[Enseignant]",
                         "  Léa @p-01", "  Vevezo (2 connexions) @relais-a", "    Anne @p-a2",
                         "[Vie scolaire]", "  ", "    Zoé @p-b1"}));

  // Refreshes while grouped, the sessions received in the same order and then reversed.
  const std::vector<std::string> groupe = Arbre();
  FTable->Remplir(FService.get());
  EXPECT_EQ(Arbre(), groupe);
  // No two neighbouring lines share both workstation and user, so the sort alone fixes their order
  // and the reversed reception must give the same tree.
  std::reverse(FService->Sessions.begin(), FService->Sessions.end());
  FTable->Remplir(FService.get());
  EXPECT_EQ(Arbre(), groupe);
}

TEST_F(TableAffUtilisateursConnectes, EachSortDirectionOrdersOnItsColumnThenTheUserAndTheDuration) {
  FService->Sessions = {SessionTable(kIci, true, G::GAI_Client, u"Claire", u"b", 1),
                        SessionTable(kIci, true, G::GAI_Client, u"Alain", u"b", 1),
                        SessionTable(kIci, true, G::GAI_Client, u"Bob", u"a", 0),
                        SessionTable(kIci, true, G::GAI_Client, u"Alain", u"c", 2)};
  // Dates count in days: 0.5 is twelve hours and 0.1 is 2 h 24 min, so the Alain at "c" has the
  // shorter connection.
  FService->Sessions[1].HeureConnexion = Maintenant() - 0.5;
  FService->Sessions[3].HeureConnexion = Maintenant() - 0.1;
  FTable->SetColonnesTri({C::TCUC_Mode});
  FTable->Remplir(FService.get());
  // Bob is of kind 0, Alain at "b" and Claire of kind 1, Alain at "c" of kind 2. The tie inside
  // kind 1 is settled by the user's name.
  EXPECT_EQ(Arbre(), (std::vector<std::string>{"Bob @a", "Alain @b", "Claire @b", "Alain @c"}));

  // Only the first direction is reversed: the modes come out backwards while Alain still precedes
  // Claire within theirs. Retrier reorders the lines already there, without another fill.
  FTable->SetSensTris(-1, 1);
  FTable->Retrier();
  EXPECT_EQ(Arbre(), (std::vector<std::string>{"Alain @c", "Alain @b", "Claire @b", "Bob @a"}));

  // Equal users: the shorter connection first.
  FTable->SetColonnesTri({C::TCUC_NomUtil});
  // The reversed direction outlives the change of column, hence Claire first, and the new order
  // shows without a call to Retrier. The two Alains still go by rising duration, 0.1 day before
  // 0.5.
  EXPECT_EQ(Arbre(), (std::vector<std::string>{"Claire @b", "Bob @a", "Alain @c", "Alain @b"}));
}

TEST_F(TableAffUtilisateursConnectes, ColumnTextsOfOneSession) {
  // One cell to check: Forme alters a default session before the fill, and Colonne names the cell
  // whose text must equal Attendu.
  struct Cas {
    const char* Nom;
    std::function<void(TypeAffUtilisateurConnecte&)> Forme;
    C Colonne;
    String Attendu;
    bool ServeurExclusif = false;
  };
  const TDateTime maintenant = Maintenant();
  // A duration of 1.125 days is one day plus 0.125 × 24 = 3 hours, written with no space after
  // "jour". The dash cases count positions from 1: in "ClientQOV20-" the dash is the 12th
  // character and the leading "Client" is dropped, while in "Qov2-" it is the 5th and the text is
  // kept whole.
  const std::vector<Cas> cas{
      {"a day and three hours", [&](auto& s) { s.HeureConnexion = maintenant - 1.125; },
       C::TCUC_DureeCnx, u"1 jour03:00:00"},
      {"two days", [&](auto& s) { s.HeureConnexion = maintenant - 2.5; }, C::TCUC_DureeCnx,
       u"2 jours12:00:00"},
      {"under a day", [&](auto& s) { s.HeureConnexion = maintenant - 0.25; }, C::TCUC_DureeCnx,
       u"06:00:00"},
      {"time unknown", [](auto&) {}, C::TCUC_DureeCnx, u"-"},
      {"not authorised",
       [&](auto& s) {
         // The connection time is known here, so the empty text comes from the status; an
         // authorised session without a time shows "-" instead.
         s.HeureConnexion = maintenant - 0.25;
         s.Statut = TypeStatutConnexion::DemandeConsult;
       },
       C::TCUC_DureeCnx, u""},
      {"empty identity", [](auto& s) { s.StrIdentite.clear(); }, C::TCUC_NomUtil,
       u"Non disponible"},
      {"http server",
       [](auto& s) {
         // The session still carries the identity "Léa": for this kind of client the product's
         // name takes its place in the user column.
         s.GenreClient = G::GAI_ServeurHttp;
         s.Produit = TypeProduitMorvane::PKW_QOV;
       },
       C::TCUC_NomUtil, u"QOV.net"},
      {"exclusive server", [](auto&) {}, C::TCUC_EtatCnx, u"En consultation temporaire", true},
      {"exclusive client", [](auto& s) { s.ModeExclusif = true; }, C::TCUC_EtatCnx,
       u"Connecté en mode usage exclusif", true},
      {"web service", [](auto& s) { s.GenreClient = G::GAI_ServiceWeb; }, C::TCUC_EtatCnx,
       u"Connecté"},
      {"consultation", [](auto& s) { s.Statut = TypeStatutConnexion::AutoriseConsult; },
       C::TCUC_EtatCnx, LibelleStatutConnexion(TypeStatutConnexion::AutoriseConsult), true},
      {"dash at 12", [](auto& s) { s.StrVersion = u"ClientQOV20-2024.1.0.5"; }, C::TCUC_Appli,
       u"QOV20-2024.1.0.5"},
      {"dash at 5", [](auto& s) { s.StrVersion = u"Qov2-2024.1"; }, C::TCUC_Appli, u"Qov2-2024.1"},
      {"mode of a teacher", [](auto&) {}, C::TCUC_Mode, u"Enseignant"},
      {"mode of a web service", [](auto& s) { s.GenreClient = G::GAI_ServiceWeb; }, C::TCUC_Mode,
       u"-"},
      {"archive",
       [](auto& s) {
         s.StrBase = u"12/03/2024";
         s.GenreBaseDemandee = GBD_BaseArchive;
       },
       C::TCUC_Base, u"Archive du 12/03/2024"},
      {"local base unnamed", [](auto& s) { s.GenreBaseDemandee = GBD_BaseLocaleClient; },
       C::TCUC_Base, u"Base locale au client"},
      {"base unnamed", [](auto&) {}, C::TCUC_Base, u"Non disponible"},
      {"published base",
       [](auto& s) {
         s.StrBase = u"Lycée";
         s.GenreBaseDemandee = GBD_BasePubliee;
       },
       C::TCUC_Base, u"Lycée"}};
  FTable->SetAfficherVersions(true);
  for (const Cas& un : cas) {
    SCOPED_TRACE(un.Nom);
    TypeAffUtilisateurConnecte session = SessionTable(kIci, true, G::GAI_Client, u"Léa", u"p");
    un.Forme(session);
    // Set for every case, including the false ones, so that an exclusive server does not carry
    // over into the next case.
    FService->ModeExclusif = un.ServeurExclusif;
    EXPECT_EQ(Texte(Seule(session), un.Colonne), un.Attendu);
  }
  TypeAffUtilisateurConnecte session = SessionTable(kIci, true, G::GAI_Client, u"Léa", u"p");
  // A version text without any product prefix must also be parsed into the numeric Version field;
  // a comparison result of 0 means equal.
  session.StrVersion = u"2024.1.0.5";
  EXPECT_EQ(TypeVersion::Comparer(Seule(session).Version, TypeVersion{2024, 1, 0, 5}), 0);
}

TEST_F(TableAffUtilisateursConnectes, AFailingServerLeavesWhatWasAddedAndNoServiceEmpties) {
  FService->Sessions = SessionsDeDeuxRelais();
  FTable->Remplir(FService.get());
  // Stops the test if nothing was filled, since the zero counts below would then prove nothing.
  ASSERT_GT(FTable->GetNombreLignes(), 0);
  // The service now raises inside Remplir. The exception must not reach the test, and the lines of
  // the earlier fill must be gone rather than kept.
  FService->Echec = true;
  FTable->Remplir(FService.get());
  EXPECT_EQ(FTable->GetNombreLignes(), 0);
  FService->Echec = false;
  // Fills the table again, so that the null service that follows has lines to remove.
  FTable->Remplir(FService.get());
  FTable->Remplir(nullptr);
  EXPECT_EQ(FTable->GetNombreLignes(), 0);
}

}  // namespace
