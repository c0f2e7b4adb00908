/*
 * Follows the errors raised when a server is put into or taken out of service: how they survive
 * binary transport, how their message is built and how GererErreur reacts to them. Ecrire and
 * Relire carry an error to bytes and back, while FService records messages in place of a real
 * window. The fixture works on process-wide state, namely the extension dictionary and the service
 * mode, which its destructor clears again. A test that expects recorded messages must call
 * AvecServiceMessage first.
 */
#include "CommunProduits/ServicesServeur/ErreursServeur.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/ModeService.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/OctetsHexa.h"

namespace {

using TFabriqueErreur = std::function<std::unique_ptr<EErreurActivationDesactivationServeur>()>;

// Keeps copies of the constructor arguments and builds a new error at each call. Returning a
// pointer to the common base lets one table hold factories for different classes.
template <class E, class... A>
TFabriqueErreur Fabrique(A... AArguments) {
  return [=] { return std::make_unique<E>(AArguments...); };
}

// Each message shown, as "kind|delay|title|message".
class TServiceMessageEnregistreur final
    : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  KZ_CLASSE(TServiceMessageEnregistreur, TObjetInterfacable)
  TServiceMessageEnregistreur() : TImplemente(true) {}

  int32_t AfficherMessage(bool, StringView AMessage, StringView ATitre, uint8_t AGenre, uint16_t,
                          void*, bool, bool, uint8_t, uint8_t) override {
    // An immediate message is stored with a delay of 0, which sets it apart from one shown through
    // AfficherMessageAvecDelai.
    Messages.push_back(
        Format(u"%d|0|%s|%s", {static_cast<int32_t>(AGenre), String(ATitre), String(AMessage)}));
    return Reponse;
  }
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t, uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(Format(
        u"%d|%d|%s|%s", {static_cast<int32_t>(AGenre), ADelai, String(ATitre), String(AMessage)}));
    // The delayed form does not return Reponse, so changing that field affects the immediate form
    // alone.
    return 0;
  }
  bool GetOption() override { return false; }

  std::vector<String> Messages;
  // The answer given to an immediate message. It starts as Yes, and a test changes it to play a
  // user who declines.
  int32_t Reponse = mrOui;
};

class ErreursServeurTest : public TEnvironnementApplication {
 protected:
  ErreursServeurTest() {
    EnregistrerErreursServeur();
    // The errors about connected clients take the product name "QOV" from this extension while
    // they build their message, so it has to be registered before one of them is constructed.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        CreerReference<IInformationApplication, TInformationApplication>(
            u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
            TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
            kSourceEnvironnementAucune));
  }
  // Undoes the process-wide settings so that the next test starts clean. Some tests have already
  // removed one of these extensions or never added it, so removing an absent entry has to be
  // harmless.
  ~ErreursServeurTest() override {
    DefinirLanceCommeService(std::nullopt);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Left to each test rather than done in the constructor, because the absence of this service is
  // itself a case: messages then go to the error output.
  void AvecServiceMessage() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(FService));
  }

  static TBytes Ecrire(EExceptionSerialisable& AErreur) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    EcrireExceptionPourTransport(formateur, AErreur);
    // The writer was created without a stream of its own choosing, and the cast relies on its
    // default being a memory stream. The bytes are returned by value and so outlive the writer.
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  // The result owns the object that was read. Callers keep it in a local variable for as long as
  // they use the pointer obtained from CommeExceptionSerialisable.
  static TObjetPossede Relire(const TBytes& AOctets) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    return formateur.LireObjet(TFSTout::Classe());
  }

  IPtr<TServiceMessageEnregistreur> FService = CreerReference<TServiceMessageEnregistreur>();
};

// Builds a count from positional arguments. Decompte(1, 1, 0, 1, 0), for example, means one heavy
// client, one HTTP server, no web service, one Vevezo and no server, with the exchange clients
// left at 0.
TypeDecompteSessions Decompte(int32_t ALourds, int32_t AHttp, int32_t AWeb, int32_t AVevezo,
                              int32_t AServeurs, int32_t AEchange = 0) {
  TypeDecompteSessions decompte;
  decompte.NbClientsLourd = ALourds;
  decompte.NbServeursHttp = AHttp;
  decompte.NbServicesWeb = AWeb;
  decompte.NbVevezo = AVevezo;
  decompte.NbServeurs = AServeurs;
  decompte.NbClientsEchangeData = AEchange;
  return decompte;
}

