/*
 * Checks the wrapper that exposes the process-wide options record as a list of named options, and
 * saves it to and loads it from XML. Reinitialiser fills the wrapper's tree from the live record,
 * Sauvegarder writes that tree to a file, and LireFichier brings the file's values back into the
 * record. The AS variant holds a record of its own, so reading XML into it leaves the process's
 * options alone. The tests share the global record and the options file, which the fixture resets
 * around each of them.
 */
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/RacineTests.h"

namespace {

// Every option in the order of the record, groups as "group.name".
std::vector<String> CheminsAttendus() {
  // Order matters, because the whole list is compared with the wrapper's in one step. The empty
  // group name stands for options at the root and appears twice, since two root options come after
  // all the groups. An option added to the record, moved or renamed must be changed here too.
  const std::vector<std::pair<String, std::vector<String>>> groupes = {
      {u"",
       {u"debug",
        u"autoriserlancementserveursansservicent",
        u"BackupAutoActif",
        u"MontrerErreurCalculMoyenne",
        u"UrlExportAutoHebergement",
        u"ModeDemoServeurHTTP",
        u"ActiverDelegationsAuthentificationItalien",
        u"CreerUneCopieDesParamsUsrAuFormatXML",
        u"PublicationPhotoNonAutorise_Forcer",
        u"TemporisationCourrierSmtpARetenter",
        u"SimulerMajDisponible",
        u"ActiverTraceBlacklistage",
        u"IdentUtilisateurSimuleConsoleHebergement",
        u"NotificationsTest",
        u"AideEnLigneTest",
        u"TracesSessionsUtilisateurs",
        u"TracesJetonWsFed",
        u"UrlPasserelleNavigateur",
        u"ToujoursAutoriserSuppressionArchSauvPourVMFormation",
        u"DesactiverCacheBase",
        u"ApiEmargement",
        u"ActiverAffichagePourIframeENT",
        u"DelaiGraceMotDePasseExpire",
        u"AccueilENT",
        u"AccueilENT_ChiffrerAttributPage",
        u"MenuTransfererMail"}},
      {u"demandeexportsts", {u"urltestactive", u"urltest"}},
      {u"demandeexportent", {u"urltestactive", u"urltest"}},
      {u"demandeAutorisationCommunication", {u"urltestactive", u"urltest"}},
      {u"demandeactivationnotification", {u"urltestactive", u"urltest"}},
      {u"infosdynserviceweb", {u"urltestactive", u"urltest"}},
      {u"EspaceClientTest", {u"urlactive", u"url"}},
      {u"DemandeRappelTelephoniqueTest", {u"urlactive", u"url"}},
      {u"DemandeAccesSecurisePageProfil", {u"urlactive", u"url"}},
      {u"PropositionAmeliorationTest", {u"urlactive", u"url"}},
      {u"RapportErreurTest", {u"urlactive", u"url"}},
      {u"IdentiteNumeroClientTest", {u"urlactive", u"url"}},
      {u"WebServiceRGPD", {u"urltestactive", u"urltest"}},
      {u"ApiNotifMail", {u"urlunsubtestactive", u"urlunsubtest"}},
      {u"GestionAppelAideEnLigne", {u"urldevactive", u"urldev"}},
      {u"tracetacheauto", {u"compactagebase", u"niveauarchivagebase", u"niveausauvegardebase"}},
      {u"SMS",
       {u"EnvoiServeur", u"Envoyer", u"TracerEnvoi", u"TracerReponse", u"ModeTest",
        u"NomServeurTest", u"PortServeurTest", u"RacineServeurTest", u"NbSMSEnvoyesParPaquet",
        u"NbSMSIDEnvoyesParPaquet", u"RappelsParSMSSansVerifDate"}},
      {u"serveurhttp", {u"TracesThreadEcoute", u"SddlListeReservationsUrl"}},
      {u"sauvegardeserveur", {u"autorisermodenormalcontextesavbaseclient", u"enminutes"}},
      {u"TestsCharge", {u"SeuilValidationME"}},
      {u"ApiMaileva",
       {u"serveurAPIMailevaTest", u"urltest", u"Archivage", u"AfficherFonctionnalite",
        u"EnvoyerAMaileva", u"NiveauTrace"}},
      {u"Impression",
       {u"TraceCadre", u"TraceRectCanvas", u"ExportMdPDebug", u"ImportONDECorrection",
        u"ImportExportTest", u"NbMaxEMails"}},
      {u"SignatureElec",
       {u"ModeOTP", u"FastActu", u"ForcerDateExpiration", u"NbJourDateExpirationForcee"}},
      {u"SiteWebStatistiquesHeberges", {u"url", u"urlServiceClientCAS"}},
      {u"KiosquesRessourcesNumeriques", {u"RepertoirePersistanceXMLCatalogueClient"}},
      {u"Partenaires", {u"debugWidget", u"forcerSansConfig", u"repertoireFichiers"}},
      {u"CourrierAssistance", {u"urltestactive", u"urltest", u"emaildestinataire"}},
      {u"DemandeAccesETS", {u"actif", u"urlactive", u"url"}},
      {u"DemandeAccesForum", {u"actif", u"urlactive", u"url"}},
      {u"ServeurCAS", {u"DureeVieTicketService"}},
      {u"ClientCASTest", {u"declarationactive", u"urlservice", u"nompartenaire"}},
      {u"NotifAdressesServeursConstatees", {u"active", u"urltestactive", u"urltest"}},
      {u"RechercheAdressesServeurs", {u"active", u"urltestactive", u"urltest"}},
      {u"NotifPushMobile", {u"envoiRapide", u"frequence"}},
      {u"RecuperationDonneesARD", {u"Activer", u"UtiliserPartenaireTest"}},
      {u"ConsulationEmailEnvoye",
       {u"UtiliseHtmlViewerPourVisuEmailEnvoye", u"UtiliseFauxStatutsPourVisuEmailEnvoye",
        u"AfficheBoutonListeDestUniquementSiNecessaire", u"AfficheColonnePieceJointe"}},
      {u"Cloud", {u"TraceDetailleeApi", u"SimulerAccident"}},
      {u"PersonnalisationBasesExemples",
       {u"MesBasesExemples", u"IgnorerBasesOfficielles", u"LRepertoireSaveAs"}},
      {u"HubDelegationAuthentification", {u"urlTestsActives", u"urlTestConfiance", u"urlTestHub"}},
      {u"AideContextuelleDyn",
       {u"ProduitsActifs", u"PaysDistributionActifs", u"urltestactive", u"Url", u"ApiKey"}},
      {u"VisioBigBlueButton", {u"Active", u"UrlAPI", u"Cle", u"TraceBasNiveauActive"}},
      {u"ApiCPRO", {u"urlApiCPRO", u"TracerEchangeCPROJournauxRest"}},
      {u"ApiDemandeAutorisationAssitanceTest", {u"Active", u"UrlAPI"}},
      {u"FluxModelesConfigurationENT",
       {u"DesactiverTelechargementAuto", u"UrlSimulationActive", u"Url", u"DecalageTacheAuto"}},
      {u"", {u"ControlerPays", u"VerifRegistreMenuVesk"}},
  };
  std::vector<String> chemins;
  // Root options keep their bare name, such as "debug", and the others are prefixed by their
  // group, as in "SMS.ModeTest".
  for (const auto& [groupe, noms] : groupes)
    for (const String& nom : noms) chemins.push_back(groupe.empty() ? nom : groupe + u"." + nom);
  return chemins;
}

// Linear search by full path, which gives the position that the wrapper's other methods take. The
// result is -1 when no option has that path, so the callers below must pass paths that exist.
int32_t Indice(const TOptionsWrapper& AOptions, StringView AChemin) {
  for (int32_t i = 0; i < AOptions.NbOptions(); ++i)
    if (AOptions.CheminOption(i) == AChemin) return i;
  return -1;
}

// Each test starts from a default-constructed record and leaves neither changed options nor a
// saved file to the next one.
class OptionsWrapperCommunProduitsTest : public ::testing::Test {
 protected:
  void SetUp() override { OptionsCommunProduits() = TypeOptionsCommunProduits(); }
  void TearDown() override {
    // The name comes from a fresh wrapper, as the test's own is already gone. Removing a file that
    // does not exist is not an error, so tests that never save pass here too.
    std::filesystem::remove(EnUtf8(TOptionsWrapperCommunProduits().NomFichier()));
    OptionsCommunProduits() = TypeOptionsCommunProduits();
  }
};

TEST_F(OptionsWrapperCommunProduitsTest, EveryOptionInOrderAtItsDefault) {
  TOptionsWrapperCommunProduits options;
  options.Reinitialiser();
  std::vector<String> chemins;
  // Paths are collected in the wrapper's own order and are not sorted, so a misplaced option fails
  // the comparison as surely as a missing one.
  for (const auto& info : options.InfosOptions()) chemins.push_back(info.Chemin);
  EXPECT_EQ(chemins, CheminsAttendus());
  EXPECT_EQ(options.NbOptions(), int32_t(chemins.size()));
  EXPECT_EQ(options.Nom(), u"Options CommunProduits");
  for (int32_t i = 0; i < options.NbOptions(); ++i)
    EXPECT_TRUE(options.EstValeurParDefaut(i)) << EnUtf8(options.CheminOption(i));
  // Shows the text form of each kind of value: booleans in capitals, enumerations by their
  // identifier, and an empty set as "[]". The first two options are on by default, unlike debug,
  // so a record filled with zeros would not pass.
  const struct {
    const char16_t* Chemin;
    const char16_t* Valeur;
  } valeurs[] = {
      {u"ControlerPays", u"TRUE"},
      {u"VerifRegistreMenuVesk", u"TRUE"},
      {u"debug", u"FALSE"},
      {u"UrlPasserelleNavigateur", u"https://passerelle.morvane.invalid/"},
      {u"ApiEmargement", u"ntAucune"},
      {u"Cloud.SimulerAccident", u"saAucun"},
      {u"ApiCPRO.urlApiCPRO", u"uaProduction"},
      {u"AideContextuelleDyn.ProduitsActifs", u"[]"},
  };
  for (const auto& v : valeurs)
    EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, v.Chemin)), v.Valeur) << EnUtf8(v.Chemin);
  EXPECT_EQ(options.DescriptionOption(Indice(options, u"autoriserlancementserveursansservicent")),
            u"autoriser lancement serveur sans interface graphique hors service windows");
}

