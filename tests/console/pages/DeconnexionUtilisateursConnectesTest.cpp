/*
 * Checks what happens to the selected rows of connected users: the question asked before a
 * disconnection, the sessions then closed, the menu caption and the information request. Rows are
 * built by Ligne and handed over as arrays of pointers, with kConsole marking the console's own
 * session. TActionDeconnexionEssai takes the place of the real action and stores the calls it
 * gets, which the tests compare with expected sessions, modes and workstation names.
 */
#include "console/pages/DeconnexionUtilisateursConnectes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

namespace {

using G = TypeGenreApplicationVesk;
using S = TypeStatutConnexion;

// Fixed, so that a row built with it is recognised as the console's own; the other rows get a
// fresh id from Ligne.
const TGUID kConsole{"{C0C0C0C0-0000-0000-0000-000000000001}"};

class TActionDeconnexionEssai final
    : public TImplemente<TObjetInterfacable, IActionAffichageUtilisateurConnecte> {
 public:
  TActionDeconnexionEssai() : TImplemente(true) {}
  void DeconnecterSession(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) override {
    // Deconnectees and Modes grow together: entry i of one belongs to entry i of the other.
    Deconnectees.push_back(AIdSession);
    Modes.push_back(AMode);
  }
  void SetObservateur(const IPtr<IActualisable>&) override {}
  TGUID GetIdSessionConsole() override { return kConsole; }
  void DemanderInfosClientsSelectionnes(const TypeSessionsClients& AClients) override {
    // One entry per call, not per client, which lets a test tell a single grouped request from
    // several.
    Demandes.push_back(AClients);
  }

  std::vector<TGUID> Deconnectees;
  std::vector<TypeModeDeconnexionApplicatif> Modes;
  std::vector<TypeSessionsClients> Demandes;
};

// The default session id is evaluated anew at each call, so rows built without one can be told
// apart. The displayed name is the same for all rows, which is why "Léa" turns up in the expected
// questions and captions, even for a relay or a server.
TypeAffUtilisateurConnecte Ligne(G AGenre, S AStatut, const TGUID& ASession = NouveauGuid()) {
  TypeAffUtilisateurConnecte ligne;
  ligne.GenreClient = AGenre;
  ligne.Statut = AStatut;
  ligne.IdSession = ASession;
  ligne.StrAffiche[static_cast<size_t>(TypeColonneUtilisateurConnecte::TCUC_NomUtil)] = u"Léa";
  return ligne;
}

TEST(DeconnexionUtilisateursConnectes, QuestionAndDisconnectionsByKindStatusAndSelection) {
  struct Cas {
    const char* Nom;
    std::vector<TypeAffUtilisateurConnecte> Lignes;
    std::optional<String> Question;
    std::vector<size_t> Deconnectees;  // indexes in Lignes, in call order
  };
  // A lone row that may not go raises no question, while a multiple selection is asked about even
  // if nothing in it can go. The single-user kind shows the same split: alone it is left out, yet
  // in the four-row case it is disconnected. There, rows 1 (the console's) and 2 (not authorised)
  // are skipped and the walk runs backwards, giving 3 then 0.
  const std::vector<Cas> cas{
      {"a client", {Ligne(G::GAI_Client, S::AutoriseModif)},
       u"Voulez-vous vraiment déconnecter l'utilisateur 'Léa' ?", {0}},
      {"a relay", {Ligne(G::GAI_Vevezo, S::AutoriseConsult)},
       u"Voulez-vous vraiment déconnecter le Vevezo ?", {0}},
      {"an http server", {Ligne(G::GAI_ServeurHttp, S::AutoriseModifRestreinte)},
       u"Voulez-vous vraiment déconnecter le Serveur HTTP ?", {0}},
      {"a web service", {Ligne(G::GAI_ServiceWeb, S::AutoriseModif)},
       u"Voulez-vous vraiment déconnecter le Service Web ?", {0}},
      {"a data exchange client", {Ligne(G::GAI_ClientEchangeData, S::AutoriseModif)},
       u"Voulez-vous vraiment déconnecter le VORNET Orlef.data ?", {0}},
      {"a single-user kind asks nothing", {Ligne(G::GAI_Monoposte, S::AutoriseModif)},
       std::nullopt, {}},
      {"a connection being asked for", {Ligne(G::GAI_Client, S::DemandeModif)}, std::nullopt, {}},
      {"the console's own session", {Ligne(G::GAI_Client, S::AutoriseModif, kConsole)},
       std::nullopt, {}},
      {"several, from the last, skipping the console's and the refused",
       {Ligne(G::GAI_Client, S::AutoriseModif), Ligne(G::GAI_Client, S::AutoriseModif, kConsole),
        Ligne(G::GAI_Client, S::NonAutorise), Ligne(G::GAI_Monoposte, S::AutoriseConsult)},
       u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?", {3, 0}},
      {"several of which none may go",
       {Ligne(G::GAI_Client, S::DemandeConsult), Ligne(G::GAI_Client, S::AutoriseModif, kConsole)},
       u"Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?", {}}};
  for (const Cas& un : cas) {
    SCOPED_TRACE(un.Nom);
    // Pointers into un.Lignes, valid because cas is const and outlives the loop.
    std::vector<const TypeAffUtilisateurConnecte*> lignes;
    for (const auto& ligne : un.Lignes) lignes.push_back(&ligne);
    // Both answers are tried on the same rows with a new action each time: the question must be
    // the same, and a no must disconnect nobody.
    for (const bool oui : {false, true}) {
      auto action = CreerReference<TActionDeconnexionEssai>();
      std::vector<String> questions;
      DeconnecterLignes(
          lignes, kConsole,
          [&](StringView AQuestion) {
            questions.emplace_back(AQuestion);
            return oui;
          },
          *action);
      // Comparing whole vectors also catches a question asked twice, or asked where none is
      // expected.
      EXPECT_EQ(questions, un.Question ? std::vector<String>{*un.Question} : std::vector<String>{});
      std::vector<TGUID> attendues;
      // Turns row indexes into session ids; after a no, attendues stays empty.
      if (oui)
        for (const size_t i : un.Deconnectees) attendues.push_back(un.Lignes[i].IdSession);
      EXPECT_EQ(action->Deconnectees, attendues);
      for (const auto mode : action->Modes) EXPECT_EQ(mode, MDA_DeconnexionParAdministrateur);
    }
  }
}

TEST(DeconnexionUtilisateursConnectes, MenuCaptionFollowsTheKindAndIsEnabledOnlyForWhatMayGo) {
  bool actif = false;
  const auto relais = Ligne(G::GAI_Vevezo, S::AutoriseModif);
  const auto http = Ligne(G::GAI_ServeurHttp, S::AutoriseModif);
  const auto console = Ligne(G::GAI_Client, S::AutoriseModif, kConsole);
  // One array slot, repointed for each single-row check below.
  const TypeAffUtilisateurConnecte* un[] = {&relais};
  EXPECT_EQ(LibelleMenuDeconnexion(un, kConsole, actif), u"Déconnecter le Léa");
  EXPECT_TRUE(actif);
  un[0] = &http;
  EXPECT_EQ(LibelleMenuDeconnexion(un, kConsole, actif), u"Déconnecter Léa");
  un[0] = &console;
  EXPECT_EQ(LibelleMenuDeconnexion(un, kConsole, actif), u"Déconnecter l'utilisateur Léa");
  EXPECT_FALSE(actif);
  // Two rows of the console itself still enable the entry, although one such row alone disables
  // it: with several rows the caption and state don't depend on what they are. actif was false
  // just before, so the true below was written by this call.
  const TypeAffUtilisateurConnecte* deux[] = {&console, &console};
  EXPECT_EQ(LibelleMenuDeconnexion(deux, kConsole, actif),
            u"Déconnecter les utilisateurs sélectionnés");
  EXPECT_TRUE(actif);
}

TEST(DeconnexionUtilisateursConnectes, InformationRequestsCarryTheWorkstationCutBeforeItsColon) {
  // The character before the colon goes too, whatever it is: "PC-LEA :4711" has its colon at index
  // 7 and keeps 6 characters, "ab:1" keeps only "a". When that would leave nothing, as in "a:1" or
  // ":1", the text stays whole.
  for (const auto& [poste, nom] : std::vector<std::pair<String, String>>{
           {u"PC-LEA :4711", u"PC-LEA"},
           {u"ab:1", u"a"},
           {u"a:1", u"a:1"},
           {u":1", u":1"},
           {u"sans deux-points", u"sans deux-points"},
           {u"", u""}})
    EXPECT_EQ(NomPosteClient(poste), nom) << EnUtf8(poste);

  auto action = CreerReference<TActionDeconnexionEssai>();
  DemanderInfosClients({}, *action);
  EXPECT_TRUE(action->Demandes.empty()) << "no row selected: nothing sent";
  auto a = Ligne(G::GAI_Client, S::AutoriseModif);
  a.Poste = u"PC-A :1";
  auto b = Ligne(G::GAI_Client, S::DemandeModif);
  b.Poste = u"PC-B";
  // The null entry in the middle must be passed over without leaving a gap: two clients are
  // expected, in row order. The second row is still asking for its connection, which doesn't keep
  // it out of an information request.
  const TypeAffUtilisateurConnecte* lignes[] = {&a, nullptr, &b};
  DemanderInfosClients(lignes, *action);
  // Asserted, not just expected, because Demandes[0] is read next.
  ASSERT_EQ(action->Demandes.size(), 1u);
  const TypeSessionsClients& clients = action->Demandes[0];
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_EQ(clients[0].IdSession, a.IdSession);
  EXPECT_EQ(clients[0].NomPoste, u"PC-A");
  EXPECT_EQ(clients[1].NomPoste, u"PC-B");
}

}  // namespace