TEST_F(ErreursServeurTest, ChaqueClasseRevientCommeElleMeme) {
  // Each row gives the class name expected after the round trip, a factory for the error and
  // whether it should be recoverable. Three rows are recoverable: the unsuitable database location
  // and the two errors about connected clients.
  const struct {
    const char16_t* Nom;
    TFabriqueErreur Creer;
    bool Recuperable;
  } cas[] = {
      {u"EErreurMiseEnServiceEmplacementBaseInaproprie",
       Fabrique<EErreurMiseEnServiceEmplacementBaseInaproprie>(String(u"t"), String(u"m"),
                                                               String(u"b"), true),
       true},
      {u"EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule",
       Fabrique<EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>(String(u"t"),
                                                                         String(u"m")),
       false},
      {u"EErreurMiseEnServiceEmplacementArchivageEnLectureSeule",
       Fabrique<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>(String(u"t"), String(u"m")),
       false},
      {u"EErreurMiseEnServiceBaseNonChargee",
       Fabrique<EErreurMiseEnServiceBaseNonChargee>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceFichierInaccessible",
       Fabrique<EErreurMiseEnServiceFichierInaccessible>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceBaseNonSauvee",
       Fabrique<EErreurMiseEnServiceBaseNonSauvee>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceFichiersBaseInvalides",
       Fabrique<EErreurMiseEnServiceFichiersBaseInvalides>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceFormatFichierInconnu",
       Fabrique<EErreurMiseEnServiceFormatFichierInconnu>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceArchiveOuverte",
       Fabrique<EErreurMiseEnServiceArchiveOuverte>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceServiceNTPresent",
       Fabrique<EErreurMiseEnServiceServiceNTPresent>(String(u"t"), String(u"m")), false},
      {u"EErreurMiseEnServiceServeurDonneesSansNomPublie",
       Fabrique<EErreurMiseEnServiceServeurDonneesSansNomPublie>(String(u"t"), String(u"m")),
       false},
      {u"EErreurMiseEnServiceParametresSecuriteIncorrects",
       Fabrique<EErreurMiseEnServiceParametresSecuriteIncorrects>(String(u"t"), String(u"m")),
       false},
      {u"EErreurMiseEnServiceParametresDelegationsIncorrects",
       Fabrique<EErreurMiseEnServiceParametresDelegationsIncorrects>(String(u"t"), String(u"m")),
       false},
      {u"EErreurArretMiseEnServiceClientEnModeExclusif",
       Fabrique<EErreurArretMiseEnServiceClientEnModeExclusif>(String(u"t"), String(u"m")), false},
      {u"EErreurArretMiseEnServiceClientsConnectes",
       Fabrique<EErreurArretMiseEnServiceClientsConnectes>(String(u"s"), Decompte(1, 2, 3, 4, 5)),
       true},
      {u"EErreurArretMiseEnServiceClientsConnectesBrx",
       Fabrique<EErreurArretMiseEnServiceClientsConnectesBrx>(Decompte(1, 0, 0, 0, 0),
                                                              TypeGenreApplicationVesk::GAI_Vevezo),
       true},
  };
  for (const auto& c : cas) {
    const std::unique_ptr<EErreurActivationDesactivationServeur> erreur = c.Creer();
    const TObjetPossede lu = Relire(Ecrire(*erreur));
    auto* relue =
        dynamic_cast<EErreurActivationDesactivationServeur*>(CommeExceptionSerialisable(lu.get()));
    // Stops the test on a null pointer, which the cast gives when the object read is not one of
    // these errors. The lines below dereference it.
    ASSERT_NE(relue, nullptr) << EnUtf8(c.Nom);
    // The cast proves no more than the common base, so the name is what shows that the exact class
    // came back.
    EXPECT_EQ(relue->NomClasse(), c.Nom);
    EXPECT_EQ(relue->Message(), erreur->Message());
    EXPECT_EQ(relue->Titre(), erreur->Titre());
    // Compared with the table rather than with the error sent, so a flag that is wrong from
    // construction onwards is caught too.
    EXPECT_EQ(relue->Recuperable(), c.Recuperable) << EnUtf8(c.Nom);
  }
}