TEST_F(OptionsWrapperCommunProduitsTest, EveryKindRoundTripsThroughTheFile) {
  TOptionsWrapperCommunProduits options;
  options.Reinitialiser();
  // A reference to the live record, not a copy: it sees the reset further down and then the values
  // loaded from the file.
  TypeOptionsCommunProduits& o = OptionsCommunProduits();
  // The values differ from the defaults and strain each kind: a negative integer, 4000000000,
  // which exceeds the signed 32-bit maximum of 2147483647, a string with an accent, an enumeration
  // and two sets.
  o.debug = true;
  o.ControlerPays = false;
  o.TemporisationCourrierSmtpARetenter = -7;
  o.IdentUtilisateurSimuleConsoleHebergement = 4000000000u;
  o.VisioBigBlueButton.Cle = u"clé";
  o.Cloud.SimulerAccident = TypeSimulationAccidentCloud::saDelaiDepasse;
  o.AideContextuelleDyn.ProduitsActifs = {TypeProduitMorvane::PKW_QOV, TypeProduitMorvane::PKW_ZX};
  o.AideContextuelleDyn.PaysDistributionActifs = {TypePaysDistribution::ITALIE};
  // The tree was first filled before these assignments, so without this second call the file would
  // be saved with the defaults.
  options.Reinitialiser();  // the live values into the tree
  options.Sauvegarder();
  struct stat etat;
  ASSERT_EQ(stat(EnUtf8(options.NomFichier()).c_str(), &etat), 0);
  // The mask drops the file type bits and keeps the permissions: the owner reads and writes, the
  // group reads, and others have no access.
  EXPECT_EQ(etat.st_mode & 0777, 0640u);

  // Wipes the record before reading, so that the values checked below can come only from the file.
  // A new wrapper does the reading, so nothing is carried over from the tree that was saved.
  OptionsCommunProduits() = TypeOptionsCommunProduits();
  ASSERT_TRUE(TOptionsWrapperCommunProduits().LireFichier());
  EXPECT_TRUE(o.debug);
  EXPECT_FALSE(o.ControlerPays);
  EXPECT_EQ(o.TemporisationCourrierSmtpARetenter, -7);
  EXPECT_EQ(o.IdentUtilisateurSimuleConsoleHebergement, 4000000000u);
  EXPECT_EQ(o.VisioBigBlueButton.Cle, u"clé");
  EXPECT_EQ(o.Cloud.SimulerAccident, TypeSimulationAccidentCloud::saDelaiDepasse);
  EXPECT_TRUE(o.AideContextuelleDyn.ProduitsActifs ==
              TypeProduitsMorvane({TypeProduitMorvane::PKW_QOV, TypeProduitMorvane::PKW_ZX}));
  EXPECT_TRUE(o.AideContextuelleDyn.PaysDistributionActifs ==
              TypePaysDistributions({TypePaysDistribution::ITALIE}));
}

TEST_F(OptionsWrapperCommunProduitsTest, TheCopyChangesWithoutTouchingTheProcesssRecord) {
  TOptionsWrapperCommunProduits source;
  source.Reinitialiser();
  // Changes the wrapper's tree without touching the live record, whose port is still 0 at the end
  // of the test.
  source.Props().Affecter(u"SMS.PortServeurTest", 2525);
  // This document in memory carries the values from one wrapper to the other, with no file
  // involved. Both sides work on the same root element.
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  source.EcrireXML(document->Racine());
  TOptionsWrapperCommunProduitsAS copie;
  // Until Reinitialiser runs, the copy's record does not hold the defaults: ControlerPays is false
  // here although its default is TRUE.
  EXPECT_FALSE(copie.Options().ControlerPays);
  copie.Reinitialiser();
  copie.LireXML(document->Racine());
  // 2525 was set in the source's tree alone, so it can have reached the copy only through the XML.
  EXPECT_EQ(copie.Options().SMS.PortServeurTest, 2525);
  EXPECT_TRUE(copie.Options().ControlerPays);
  EXPECT_EQ(OptionsCommunProduits().SMS.PortServeurTest, 0);
}

}  // namespace
