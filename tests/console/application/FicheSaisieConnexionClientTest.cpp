/*
 * Tests the form that takes a server's host, port and description, typed by hand or filled from
 * the UDP search form. The first and last tests work on a form built by the fixture, set its edits
 * and call its handlers directly. The middle one runs the modal SaisirConnexion with two queued
 * steps: one opens the search from the form, the other picks a server in it, which closes both.
 * The server picked is remembered by the form until the host or port no longer matches it.
 */
#include "console/application/FicheSaisieConnexionClient.h"

#include <gtest/gtest.h>

#include "console/application/FicheRechercheServeurParUDP.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"

namespace {

// 49600 serves as the refused port in the first test; 49700, used for the relay found by the
// search, lies outside the list.
const std::vector<uint16_t> kPortsInterdits{49300, 49400, 49500, 49600};

class FicheSaisieConnexionClient : public TRechercheUDPEssai {
 protected:
  // Accepts all products and kinds of the test set, so the filters hide no answer here.
  TypeFiltresRechercheUDP Filtres() const { return {3, TousProduitsEssai(), TousGenresEssai()}; }
  TFicheSaisieConnexionClient* Fiche(StringView AHote, uint16_t APort, StringView ADescription) {
    auto* fiche = CreerComposant<TFicheSaisieConnexionClient>(Application());
    fiche->Initialiser(*FInformation, TypeParametresRechercheUDPClient::Create(55200),
                       TypeParametresRechercheUDPClient::Create(55200), true, Filtres(),
                       kPortsInterdits, true, AHote, APort, ADescription);
    fiche->Show();
    return fiche;
  }
};

TEST_F(FicheSaisieConnexionClient, AForbiddenPortKeepsValiderOffAndIsNamedWhenLeft) {
  TFicheSaisieConnexionClient* fiche = Fiche(u"relais.lycee.fr", 8000, u"Lycée");
  EXPECT_EQ(fiche->GetCaption(), u"Modifier le serveur");
  EXPECT_EQ(fiche->LabelExplications->GetCaption(),
            u"Saisissez les paramètres de connexion directe au serveur :");
  EXPECT_EQ(fiche->LabelRechercherServeurUDP->GetCaption(),
            u"Recherchez un serveur si vous êtes sur le réseau d'un établissement");
  // The button sits 10 pixels after the label's right edge, whatever width the caption takes.
  EXPECT_EQ(fiche->BtnRechercherServeurUDP->GetLeft(),
            fiche->LabelRechercherServeurUDP->GetLeft() +
                fiche->LabelRechercherServeurUDP->GetWidth() + 10);
  EXPECT_TRUE(fiche->BtnValider->GetEnabled());
  Capturer(*fiche, "saisie-connexion-client", 96);
  // Each refused row has a single fault: a forbidden port, a blank host, a blank port, an empty
  // description, a port that is not a number. The last row is valid once trimmed and shows the
  // button coming back on.
  struct TCas {
    const char16_t* Hote;
    const char16_t* Port;
    const char16_t* Description;
    bool Active;
  } cas[] = {
      {u"relais.lycee.fr", u"49600", u"Lycée", false}, {u"  ", u"8000", u"Lycée", false},
      {u"relais.lycee.fr", u" ", u"Lycée", false},     {u"relais.lycee.fr", u"8000", u"", false},
      {u"relais.lycee.fr", u"abc", u"Lycée", false},   {u" 10.0.0.1 ", u" 8000 ", u"Lycée", true},
  };
  for (const TCas& c : cas) {
    fiche->EditNomDHote->SetText(c.Hote);
    fiche->EditPort->SetText(c.Port);
    fiche->EditDescription->SetText(c.Description);
    fiche->SaisieChange(nullptr);
    EXPECT_EQ(fiche->BtnValider->GetEnabled(), c.Active) << EnUtf8(c.Port);
  }
  fiche->EditPort->SetText(u"49600");
  FMessages.clear();
  // While typing, a forbidden port only keeps the button off; the message comes when the field is
  // left.
  fiche->EditPortExit(nullptr);
  EXPECT_EQ(FMessages,
            std::vector<std::string>{"message Le port 49600 n'est pas autorisé dans ce contexte"});
}

TEST_F(FicheSaisieConnexionClient, AServerPickedBySearchClosesWithOkAndKeepsTheDescription) {
  TEnvoiHostServeurAncien relais = DescriptionRelaisEssai(u"relais.lycee.fr", 49700);
  // The console's own version and country, so that the search form lets this relay be picked.
  relais.FVersion = FInformation->GetVersionApplication();
  relais.FPaysDeDistribution = FInformation->GetPaysDistribution();
  // This click opens the search form modally and returns once it is closed, so the next step runs
  // inside it, two modal loops deep.
  Plus([] { FicheOuverte<TFicheSaisieConnexionClient>()->BtnRechercherServeurUDPClick(nullptr); });
  Plus([&] {
    TFicheRechercheServeurParUDP* recherche = FicheOuverte<TFicheRechercheServeurParUDP>();
    ASSERT_NE(recherche, nullptr);
    EXPECT_TRUE(recherche->ListeServeursUDP->GetListe()->GetInfoColonneAffichee(3) != nullptr)
        << "the column of the database's name";
    TAdresseSocket source;
    ChaineEnAdresseSocket(u"192.0.2.7", kFamilleIPv4, source);
    // Hands the answer straight to the search with a made-up source address, so nothing has to
    // travel over the network.
    recherche->Recherche().TraiterReponse(ReponseEssai(relais), source);
    recherche->Selectionner(0);
    // Selectionner counts servers from 0, while EditerLigne counts grid rows, where row 0 is the
    // header: both calls mean the first server.
    recherche->EditerLigne(1);
  });
  // Host, port and kind start with values other than the relay's, so finding the relay's
  // afterwards proves that they were written.
  TypeParametresRechercheUDPClient parametres = TypeParametresRechercheUDPClient::Create(55200);
  String hote = u"ancien.lycee.fr", description = u"Lycée Jean Moulin";
  uint16_t port = 8000;
  TypeProduitMorvane genre = TypeProduitMorvane::PKW_NONASSIGNE;
  EXPECT_TRUE(TFicheSaisieConnexionClient::SaisirConnexion(
      *FInformation, parametres, TypeParametresRechercheUDPClient::Create(55200), true, Filtres(),
      kPortsInterdits, hote, port, description, genre));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(hote, u"relais.lycee.fr");
  EXPECT_EQ(port, 49700);
  // The description given was not empty, so the search result did not replace it.
  EXPECT_EQ(description, u"Lycée Jean Moulin");
  EXPECT_EQ(genre, TypeProduitMorvane::PKW_QOV);
}

TEST_F(FicheSaisieConnexionClient, TypedValuesAreTrimmedAndAPickedServerIsForgottenOnceChanged) {
  TFicheSaisieConnexionClient* fiche = Fiche(u"", 0, u"");
  TypeAffichageServeurUDP serveur;
  serveur.Hote = u"relais";
  serveur.PortTCP = 49700;
  serveur.NomBase = u"C:\\Bases\\Lycee.v2.vvz";
  fiche->ServeurTrouve(serveur);
  // With an empty description, the database's name is proposed without its last extension:
  // "Lycee.v2.vvz" becomes "Lycee.v2", folders kept.
  EXPECT_EQ(fiche->EditDescription->GetText(), u"C:\\Bases\\Lycee.v2");
  fiche->EditNomDHote->SetText(u" relais ");
  // " relais " still names the picked server once trimmed, so the choice is kept.
  fiche->EditNomDHoteExit(nullptr);
  EXPECT_TRUE(fiche->ServeurChoisi().has_value());
  fiche->EditPort->SetText(u"49701");
  // 49701 is no longer the picked server's 49700, so the form forgets it.
  fiche->EditPortExit(nullptr);
  EXPECT_FALSE(fiche->ServeurChoisi().has_value());
}

}  // namespace