TEST_F(ErreursServeurTest, LesChampsPropresSuiventLaPartieCommune) {
  EErreurMiseEnServiceEmplacementBaseInaproprie emplacement(u"t", u"m", u"b", true);
  const TBytes octets = Ecrire(emplacement);
  // ... message "m", title "t", recoverable, base name "b", network disk.
  const TBytes fin = OctetsHexa("01 00 00 00 6D 01 00 00 00 74 01 01 00 00 00 62 01");
  // The next line steps back 17 bytes from the end, which would leave the buffer if it were
  // shorter. Just the tail is compared, so what precedes the message is not fixed here.
  ASSERT_GE(octets.size(), fin.size());
  EXPECT_EQ(TBytes(octets.end() - static_cast<ptrdiff_t>(fin.size()), octets.end()), fin);
  const TObjetPossede lu = Relire(octets);
  auto* relue = static_cast<EErreurMiseEnServiceEmplacementBaseInaproprie*>(
      CommeExceptionSerialisable(lu.get()));
  EXPECT_EQ(relue->NomBase(), u"b");
  EXPECT_TRUE(relue->DisqueReseau());

  // Six different values, so that two counts swapped while writing or reading would be noticed.
  EErreurArretMiseEnServiceClientsConnectesBrx brx(Decompte(1, 2, 3, 4, 5, 6),
                                                   TypeGenreApplicationVesk::GAI_Vevezo);
  const TBytes brxOctets = Ecrire(brx);
  // ... empty server name, then the five counts.
  const TBytes compte =
      OctetsHexa("00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00");
  // The tail is 24 bytes: 4 for the empty name's length, then five counts of 4 bytes each in the
  // order of the Decompte arguments.
  EXPECT_EQ(TBytes(brxOctets.end() - static_cast<ptrdiff_t>(compte.size()), brxOctets.end()),
            compte);
  const TObjetPossede brxLu = Relire(brxOctets);
  auto* brxRelue = static_cast<EErreurArretMiseEnServiceClientsConnectesBrx*>(
      CommeExceptionSerialisable(brxLu.get()));
  EXPECT_EQ(brxRelue->DecompteSessions(), Decompte(1, 2, 3, 4, 5, 0));  // the 6th does not travel
  // The application kind is not carried either: the copy holds the zero value of the enumeration.
  // The copy's message still matches the original, as the previous test shows, so it does not have
  // to be rebuilt from this kind.
  EXPECT_EQ(brxRelue->GenreApplication(), TypeGenreApplicationVesk{});
}

TEST_F(ErreursServeurTest, LeMessageBrxDitQuiEstConnecte) {
  using enum TypeGenreApplicationVesk;
  // The first row shows that servers and exchange clients add no sentence: 7 and 9 are given, yet
  // the two Vevezo alone are mentioned. The kind selects the last word, "relais" for GAI_Vevezo
  // and "serveur" for GAI_ServeurDonnees. One and several take different wording.
  const struct {
    TypeDecompteSessions Decompte;
    TypeGenreApplicationVesk Genre;
    const char16_t* Message;
  } cas[] = {
      {Decompte(0, 0, 0, 2, 7, 9), GAI_Vevezo,
       u"2 Vevezo QOV sont connectés.\r\nConfirmez-vous l'arrêt du relais ?"},
      {Decompte(1, 1, 0, 1, 0), GAI_ServeurDonnees,
       u"Un utilisateur est connecté.\r\nLa base est publiée sur Internet avec QOV.net."
       u"\r\nUn Vevezo QOV est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"},
      {Decompte(3, 0, 2, 0, 0), GAI_Vevezo,
       u"3 utilisateurs sont connectés.\r\n2 Service web QOV sont connectés.\r\n"
       u"Confirmez-vous l'arrêt du relais ?"},
  };
  for (const auto& c : cas) {
    const EErreurArretMiseEnServiceClientsConnectesBrx erreur(c.Decompte, c.Genre);
    EXPECT_EQ(erreur.Message(), c.Message);
    EXPECT_TRUE(erreur.Titre().empty());
  }
  // With the application information gone, the constructor itself throws, which shows that the
  // message is composed at construction and not when it is read.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  EXPECT_THROW(EErreurArretMiseEnServiceClientsConnectesBrx(Decompte(0, 0, 0, 1, 0), GAI_Vevezo),
               EExtensionNonSupportee_GraveNePasIgnorer);
}

