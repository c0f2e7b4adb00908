/*
 * Holds the state of a support request and checks it before sending. The base constructor makes
 * the working folder, settles the sending strategy and loads the stored contact data; the setters
 * of that data then write each change through to the same key. The derived class runs its own
 * initialisation afterwards, so what the database provider tells replaces the stored values, in
 * memory and in the store. Sending by SMTP and testing the connection both go through a mail
 * batch, and the database copy goes into the working folder, which lives as long as the object.
 */
#include "console/assistance/CourrierAssistance.h"

#include <sys/stat.h>
#include <unistd.h>

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/AdressesEMail.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Systeme/OperationsFichiers.h"
#include "console/configuration/DemandeParametresInternet.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"

KZ_CHAINE_RESSOURCE(CourrierAssistance, VerificationServeurMessagerie,
                    u"Vérification de la connexion au serveur de messagerie");
KZ_CHAINE_RESSOURCE(CourrierAssistance, ParametresIncomplets,
                    u"Les paramètres d'envoi des e-mails sont incomplets.");
// The %s receives the error text with its detail, on one line.
KZ_CHAINE_RESSOURCE(CourrierAssistance, ConnexionSmtpEchouee,
                    u"La connexion avec le serveur SMTP a échoué (%s).");
KZ_CHAINE_RESSOURCE(CourrierAssistance, CompleterParametres,
                    u"Veuillez compléter vos paramètres de connexion.");
KZ_CHAINE_RESSOURCE(CourrierAssistance, EnvoiEnCours, u"Envoi de l'e-mail en cours");

namespace {

constexpr char16_t kSousDossierTravail[] = u"SAV";

String UnOuZero(bool AValeur) { return AValeur ? u"1" : u"0"; }

// An existing entry of that name goes: a folder with what it holds, anything else (a link
// included) itself only, never what a link points to. False when something is left.
bool SupprimerEntree(const String& AChemin) {
  // lstat describes a link itself, where stat would describe its target and could send a linked
  // folder to the recursive removal.
  struct stat etat;
  // Any lstat failure counts as nothing to remove; should an entry be there after all, the mkdir
  // in PreparerRepertoireTemp fails on it.
  if (lstat(EnUtf8(AChemin).c_str(), &etat) != 0) return true;
  if (S_ISDIR(etat.st_mode)) return SupprimerDossier(AChemin, true);
  return DetruireFichier(AChemin) == 0;
}

// A batch's result is an error only for failed mails: a session that could not even connect
// reports its error below it.
bool EstOuContientErreur(IResultat& AResultat) {
  if (AResultat.EstErreur()) return true;
  for (const IPtr<IResultat>& sousResultat : AResultat.GetTousLesSousResultats())
    if (sousResultat->EstErreur()) return true;
  return false;
}

// "/tmp/a//" gives "/tmp/a", while "/" alone stays. Paths go through here before lstat because a
// final slash would make it follow a link.
String SansBarreFinale(String AChemin) {
  while (AChemin.size() > 1 && AChemin.back() == u'/') AChemin.pop_back();
  return AChemin;
}

// "/data/base.v2.db" gives "base.v2": only the last extension goes. Without a slash, npos + 1
// wraps to 0 and the whole text is taken as the name.
String NomSansExtension(StringView AChemin) {
  StringView nom = AChemin.substr(AChemin.find_last_of(u'/') + 1);
  if (const size_t point = nom.find_last_of(u'.'); point != StringView::npos)
    nom = nom.substr(0, point);
  return String(nom);
}

}  // namespace

TCourrierAssistance::TCourrierAssistance(IPtr<IInformationApplication> AInformationApplication,
                                         IPtr<ISessionsClientsHttp> ASessionsHttp,
                                         IPtr<IAttente> AAttente,
                                         TypeStrategieMethodeEnvoiCA AStrategie)
    : TCourrierAssistanceSimple(std::move(AInformationApplication), std::move(ASessionsHttp),
                                std::move(AAttente)),
      FStrategieMethodeEnvoi(AStrategie) {
  PreparerRepertoireTemp();
  IInformationApplication& information = *FInformationApplication;
  // Product, country and vintage are part of the key, so each combination keeps its own contact
  // data. It must be set before Initialiser, which reads through it.
  FClefRegistre =
      Format(u"%s\\%s\\%s\\%s",
             {String(kClefRegistre), CodeProduit(information.GetProduit()),
              CodePaysDistribution(information.GetPaysDistribution()), information.GetMillesime()});
  FStockageParametresInternet = GetStockageParametresInternet(true);
  if (FStrategieMethodeEnvoi == TypeStrategieMethodeEnvoiCA::SME_Applicative) {
    const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur =
        CalculateurStrategieMethodeEnvoiCA();
    // Without a registered calculator the request is bound to HTTP.
    FStrategieMethodeEnvoi = calculateur ? calculateur->GetStrategie()
                                         : TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp;
    // A calculator answering "ask the application" would answer nothing.
    if (FStrategieMethodeEnvoi == TypeStrategieMethodeEnvoiCA::SME_Applicative)
      FStrategieMethodeEnvoi = TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp;
  }
  // Comes last, as it needs both the key and the Internet parameters' store. This is the base
  // class's own private method; the derived class has another of the same name, which its
  // constructor calls.
  Initialiser();
}

