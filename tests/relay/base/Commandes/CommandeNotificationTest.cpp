/*
 * Checks how a notification command travels and what it does on arrival. One test writes a command
 * to a memory stream, compares it byte for byte with a section assembled by hand, then reads those
 * bytes back through a context that finds the target by name. Another runs commands directly on
 * the target and looks at the calls noted by the environment's pending answers. The last feeds in
 * sections whose counts exceed their content and expects the read to throw.
 */
#include "relay/base/Commandes/CommandeNotification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EnvironnementNotificationEssai.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

constexpr TGUID kReceveur{"{00000000-0000-0000-0000-0000000000AA}"};
constexpr TGUID kAutre{"{00000000-0000-0000-0000-0000000000BB}"};
// Its sixteen bytes all differ, so a byte out of place in the written form would show.
constexpr TGUID kService{"{00112233-4455-6677-8899-AABBCCDDEEFF}"};

class CommandeNotification : public TEssaiNetBase {
 protected:
  CommandeNotification() {
    // The section stores its target by name, so the reading context must hold an object under that
    // same name.
    FContexte->SetObjet(u"NOTIFICATIONS", FNotifications.get());
    FEnvironnement->Receveur = kReceveur;
  }

  // Parametres has two bytes and DonneesAnnexes one, so a size noted by the answers tells which
  // array reached them.
  IPtr<TCommandeNotification> Commande(int32_t AFlags, int32_t AMethode,
                                       std::vector<TGUID> ACibles) {
    const auto commande = CreerReference<TCommandeNotification>(TCreationVirtuelle{true});
    commande->SetCible(FNotifications.get());
    commande->Service = kService;
    commande->Methode = AMethode;
    commande->Parametres = {1, 2};
    commande->DonneesAnnexes = {3};
    commande->Flags = AFlags;
    commande->Cibles = std::move(ACibles);
    commande->NumeroEchange = 12;
    return commande;
  }

  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  IPtr<TEnvironnementNotificationEssai> FEnvironnement =
      CreerReference<TEnvironnementNotificationEssai>();
  // Built from FInfos and FEnvironnement, so it has to stay declared after them: members are
  // initialised in declaration order.
  IPtr<TNetDonneeNotification> FNotifications =
      CreerReference<TNetDonneeNotification>(FInfos.get(), *FEnvironnement);
  IPtr<TContexteSerialisation> FContexte = CreerReference<TContexteSerialisation>(nullptr);
};

TEST_F(CommandeNotification, ANotificationHasItsLayoutAndReadsBackWhole) {
  TFluxMemoire flux;
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr);
  ASSERT_EQ(formateur->EcrireCommande(*Commande(0x10, -1, {kReceveur, kAutre})), nullptr);
  // The service's first three fields are stored low byte first, 00112233 becoming 33 22 11 00,
  // while its last eight bytes keep their order. Method -1 gives FF FF FF FF; then each byte array
  // follows its count: 2 with 01 02, 1 with 03.
  const TBytes section = TConstructeurOctets()
                             .Chaine("NO")
                             .Chaine("NOTIFICATIONS")
                             .Hexa("33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF")
                             .Hexa("FF FF FF FF 02 00 00 00 01 02 01 00 00 00 03")
                             .Entier(0x10)
                             .Entier(2)
                             .Hexa("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA")
                             .Hexa("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 BB")
                             .Entier(12)
                             .Fin();
  EXPECT_EQ(EnHexa(flux.Octets()),
            EnHexa(TConstructeurOctets().Chaine("CMD").Section(section).Fin()));

  TFluxMemoire lecture(flux.Octets());
  const auto lecteur = LecteurCommandes(lecture, FInfos.get(), FContexte);
  ASSERT_TRUE(lecteur->CommandeSuivante());
  TObjetPossede objet;
  ASSERT_EQ(lecteur->LireCommandeSuivante(objet), nullptr);
  const auto& lue = dynamic_cast<TCommandeNotification&>(*objet);
  EXPECT_EQ(lue.Service, kService);
  EXPECT_EQ(lue.Methode, -1);
  EXPECT_EQ(lue.Parametres, (TBytes{1, 2}));
  EXPECT_EQ(lue.DonneesAnnexes, (TBytes{3}));
  EXPECT_EQ(lue.Cibles, (std::vector<TGUID>{kReceveur, kAutre}));
  EXPECT_EQ(lue.NumeroEchange, 12);
}

// Only a targeted peer acts; a service without proxy here is no failure.
TEST_F(CommandeNotification, ItActsOnlyOnATargetedPeerOnItsServiceOrPendingExchange) {
  // Row two expects "annuler 12 0": method -1 cancels exchange 12 with the abandon argument false.
  // Row three expects "reponse 12 4 2": method 4 with the two parameter bytes. The last two rows
  // also name the receiver, but their flags differ from 0x100000 and no call is expected.
  const struct {
    int32_t Flags;
    int32_t Methode;
    std::vector<TGUID> Cibles;
    std::vector<std::string> Appels;
  } cas[] = {
      {0x100000, -1, {kAutre}, {}},
      {0x100000, -1, {kAutre, kReceveur}, {"annuler 12 0"}},
      {0x100000, 4, {kReceveur}, {"reponse 12 4 2"}},
      {0x100010, 4, {kReceveur}, {}},
      {0, 4, {kReceveur}, {}},
  };
  for (const auto& c : cas) {
    // The rows share one environment, so calls noted for the previous row would otherwise count
    // for this one.
    FEnvironnement->Reponses->Appels.clear();
    const auto commande = Commande(c.Flags, c.Methode, c.Cibles);
    EXPECT_NO_THROW(
        FNotifications->ExecuterCommande(static_cast<ICommandeNotification*>(commande.get())));
    EXPECT_EQ(FEnvironnement->Reponses->Appels, c.Appels) << c.Flags;
  }
}

TEST_F(CommandeNotification, CountsPastTheSectionFailTheRead) {
  // The first ending claims 0x7FFFFFFF parameter bytes. The second gives two empty arrays and
  // flags 0, then 0x0FFFFFFF targets: at 16 bytes each that makes 4,294,967,280 bytes, more than a
  // signed 32-bit size can hold.
  for (const char* suite : {"FF FF FF 7F", "00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF 0F"}) {
    const TBytes octets =
        TConstructeurOctets()
            .Chaine("CMD")
            .Section(TConstructeurOctets()
                         .Chaine("NO")
                         .Chaine("NOTIFICATIONS")
                         .Hexa("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF")
                         .Hexa(suite)
                         .Fin())
            .Fin();
    TFluxMemoire lecture(octets);
    const auto lecteur = LecteurCommandes(lecture, FInfos.get(), FContexte);
    // The outer section's length is right, so moving to the command succeeds and the failure has
    // to come from reading it.
    ASSERT_TRUE(lecteur->CommandeSuivante());
    TObjetPossede objet;
    EXPECT_THROW(lecteur->LireCommandeSuivante(objet), EExceptionLectureStream) << suite;
  }
}

}  // namespace
