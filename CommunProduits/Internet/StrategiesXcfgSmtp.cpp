/*
 * Reads and writes the SMTP configuration and the sender account as XML nodes of a settings file.
 * Each public method asks for the file again, finds or creates its node there and lets free
 * functions convert between the node and the structure. Readers turn a std::exception into default
 * values, while writers finish in Ecrire, which raises when the file could not be written. Nothing
 * read is kept between calls: the objects hold only the services given to the constructor.
 */
#include "CommunProduits/Internet/StrategiesXcfgSmtp.h"

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/ParametresSmtpXml.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr char16_t kNoeudConfig[] = u"ConfigSMTP";
constexpr char16_t kNoeudExpediteur[] = u"InfoExpediteur";
constexpr char16_t kNoeudAncien[] = u"ParametresSMTP";
// The account's choice of sending through the server, which the identity's elements leave out:
// without it the choice would be lost at each reading.
constexpr char16_t kElementEnvoiServeur[] = u"EnvoyerSurLeServeur";

}  // namespace

TStrategieSmtpXcfg::TStrategieSmtpXcfg(IPtr<ISelecteurFichierSmtp> ASelecteur,
                                       IPtr<IInformationApplication> AInformation,
                                       IPtr<IDossierSpecial> ADossierSpecial,
                                       IPtr<IListePersistanceParametresApplicatif> AListe)
    : TObjetInterfacable(true),
      FSelecteur(std::move(ASelecteur)),
      FInformation(std::move(AInformation)),
      FDossierSpecial(std::move(ADossierSpecial)),
      FListe(std::move(AListe)) {}

IPtr<IPersistanceParametresApplicatif> TStrategieSmtpXcfg::ObtenirPersistanceSmtp() {
  // A null selector counts as a refusal, so the shared file is used. With the application's file
  // chosen, a null list or a list without that level gives null, which every caller has to test.
  if (FSelecteur && FSelecteur->UtiliserFichierApplication())
    return FListe ? FListe->GetPersistance(TypeNiveauDossierSpecial::NDS_Application) : nullptr;
  // The file name is appended below without a separator, so the folder path is relied on to end
  // with one.
  const String dossier = FDossierSpecial->CheminDossier(
      TypeBaseDossierSpecial::bdsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe, odsCreer,
      u"Commun");
  return TPersistanceParametresApplicatif::CreateFichier(*FInformation, dossier + u"Config.xcfg",
                                                         nullptr);
}

TNoeudXml TStrategieSmtpXcfg::NoeudSmtp(IPersistanceParametresApplicatif& APersistance,
                                        StringView ANom) {
  const TNoeudXml racine = APersistance.GetNodeRoot();
  if (!racine) return {};
  // A node of the newer name wins even when it is empty. The older node serves both readers,
  // whichever name was asked for.
  if (TNoeudXml noeud = racine.SelectionnerPremier(ANom)) return noeud;
  return racine.SelectionnerPremier(kNoeudAncien);
}

void TStrategieSmtpXcfg::Ecrire(IPersistanceParametresApplicatif& APersistance) {
  if (APersistance.EcrireFichier()) return;
  const String dossier = FDossierSpecial->CheminDossier(
      TypeBaseDossierSpecial::bdsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Societe, 0, u"");
  throw Exception(Format(
      u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez "
      u"vérifier que vous avez les droits nécessaires sur le répertoire :\r\n%s",
      {dossier}));
}

TypeConfigSmtp TStrategieConfigSMTPXCFG::LireConfigSmtp() {
  TypeConfigSmtp config;
  try {
    // A null persistence or a missing node leaves the configuration unconfirmed, without any
    // error.
    if (const IPtr<IPersistanceParametresApplicatif> persistance = ObtenirPersistanceSmtp())
      if (const TNoeudXml noeud = NoeudSmtp(*persistance, kNoeudConfig)) {
        ::LireConfigSmtp(noeud, config);
        config.CompleterValeursParDefaut();
        config.Confirmes = true;
      }
  } catch (const std::exception&) {
    // An unreadable file gives the defaults.
    config = TypeConfigSmtp();
  }
  // Unconfirmed here means that no node was found or that reading failed; login and password are
  // emptied so that no credentials come from anything but a node that was read.
  if (!config.Confirmes) {
    config.Identifiant = TypeLoginOffusque();
    config.MotDePasse = TypeMotDePasseOffusque();
  }
  // Needed for the paths that skipped the first completion: no file, no node, or a configuration
  // reset by the catch.
  config.CompleterValeursParDefaut();
  return config;
}

void TStrategieConfigSMTPXCFG::EcrireConfigSmtp(const TypeConfigSmtp& AConfig) {
  const IPtr<IPersistanceParametresApplicatif> persistance = ObtenirPersistanceSmtp();
  // Without a file to write to, the settings are dropped silently; only a refused write raises.
  if (!persistance) return;
  ::EcrireConfigSmtp(persistance->AjouterNoeud(kNoeudConfig, 1, true), AConfig);
  Ecrire(*persistance);
}

TypeComptesExpediteur TStrategieComptesExpediteurXCFG::LireComptesExpediteur() {
  TypeInfoExpediteurSmtp info = TypeInfoExpediteurSmtp::ParDefaut();
  try {
    if (const IPtr<IPersistanceParametresApplicatif> persistance = ObtenirPersistanceSmtp())
      if (const TNoeudXml noeud = NoeudSmtp(*persistance, kNoeudExpediteur)) {
        // Set before the elements are read; if reading then fails, the catch replaces the whole
        // account, so a half-read one is never returned as confirmed.
        info.Confirmes = true;
        LireInfoExpediteur(noeud, info);
        // The presence test keeps the value already in the account when the element is absent; the
        // default given to ValeurBool matters only once the element exists.
        if (noeud.SelectionnerPremier(kElementEnvoiServeur))
          info.EnvoyerSurLeServeur = TXMLUtils::ValeurBool(noeud, kElementEnvoiServeur, true);
      }
  } catch (const std::exception&) {
    info = TypeInfoExpediteurSmtp::ParDefaut();
  }
  TypeComptesExpediteur comptes;
  comptes.InfoExpediteurs.push_back(info);
  // The account in use is designated by its address, and the sending choice is copied to the set,
  // so both levels agree after a reading.
  comptes.CompteUtilise = info.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = info.EnvoyerSurLeServeur;
  return comptes;
}

void TStrategieComptesExpediteurXCFG::EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) {
  TypeInfoExpediteurSmtp info = AComptes.InfoExpediteurs.empty()
                                    ? TypeInfoExpediteurSmtp::ParDefaut()
                                    : AComptes.InfoExpediteurs.front();
  // The choice of the whole set replaces the account's own: an account holding false in a set
  // holding true is written as true.
  info.EnvoyerSurLeServeur = AComptes.EnvoyerSurLeServeur;
  const IPtr<IPersistanceParametresApplicatif> persistance = ObtenirPersistanceSmtp();
  if (!persistance) return;
  const TNoeudXml noeud = persistance->AjouterNoeud(kNoeudExpediteur, 1, true);
  EcrireInfoExpediteur(noeud, info);
  TXMLUtils::AjouterNoeudBool(noeud, kElementEnvoiServeur, info.EnvoyerSurLeServeur);
  Ecrire(*persistance);
}