TCourrierAssistance::~TCourrierAssistance() {
  // Empty when no folder was made, and then there is nothing to remove.
  if (!FRepertoireTemp.empty()) SupprimerEntree(SansBarreFinale(FRepertoireTemp));
}

// "SAV" under the application's private temporary folder, made empty; none when that folder is
// not a real folder of this user.
void TCourrierAssistance::PreparerRepertoireTemp() {
  // FRepertoireTemp is filled only at the very end, so each early return leaves it empty, which
  // CopierBase takes as a reason to copy nothing.
  const IPtr<IDossierSpecial> dossiers = GetDossierSpecial(true);
  if (!dossiers) return;
  const String base = SansBarreFinale(
      dossiers->CheminDossier(TypeBaseDossierSpecial::bdsTemporaire,
                              TypeNiveauDossierSpecial::NDS_AppliVersionnee, odsCreer, u""));
  String raison;
  if (!DossierDeConfiance(base, raison)) return;
  const String travail = base + u"/" + kSousDossierTravail;
  if (!SupprimerEntree(travail)) return;
  // mkdir fails on an existing entry, so success means that the folder was created by this call;
  // 0700 leaves it to the current user.
  if (mkdir(EnUtf8(travail).c_str(), 0700) != 0) return;
  FRepertoireTemp = travail + u"/";
}

void TCourrierAssistance::Initialiser() {
  const String methode = Lire(u"MethodeEnvoiCourrier");
  // Anything but "me_Smtp", a missing entry included, selects HTTP.
  FMethodeEnvoi = methode == u"me_Smtp" ? TypeMethodeEnvoi::me_Smtp : TypeMethodeEnvoi::me_Http;
  FInformationClient.NumeroClient = Lire(u"NumeroClient");
  FInformationClient.TypeDeVersion = Lire(u"TypeDeVersion");
  FInformationClient.VersionHebergee = Lire(u"VersionHebergee") == u"1";
  FNomEtablissement = Lire(u"NomEtablissement");
  FRneEtablissement = Lire(u"RneEtablissement");
  FNomExpediteur = Lire(u"NomExpediteur");
  FTelephone.SetNumero(Lire(u"Telephone"));
  FTelephone.SetIndicatif(Lire(u"TelephoneIndicatif"));
  FPortable.SetNumero(Lire(u"Portable"));
  FPortable.SetIndicatif(Lire(u"PortableIndicatif"));
  // Compared with "0", unlike VersionHebergee, which is compared with "1": a missing entry gives
  // true here and false there.
  FTelephoneDirect = Lire(u"TelephoneDirect") != u"0";
  FAvecBase = true;
  // The sender's address comes from the Internet parameters, not from the contact key, and
  // SetAdresseExpediteur does not write it back.
  if (FStockageParametresInternet)
    FAdresseExpediteur = FStockageParametresInternet->GetInfoExpediteur().NomEtAdresse.Adresse;
}

String TCourrierAssistance::Lire(StringView ANom) {
  const String valeur = FRegistre.LireUserClef(FClefRegistre, ANom);
  // A failed read looks like an empty value, so callers choose their defaults by what they compare
  // it with.
  return FRegistre.WasError() ? String() : valeur;
}

void TCourrierAssistance::Ecrire(StringView ANom, StringView AValeur) {
  FRegistre.EcrireUserClef(FClefRegistre, ANom, AValeur);
}

TCourrierAssistance::TypeMethodeEnvoi TCourrierAssistance::GetMethodeEnvoi() {
  // The stored choice counts only when the strategy leaves it to the user: with
  // SME_ForcerEnvoiHttp, a stored "me_Smtp" still gives me_Http. The stored value itself is not
  // changed.
  if (FStrategieMethodeEnvoi != TypeStrategieMethodeEnvoiCA::SME_PermettreChoix)
    return TypeMethodeEnvoi::me_Http;
  // Without a support service to reach, mail is the only way left.
  if (FMethodeEnvoi == TypeMethodeEnvoi::me_Http && GestionContactAssistance().Url().empty())
    return TypeMethodeEnvoi::me_Smtp;
  return FMethodeEnvoi;
}

