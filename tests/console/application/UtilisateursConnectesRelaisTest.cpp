// The connected users' page against the live relay linked to the stand-in main server: product
// clients logged in through the relay, deconnectee from the page, asked for their information.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "console/application/ActionUtilisateursConnectesAS.h"
#include "console/pages/DeconnexionUtilisateursConnectes.h"
#include "console/pages/FrameUtilisateursConnectes.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace UtilisateursConnectesRelaisEssai {

// Checks the page from both ends: Utilisateurs reads what the frame displays, Journal reads the
// calls written to appels.txt in the relay context's folder. The test compares the two after each
// action, so a row that vanished without a call being made would still fail.
class UtilisateursConnectesRelais : public RelaisLogueEssai {
 protected:
  // The user texts of the page's rows, in order.
  std::vector<std::string> Utilisateurs(TFrameUtilisateurConnecte& AFrame) {
    std::vector<std::string> textes;
    // Ranks start at 1 and the last one is included: with two clients, ranks 1 to 3 give the
    // group's row and then one row for each session.
    for (int32_t rang = 1; rang <= AFrame.GetTableAff().GetNombreLignes(); ++rang)
      textes.push_back(EnUtf8(AFrame.LigneDuRang(rang)->StrAffiche[static_cast<size_t>(
          TypeColonneUtilisateurConnecte::TCUC_NomUtil)]));
    return textes;
  }
  static std::string Journal(const std::string& AContexte) {
    // Opened again at each call, so lines written since the last reading are seen. A file that
    // cannot be opened gives an empty text, and the searches in it then fail.
    std::ifstream fichier(RacineTests() / AContexte / "appels.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(fichier), {});
  }
};

TEST_F(UtilisateursConnectesRelais, TwoClientsListedOneDisconnectedTheOtherAskedForItsInformation) {
  const std::string contexte = "page-utilisateurs-connectes";
  TRelaisAdministreEssai relais(contexte);
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  std::vector<std::unique_ptr<TProgrammeEnfantEssai>> clients;
  for (int i = 0; i < 2; ++i) {
    // Both clients use the same login, which is why the page later groups them as two connections
    // of one user.
    clients.push_back(relais.Processus().Client(
        {"--login", kLoginClientEssai + ":" + kMotDePasseClientEssai, "--attendre"}));
    std::vector<std::string> lignes;
    // A line that does not come within the delay is not added, and the size check stops the test
    // before lignes[1] and lignes[2] are read.
    for (int l = 0; l < 3; ++l)
      if (const auto ligne = clients.back()->LireLigne(kDelaiMs)) lignes.push_back(*ligne);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_TRUE(nlohmann::json::parse(lignes[1], nullptr, false).value("ok", false)) << lignes[1];
    EXPECT_EQ(lignes[2], R"({"attente":true})");
  }
  IPtr<IInterlocuteur> serveurPrincipal;
  // The relay's link to the main server may not be up yet, so the interlocutor is polled for.
  ASSERT_TRUE(AttendreQue([&] {
    return FServeur->GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal) && serveurPrincipal;
  }));
  // The main server's services loaded as the relay's page will have them.
  if (!serveurPrincipal->ProxiesCharges()) serveurPrincipal->ChargerProxies(nullptr);
  const auto service = serveurPrincipal->GetListeProxies().TryGetService<IServiceInfosServeur>();
  ASSERT_NE(service, nullptr);

  TEnregistrementMessagesEssai messages;
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 100, 760, 260);
  auto* frame = CreerComposant<TFrameUtilisateurConnecte>(fiche, service);
  frame->SetParent(fiche);
  frame->SetAlign(alClient);
  frame->SetAction(CreerReference<IActionAffichageUtilisateurConnecte,
                                  TActionUtilisateursConnectesAS>(*FServeur));
  const std::string eleve = kLoginClientEssai;
  // Rank 1 is the group's row with its count; ranks 2 and 3 are the sessions.
  ASSERT_EQ(Utilisateurs(*frame), (std::vector<std::string>{"Vevezo (2 connexions)", eleve, eleve}))
      << Journal(contexte);

  TKzSkinListe& liste = *frame->GetListeConnections();
  liste.SelectionnerLigne(2);
  frame->ConstruireMenu(nullptr);
  TMenuItem* menu = liste.GetPopupMenu()->GetItems();
  ASSERT_EQ(menu->GetCount(), 2);
  EXPECT_EQ(menu->GetItems(0)->Caption, u"Déconnecter l'utilisateur " + DepuisUtf8(eleve));
  // Copied before the click: the row goes with its session, and rank 2 then holds the other
  // client.
  const TGUID deconnectee = frame->LigneDuRang(2)->IdSession;
  // The scripted answer has to be in place before OnClick. The log is read right after it without
  // waiting, so the call must have been made by the time the handler returns.
  messages.Service->Reponse = mrYes;
  menu->GetItems(0)->OnClick(menu->GetItems(0));
  EXPECT_NE(Journal(contexte).find("DeconnecterClientConnecte " + deconnectee.TexteUtf8() + " 1\n"),
            std::string::npos)
      << Journal(contexte);
  EXPECT_EQ(Utilisateurs(*frame), (std::vector<std::string>{"Vevezo (1 connexion)", eleve}));

  // The remaining client has moved up from rank 3 to rank 2; the old selection is cleared so that
  // this row alone is selected.
  liste.ViderSelection();
  liste.SelectionnerLigne(2);
  const TypeAffUtilisateurConnecte reste = *frame->LigneDuRang(2);
  frame->ListeConnectionsSurDemanderInfosClients(nullptr);
  const std::string poste = EnUtf8(NomPosteClient(reste.Poste));
  EXPECT_EQ(poste, "poste-" + eleve);
  // The session and the workstation's name must both match the row, and the closing newline rules
  // out a longer name.
  EXPECT_NE(Journal(contexte).find("DemanderInfosClients " + reste.IdSession.TexteUtf8() + " " +
                                   poste + "\n"),
            std::string::npos)
      << Journal(contexte);
  for (const auto& client : clients) client->FermerEntree();
}

}  // namespace UtilisateursConnectesRelaisEssai
