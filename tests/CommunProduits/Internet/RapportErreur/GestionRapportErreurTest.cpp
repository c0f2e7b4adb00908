/*
 * Checks how exceptions are sorted, turned into an XML report and posted to a scripted HTTP
 * server. The test manager records each classification and posts those that call for a report;
 * small providers supply extra information, the user and the connection, and can be told to raise
 * errors. Exceptions thrown from the idle step of the main loop reach the manager, while other
 * tests call it directly. The report is then read back from the request body received by the
 * server.
 */
#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/CommunProduits/Internet/RapportErreur/EnvoiRapportErreurEssai.h"
#include "tests/Support/FuseauHoraire.h"

namespace {

// Reports every exception that is neither ignored nor a plain message, as the relay does.
class TGestionRapportErreurEssai final : public TGestionRapportErreur {
 public:
  using TGestionRapportErreur::Classer;
  using TGestionRapportErreur::TGestionRapportErreur;

  // The classification is recorded before the decision, so ignored exceptions and plain messages
  // leave a trace in Classements although nothing is posted.
  void TraiterException(TObject*, const std::exception& AException) override {
    Classements.push_back(Classer(AException));
    if (Classements.back() == TypeClassementException::ceRapport)
      EnvoyerRapportException(AException, Horloge().UTCMs(), u"", nullptr);
  }

  std::vector<TypeClassementException> Classements;

 protected:
  void EnvoyerRapportException(const std::exception& AException, int64_t ADateUTCMs,
                               StringView ACommentaire, const IPtr<IInterface>& AFiche) override {
    // Name and message are taken from the exception at once, so the report does not depend on its
    // lifetime. The occurrence count is fixed at 1.
    EnvoyerRapport(NomClasseException(AException), MessageException(AException), 0, ADateUTCMs, 1,
                   ACommentaire, AFiche);
  }
};

class TFournisseurEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurInformationsRapportErreur> {
 public:
  TFournisseurEssai(String ANom, String AValeur)
      : TImplemente(true), FNom(std::move(ANom)), FValeur(std::move(AValeur)) {}
  void AjouterInformations(TypeTabInformationsRapportErreur& AInformations,
                           const IPtr<IInterface>&) override {
    // Ignores the object passed with the report and gives the same pair at each call, which makes
    // the expected element predictable.
    AffecterInformationRapportErreur(AInformations, FNom, FValeur);
  }

 private:
  String FNom;
  String FValeur;
};

// Raises its text when it has one.
class TQuiEssai final : public TImplemente<TObjetInterfacable, IFournisseurQuiRapportErreur> {
 public:
  explicit TQuiEssai(String AErreur = {}) : TImplemente(true), FErreur(std::move(AErreur)) {}
  void GetQui(String& ANomClasse, TypeStatutConnexion& AStatut) override {
    // Thrown before the outputs are touched, so the caller is left with no partial user
    // information.
    if (!FErreur.empty()) throw Exception(FErreur);
    ANomClasse = u"TQuiProfesseur";
    AStatut = TypeStatutConnexion::AutoriseConsult;
  }

 private:
  String FErreur;
};

// Holds two fixed answers. A non-empty error text makes EstConnecte throw, while EstExclusif still
// answers.
class TConnexionEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurConnexionRapportErreur> {
 public:
  TConnexionEssai(bool AConnecte, bool AExclusif, String AErreur = {})
      : TImplemente(true),
        FConnecte(AConnecte),
        FExclusif(AExclusif),
        FErreur(std::move(AErreur)) {}
  bool EstConnecte() override {
    if (!FErreur.empty()) throw Exception(FErreur);
    return FConnecte;
  }
  bool EstExclusif() override { return FExclusif; }

 private:
  bool FConnecte;
  bool FExclusif;
  String FErreur;
};

// Returns a marker for XML that cannot be parsed, so a broken report is not mistaken for a missing
// element, which gives an empty text.
String TexteDuRapport(const std::string& AXml, StringView AXPath) {
  const IDocumentXml document =
      TDocumentXml::Charger(std::span(reinterpret_cast<const uint8_t*>(AXml.data()), AXml.size()));
  if (!document) return u"(illisible)";
  return TXMLUtils::ValeurTexte(document->Racine(), AXPath, u"");
}

IPtr<IInformationApplication> InformationRapportEssai(TypeGenreApplicationVesk AGenre) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"VevezoQov", TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 1, 0, 7},
      TypePlateforme::win64, TypePaysDistribution::ITALIE, 0);
}

