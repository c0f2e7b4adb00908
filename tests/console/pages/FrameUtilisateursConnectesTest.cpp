/*
 * Runs the console's connected-users frame against a scripted server service and checks what it
 * shows and asks for. The fixture gives the service four sessions, puts the frame on a form and
 * hands it an action that forwards its requests to that same service. The tests change the session
 * list or the grouping button, refresh, and compare row texts, row counts, menu captions and
 * recorded calls. A second fixture adds a clock moved by hand, so the deferred resize has run
 * before column widths are measured on two screens.
 */
#include "console/pages/FrameUtilisateursConnectes.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/pages/ServiceInfosServeurEssai.h"

namespace {

using G = TypeGenreApplicationVesk;

// Shared by the relay's own session and the two clients that come through it; this common gateway
// is what ties the three together in the list.
const TGUID kRelais{"{AAAAAAAA-0000-0000-0000-000000000001}"};

// The page's action as the relay's page gives it: calls through the server's account, then
// refreshes the page.
class TActionPageEssai final
    : public TImplemente<TObjetInterfacable, IActionAffichageUtilisateurConnecte> {
 public:
  // The service is kept by reference and has to outlive this object. The fixture holds it in
  // FService, declared before FAction, so that FAction's reference is released first.
  TActionPageEssai(IServiceInfosServeur& AService, const TGUID& ASessionConsole)
      : TImplemente(true), FService(AService), FSessionConsole(ASessionConsole) {}
  // The call comes before the refresh, so the refreshed page reads the sessions as the call left
  // them. Without an observer the disconnection is still sent and no refresh follows.
  void DeconnecterSession(const TGUID& AIdSession, TypeModeDeconnexionApplicatif AMode) override {
    FService.DeconnecterClientConnecte(AIdSession, AMode);
    if (Observateur) Observateur->Actualiser();
  }
  void SetObservateur(const IPtr<IActualisable>& AObservateur) override {
    Observateur = AObservateur;
  }
  // Lets the page recognise the session it runs in: the fixture passes the id of the fourth
  // session, the one whose disconnect item the tests expect greyed.
  TGUID GetIdSessionConsole() override { return FSessionConsole; }
  void DemanderInfosClientsSelectionnes(const TypeSessionsClients& AClients) override {
    FService.DemanderInfosClients(AClients);
  }
  IPtr<IActualisable> Observateur;

 private:
  IServiceInfosServeur& FService;
  TGUID FSessionConsole;
};

// Builds one session as the server would report it. The id is new at each call, so sessions with
// the same gateway stay distinct and the disconnection test can erase exactly one by IdSession.
TypeAffUtilisateurConnecte SessionPage(const TGUID& APasserelle, bool ADirecte, G AGenre,
                                       StringView AIdentite, StringView APoste,
                                       uint8_t AGenreUtil) {
  TypeAffUtilisateurConnecte s;
  s.IdentifiantPasserelle = APasserelle;
  s.ConnexionDirecte = ADirecte;
  s.GenreClient = AGenre;
  s.StrIdentite = AIdentite;
  s.Poste = APoste;
  s.GenreUtilisateur = AGenreUtil;
  s.Statut = TypeStatutConnexion::AutoriseModif;
  s.IdSession = NouveauGuid();
  s.StrBase = u"Lycée Jean Moulin";
  s.GenreBaseDemandee = GBD_BasePubliee;
  return s;
}

class FrameUtilisateursConnectes : public TFichesConsoleEssai {
 protected:
  FrameUtilisateursConnectes() {
    // One direct session of the relay, two clients behind it (same gateway, not direct) and one
    // direct session with a null gateway. The "Vevezo (2 connexions)" expected by the tests counts
    // the two clients, not the relay's own session; dropping one client gives "(1 connexion)".
    FService->Sessions = {
        SessionPage(kRelais, true, G::GAI_Vevezo, u"", u"relais-qov :49600", 0),
        SessionPage(kRelais, false, G::GAI_Client, u"Léa Martin", u"PC-LEA :50112", 1),
        SessionPage(kRelais, false, G::GAI_Client, u"Marc Petit", u"PC-MARC :50113", 0),
        SessionPage({}, true, G::GAI_Client, u"<b>admin</b>", u"CONSOLE :50001", 0)};
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 760, 260);
    FFrame =
        CreerComposant<TFrameUtilisateurConnecte>(FFiche, IPtr<IServiceInfosServeur>(FService));
    FFrame->SetParent(FFiche);
    FFrame->SetAlign(alClient);
    // The id is read from the list just filled, so this has to stay after the assignment of
    // Sessions. Index 3 is the "<b>admin</b>" entry, which thereby becomes the console's own
    // session.
    FAction = CreerReference<TActionPageEssai>(*FService, FService->Sessions[3].IdSession);
    FFrame->SetAction(IPtr<IActionAffichageUtilisateurConnecte>(FAction));
  }

