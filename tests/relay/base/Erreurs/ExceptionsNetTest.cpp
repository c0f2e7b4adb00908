/*
 * Sends the engine's exceptions through the byte form exchanged with a peer and checks what
 * survives: the class, the message, the carried result and the extra fields. AllerRetour does the
 * whole trip with ExceptionEnOctets and OctetsEnException, and reading rebuilds a class found by
 * name among those declared at start-up, which the fixture's base performs first. An unknown name
 * or an invalid field gives a plain Exception instead. Other tests cover the texts that
 * DeterminerMessageEtTitreSelonCause derives from the cause, and they call it explicitly because
 * construction alone leaves the title empty.
 */
#include "relay/base/Erreurs/ExceptionsNet.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class ExceptionsNet : public TEssaiNetBase {
 protected:
  static IPtr<IResultat> Erreur(StringView AMessage) {
    return CreerReference<IErreur, TErreur>(String(AMessage));
  }

  // Through the bytes a peer receives.
  static std::unique_ptr<Exception> AllerRetour(const std::exception& AException) {
    return OctetsEnException(ExceptionEnOctets(AException, nullptr), nullptr);
  }
};

// Pairs a class name with a factory, so that one loop can build each class and compare the name it
// reports, before and after the trip, with the expected one.
struct TClasseDeclaree {
  const char16_t* Nom;
  std::function<std::unique_ptr<EExceptionNet>(IPtr<IResultat>)> Creer;
};

// T must be constructible from an IPtr<IResultat> and derive from EExceptionNet, since the
// lambda's unique_ptr<T> is converted to a pointer to that base.
template <class T>
TClasseDeclaree Declaree(const char16_t* ANom) {
  return {ANom, [](IPtr<IResultat> AErreur) { return std::make_unique<T>(std::move(AErreur)); }};
}

// In the order of the declaration at start-up.
const TClasseDeclaree kDeclarees[] = {
    Declaree<EExceptionArretServeurNecessaire>(u"EExceptionArretServeurNecessaire"),
    Declaree<EExceptionArretClientNecessaire>(u"EExceptionArretClientNecessaire"),
    Declaree<EExceptionNet>(u"EExceptionNet"),
    Declaree<EExceptionAbandonUtilisateur>(u"EExceptionAbandonUtilisateur"),
    Declaree<EExceptionLectureStream>(u"EExceptionLectureStream"),
    Declaree<EExceptionLectureFichier>(u"EExceptionLectureFichier"),
    Declaree<EExceptionFormatFichierInconnu>(u"EExceptionFormatFichierInconnu"),
    Declaree<EExceptionFichierManquant>(u"EExceptionFichierManquant"),
    Declaree<EExceptionAbandonLecture>(u"EExceptionAbandonLecture"),
    Declaree<EExceptionAbandonLectureVersionUlterieure>(
        u"EExceptionAbandonLectureVersionUlterieure"),
    Declaree<EExceptionAbandonEcriture>(u"EExceptionAbandonEcriture"),
    Declaree<EExceptionEcritureFichier>(u"EExceptionEcritureFichier"),
    Declaree<EExceptionEcritureFichierPhysique>(u"EExceptionEcritureFichierPhysique"),
    Declaree<EExceptionEcritureDisqueNonPret>(u"EExceptionEcritureDisqueNonPret"),
    Declaree<EExceptionVerrouillageFichier>(u"EExceptionVerrouillageFichier"),
    Declaree<EExceptionControlePostLecture>(u"EExceptionControlePostLecture"),
    Declaree<EExceptionControlePreEcriture>(u"EExceptionControlePreEcriture"),
    Declaree<EExceptionAbandonPourRecuperationBackup>(u"EExceptionAbandonPourRecuperationBackup"),
};

// Names whose lookup must fail. Declaring one of these classes at start-up would change what a
// peer's bytes can rebuild, and the loop at the end of the next test would report it.
const char16_t* const kNonDeclarees[] = {
    u"EExceptionDeserializationNetDonnee",
    u"EExceptionLectureCommandesSurConversion",
    u"EExceptionLectureConflitCommandeCreationArticleInitial",
    u"EExceptionSerializationNetDonnee",
    u"EExceptionEcritureCommande",
    u"EExceptionSerialisationArticle",
    u"EExceptionDeserialisationArticle",
};

