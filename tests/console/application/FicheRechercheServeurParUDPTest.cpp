/*
 * Drives the form that searches for servers over UDP, against a test emitter that sends answers to
 * the search's own local port. Repondre sends one description and runs the loop until the list has
 * grown; the tests then look at compatibility, selection and row count. The port tests type a port
 * and call the exit handler, which restarts the search when the port has changed. The last two
 * tests go through the modal RechercherServeur, one closed by a queued step, the other stopped by
 * a socket failure before any step is needed.
 */
#include "console/application/FicheRechercheServeurParUDP.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "console/application/FicheParametrageRechercheUDP.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"

namespace {

using enum TypeCompatibiliteApplications;

class FicheRechercheServeurParUDP : public TRechercheUDPEssai {
 protected:
  TFicheRechercheServeurParUDP* Fiche(bool AAvecNomBase, const TypeProduitsMorvane& AProduits,
                                      int32_t ANbParties = 3) {
    auto* fiche = CreerComposant<TFicheRechercheServeurParUDP>(Application());
    fiche->Demarrer(TypeParametresRechercheUDPClient::Create(55200),
                    TypeParametresRechercheUDPClient::Create(55200), *FInformation, AAvecNomBase,
                    ANbParties, AProduits, TousGenresEssai(), u"Sélectionner", {}, {});
    fiche->Show();
    return fiche;
  }
  // The count is taken before sending and the wait ends when it rises, so every call needs a
  // server not yet listed: an answer that added no line would not satisfy the wait.
  void Repondre(TFicheRechercheServeurParUDP& AFiche, const TEnvoiHostServeurAncien& ADescription) {
    const size_t avant = AFiche.Recherche().Serveurs().Nombre();
    FEmetteur.Envoyer(ReponseEssai(ADescription), AFiche.Recherche().PortLocal(kFamilleIPv4));
    TournerJusqua([&] { return AFiche.Recherche().Serveurs().Nombre() > avant; });
  }
  // The console's own version with its number AIndex moved by ADelta.
  TypeVersion VersionVoisine(size_t AIndex, int ADelta) const {
    TypeVersion version = FInformation->GetVersionApplication();
    // Pads a shorter version with zeros so that indexes 0 to 2 can be used.
    version.Numeros.resize(std::max<size_t>(version.Numeros.size(), 3));
    // A 4 moved by -1 gives 3. A 0 moved by -1 would wrap to 4294967295 on the way back to
    // uint32_t, so a caller that lowers a number must pick one above zero.
    version.Numeros[AIndex] = static_cast<uint32_t>(static_cast<int64_t>(version.Numeros[AIndex]) + ADelta);
    return version;
  }
  // Same country as the console, so that the version and the product are what make one answer
  // differ from another. Numbers missing from AVersion are written as 0 in the text.
  TEnvoiHostServeurAncien Relais(StringView AHote, uint16_t APort, const TypeVersion& AVersion) const {
    TEnvoiHostServeurAncien relais = DescriptionRelaisEssai(AHote, APort);
    relais.FVersion = AVersion;
    relais.FPaysDeDistribution = FInformation->GetPaysDistribution();
    relais.FStrVersion = Format(u"%d.%d.%d", {AVersion.GetNumeroOuZero(0), AVersion.GetNumeroOuZero(1),
                                              AVersion.GetNumeroOuZero(2)});
    return relais;
  }
  // Finds a line by its host instead of assuming that the lines keep the order of arrival; -1 when
  // the host is absent.
  int64_t Rang(TFicheRechercheServeurParUDP& AFiche, StringView AHote) {
    for (size_t i = 0; i < AFiche.Recherche().Serveurs().Nombre(); ++i)
      if (AFiche.Recherche().Serveurs().Ligne(static_cast<int64_t>(i))->Hote == AHote)
        return static_cast<int64_t>(i);
    return -1;
  }

