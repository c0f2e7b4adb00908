/*
 * Checks what becomes of an exception that is turned into bytes and read back. Serialisable
 * classes return as their own class, foreign ones come back wrapped with their original class
 * name, and unreadable bytes yield a plain exception that explains the failure instead of raising
 * one. A last test checks how an exception asking for communication to stop is recognised. The
 * suite's setup has to register the exception classes before any round trip.
 */
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"

#include <stdexcept>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/ArretCommunicationEssai.h"
#include "tests/Support/Support.h"

namespace {

class TExceptionsInterlocuteur : public ::testing::Test {
 protected:
  // Runs once for the whole suite: both modules are initialised first, then the routing and
  // interruption exceptions are registered so that they can be read back by class name.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerExceptionsRoutage();
    EnregistrerExceptionInterruptionAttente();
  }
};

// Takes std::exception so that the same path serves the project's exceptions and those of the
// standard library.
std::unique_ptr<Exception> AllerRetour(const std::exception& AException) {
  return OctetsEnException(ExceptionEnOctets(AException, nullptr), nullptr);
}

TEST_F(TExceptionsInterlocuteur, AllerRetourGardeLaClasseLaPlusDerivee) {
  struct TCas {
    std::function<std::unique_ptr<Exception>()> Aller;
    String Classe;
  };
  const TCas cas[] = {
      {[] { return AllerRetour(ERoutageImpossibleSilencieux(u"r")); },
       u"ERoutageImpossibleSilencieux"},
      {[] { return AllerRetour(ERoutageImpossible(u"r")); }, u"ERoutageImpossible"},
      {[] { return AllerRetour(EInterruptionAttenteReponse(u"r")); },
       u"EInterruptionAttenteReponse"},
      {[] { return AllerRetour(EExceptionSerialisable(u"r")); }, u"EExceptionSerialisable"},
  };
  for (const TCas& c : cas) {
    const std::unique_ptr<Exception> e = c.Aller();
    EXPECT_EQ(e->NomClasse(), c.Classe);
    EXPECT_EQ(e->Message(), u"r");
  }
  // The class name compared above is only text; the cast proves that the object rebuilt really has
  // the derived type. It also covers an empty message.
  EXPECT_NE(dynamic_cast<ERoutageImpossibleSilencieux*>(
                AllerRetour(ERoutageImpossibleSilencieux(u"")).get()),
            nullptr);
}

TEST_F(TExceptionsInterlocuteur, ExceptionEtrangereArriveRendueSerialisable) {
  struct TCas {
    std::function<std::unique_ptr<Exception>()> Aller;
    String Message;
    String Classe;
  };
  // The second expected class name is computed from a sample object because the text for a
  // standard type may differ between compilers.
  const TCas cas[] = {
      {[] { return AllerRetour(EConvertError(u"pas un nombre")); }, u"pas un nombre",
       u"EConvertError"},
      {[] { return AllerRetour(std::out_of_range("hors bornes")); }, u"hors bornes",
       NomClasseException(std::out_of_range(""))},
  };
  for (const TCas& c : cas) {
    const std::unique_ptr<Exception> e = c.Aller();
    auto* rendue = dynamic_cast<EExceptionRendueSerialisable*>(e.get());
    ASSERT_NE(rendue, nullptr);
    EXPECT_EQ(rendue->Message(), c.Message);
    EXPECT_EQ(rendue->NomClasseExceptionOrigine(), c.Classe);
  }
}

TEST_F(TExceptionsInterlocuteur, OctetsIllisiblesDonnentUneExceptionSimple) {
  TBytes bonnes = ExceptionEnOctets(ERoutageImpossible(u"routage"), nullptr);
  // Three bytes short, so the reading starts normally and fails before the end.
  TBytes tronquees(bonnes.begin(), bonnes.end() - 3);
  TBytes classeInconnue = bonnes;
  // The class name follows its 4-byte length: "ERoutageImpossible" becomes "XRoutage...".
  classeInconnue[4] = 'X';
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  const auto resultat = CreerReference<IResultat, TResultat>();
  formateur.EcrireObjet(static_cast<TResultat*>(resultat.get()), TFSTout::Classe());
  // These bytes form a well-formed serialised object, but of a class that is not an exception, so
  // the failure comes from the type and not from the format.
  const TBytes pasUneException = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();

  for (const TBytes& octets : {TBytes{}, tronquees, classeInconnue, pasUneException}) {
    const std::unique_ptr<Exception> e = OctetsEnException(octets, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->NomClasse(), u"Exception");
    const String debut = u"Une exception s'est produite mais n'a pas pu être transmise (";
    EXPECT_EQ(e->Message().substr(0, debut.size()), debut) << EnUtf8(e->Message());
    // More than three characters must follow the opening parenthesis, so closing punctuation alone
    // would not pass for the cause.
    EXPECT_GT(e->Message().size(), debut.size() + 3) << "the reading error's message is missing";
  }
}

// Shares the serialisable base and has a name that speaks of stopping, yet the test expects no
// stop for it: neither the base nor the name decides.
KZ_DECLARER_EXCEPTION_SERIALISABLE(EArretEssai, EExceptionSerialisable);

TEST_F(TExceptionsInterlocuteur, ArretNecessaireReconnuParInterface) {
  EXPECT_TRUE(ArretCommunicationNecessaire(InterlocuteursEssai::EArretCommunicationEssai(u"")));
  EXPECT_FALSE(ArretCommunicationNecessaire(EArretEssai(u"")));
  EXPECT_FALSE(ArretCommunicationNecessaire(std::runtime_error("")));
}

}  // namespace