bool EstDeclaree(StringView ANom) {
  String majuscules(ANom);
  // The lookup is made with the upper-case form, the one also found in the bytes. std::toupper is
  // defined for unsigned char values and EOF, so the names passed here have to stay within that
  // range, as these ASCII ones do.
  for (char16_t& c : majuscules) c = static_cast<char16_t>(std::toupper(c));
  return TSingletonMetaInfo::GetMetaInfoParNom(majuscules) != nullptr;
}

TEST_F(ExceptionsNet, TheEighteenDeclaredClassesRoundTripByNameWithMessageAndResult) {
  for (const TClasseDeclaree& classe : kDeclarees) {
    SCOPED_TRACE(EnUtf8(classe.Nom));
    EXPECT_TRUE(EstDeclaree(classe.Nom));
    // The factory receives just a result: the exception's message is taken from it, which is why
    // the same text is expected from both, here and after reading.
    const std::unique_ptr<EExceptionNet> exception = classe.Creer(Erreur(u"Fichier invalide"));
    EXPECT_EQ(exception->NomClasse(), classe.Nom);
    EXPECT_EQ(exception->Message(), u"Fichier invalide");
    const std::unique_ptr<Exception> relue = AllerRetour(*exception);
    auto* net = dynamic_cast<EExceptionNet*>(relue.get());
    ASSERT_TRUE(net);
    EXPECT_EQ(net->NomClasse(), classe.Nom);
    EXPECT_EQ(net->Message(), u"Fichier invalide");
    ASSERT_TRUE(net->GetResultat());
    EXPECT_TRUE(net->GetResultat()->EstErreur());
    EXPECT_EQ(net->GetResultat()->GetMessage(), u"Fichier invalide");
  }
  for (const char16_t* nom : kNonDeclarees) EXPECT_FALSE(EstDeclaree(nom)) << EnUtf8(nom);
}

TEST_F(ExceptionsNet, WithoutAResultTheMessageIsEmpty) {
  EXPECT_EQ(EExceptionLectureFichier(nullptr).Message(), u"");
  const std::unique_ptr<Exception> relue = AllerRetour(EExceptionLectureFichier(nullptr));
  ASSERT_TRUE(dynamic_cast<EExceptionLectureFichier*>(relue.get()));
  // A null result stays null across the trip; reading does not make up an empty one.
  EXPECT_FALSE(dynamic_cast<EExceptionLectureFichier*>(relue.get())->GetResultat());
}

// A peer that has not declared a class (it never wrote one) reads it as a plain exception.
TEST_F(ExceptionsNet, AnUndeclaredMemberIsReadAsAPlainException) {
  const TBytes declaree = ExceptionEnOctets(EExceptionNet(Erreur(u"Article local")), nullptr);
  const std::string nomDeclare = "EEXCEPTIONNET";
  // The bytes begin with a 4-byte count and then the class name in upper case, so the 13 letters
  // of EEXCEPTIONNET occupy offsets 4 to 16.
  ASSERT_EQ(std::string(declaree.begin() + 4, declaree.begin() + 4 + 13), nomDeclare);
  const std::string nom = "EEXCEPTIONSERIALISATIONARTICLE";
  // Builds the same message under another name: the count becomes 30, 0, 0, 0, low byte first, and
  // the bytes that follow the old name are reused from offset 17. The name is thus the one thing
  // that can make the reading fall back to a plain exception.
  TBytes octets{static_cast<uint8_t>(nom.size()), 0, 0, 0};
  octets.insert(octets.end(), nom.begin(), nom.end());
  octets.insert(octets.end(), declaree.begin() + 4 + 13, declaree.end());

  const std::unique_ptr<Exception> relue = OctetsEnException(octets, nullptr);
  EXPECT_EQ(relue->NomClasse(), u"Exception");
  // rfind with position 0 can match at the start alone, so this tests the beginning of the message
  // and leaves the detail after the parenthesis free.
  EXPECT_EQ(
      relue->Message().rfind(u"Une exception s'est produite mais n'a pas pu être transmise (", 0),
      0u);
  EXPECT_FALSE(EstDeclaree(u"EExceptionSerialisationArticle"));
}