  // The user texts of the rows, in order.
  std::vector<std::string> Utilisateurs() const {
    std::vector<std::string> textes;
    // Row ranks start at 1 and include the last one. Group heading rows are read too and give an
    // empty text, which is how the tests see them.
    for (int32_t rang = 1; rang <= FFrame->GetTableAff().GetNombreLignes(); ++rang)
      textes.push_back(EnUtf8(FFrame->LigneDuRang(rang)->StrAffiche[static_cast<size_t>(
          TypeColonneUtilisateurConnecte::TCUC_NomUtil)]));
    return textes;
  }
  // Selects the rows whose user text is one of ATextes.
  void Selectionner(std::initializer_list<std::string> ATextes) {
    TKzSkinListe& liste = *FFrame->GetListeConnections();
    // Clearing first makes the result depend on ATextes alone. Index i of the texts is row i + 1.
    // A text borne by several rows, such as the relay's when grouped, selects each of them, and a
    // text found nowhere selects nothing.
    liste.ViderSelection();
    const std::vector<std::string> textes = Utilisateurs();
    for (size_t i = 0; i < textes.size(); ++i)
      for (const std::string& texte : ATextes)
        if (textes[i] == texte) liste.SelectionnerLigne(static_cast<uint32_t>(i + 1));
  }
  // The pop-up menu's captions, built as before it shows, and the enabled state of the first.
  std::vector<std::string> Menu(bool* APremierActif = nullptr) {
    // The items depend on the selection at this moment, so select first. The frame's own builder
    // is called directly, without popping the menu up.
    FFrame->ConstruireMenu(nullptr);
    TMenuItem* racine = FFrame->GetListeConnections()->GetPopupMenu()->GetItems();
    std::vector<std::string> libelles;
    for (int32_t i = 0; i < racine->GetCount(); ++i)
      libelles.push_back(EnUtf8(racine->GetItems(i)->Caption));
    // The caller's flag is left as it was when the menu comes out empty.
    if (APremierActif && racine->GetCount() > 0) *APremierActif = racine->GetItems(0)->Enabled;
    return libelles;
  }
  // AItem counts from 0 in the items built by the last call of Menu, which therefore has to come
  // first. The handler is called directly, so the item's Enabled state plays no part here.
  void Cliquer(int32_t AItem) {
    TMenuItem* item = FFrame->GetListeConnections()->GetPopupMenu()->GetItems()->GetItems(AItem);
    item->OnClick(item);
  }

  // Created by its initializer, before the constructor's body runs, because that body fills
  // Sessions and passes the service to the frame.
  IPtr<TServiceInfosServeurEssai> FService = CreerReference<TServiceInfosServeurEssai>();
  IPtr<TActionPageEssai> FAction;
  TForm* FFiche = nullptr;
  TFrameUtilisateurConnecte* FFrame = nullptr;
  // Records the messages the page shows and supplies the answer set in Service->Reponse, so a
  // confirmation needs nobody to click.
  TEnregistrementMessagesEssai FMessages;
};

TEST_F(FrameUtilisateursConnectes, GrabbedFlatAndGroupedByKindTheConsolesSessionGreyed) {
  // The service lists the relay first and the admin last, yet the rows come out in another order:
  // the frame arranges them itself, with the two clients right after their relay.
  EXPECT_EQ(Utilisateurs(), (std::vector<std::string>{"<b>admin</b>", "Vevezo (2 connexions)",
                                                      "Léa Martin", "Marc Petit"}));
  Capturer(*FFiche, "utilisateurs-connectes-plat", 96);
  Selectionner({"Léa Martin"});
  Capturer(*FFiche, "utilisateurs-connectes-session-console", 96);

  TKzSkinListeBoutonImage* bouton = FFrame->GetListeConnections()->GetBoutonInterne(bCumulEnListe);
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->GetHint(), u"Ordonner par mode de connexion");
  // The button's state is set before its handler runs; the tests pair a pressed button with the
  // grouped list and a released one with the flat list.
  bouton->SetDown(true);
  FFrame->ListeConnectionsBoutonFamillesClick(bouton);
  // Two groups, each opened by a heading with an empty user text. Marc (user kind 0) and Léa (kind
  // 1) fall into different groups, so the relay's row is repeated above each, still counting both
  // clients: 2 headings + 4 rows + 1 repeat = 7.
  EXPECT_EQ(Utilisateurs(),
            (std::vector<std::string>{"", "<b>admin</b>", "Vevezo (2 connexions)", "Marc Petit", "",
                                      "Vevezo (2 connexions)", "Léa Martin"}));
  Capturer(*FFiche, "utilisateurs-connectes-par-mode", 96);
}