void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoi AMethode) {
  // GetMethodeEnvoi may answer otherwise than what is set here, since it applies the strategy and
  // looks for a service address.
  FMethodeEnvoi = AMethode;
  Ecrire(u"MethodeEnvoiCourrier", AMethode == TypeMethodeEnvoi::me_Smtp ? u"me_Smtp" : u"me_Http");
}

void TCourrierAssistance::SetNumeroClient(StringView AValeur) {
  // Trimmed before it is kept, so that memory and store hold the same text.
  FInformationClient.NumeroClient = String(Rogner(AValeur));
  Ecrire(u"NumeroClient", FInformationClient.NumeroClient);
}

void TCourrierAssistance::SetTypeDeVersion(StringView AValeur) {
  FInformationClient.TypeDeVersion = String(Rogner(AValeur));
  Ecrire(u"TypeDeVersion", FInformationClient.TypeDeVersion);
}

void TCourrierAssistance::SetVersionHebergee(bool AValeur) {
  if (AValeur == FInformationClient.VersionHebergee) return;
  FInformationClient.VersionHebergee = AValeur;
  Ecrire(u"VersionHebergee", UnOuZero(AValeur));
}

void TCourrierAssistance::SetNomEtablissement(StringView AValeur) {
  FNomEtablissement = String(Rogner(AValeur));
  Ecrire(u"NomEtablissement", FNomEtablissement);
}

void TCourrierAssistance::SetRneEtablissement(StringView AValeur) {
  FRneEtablissement = String(Rogner(AValeur));
  Ecrire(u"RneEtablissement", FRneEtablissement);
}

void TCourrierAssistance::SetNomExpediteur(StringView AValeur) {
  FNomExpediteur = String(Rogner(AValeur));
  Ecrire(u"NomExpediteur", FNomExpediteur);
}

void TCourrierAssistance::SetTelephone(const TypeTelephone& AValeur) {
  // Takes only the number from AValeur; the dialling code has its own setter. What is stored is
  // read back from FTelephone, so it is the number as that type keeps it, not the text received.
  FTelephone.SetNumero(Rogner(AValeur.GetNumero()));
  Ecrire(u"Telephone", FTelephone.GetNumero());
}

void TCourrierAssistance::SetTelephoneInd(const TypeTelephone& AValeur) {
  FTelephone.SetIndicatif(Rogner(AValeur.GetIndicatif()));
  Ecrire(u"TelephoneIndicatif", FTelephone.GetIndicatif());
}

void TCourrierAssistance::SetPortable(const TypeTelephone& AValeur) {
  FPortable.SetNumero(Rogner(AValeur.GetNumero()));
  Ecrire(u"Portable", FPortable.GetNumero());
}

void TCourrierAssistance::SetPortableInd(const TypeTelephone& AValeur) {
  FPortable.SetIndicatif(Rogner(AValeur.GetIndicatif()));
  Ecrire(u"PortableIndicatif", FPortable.GetIndicatif());
}

void TCourrierAssistance::SetTelephoneDirect(bool AValeur) {
  // With no stored entry the flag is already true, so setting true writes nothing, and the next
  // request reads true again.
  if (AValeur == FTelephoneDirect) return;
  FTelephoneDirect = AValeur;
  Ecrire(u"TelephoneDirect", UnOuZero(AValeur));
}

void TCourrierAssistance::SetCodeFonctionDemande(int32_t ACode) {
  // Code and label change together, from the first entry with that code. An unknown code ends the
  // loop with both untouched.
  for (const TypeFonctionDemandeTRQ& fonction : FFonctionsDemandes) {
    if (fonction.CodeTRQ != ACode) continue;
    FCodeFonction = fonction.CodeTRQ;
    FFonctionDemande = fonction.Libelle;
    return;
  }
}

bool TCourrierAssistance::VerificationExistenceBase(StringView AChemin) {
  return !AChemin.empty() && FichierExiste(AChemin);
}

bool TCourrierAssistance::EtapeSuivante(TypeOptionBaseJointe AOption) {
  // True as soon as a database is to be joined, or when one attachment gives access to the
  // client's database. Without either, an empty attachment list included, the answer is false.
  if (AOption != TypeOptionBaseJointe::objSansBaseJointe) return true;
  for (const IPtr<IPieceJointeCourrierAssistance>& piece : FPiecesJointes)
    if (Supports<IPieceJointeInfosAccesBaseClient>(piece)) return true;
  return false;
}

TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() {
  using E = TypeErreurConformiteInfos;
  // The first failing check is the one reported, so the order decides what the user is told first:
  // with both the description and the name missing, the answer is TECIDescription.
  if (FDescription.empty()) return E::TECIDescription;
  if (FNomExpediteur.empty()) return E::TECINomExpediteur;
  // One of the two numbers is enough.
  if (FTelephone.GetNumero().empty() && FPortable.GetNumero().empty()) return E::TECITelephone;
  // Both addresses must be present and well formed; the same code covers either, so it does not
  // tell which one failed.
  if (FEMailContact.empty() || FAdresseExpediteur.empty() ||
      !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur))
    return E::TECIEmail;
  // A function is required only when there is a list to choose from; a code of 0 or less counts as
  // no choice.
  if (!FFonctionsDemandes.empty() && FCodeFonction <= 0) return E::TECIFonctionDemande;
  return E::TECIAucun;
}

bool TCourrierAssistance::TestConnectionInternet(const TypeParametresSmtp& AParametres,
                                                 IGestionnaireMethodeEnvoiEMail* AGestionnaire,
                                                 IProgression* AProgression) {
  String texte;
  if (AParametres.ParametresIncomplets()) {
    texte = ChargerChaine(CourrierAssistance_RS_ParametresIncomplets);
  } else {
    IPtr<IResultat> resultat;
    try {
      TypeParametresEmail parametres;
      // Without a manager the parameters stay as default-constructed.
      if (AGestionnaire)
        parametres = {AGestionnaire->ConstruireMethodeEnvoi(AParametres),
                      AGestionnaire->ConstruireConvertisseur(AParametres),
                      AGestionnaire->ConstruireProtection(AParametres)};
      // No mail is added to the batch, so the call tries the connection and has nothing to send.
      TEnvoiCourriersHtml lot(u"TCourrierAssistance", u"", false);
      resultat = lot.EnvoyerTout(parametres, true, nullptr, false, nullptr);
    } catch (const Exception& e) {
      // An exception becomes an error result, so that both kinds of failure end in the same
      // message below.
      resultat = CreerReference<IErreur, TErreur>(e.Message());
    }
    // No result at all counts as success.
    if (!resultat || !EstOuContientErreur(*resultat)) return true;
    texte = Format(ChargerChaine(CourrierAssistance_RS_ConnexionSmtpEchouee),
                   {TexteErreurAvecDetail(*resultat, kDetailSurUneLigne)}) +
            u"\r\n" + ChargerChaine(CourrierAssistance_RS_CompleterParametres);
  }
  // Left hidden on return: VerifierConnectionInternet shows it again before the next try.
  if (AProgression && AProgression->GetVisible()) AProgression->Masquer();
  InformationSimple(texte, u"");
  return false;
}

bool TCourrierAssistance::VerifierConnectionInternet() {
  // The HTTP channel needs only the general Internet check; the SMTP parameters are not looked at.
  if (GetMethodeEnvoi() == TypeMethodeEnvoi::me_Http)
    return VerifierConnexionInternet(*FSessionsHttp, FAttente, 0, nullptr);
  if (!FStockageParametresInternet) return false;
  IStockageParametresInternet& stockage = *FStockageParametresInternet;
  const IPtr<IProgression> patience =
      CreerProgressionPatience({TKzPatienceOption::KzPOInfinie},
                               ChargerChaine(CourrierAssistance_RS_VerificationServeurMessagerie));
  patience->Afficher();
  // The parameters are read from the store again at each turn, so what the user has just edited is
  // what the next test uses. The loop ends on a working connection or when the editor answers
  // false.
  while (!TestConnectionInternet(stockage.GetParametresSmtp(),
                                 stockage.GetGestionnaireMethodeEnvoiEMail().get(),
                                 patience.get())) {
    if (!TDemandeParametresInternet::EditerParametres(stockage, false, nullptr)) {
      patience->Masquer();
      return false;
    }
    if (!patience->GetVisible()) patience->Afficher();
  }
  patience->Masquer();
  return true;
}