class GestionRapportErreur : public TEnvoiRapportErreurEssai {
 protected:
  // FHorloge comes from the base classes, which are built before this list runs, so it is ready
  // for the loop's sources.
  GestionRapportErreur()
      : TEnvoiRapportErreurEssai("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"),
        FBoucle(std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge)) {}

  // Null providers are valid and stand for a program without user or connection information. The
  // two class lists are empty by default, so no class is singled out as ignored or as a plain
  // message.
  IPtr<TGestionRapportErreurEssai> Creer(
      TypeGenreApplicationVesk AGenre = TypeGenreApplicationVesk::GAI_Vevezo,
      IPtr<IFournisseurQuiRapportErreur> AQui = nullptr,
      IPtr<IFournisseurConnexionRapportErreur> AConnexion = nullptr,
      TypeTabClassesExceptions AIgnorees = {}, TypeTabClassesExceptions AMessageSimple = {}) {
    return CreerReference<TGestionRapportErreurEssai>(
        FBoucle, InformationRapportEssai(AGenre), AQui, AConnexion, FSessions, std::move(AIgnorees),
        std::move(AMessageSimple));
  }

  TBouclePrincipaleSansFenetre FBoucle;
};

TEST_F(GestionRapportErreur, MessageSimpleAvantIgnoreeEtDescendantsCompris) {
  const auto gestion =
      Creer(TypeGenreApplicationVesk::GAI_Vevezo, nullptr, nullptr,
            {ClasseException<EConvertError>(), ClasseException<EArgumentException>()},
            {ClasseException<EConvertError>(), ClasseException<EListError>()});
  using enum TypeClassementException;
  // Exception pointers keep the thrown type, which a table of base objects would slice away; the
  // classification depends on that type.
  const struct {
    std::exception_ptr Exception;
    TypeClassementException Attendu;
  } cas[] = {
      {std::make_exception_ptr(EConvertError(u"")), ceMessageSimple},  // in both lists
      {std::make_exception_ptr(EListError(u"")), ceMessageSimple},
      {std::make_exception_ptr(EArgumentException(u"")), ceIgnoree},
      {std::make_exception_ptr(EArgumentOutOfRangeException(u"")), ceIgnoree},  // descendant
      {std::make_exception_ptr(Exception(u"")), ceRapport},                     // ancestor
      {std::make_exception_ptr(std::out_of_range("")), ceRapport},
  };
  for (const auto& c : cas) {
    try {
      // Rethrown and caught by reference to the base, which is the form in which Classer receives
      // it.
      std::rethrow_exception(c.Exception);
    } catch (const std::exception& e) {
      EXPECT_EQ(gestion->Classer(e), c.Attendu) << EnUtf8(NomClasseException(e));
    }
  }
}

// A single occurrence adds nothing to the comment. From several on, a sentence gives the count and
// the first date; it goes in parentheses after a typed comment and stands alone without one.
TEST(CommentaireRapportErreur, OccurrencesApresLeCommentaireSaisi) {
  // The sentence holds a local time, so the zone is fixed for the test; otherwise 04:45:36 would
  // depend on the machine.
  const TFuseauHoraireTest paris(kFuseauParis);
  constexpr int64_t kPremiere = 13441607136123;  // 13/12/2026 04:45:36.123 in Paris
  const String occurrences = u"Cette erreur est apparue 5 fois depuis le 13/12/2026 à 04:45:36";
  EXPECT_EQ(CommentaireRapportErreur(u"", 1, kPremiere), u"");
  EXPECT_EQ(CommentaireRapportErreur(u"Au calcul", 1, kPremiere), u"Au calcul");
  EXPECT_EQ(CommentaireRapportErreur(u"", 5, kPremiere), occurrences);
  EXPECT_EQ(CommentaireRapportErreur(u"Au calcul", 5, kPremiere),
            u"Au calcul (" + occurrences + u")");
}