TEST_F(FrameUtilisateursConnectes, RefreshesWhileGroupedByKindShowEachUserOnce) {
  TKzSkinListeBoutonImage* bouton = FFrame->GetListeConnections()->GetBoutonInterne(bCumulEnListe);
  ASSERT_NE(bouton, nullptr);
  bouton->SetDown(true);
  FFrame->ListeConnectionsBoutonFamillesClick(bouton);
  const std::vector<std::string> groupee = Utilisateurs();
  // Two rounds, because the second one starts from a list that a grouped refresh has already
  // rebuilt; rows added without removing the old ones would show here.
  for (int refresh = 1; refresh <= 2; ++refresh) {
    FFrame->Actualiser();
    EXPECT_EQ(Utilisateurs(), groupee) << "refresh " << refresh;
    // The list control counts one row more than there are user rows: 7 texts give 8.
    EXPECT_EQ(FFrame->GetListeConnections()->GetRowCount(),
              static_cast<int32_t>(groupee.size()) + 1)
        << "refresh " << refresh;
  }
  // Back to the flat list, which must hold neither headings nor the repeated relay row after a
  // refresh. It also leaves the button released, so the click made during the call below really
  // changes the mode.
  bouton->SetDown(false);
  FFrame->ListeConnectionsBoutonFamillesClick(bouton);
  FFrame->Actualiser();
  EXPECT_EQ(Utilisateurs(), (std::vector<std::string>{"<b>admin</b>", "Vevezo (2 connexions)",
                                                      "Léa Martin", "Marc Petit"}));

  // The grouping button clicked while a periodic refresh waits for the server: its own refresh
  // runs inside the first one's call.
  FService->PendantAppel = [&] {
    bouton->SetDown(true);
    FFrame->ListeConnectionsBoutonFamillesClick(bouton);
  };
  FFrame->Actualiser();
  // The outer refresh resumes once the inner one has already filled the list. The result has to be
  // the seven grouped rows once, neither the flat list nor the rows of both passes added up.
  EXPECT_EQ(Utilisateurs(), groupee);
  EXPECT_EQ(FFrame->GetListeConnections()->GetRowCount(), static_cast<int32_t>(groupee.size()) + 1);
}

TEST_F(FrameUtilisateursConnectes, AUserDisconnectedOnYesLeavesTheNextRefresh) {
  Selectionner({"Léa Martin"});
  bool actif = false;
  EXPECT_EQ(Menu(&actif), (std::vector<std::string>{"Déconnecter l'utilisateur Léa Martin",
                                                    "Demander infos clients sélectionnés"}));
  EXPECT_TRUE(actif);
  // Copied before the click, since the entry itself is erased further down.
  const TGUID lea = FService->Sessions[1].IdSession;
  // The server drops the session it is told to disconnect.
  FMessages.Service->Reponse = mrYes;
  Cliquer(0);
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  EXPECT_EQ(FMessages.Messages()[0],
            "|Voulez-vous vraiment déconnecter l'utilisateur 'Léa Martin' ?");
  ASSERT_EQ(FService->Deconnexions.size(), 1u);
  EXPECT_EQ(FService->Deconnexions[0].IdSession, lea);
  EXPECT_EQ(FService->Deconnexions[0].Mode, MDA_DeconnexionParAdministrateur);
  // The session is taken out of the scripted list here by the test; the frame only learns of it at
  // the next Actualiser, where the relay's count drops to 1 and its label turns singular.
  std::erase_if(FService->Sessions, [&](const auto& s) { return s.IdSession == lea; });
  FFrame->Actualiser();
  EXPECT_EQ(Utilisateurs(),
            (std::vector<std::string>{"<b>admin</b>", "Vevezo (1 connexion)", "Marc Petit"}));

  Selectionner({"<b>admin</b>"});
  Menu(&actif);
  EXPECT_FALSE(actif) << "the console's own session";
  // Goes round the greyed menu item by calling the deletion handler directly: the frame has to
  // refuse its own session there too, so the count stays at the single earlier disconnection.
  FFrame->ListeConnectionsSurSuppression(nullptr);
  EXPECT_EQ(FService->Deconnexions.size(), 1u);
}