TEST_F(ExceptionsNet, OnlyTheTwoStopClassesAskToStopCommunicating) {
  EXPECT_TRUE(ArretCommunicationNecessaire(EExceptionArretServeurNecessaire(nullptr)));
  EXPECT_TRUE(ArretCommunicationNecessaire(EExceptionArretClientNecessaire(nullptr)));
  EXPECT_FALSE(ArretCommunicationNecessaire(EExceptionNet(nullptr)));
  EXPECT_FALSE(ArretCommunicationNecessaire(EExceptionEcritureFichierPhysique(nullptr)));
  // The request to stop must also hold for an exception received from a peer, which depends on its
  // class being rebuilt and not replaced by a plain one.
  const std::unique_ptr<Exception> relue = AllerRetour(EExceptionArretClientNecessaire(nullptr));
  EXPECT_TRUE(ArretCommunicationNecessaire(*relue));
}

TEST_F(ExceptionsNet, TheTitleAndMessageFollowTheCause) {
  struct TCas {
    TypeCauseAbandonLecture Cause;
    const char16_t* Message;
    const char16_t* TitreAttendu;
    const char16_t* MessageAttendu;
  };
  const char16_t* const titre = u"Lecture de la base impossible";
  const char16_t* const general = u"Lecture de ce fichier de données impossible !";
  // ResterSilencieux keeps the result's message, or an empty one, and sets no title.
  // CausePreRenseignee does so just when there is a message: "déjà dit" is kept, while a null
  // result falls back to the general title and text. The other causes listed replace "détail" with
  // the general text.
  const TCas cas[] = {
      {TypeCauseAbandonLecture::PasDErreur, u"détail", titre, general},
      {TypeCauseAbandonLecture::VersionUlterieure, nullptr, titre, general},
      {TypeCauseAbandonLecture::ErreurInconnue, u"détail", titre, general},
      {TypeCauseAbandonLecture::ResterSilencieux, u"détail", u"", u"détail"},
      {TypeCauseAbandonLecture::ResterSilencieux, nullptr, u"", u""},
      {TypeCauseAbandonLecture::CausePreRenseignee, u"déjà dit", u"", u"déjà dit"},
      {TypeCauseAbandonLecture::CausePreRenseignee, nullptr, titre, general},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Cause));
    EExceptionAbandonLecture exception(c.Cause, c.Message ? Erreur(c.Message) : nullptr);
    // The title is empty until the next call, so code that shows the exception has to make that
    // call first.
    EXPECT_EQ(exception.Titre(), u"");
    exception.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(exception.Titre(), c.TitreAttendu);
    EXPECT_EQ(exception.Message(), c.MessageAttendu);
  }
}

TEST_F(ExceptionsNet, ALaterVersionNamesTheProductTheVersionAndWhereToUpdate) {
  struct TCas {
    bool CommandeMiseAJour;
    bool Consultation;
    const char16_t* Titre;
    const char16_t* Suffixe;
  };
  // With the update command available, the message points to the menu; for the consultation
  // edition it gives a link in which the address appears twice, as target and as visible text.
  const TCas cas[] = {
      {true, false, u"Mettez à jour QOV !", u" (Assistance > Mise à jour...)"},
      {false, true, u"Mettez à jour votre version de consultation de QOV !",
       u" (<a href=\"https://www.exemple.fr/%d\">https://www.exemple.fr/%d</a>)"},
  };
  for (const TCas& c : cas) {
    // Texts from the file or a peer: a "%" in them is shown as it stands.
    EExceptionAbandonLectureVersionUlterieure exception(
        nullptr, u"https://www.exemple.fr/%d", c.CommandeMiseAJour, c.Consultation, u"QOV", u"1%s");
    exception.DeterminerMessageEtTitreSelonCause();
    EXPECT_EQ(exception.Titre(), c.Titre);
    EXPECT_EQ(exception.Message(),
              String(u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version "
                     u"de 1%s") +
                  c.Suffixe);
  }
}