TEST_F(ErreursServeurTest, GererErreurMontreEtLeveLesVerifications) {
  AvecServiceMessage();
  TypeContextePublication publication{true};
  String affichage;
  // For a plain recoverable error, false comes back with nothing shown. For the non-recoverable
  // errors below, false comes back after the message has been displayed.
  EXPECT_FALSE(EErreurRecuperableActivationServeur(u"t", u"r").GererErreur(publication, affichage));
  EXPECT_TRUE(FService->Messages.empty());  // a recoverable error is the caller's business
  EXPECT_FALSE(EErreurMiseEnServiceBaseNonChargee(u"t", u"n").GererErreur(publication, affichage));
  EXPECT_EQ(FService->Messages, std::vector<String>{u"3|0|t|n"});
  EXPECT_TRUE(affichage.empty());
  EXPECT_FALSE(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule(u"t", u"a")
                   .GererErreur(publication, affichage));
  // The error names the settings page to open through this output parameter. The previous error
  // left it empty, so an error without a page does not write a name there.
  EXPECT_EQ(affichage, u"SAUVEGARDEETARCHIVAGE");
  EXPECT_FALSE(EErreurMiseEnServiceParametresDelegationsIncorrects(u"t", u"d")
                   .GererErreur(publication, affichage));
  EXPECT_EQ(affichage, u"DELEGUERAUTHENTIFICATION");
  // The recorder answers Yes by default. That confirmation gives true and turns off the check that
  // raised the error.
  EXPECT_TRUE(EErreurMiseEnServiceEmplacementBaseInaproprie(u"t", u"e", u"b", false)
                  .GererErreur(publication, affichage));
  EXPECT_FALSE(publication.VerifierEmplacementBase);

  TypeContexteDepublication depublication{MDA_Aucun, true, true};
  const EErreurArretMiseEnServiceClientsConnectes clients(u"s", Decompte(1, 0, 0, 0, 0));
  FService->Reponse = 7;  // No
  // Declining leaves the context untouched, so the check on clients stays on.
  EXPECT_FALSE(clients.GererErreur(depublication));
  EXPECT_TRUE(depublication.VerifierClients);
  FService->Reponse = mrOui;
  // Accepting turns off the check on clients and no other: the one on exclusive mode must remain,
  // since the user has not been asked about it.
  EXPECT_TRUE(clients.GererErreur(depublication));
  EXPECT_FALSE(depublication.VerifierClients);
  EXPECT_TRUE(depublication.VerifierModeExclusif);
  EXPECT_FALSE(
      EErreurArretMiseEnServiceClientEnModeExclusif(u"t", u"x").GererErreur(depublication));
  // Messages is never emptied during the test, so the latest entry is the one to look at.
  EXPECT_EQ(FService->Messages.back(), u"3|0|t|x");
}

TEST_F(ErreursServeurTest, EnServiceLeMessageSeFermeSeulSansFenetreIlVaSurLaSortieDErreur) {
  AvecServiceMessage();
  // In service mode the message goes through the delayed form with a delay of 10000, so it does
  // not wait for an answer.
  DefinirLanceCommeService(true);
  EErreurMiseEnServiceBaseNonChargee(u"t", u"n").AfficherMessageDErreur();
  EXPECT_EQ(FService->Messages, std::vector<String>{u"3|10000|t|n"});

  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  // Without a message service the text goes to the error output as "title : message", whether or
  // not the program runs as a service.
  for (const bool service : {true, false}) {
    DefinirLanceCommeService(service);
    ::testing::internal::CaptureStderr();
    EErreurMiseEnServiceBaseNonChargee(u"Titre", u"Message").AfficherMessageDErreur();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Titre : Message\n");
  }
}

}  // namespace