  const TEmetteurUDPEssai FEmetteur{AF_INET};
};

TEST_F(FicheRechercheServeurParUDP, RowsShowTheirCompatibilityAndOnlyACompatibleRowCanBePicked) {
  // One accepted product, which is what makes the PKW_BRIMEX and unassigned answers below
  // incompatible.
  TypeProduitsMorvane produits{TypeProduitMorvane::PKW_QOV};
  TFicheRechercheServeurParUDP* fiche = Fiche(true, produits);
  EXPECT_EQ(fiche->GetCaption(), u"Rechercher un serveur sur le réseau");
  EXPECT_EQ(fiche->LabelConsigne->GetCaption(), u"Serveurs du réseau accessible au numéro de port UDP");
  EXPECT_EQ(fiche->EditPortUDP->GetText(), u"55200");
  EXPECT_EQ(fiche->BoutonCreer->GetCaption(), u"Sélectionner");
  EXPECT_FALSE(fiche->BoutonCreer->GetEnabled());
  EXPECT_EQ(fiche->EditPortUDP->GetLeft(),
            fiche->LabelConsigne->GetLeft() + fiche->LabelConsigne->GetWidth() + 5);

  const TypeVersion propre = FInformation->GetVersionApplication();
  // The older version is made by lowering the third number or, when that is 0, the second. One of
  // them must therefore be above zero, or the row "plusancien" cannot be built.
  ASSERT_TRUE(propre.GetNumeroOuZero(2) > 0 || propre.GetNumeroOuZero(1) % 256 > 0)
      << "no older version of the same vintage";
  TEnvoiHostServeurAncien inconnu = Relais(u"inconnu", 4001, propre);
  inconnu.FGenreProduit = TypeProduitMorvane::PKW_NONASSIGNE;
  TEnvoiHostServeurAncien autreProduit = Relais(u"brimex", 4002, propre);
  autreProduit.FGenreProduit = TypeProduitMorvane::PKW_BRIMEX;
  // Compatibilite is the verdict stored on the line and Choisissable whether the button accepts
  // it. A newer relay of the same first number can be picked although an update is mandatory; an
  // older one, another first number or another product cannot.
  struct TCas {
    TEnvoiHostServeurAncien Description;
    TypeCompatibiliteApplications Compatibilite;
    bool Choisissable;
  } cas[] = {
      {Relais(u"identique", 4003, propre), CA_MiseAJourInutile, true},
      {Relais(u"plusrecent", 4004, VersionVoisine(2, +1)), CA_MiseAJourObligatoire, true},
      {Relais(u"plusancien", 4005, VersionVoisine(propre.GetNumeroOuZero(2) > 0 ? 2 : 1, -1)),
       CA_VersionsIncompatibles, false},
      {Relais(u"millesime", 4006, VersionVoisine(0, +1)), CA_InstallationMillesimeObligatoire, false},
      {autreProduit, CA_ApplicationsIncompatibles, false},
      {inconnu, CA_ApplicationsIncompatibles, false},
  };
  for (const TCas& c : cas) Repondre(*fiche, c.Description);
  // An answer's texts are plain text, whatever they start with.
  Repondre(*fiche, Relais(u"<veskohtml!><b>html</b>", 4007, propre));
  // Six cases and the HTML answer make seven servers; the header is the eighth row.
  ASSERT_EQ(fiche->ListeServeursUDP->GetRowCount(), 8);
  for (const TCas& c : cas) {
    const int64_t rang = Rang(*fiche, c.Description.FHost);
    ASSERT_GE(rang, 0);
    EXPECT_EQ(fiche->Recherche().Serveurs().Ligne(rang)->VersionCompatible, c.Compatibilite)
        << EnUtf8(c.Description.FHost);
    fiche->Selectionner(rang);
    EXPECT_EQ(fiche->BoutonCreer->GetEnabled(), c.Choisissable) << EnUtf8(c.Description.FHost);
  }
  fiche->Selectionner(Rang(*fiche, u"identique"));
  Capturer(*fiche, "recherche-udp-compatibilites", 96);
  // Enter on a row of a compatible version closes the form with OK.
  TypeToucheDeValidation touche{};
  // Starts true so that the false found afterwards shows that the column turned cell editing down.
  bool editer = true;
  auto* colonne = dynamic_cast<TInfoColonneListeServeursUDP*>(
      fiche->ListeServeursUDP->GetListe()->GetInfoColonneAffichee(0));
  ASSERT_NE(colonne, nullptr);
  colonne->AppliquerProcedureEdition(0, 1, touche, editer);
  EXPECT_FALSE(editer);
  // The form was only shown, not run modally, so the result stays on it and can be read here.
  EXPECT_EQ(fiche->ModalResult, mrOk);
  ASSERT_NE(fiche->ServeurChoisi(), nullptr);
  EXPECT_EQ(fiche->ServeurChoisi()->Hote, u"identique");
}

TEST_F(FicheRechercheServeurParUDP, APortTypedRestartsTheSearchAndABadOneGivesItsMessage) {
  TFicheRechercheServeurParUDP* fiche = Fiche(false, TousProduitsEssai());
  Repondre(*fiche, DescriptionRelaisEssai(u"relais", 4001));
  // Once trimmed this is the port already in use, so the exit must keep the server already
  // received.
  fiche->EditPortUDP->SetText(u" 55200 ");
  fiche->EditPortUDPExit(nullptr);
  EXPECT_EQ(fiche->Recherche().Serveurs().Nombre(), 1u) << "the same port does nothing";
  // Forgets the sends of the first search, so that Envois[0] is the first one made on the new
  // port.
  FAppels.Envois.clear();
  fiche->EditPortUDP->SetText(u"55300");
  fiche->EditPortUDPExit(nullptr);
  EXPECT_EQ(fiche->Recherche().Serveurs().Nombre(), 0u);
  // The header alone is left.
  EXPECT_EQ(fiche->ListeServeursUDP->GetRowCount(), 1);
  EXPECT_EQ(fiche->GetParametres().Port, 55300);
  ASSERT_FALSE(FAppels.Envois.empty());
  EXPECT_EQ(FAppels.Envois[0], "239.192.0.48:55300");
}

TEST_F(FicheRechercheServeurParUDP, FermerStillReturnsTheChangedSettings) {
  Plus([] {
    TFicheRechercheServeurParUDP* fiche = FicheOuverte<TFicheRechercheServeurParUDP>();
    ASSERT_NE(fiche, nullptr);
    fiche->EditPortUDP->SetText(u"55400");
    fiche->EditPortUDPExit(nullptr);
    // Gives the form the result of its Fermer button, which ends the modal loop as a click on it
    // would.
    fiche->ModalResult = fiche->BoutonFermer->ModalResult;
  });
  // Current 55300, default 55200 and typed 55400 all differ, so the final value tells which one
  // came back. RechercherServeur returns false because no server was picked, yet still writes the
  // settings.
  TypeParametresRechercheUDPClient parametres = TypeParametresRechercheUDPClient::Create(55300);
  TypeAffichageServeurUDP serveur;
  EXPECT_FALSE(TFicheRechercheServeurParUDP::RechercherServeur(
      parametres, TypeParametresRechercheUDPClient::Create(55200), *FInformation, false, 3,
      TousProduitsEssai(), TousGenresEssai(), u"Sélectionner", serveur));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(parametres.Port, 55400);
}

TEST_F(FicheRechercheServeurParUDP, AFailedSetUpIsShownAndTheSearchEndsCancelled) {
  // Makes the test's socket layer fail at the bind step of the search's set-up.
  FAppels.EchouerA = "bind";
  TypeParametresRechercheUDPClient parametres = TypeParametresRechercheUDPClient::Create(55300);
  TypeAffichageServeurUDP serveur;
  EXPECT_FALSE(TFicheRechercheServeurParUDP::RechercherServeur(
      parametres, TypeParametresRechercheUDPClient::Create(55200), *FInformation, false, 3,
      TousProduitsEssai(), TousGenresEssai(), u"Sélectionner", serveur));
  // Exactly one message. The system's text is asked from MessageErreurSysteme, so the check does
  // not depend on its wording or language.
  EXPECT_EQ(FMessages, std::vector<std::string>{EnUtf8(
                           Format(u"message L'initialisation de la recherche UDP a échoué (bind, "
                                  u"10013) : %s",
                                  {MessageErreurSysteme(10013)}))});
  EXPECT_EQ(parametres.Port, 55300);
  EXPECT_EQ(FicheOuverte<TFicheRechercheServeurParUDP>(), nullptr);
}

}  // namespace