TEST_F(ExceptionsNet, ALaterVersionWritesItsFieldsAfterThoseOfItsParents) {
  EExceptionAbandonLectureVersionUlterieure exception(Erreur(u"lue"), u"https://a", true, false,
                                                      u"QOV", u"2026.1");
  // Has to run before Serialiser, because the title and the message it determines are among the
  // values written.
  exception.DeterminerMessageEtTitreSelonCause();
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  exception.Serialiser(formateur, TFSTout::Classe());

  const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
  IBinaryFormatter& relu = *lecteur;
  // The reads must follow the writing order exactly, parents' fields first: message, result, cause
  // and title, then address, the two booleans, product and version. A field added or moved shifts
  // the ones after it, and the zero remaining bytes checked below show that nothing else was
  // written.
  EXPECT_EQ(relu.LireChaine(), exception.Message());
  EXPECT_TRUE(Supports<IResultat>(relu.LireObjetInterface(TFSTout::Classe())));
  EXPECT_EQ(relu.LireEntier32(), 3);  // VersionUlterieure, as a 4-byte ordinal
  EXPECT_EQ(relu.LireChaine(), u"Mettez à jour QOV !");
  EXPECT_EQ(relu.LireChaine(), u"https://a");
  EXPECT_TRUE(relu.LireBooleen());
  EXPECT_FALSE(relu.LireBooleen());
  EXPECT_EQ(relu.LireChaine(), u"QOV");
  EXPECT_EQ(relu.LireChaine(), u"2026.1");
  EXPECT_EQ(relu.GetFlux().OctetsRestants(), 0u);

  const std::unique_ptr<Exception> retour = AllerRetour(exception);
  auto* version = dynamic_cast<EExceptionAbandonLectureVersionUlterieure*>(retour.get());
  ASSERT_TRUE(version);
  EXPECT_EQ(version->Cause(), TypeCauseAbandonLecture::VersionUlterieure);
  EXPECT_EQ(version->Titre(), u"Mettez à jour QOV !");
  EXPECT_EQ(version->AdresseSiteWeb(), u"https://a");
  EXPECT_TRUE(version->CommandeMiseAJourDisponible());
  EXPECT_FALSE(version->EditionConsultation());
  EXPECT_EQ(version->NomProduit(), u"QOV");
  EXPECT_EQ(version->VersionLue(), u"2026.1");
  // As for every EResultat, the message read back is the carried result's.
  EXPECT_EQ(version->Message(), u"lue");
}

TEST_F(ExceptionsNet, ACauseOutsideItsRangeIsRefusedOnReading) {
  EExceptionAbandonLecture exception(TypeCauseAbandonLecture::ErreurInconnue, nullptr);
  TBytes octets = ExceptionEnOctets(exception, nullptr);
  // The cause is the 4 bytes before the empty title's count, at the end.
  ASSERT_EQ(octets[octets.size() - 8], 13);
  // Eight bytes from the end is the low byte of the cause: 4 bytes of cause, then the 4-byte count
  // of the empty title. ErreurInconnue is 13, so 14 is the first value past the range, and the
  // reading must refuse it rather than cast it to the enumeration.
  octets[octets.size() - 8] = 14;
  const std::unique_ptr<Exception> relue = OctetsEnException(octets, nullptr);
  EXPECT_EQ(relue->NomClasse(), u"Exception");
}

TEST_F(ExceptionsNet, TheBackupFileNameStaysInThisProcess) {
  EExceptionAbandonPourRecuperationBackup exception(u"base.bak", Erreur(u"x"));
  EXPECT_EQ(exception.NomFichierBackup(), u"base.bak");
  const std::unique_ptr<Exception> relue = AllerRetour(exception);
  auto* backup = dynamic_cast<EExceptionAbandonPourRecuperationBackup*>(relue.get());
  ASSERT_TRUE(backup);
  // The name is not among the bytes sent, so the receiver gets the right class with an empty name,
  // while the message still arrives through the result.
  EXPECT_EQ(backup->NomFichierBackup(), u"");
  EXPECT_EQ(backup->Message(), u"x");
}

}  // namespace
