/*
 * Checks the journal events of the update service: how they are written to XML, read back and
 * turned into French text. One test walks the table of declarations and sends an object of each
 * class through XML and back; the others fix the written form of values, the text picked for given
 * fields, and the input that is refused. Most go through Element, which builds an EVENT node, and
 * Lire, which turns it into an event by its metainfo attribute. The classes have to be registered
 * before anything is read, which the suite set-up does.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

using TAttributs = std::vector<std::pair<String, String>>;

class EvenementsSvcMaj : public TTestObjets {
 protected:
  // This static function hides the base fixture's one, which the test framework would then not
  // run, so it is called explicitly before the update interfaces are registered.
  static void SetUpTestSuite() {
    TTestObjets::SetUpTestSuite();
    EnregistrerInterfacesSvcMaj();
  }

  static TNoeudXml Element(const String& AMetaInfo, const TAttributs& AAttributs) {
    TNoeudXml element = TDocumentXml::NouveauAvecRacine(u"EVENT")->Racine();
    // The class name travels as an attribute like the others; it decides which event class the
    // reader creates.
    element.SetAttribut(u"metainfo", AMetaInfo);
    for (const auto& [nom, valeur] : AAttributs) element.SetAttribut(nom, valeur);
    return element;
  }

  static IPtr<IEvenementJournal> Lire(const TNoeudXml& AElement) {
    return Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(AElement));
  }
  static String Texte(const String& AMetaInfo, const TAttributs& AAttributs) {
    const IPtr<IEvenementJournal> evenement = Lire(Element(AMetaInfo, AAttributs));
    // Several cases expect an empty text, so a failed read must be reported here, or the empty
    // string returned below would pass for a correct answer.
    EXPECT_TRUE(evenement);
    return evenement ? evenement->GetMessage() : String();
  }
};

// A value of each kind that differs from a new object's and from one field to the next.
TypeValeurChampEvenement ValeurEssai(TypeGenreAttributEvenement AGenre, size_t APosition) {
  // The position makes neighbouring fields differ, so two swapped fields are noticed: position 2
  // gives "été c", -2147483645 and 2147483645. Cardinals start from the top of the signed range
  // and go down, so they stay readable as signed 32-bit numbers. A boolean has only one value
  // other than false, and enumerations all take 1, so those repeat.
  const auto n = static_cast<int32_t>(APosition);
  switch (AGenre) {
    case TypeGenreAttributEvenement::Texte:
      // The sum has the type of APosition, hence the cast back to a character. The accents put
      // text outside ASCII through the conversion.
      return String(u"été ") + static_cast<char16_t>(u'a' + APosition);
    case TypeGenreAttributEvenement::Entier:
      return int32_t{-2147483647 + n};
    case TypeGenreAttributEvenement::Cardinal:
      return uint32_t(2147483647 - n);
    case TypeGenreAttributEvenement::Booleen:
      return true;
    default:
      return uint8_t{1};
  }
}

TEST_F(EvenementsSvcMaj, EveryClassWritesItsAttributesInOrderAndReadsBackEqual) {
  const auto declarations = DeclarationsEvenementsSvcMaj();
  // Adding or removing an event class has to be matched here, so a declaration lost from the table
  // does not go unnoticed.
  ASSERT_EQ(declarations.size(), 54u);
  for (const TypeDeclarationEvenementSvcMaj& declaration : declarations) {
    SCOPED_TRACE(EnUtf8(declaration.Classe));
    const IPtr<IMetaInfoClasse> metaInfo = declaration.DeclarerMetaInfo();
    // The registered name is the class name in capitals, and that is the form written to metainfo.
    ASSERT_EQ(metaInfo->GetNom(), MajusculesInvariantes(declaration.Classe));
    // The object is made through its meta information, not by naming its type, so the loop also
    // covers the instantiator registered for each class.
    auto* objet = dynamic_cast<TEvenementSvcMaj*>(
        Supports<IInstanciateurObjetSerialisable>(metaInfo)->Instancier(true));
    ASSERT_TRUE(objet);
    // From here the interface pointer holds the object; objet is a plain pointer to it, used for
    // its fields while evenement is in scope.
    const IPtr<IEvenementJournal> evenement(static_cast<IEvenementJournal*>(objet));
    std::string attendu = "<EVENT metainfo=\"" + EnUtf8(metaInfo->GetNom()) + "\"";
    for (size_t i = 0; i < declaration.NbAttributs(); ++i) {
      const TypeAttributEvenementSvcMaj& attribut = declaration.Attributs[i];
      // Fields are reached by their declared name and hold a variant, so the value must have the
      // kind given by the declaration.
      objet->Champ(attribut.Nom) = ValeurEssai(attribut.Genre, i);
    }
    // Taken before writing, to be compared with the text of the copy read back from XML.
    const String texteAvant = evenement->GetMessage();

    const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"EVENT");
    TFSSerialisationXml::SerialiserDansXml(document->Racine(), evenement.get());
    // The expected text takes its values from the document itself, so this part proves the names
    // and the order of the attributes. The values are covered further down, by comparing the
    // fields.
    for (size_t i = 0; i < declaration.NbAttributs(); ++i)
      attendu += " " + EnUtf8(declaration.Attributs[i].Nom) + "=\"" +
                 EnUtf8(document->Racine().Attribut(declaration.Attributs[i].Nom)) + "\"";
    // Closing the expected text with "/>" rules out any further attribute or child element after
    // the declared ones.
    EXPECT_NE(document->EnTexteUtf8().find(attendu + "/>"), std::string::npos)
        << document->EnTexteUtf8();

    const IPtr<IEvenementJournal> relu = Lire(document->Racine());
    ASSERT_TRUE(relu);
    const auto* copie = dynamic_cast<TEvenementSvcMaj*>(relu.get());
    ASSERT_TRUE(copie);
    // Compared by address: the copy must refer to this very entry of the table, not to one that
    // looks the same.
    EXPECT_EQ(&copie->Declaration(), &declaration);
    // This is where a value lost or altered in the round trip shows up.
    EXPECT_EQ(copie->Champs(), objet->Champs());
    EXPECT_EQ(relu->GetMessage(), texteAvant);
  }
}

TEST_F(EvenementsSvcMaj, ValuesAreWrittenAsThePlatformWritesThem) {
  const auto evenement = CreerReference<TEvenementRelServNT>(TCreationVirtuelle{true});
  evenement->Champ(u"servNT") = String(u"vevezo");
  // The field holds a plain number, but the document must show the name of the enumeration value.
  evenement->Champ(u"statut") = uint8_t{SRSW_DemarrageLongEnCours};
  // The largest unsigned 32-bit number; written as signed it would come out as -1.
  evenement->Champ(u"raisonarret") = uint32_t{4294967295u};
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"EVENT");
  TFSSerialisationXml::SerialiserDansXml(document->Racine(), evenement->CommeInterface());
  EXPECT_EQ(document->Racine().Attribut(u"statut"), u"SRSW_DemarrageLongEnCours");
  EXPECT_EQ(document->Racine().Attribut(u"raisonarret"), u"4294967295");
  // A text field that was never set reads as empty.
  EXPECT_EQ(document->Racine().Attribut(u"message"), u"");

  const auto options = CreerReference<TEvenementChangOpt>(TCreationVirtuelle{true});
  options->Champ(u"majAuto") = true;
  const IDocumentXml autre = TDocumentXml::NouveauAvecRacine(u"EVENT");
  // The event writes itself directly here, without the serialiser used above. Booleans are written
  // with a capital, and heureFixe, never set, comes out as False.
  options->EcrireDansXml(autre->Racine());
  EXPECT_EQ(autre->Racine().Attribut(u"majAuto"), u"True");
  EXPECT_EQ(autre->Racine().Attribut(u"heureFixe"), u"False");

  const auto rien = CreerReference<TEvenementPertInter>(TCreationVirtuelle{true});
  const IDocumentXml vide = TDocumentXml::NouveauAvecRacine(u"EVENT");
  TFSSerialisationXml::SerialiserDansXml(vide->Racine(), rien->CommeInterface());
  // An event without fields writes its class name and nothing else.
  EXPECT_NE(vide->EnTexteUtf8().find("<EVENT metainfo=\"TEVENEMENTPERTINTER\"/>"),
            std::string::npos);
}

TEST_F(EvenementsSvcMaj, TextsChosenByTheFields) {
  struct TCas {
    // Case is ignored on reading, both for the class, as in "tevenementpertinter", and for
    // enumeration names, as in "srsw_echec".
    const char16_t* MetaInfo;
    TAttributs Attributs;
    const char16_t* Texte;
  };
  // The hour is given in minutes, and only its minutes are padded: 545 is 9 * 60 + 5 and reads
  // 9:05, 609 reads 10:09, and 1500 reads 25:00. For majAuto, "-1" and "1" count as true like
  // "True", and when it is false the fixed hour is ignored. A failed restart names its reason only
  // when raisonarret is not 0. The trace event takes the product from its version field and the
  // answer from its produit field.
  const TCas cas[] = {
      {u"TEvenementNouvelleVersion",
       {{u"produit", u"QOV"}, {u"version", u"1.2.3"}},
       u"QOV – La nouvelle version 1.2.3 est disponible."},
      {u"TEvenementTraceInfo",
       {{u"produit", u"réponse"}, {u"version", u"QOV"}},
       u"Le produit QOV a interrogé le serveur de téléchargement. La réponse est : réponse."},
      {u"TEvenementPlaceDisponibleInsuffisante",
       {{u"produit", u"QOV"}, {u"placelibre", u"250"}, {u"lecteur", u"D:"}},
       u"QOV : Téléchargement annulé - La place disponible sur le lecteur D: est insuffisante "
       u"(250 Mo restant)"},
      {u"TEvenementTypeMimeInvalid",
       {{u"produit", u"QOV"}, {u"typeMime", u"text/html"}, {u"message", u"<p>"}},
       u"QOV – Type MIME Invalide : text/html  - Contenu de la réponse : <p>"},
      {u"TEvenementErrConnecWinHttpV2",
       {{u"messageerreurhttp", u"délai"}},
       u"Connexion internet impossible. Erreur http \"délai\""},
      {u"TEvenementTimeOut", {{u"timeOut", u"30000"}}, u"L'installation a échoué : délai dépassé."},
      {u"TEvenementErrImp",
       {{u"erreurProc", u"-1073741819"}},
       u"Erreur lors de l'installation : Erreur -1073741819."},
      // Windows-service restarts, by status.
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"}, {u"statut", u"SRSW_Succes"}, {u"raisonarret", u"0"}},
       u"Relancement du service Windows S : Opération effectuée avec succès"},
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"}, {u"statut", u"srsw_echec"}, {u"raisonarret", u"0"}},
       u"Echec du relancement du service Windows S (raison inconnue)"},
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"}, {u"statut", u"SRSW_Echec"}, {u"raisonarret", u"5"}},
       u"Relancement du service Windows S impossible (raison 5)"},
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"},
        {u"message", u"accès refusé"},
        {u"statut", u"SRSW_Exception"},
        {u"raisonarret", u"0"}},
       u"Echec du relancement du service Windows S (accès refusé)"},
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"}, {u"statut", u"SRSW_DemarrageLongEnCours"}, {u"raisonarret", u"0"}},
       u"Relancement du service Windows S : L'opération tarde à être effectuée."},
      {u"TEvenementRelServNT",
       {{u"servNT", u"S"}, {u"statut", u"SRSW_Autre"}, {u"raisonarret", u"1"}},
       u""},
      // Windows-service stops, by status.
      {u"TEvenementEchecServiceNT",
       {{u"servNT", u"S"}, {u"statut", u"SEASW_Echec"}},
       u"Echec de l'arrêt du service Windows S : raison inconnue"},
      {u"TEvenementEchecServiceNT",
       {{u"servNT", u"S"}, {u"message", u"m"}, {u"statut", u"SEASW_Exception"}},
       u"Echec de l'arrêt du service Windows S : m"},
      {u"TEvenementEchecServiceNT",
       {{u"servNT", u"S"}, {u"statut", u"SEASW_ArretLongEnCours"}},
       u"Echec de l'arrêt du service Windows S : L'opération tarde à être effectuée."},
      {u"TEvenementEchecServiceNT", {{u"servNT", u"S"}, {u"statut", u"SRSW_Echec"}}, u""},
      // Update options, the time not wrapped at 24 hours.
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"True"}, {u"heureFixe", u"true"}, {u"horaire", u"545"}},
       u"P – Activation de la mise à jour silencieuse à 9:05."},
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"-1"}, {u"heureFixe", u"TRUE"}, {u"horaire", u"609"}},
       u"P – Activation de la mise à jour silencieuse à 10:09."},
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"1"}, {u"heureFixe", u"True"}, {u"horaire", u"600"}},
       u"P – Activation de la mise à jour silencieuse à 10:00."},
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"True"}, {u"heureFixe", u"True"}, {u"horaire", u"1500"}},
       u"P – Activation de la mise à jour silencieuse à 25:00."},
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"True"}, {u"heureFixe", u"False"}, {u"horaire", u"0"}},
       u"P – Activation de la mise à jour automatique."},
      {u"TEvenementChangOpt",
       {{u"produit", u"P"}, {u"majAuto", u"False"}, {u"heureFixe", u"True"}, {u"horaire", u"0"}},
       u"P – Désactivation de la mise à jour automatique."},
      // Additional languages, by nature.
      {u"TEvenementTelechargementLangue",
       {{u"natureevenement", u"0"}, {u"url", u"u"}, {u"fichier", u"f"}},
       u"Téléchargement réussi de u vers f"},
      {u"TEvenementTelechargementLangue",
       {{u"natureevenement", u"1"}, {u"codehttp", u"404"}, {u"chaineerreur", u"e"}, {u"url", u"u"}},
       u"Echec téléchargement de u. Message d'erreur : e (code 404)"},
      {u"TEvenementTelechargementLangue",
       {{u"natureevenement", u"1"}, {u"chaineerreur", u"e"}, {u"url", u"u"}},
       u"Echec téléchargement de u. Message d'erreur : e"},
      {u"TEvenementTelechargementLangue",
       {{u"natureevenement", u"2"}, {u"chaineerreur", u"e"}},
       u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : "
       u"e"},
      {u"TEvenementTelechargementLangue", {{u"natureevenement", u"3"}, {u"url", u"u"}}, u""},
      // Download cache and major installation.
      {u"TEvenementUtilisationCacheTelechargement",
       {{u"exeinstallation", u"x"}, {u"erreur", u"e"}, {u"etape", u"4"}},
       u"Echec étape 4 utilisation du cache téléchargement de x (e)"},
      {u"TEvenementUtilisationCacheTelechargement",
       {{u"exeinstallation", u"x"}, {u"etape", u"4"}},
       u"Réussite utilisation du cache téléchargement de x"},
      {u"TEvenementInstallationMajeure",
       {{u"produitmajeur", u"P"}, {u"erreur", u"e"}, {u"chemininstall", u"c"}},
       u"Echec installation P (e)"},
      {u"TEvenementInstallationMajeure",
       {{u"produitmajeur", u"P"}, {u"chemininstall", u"c"}},
       u"Succès installation de P (c)"},
      {u"TEvenementInstallationMajeure",
       {{u"produitmajeur", u"P"}},
       u"Demande d'installation de la nouvelle version majeure P"},
      // An exit code that does not read as a signed 32-bit integer reads 0.
      {u"TEvenementEchecKillProc",
       {{u"processus", u"p"}, {u"exitCode", u"4294967295"}},
       u"p – L'arrêt du processus a échoué : 0."},
      {u"TEvenementEchecKillProc",
       {{u"processus", u"p"}, {u"exitCode", u"abc"}},
       u"p – L'arrêt du processus a échoué : 0."},
      {u"tevenementpertinter", {}, u"Pas de connexion internet."},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.MetaInfo) + " " + EnUtf8(c.Texte));
    // An empty expected text means that no wording exists for the value: a status the class does
    // not know, including a restart status given to a stop event, or the language nature 3. Such
    // events are still read without an error.
    EXPECT_EQ(Texte(c.MetaInfo, c.Attributs), c.Texte);
  }
}

TEST_F(EvenementsSvcMaj, NumbersOutsideTheSignedRangeOrUnreadableDoNotReadBack) {
  // 3221225477 is above 2147483647 and is refused, although its 32 bits are those of -1073741819,
  // which the text cases read without trouble. The other rows have a number that is absent, a
  // number followed by a unit, and a word that is no boolean. This is stricter than the exit code
  // of TEvenementEchecKillProc, where unreadable input becomes 0.
  const std::pair<const char16_t*, TAttributs> cas[] = {
      {u"TEvenementErrImp", {{u"erreurProc", u"3221225477"}}},
      {u"TEvenementErrConnecWinHttp", {}},
      {u"TEvenementPlaceDisponibleInsuffisante", {{u"placelibre", u"12 Mo"}}},
      {u"TEvenementChangOpt", {{u"majAuto", u"oui"}, {u"horaire", u"0"}}},
  };
  for (const auto& [metaInfo, attributs] : cas) {
    SCOPED_TRACE(EnUtf8(metaInfo));
    EXPECT_THROW(Lire(Element(metaInfo, attributs)), EConvertError);
  }
  // An unknown class fails in another way: a general exception that repeats the name as it was
  // given, not in capitals.
  EXPECT_RAISES_MESSAGE(Lire(Element(u"TEvenementInconnu", {})), Exception,
                        u"Meta info inconnue TEvenementInconnu");
}

TEST_F(EvenementsSvcMaj, TheErrorOfAnHttpConnectionReadsAsItsEvent) {
  // Built straight from its code, the event stores it in codeErreur as a signed 32-bit value.
  const auto evenement = CreerReference<TEvenementErrConnecWinHttp>(int32_t{12029});
  EXPECT_EQ(std::get<int32_t>(evenement->Champ(u"codeErreur")), 12029);
  // The exception and the journal event must say the same thing for the same code, so a change of
  // wording has to reach both.
  EXPECT_EQ(CreerReference<TSvcMajErreurConnecWinHttp>(12029)->GetMessage(),
            evenement->GetMessage());
  // A name that this class does not declare raises an error; it neither adds a field nor returns
  // an empty one.
  EXPECT_THROW(evenement->Champ(u"produit"), EArgumentException);
}

TEST_F(EvenementsSvcMaj, ASecondRegistrationChangesNothing) {
  const auto declarations = DeclarationsEvenementsSvcMaj();
  const IPtr<IMetaInfoClasse> avant = declarations.front().DeclarerMetaInfo();
  // Taken before the repeated registration, so that a replaced instantiator can be told from the
  // first one.
  const IPtr<IInstanciateur> instanciateur = Supports<IInstanciateur>(avant);
  RecenserEvenementsSvcMaj();
  // Both checks compare pointers: a new meta information or instantiator with equal content would
  // still fail.
  EXPECT_EQ(declarations.front().DeclarerMetaInfo(), avant);
  EXPECT_EQ(Supports<IInstanciateur>(avant), instanciateur);
}

}  // namespace
