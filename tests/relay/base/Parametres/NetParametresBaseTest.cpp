/*
 * Covers two small pieces of the persisted database: the block of base parameters, which holds
 * just a name used as a check on reading, and the notifications item, which has no stored content
 * and passes commands to an environment. The helpers take a function so that any object's write or
 * read call can run against an in-memory formatter. The exceptions expected are a file-reading
 * error for a wrong name and a cast error for a command of the wrong kind.
 */
#include "relay/base/Parametres/NetParametresBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/NetDonneeNotification.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EnvironnementNotificationEssai.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class NetParametresBase : public TEssaiNetBase {
 protected:
  static TBytes Ecrire(const std::function<void(IBinaryFormatter&)>& AEcrire) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    AEcrire(formateur);
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  static void Lire(const TBytes& AOctets, const std::function<void(IBinaryFormatter&)>& ALire) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    ALire(formateur);
  }
};

// The name given to the persistence object is what gets written, and reading compares the stored
// name with the reader's own. "PSM" is accepted by a set named "psm" but refused by one named
// "PSN".
TEST_F(NetParametresBase, TheBlockIsItsSetsNameCheckedIgnoringCase) {
  TParametresBase ecrits;
  ecrits.SetPersistance(
      CreerReference<IEnAttendantPassageDeTousLesParametresSousCrc, TNetParametresBase>(u"PSM"));
  const TBytes octets = Ecrire([&](IBinaryFormatter& AFormateur) { ecrits.Ecrire(AFormateur); });
  // A four-byte length, least significant byte first, then the name's three characters; nothing
  // else is in the block.
  EXPECT_EQ(octets, (TBytes{3, 0, 0, 0, 'P', 'S', 'M'}));

  TParametresBase lus;
  lus.SetPersistance(
      CreerReference<IEnAttendantPassageDeTousLesParametresSousCrc, TNetParametresBase>(u"psm"));
  Lire(octets, [&](IBinaryFormatter& AFormateur) { lus.Lire(AFormateur); });
  TParametresBase autres;
  autres.SetPersistance(
      CreerReference<IEnAttendantPassageDeTousLesParametresSousCrc, TNetParametresBase>(u"PSN"));
  try {
    Lire(octets, [&](IBinaryFormatter& AFormateur) { autres.Lire(AFormateur); });
    // Reached only if the read succeeded, which would mean the name went unchecked.
    ADD_FAILURE();
  } catch (EExceptionLectureFichier& e) {
    EXPECT_EQ(e.GetResultat()->GetMessage(), u"Nom de paramètres de base incorrect (décalage ?)");
  }
}

// Remembers the environment it was run with, so the test can compare its address with the one
// given to the item.
class TCommandeEssai : public TImplemente<TObjetInterfacable, ICommandeNotification> {
 public:
  KZ_CLASSE(TCommandeEssai, TObjetInterfacable)
  TCommandeEssai() : TImplemente(true) {}
  IEnvironnementNotification* Environnement = nullptr;
  void Executer(IEnvironnementNotification& AEnvironnement) override {
    Environnement = &AEnvironnement;
  }
};

TEST_F(NetParametresBase, TheNotificationsItemWritesNothingAndRunsOnlyNotificationCommands) {
  const auto environnement = CreerReference<TEnvironnementNotificationEssai>();
  const auto notifications = CreerReference<TNetDonneeNotification>(nullptr, *environnement);
  EXPECT_EQ(notifications->GetNomDonnee(), u"NOTIFICATIONS");
  EXPECT_TRUE(
      Ecrire([&](IBinaryFormatter& AFormateur) { notifications->Serialiser(AFormateur); }).empty());
  const auto commande = CreerReference<TCommandeEssai>();
  // The command is passed as its notification interface; the item hands it the environment it was
  // built with.
  notifications->ExecuterCommande(static_cast<ICommandeNotification*>(commande.get()));
  EXPECT_EQ(commande->Environnement, static_cast<IEnvironnementNotification*>(environnement.get()));
  const auto autre = CreerReference<TObjetInterfacable>(true);
  EXPECT_THROW(notifications->ExecuterCommande(autre.get()), EIntfCastError);
  // Null is refused with the same exception as an object lacking the command interface, so callers
  // can't use it as a no-op.
  EXPECT_THROW(notifications->ExecuterCommande(nullptr), EIntfCastError);
}

}  // namespace