IPtr<IResultat> TCourrierAssistance::EnvoyerParSmtp(TEnvoiCourriersHtml& ALot) {
  // A missing store is reported as an error result, like any failure of the batch.
  if (!FStockageParametresInternet)
    return CreerReference<IErreur, TErreur>(
        ChargerChaine(CourrierAssistance_RS_ParametresIncomplets));
  return ALot.EnvoyerTout(FStockageParametresInternet->GetParametresEmail(), false, nullptr, false,
                          nullptr);
}

TCourrierAssistanceUtile::TCourrierAssistanceUtile(
    IPtr<IInformationApplication> AInformationApplication, IPtr<ISessionsClientsHttp> ASessionsHttp,
    IPtr<IAttente> AAttente, IPtr<IInfoBasePourEnvoiAssistance> AInfoBase,
    const TypePiecesJointesCourrierAssistance& APiecesJointes)
    : TCourrierAssistance(std::move(AInformationApplication), std::move(ASessionsHttp),
                          std::move(AAttente), TypeStrategieMethodeEnvoiCA::SME_Applicative),
      FInfoBasePourAssistance(std::move(AInfoBase)) {
  // The base constructor has already loaded the stored data, so Initialiser can now override it
  // with the provider's.
  FPiecesJointes = APiecesJointes;
  Initialiser();
}

void TCourrierAssistanceUtile::Initialiser() {
  if (FInfoBasePourAssistance) {
    IInfoBasePourEnvoiAssistance& infoBase = *FInfoBasePourAssistance;
    // These setters also store, so the provider's values become the starting data of later
    // requests too.
    SetNumeroClient(infoBase.NumeroClient());
    SetTypeDeVersion(infoBase.TypeDeVersion());
    SetVersionHebergee(infoBase.VersionHebergee());
    infoBase.InfosFichiersBase(FExtensionBase, FEmplacementBaseParDefaut, FFiltreRecherche);
  }
  // Cleared so that ActualiserVersionBase takes the provider's default name.
  FNomBase.clear();
  ActualiserVersionBase();
  FProgression = CreerProgressionPatience({TKzPatienceOption::KzPOInfinie},
                                          ChargerChaine(CourrierAssistance_RS_EnvoiEnCours));
}

void TCourrierAssistanceUtile::ActualiserVersionBase() {
  // Done before the early returns, so that they do not leave the version of a previous database in
  // place.
  OublierVersionBase();
  if (!FInfoBasePourAssistance) return;
  IInfoBasePourEnvoiAssistance& infoBase = *FInfoBasePourAssistance;
  // A name already chosen is kept. The default is taken even when the provider has no further
  // information on the database.
  if (FNomBase.empty()) FNomBase = infoBase.NomBaseParDefaut();
  if (!infoBase.AvecInfosBase()) return;
  FVersionBase = infoBase.VersionBase();
  SetNomEtablissement(infoBase.NomEtablissement());
  SetRneEtablissement(infoBase.RneEtablissement());
  // The database's version is flagged only when it differs from the software's; equal versions
  // give false.
  FAvecVersionBase = TypeVersion::Comparer(FVersionBase, FVersionLogiciel) != 0;
}

void TCourrierAssistanceUtile::CopierBase(int32_t ANbJours) {
  // All three are needed: the wish for a copy, a provider to make it and a folder to receive it.
  if (!FAvecBase || !FInfoBasePourAssistance || FRepertoireTemp.empty()) return;
  TBytes octets;
  bool copiee = false;
  if (FProgression) FProgression->Afficher();
  try {
    // The in-memory copy needs no file name; the other way is tried only for an existing file, and
    // otherwise copiee stays false.
    if (FEnvoiBaseMemoire)
      copiee = FInfoBasePourAssistance->CopierBaseEnMemoire(ANbJours, FRepertoireTemp, octets);
    else if (VerificationExistenceBase(FNomBase))
      copiee = FInfoBasePourAssistance->CopierBaseFichier(ANbJours, FNomBase, FRepertoireTemp, true,
                                                          octets);
  } catch (const Exception&) {
    // The request goes without the copy.
    copiee = false;
  }
  // Reached after an exception too, so the progress window does not stay on screen.
  if (FProgression) FProgression->Masquer();
  if (!copiee) return;
  // For "/data/base.db" the extension is replaced, giving "base.zip", which is then normalised and
  // placed in the working folder.
  const String zip =
      FRepertoireTemp + NormaliserNomFichierSansEspace(NomSansExtension(FNomBase) + u".zip");
  DetruireFichier(zip);
  // The provider's bytes are written as received, nothing here compresses them, so they must
  // already form the zip. The name is recorded only once the write has succeeded.
  if (EcrireFichierAtomique(zip, octets, 0600) == 0) FNomFichierZip = zip;
}