TEST_F(FrameUtilisateursConnectes, InformationAskedWithTheWorkstationCutAndPlainTextHints) {
  // With two rows selected the disconnect caption turns plural and names nobody. The console's own
  // session may be part of an information request, unlike a disconnection.
  Selectionner({"Marc Petit", "<b>admin</b>"});
  EXPECT_EQ(Menu(), (std::vector<std::string>{"Déconnecter les utilisateurs sélectionnés",
                                              "Demander infos clients sélectionnés"}));
  Cliquer(1);
  ASSERT_EQ(FService->DemandesInfos.size(), 1u);
  std::vector<std::string> postes;
  for (const TypeSessionClient& client : FService->DemandesInfos[0])
    postes.push_back(EnUtf8(client.NomPoste));
  // Sorted so that the check does not depend on the order of the request. "CONSOLE :50001" is
  // expected as "CONSOLE" and "PC-MARC :50113" as "PC-MARC": the port and the space before it are
  // gone.
  std::sort(postes.begin(), postes.end());
  EXPECT_EQ(postes, (std::vector<std::string>{"CONSOLE", "PC-MARC"}));

  String hint;
  int32_t largeur = 0;
  FFrame->ListeConnectionsSurAccederHint(nullptr, 0, 1, u"TCUC_NomUtil", largeur, hint);
  // The identity contains markup characters, which must arrive escaped so that the hint shows them
  // as text instead of reading them as bold.
  EXPECT_EQ(hint, u"&lt;b&gt;admin&lt;/b&gt;");
  String fantome;
  FFrame->ListeConnectionsSurAccederInfoFantome(nullptr, 0, 0, fantome);
  EXPECT_FALSE(fantome.empty());
  FFrame->GetListeConnections()->ViderSelection();
  // The same variable is passed again while it still holds the earlier text, so this also proves
  // that the handler overwrites it when nothing is selected.
  FFrame->ListeConnectionsSurAccederInfoFantome(nullptr, 0, 0, fantome);
  EXPECT_EQ(fantome, u"???");
}

// The page's loop timers on a clock the test moves: the post-resize comes when the test says.
class FrameUtilisateursConnectesHorloge : public THorlogeBoucleEssai,
                                          public FrameUtilisateursConnectes {
 protected:
  // The form moved to the screen of ADpi, its post-resize run, then grabbed.
  void AfficherA(int32_t ADpi, const std::string& ANom) {
    // The left edge chooses the screen: 100 for 96 dpi, and 2100 for whatever other value is
    // passed. The check of GetCurrentPPI below confirms that the form landed on the screen meant.
    FFiche->SetLeft(ADpi == 96 ? 100 : 2100);
    FFiche->Show();
    Application()->ProcessMessages();
    // The pending messages are handled first and the clock moved afterwards, so that the
    // post-resize is run before anything is measured or captured.
    Attendre(20);
    ASSERT_EQ(FFiche->GetCurrentPPI(), ADpi);
    const std::string nom = ANom + "-" + std::to_string(ADpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / nom).u16string())));
  }
  // The shared columns reach the list's right edge: no blank strip after the last one.
  void VerifierColonnesRemplissent() const {
    TKzSkinListe& liste = *FFrame->GetListeConnections();
    // Starts from the width that belongs to no column and adds columns 1 to the last, giving the
    // place where the last column ends.
    int32_t colonnes = liste.GetLargeurHorsColonnes();
    for (int32_t c = 1; c <= liste.GetNombreColonnes(); ++c)
      colonnes += liste.GetLargeurColonneNumero(c);
    EXPECT_EQ(liste.GetWidth(), FFrame->GetWidth());
    // The sum may fall short by at most one pixel a column, which leaves room for rounding, and
    // may not exceed the list: with 5 columns in a width of 600, 595 to 600 pass.
    EXPECT_GE(colonnes, liste.GetWidth() - liste.GetNombreColonnes());
    EXPECT_LE(colonnes, liste.GetWidth());
  }
};

// Sized before its window exists, first shown on either screen, then moved to the other one.
TEST_F(FrameUtilisateursConnectesHorloge, TheColumnsFillTheListAtEitherDpiAndAfterADpiChange) {
  // The same form goes through the steps in order, so the first show is at 144 dpi and both
  // directions of change follow. The last two share a capture name, which the dpi added by
  // AfficherA keeps apart.
  const struct {
    int32_t Dpi;
    const char* Capture;
  } etapes[] = {{144, "utilisateurs-connectes-colonnes-premier"},
                {96, "utilisateurs-connectes-colonnes-changement"},
                {144, "utilisateurs-connectes-colonnes-changement"}};
  for (const auto& e : etapes) {
    // The same checks run at each step; the trace tells which one failed.
    SCOPED_TRACE(e.Capture + std::to_string(e.Dpi));
    AfficherA(e.Dpi, e.Capture);
    VerifierColonnesRemplissent();
  }
}

}  // namespace