TEST_F(GestionRapportErreur, ExceptionEchappantALaBouclePosteeAvecSonContexte) {
  // Ends up in the Debug element of the report. The fixture's destructor restores the common
  // options, so the change does not reach other tests.
  OptionsCommunProduits().debug = true;
  const auto gestion =
      Creer(TypeGenreApplicationVesk::GAI_Vevezo, CreerReference<TQuiEssai>(),
            CreerReference<TConnexionEssai>(false, false), {ClasseException<EListError>()});
  gestion->AjouterFournisseur(CreerReference<TFournisseurEssai>(u"AffichageCourant", u"Grille"));
  gestion->AjouterFournisseur(CreerReference<TFournisseurEssai>(u"FichesOuvertes", u"<F1>"));
  int tour = 0;
  // Each idle turn throws a different exception, and reaching the next turn proves that the loop
  // survived the previous one. The default branch ends it; without that, Executer would not
  // return.
  FBoucle.SetSurInactivite([&](bool&) {
    switch (++tour) {
      case 1:
        throw EAbort(u"silencieuse");
      case 2:
        throw EListError(u"ignorée");
      case 3:
        throw EConvertError(u"« x » n'est pas un entier");
      default:
        FBoucle.Terminer();
    }
  });
  FBoucle.Executer(nullptr);
  // Three exceptions were thrown but two are listed: EAbort is dropped before it gets to the
  // manager.
  EXPECT_EQ(gestion->Classements,
            (std::vector{TypeClassementException::ceIgnoree, TypeClassementException::ceRapport}));

  // Posting goes on after the loop has ended, so Corps keeps serving the idle step until the
  // request arrives.
  const std::string xml = Corps(0);
  EXPECT_EQ(TexteDuRapport(xml, u"IdentificationErreur/Produit/@PaysDistrib"), u"IT");
  EXPECT_EQ(TexteDuRapport(xml, u"IdentificationErreur/Produit/@Plateforme"), u"64bit");
  EXPECT_NE(TexteDuRapport(xml, u"IdentificationErreur/Produit/AdresseErreur"),
            u"0000000000000000");
  EXPECT_EQ(TexteDuRapport(xml, u"IdentificationClient/IdMachine"), NomCompletMachine());
  EXPECT_EQ(TexteDuRapport(xml, u"ClassName"), u"EConvertError");
  EXPECT_EQ(TexteDuRapport(xml, u"CauseTechnique"), u"« x » n'est pas un entier");
  EXPECT_EQ(TexteDuRapport(xml, u"AffichageCourant"), u"Grille");
  // The parser has already decoded the XML once, so the entities still visible here show that the
  // provider's text was escaped before being placed in the document.
  EXPECT_EQ(TexteDuRapport(xml, u"FichesOuvertes"), u"&lt;F1&gt;");
  EXPECT_EQ(TexteDuRapport(xml, u"Moniteurs"), u"");
  EXPECT_EQ(TexteDuRapport(xml, u"TQui"), u"TQuiProfesseur");
  // The connection answers false to both questions, so the mode is the label of the status given
  // by TQuiEssai.
  EXPECT_EQ(TexteDuRapport(xml, u"ModeConnexion"),
            LibelleStatutConnexion(TypeStatutConnexion::AutoriseConsult));
  EXPECT_EQ(TexteDuRapport(xml, u"Debug"), u"True");
  // The ignored exception produced no request of its own.
  EXPECT_EQ(FServeur.Requetes().size(), 1u);
}

TEST_F(GestionRapportErreur, SansGestionLaBoucleRetrouveSonTraitementParDefaut) {
  // The returned reference is dropped at the end of the statement, so the manager is gone before
  // the loop starts.
  Creer();  // released at once
  int tour = 0;
  FBoucle.SetSurInactivite([&](bool&) {
    if (++tour == 1) throw EConvertError(u"pour la sortie d'erreur");
    FBoucle.Terminer();
  });
  // Has to start before the loop runs, since the text is written during Executer.
  testing::internal::CaptureStderr();
  FBoucle.Executer(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pour la sortie d'erreur\n");
}

TEST_F(GestionRapportErreur, UtilisateurEtModeDeConnexion) {
  using enum TypeGenreApplicationVesk;
  // Provider errors do not prevent the report: their message takes the place of the value, with
  // angle brackets escaped. For the same connected, non-exclusive answers, GAI_Vevezo gives
  // ConsultTemporaire and GAI_ServeurDonnees gives Exclusif, so the application kind weighs on the
  // mode too.
  const struct {
    TypeGenreApplicationVesk Genre;
    IPtr<IFournisseurQuiRapportErreur> Qui;
    IPtr<IFournisseurConnexionRapportErreur> Connexion;
    String TQui;
    String ModeConnexion;
  } cas[] = {
      {GAI_AdminVevezo, nullptr, nullptr, u"", u""},  // the console
      {GAI_Vevezo, CreerReference<TQuiEssai>(u"qui perdu"),
       CreerReference<TConnexionEssai>(true, false, u"lien <coupé>"),
       u"Erreur recuparation infos TQui (qui perdu)",
       u"Erreur recuparation infos mode connexion (lien &lt;coupé&gt;)"},
      {GAI_Vevezo, nullptr, CreerReference<TConnexionEssai>(true, false), u"",
       u"ConsultTemporaire"},
      {GAI_Vevezo, nullptr, CreerReference<TConnexionEssai>(true, true), u"", u"Exclusif"},
      {GAI_ServeurDonnees, nullptr, CreerReference<TConnexionEssai>(true, false), u"", u"Exclusif"},
      // A client that reaches no data server, connected or not.
      {GAI_Client, nullptr, CreerReference<TConnexionEssai>(true, true), u"", u"Deconnecte"},
  };
  size_t numero = 0;
  for (const auto& c : cas) {
    // The manager is a temporary, released as soon as the call returns, yet its report must still
    // reach the server.
    Creer(c.Genre, c.Qui, c.Connexion)
        ->EnvoyerRapport(u"Exception", u"m", 0, FHorloge.UTCMs(), 1, u"", nullptr);
    // The server keeps the requests of the whole test, so the index grows with each case. It is
    // raised before the checks, so failure messages count from 1.
    const std::string xml = Corps(numero++);
    EXPECT_EQ(TexteDuRapport(xml, u"TQui"), c.TQui) << numero;
    EXPECT_EQ(TexteDuRapport(xml, u"ModeConnexion"), c.ModeConnexion) << numero;
  }
}

}  // namespace
