#pragma once

#include <cstdint>

#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Systeme/Registre.h"
#include "console/assistance/GestionnaireListeTokenSAV.h"
#include "console/coquille/CourrierAssistanceSimple.h"
#include "console/pages/CalculateurStrategieApplicativeMethodeEnvoiCA.h"

// The support request the assistance wizard fills: the requester's contact data kept in the
// user's key store from one request to the next, the choice between the support web service and
// SMTP, the checks of the chosen channel and of the mandatory data, and a private working folder
// "SAV" for a database copy. Main thread.

class TFlowPanel;
class TKzCheckBox;
class TPopupMenu;

enum class TypeErreurConformiteInfos : uint8_t {
  TECIAucun,
  TECIBase,
  TECIDescription,
  TECINomExpediteur,
  TECITelephone,
  TECIEmail,
  TECIEmailExp,
  TECIAutorisationsPersonnes,
  TECIFonctionDemande,
};

enum class TypeOptionBaseJointe : uint8_t {
  objSansBaseJointe,
  // The user picks a database file.
  objBaseJointeAChoisir,
  // The provider produces the copy itself.
  objBaseJointeEnMemoire,
};

// What a caller may tell of the product's database. The copies' content is the provider's.
class IInfoBasePourEnvoiAssistance : public IInterface {
 public:
  static constexpr TGUID IID{"{E4B8AE22-3C96-4BB9-BF31-47E61B9D4EB9}"};
  using Parent = IInterface;

  virtual bool AvecInfosBase() = 0;
  virtual String NomBaseParDefaut() = 0;
  virtual TypeVersion VersionBase() = 0;
  virtual String NomEtablissement() = 0;
  virtual String RneEtablissement() = 0;
  virtual String TypeDeVersion() = 0;
  virtual String NumeroClient() = 0;
  virtual bool VersionHebergee() = 0;
  // ANbJours: how long the support may consult the data; ADossierTravail: the request's folder.
  virtual bool CopierBaseEnMemoire(int32_t ANbJours, StringView ADossierTravail,
                                   TBytes& AOctets) = 0;
  // The request always passes AOption true.
  virtual bool CopierBaseFichier(int32_t ANbJours, StringView ACheminBase,
                                 StringView ADossierTravail, bool AOption, TBytes& AOctets) = 0;
  virtual void InfosFichiersBase(String& AExtension, String& ADossierParDefaut,
                                 String& AFiltre) = 0;
};

// A data-access attachment that lists the other persons the access may be given to: it fills the
// menu of their kinds and manages the panel that lists the persons chosen.
class ISelecteurUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{6171B336-F39C-4C90-B710-065340C13DD4}"};
  using Parent = IInterface;

  virtual void Preparer(TPopupMenu& AMenuGenres, TFlowPanel& AListePersonnes,
                        TKzCheckBox& ACaseMoiMeme) = 0;
};

class TCourrierAssistance : public TCourrierAssistanceSimple {
 public:
  // The key of the stored contact data, in the current user's hive; the product's code word,
  // the country's code and the vintage follow.
  static constexpr char16_t kClefRegistre[] = u"Software\\Morvane\\InfoCourrierAssistance";

  // SME_Applicative becomes the registered calculator's answer, or SME_ForcerEnvoiHttp.
  TCourrierAssistance(IPtr<IInformationApplication> AInformationApplication,
                      IPtr<ISessionsClientsHttp> ASessionsHttp, IPtr<IAttente> AAttente,
                      TypeStrategieMethodeEnvoiCA AStrategie);
  // Removes the working folder and what it holds.
  ~TCourrierAssistance() override;

  TypeMethodeEnvoi GetMethodeEnvoi() override;
  // Also stored.
  void SetMethodeEnvoi(TypeMethodeEnvoi AMethode) override;
  // What is known of the database to attach; nothing here.
  virtual void ActualiserVersionBase() {}

  static bool VerificationExistenceBase(StringView AChemin);
  // The chosen channel works: the Internet check, or an SMTP connection that the user may
  // complete in the parameters' editor until it works or he gives up.
  bool VerifierConnectionInternet();
  bool EtapeSuivante(TypeOptionBaseJointe AOption);
  TypeErreurConformiteInfos VerificationConformiteInfos();
  // Connects with the parameters without sending; on failure tells the user why, AProgression
  // (may be null) hidden first.
  static bool TestConnectionInternet(const TypeParametresSmtp& AParametres,
                                     IGestionnaireMethodeEnvoiEMail* AGestionnaire,
                                     IProgression* AProgression);

  // Stored at once: trimmed texts; the phone's digits (at most the last 12) and dialling codes;
  // flags as "1" or "0" when they change.
  const String& NumeroClient() const { return FInformationClient.NumeroClient; }
  void SetNumeroClient(StringView AValeur);
  const String& TypeDeVersion() const { return FInformationClient.TypeDeVersion; }
  void SetTypeDeVersion(StringView AValeur);
  bool VersionHebergee() const { return FInformationClient.VersionHebergee; }
  void SetVersionHebergee(bool AValeur);
  const String& NomEtablissement() const { return FNomEtablissement; }
  void SetNomEtablissement(StringView AValeur);
  const String& RneEtablissement() const { return FRneEtablissement; }
  void SetRneEtablissement(StringView AValeur);
  const String& NomExpediteur() const { return FNomExpediteur; }
  void SetNomExpediteur(StringView AValeur);
  const TypeTelephone& Telephone() const { return FTelephone; }
  void SetTelephone(const TypeTelephone& AValeur);
  void SetTelephoneInd(const TypeTelephone& AValeur);
  const TypeTelephone& Portable() const { return FPortable; }
  void SetPortable(const TypeTelephone& AValeur);
  void SetPortableInd(const TypeTelephone& AValeur);
  bool TelephoneDirect() const { return FTelephoneDirect; }
  void SetTelephoneDirect(bool AValeur);

  // Trimmed, kept for this request only.
  const String& NumTicket() const { return FNumTicket; }
  void SetNumTicket(StringView AValeur) { FNumTicket = String(Rogner(AValeur)); }
  const String& ObjetDemande() const { return FObjetDemande; }
  void SetObjetDemande(StringView AValeur) { FObjetDemande = String(Rogner(AValeur)); }
  const String& EmailContact() const { return FEMailContact; }
  void SetEmailContact(StringView AValeur) { FEMailContact = String(Rogner(AValeur)); }
  // As given, never stored.
  const String& AdresseExpediteur() const { return FAdresseExpediteur; }
  void SetAdresseExpediteur(StringView AValeur) { FAdresseExpediteur = String(AValeur); }
  // A code of the function list; any other leaves the choice as it was.
  int32_t CodeFonctionDemande() const { return FCodeFonction; }
  void SetCodeFonctionDemande(int32_t ACode);
  const TypeFonctionsDemandesTRQ& FonctionsDemandes() const { return FFonctionsDemandes; }

  String& Description() { return FDescription; }
  const TypePiecesJointesCourrierAssistance& PiecesJointes() const { return FPiecesJointes; }
  void SetProgession(IPtr<IProgression> AProgression) { FProgression = std::move(AProgression); }
  bool AvecBase() const { return FAvecBase; }
  void SetAvecBase(bool AValeur) { FAvecBase = AValeur; }
  const String& NomBase() const { return FNomBase; }
  void SetNomBase(StringView AValeur) { FNomBase = String(AValeur); }
  const String& NomFichierZip() const { return FNomFichierZip; }
  void SetNomFichierZip(StringView AValeur) { FNomFichierZip = String(AValeur); }
  const String& ExtensionBase() const { return FExtensionBase; }
  void SetExtensionBase(StringView AValeur) { FExtensionBase = String(AValeur); }
  const String& EmplacementBaseParDefaut() const { return FEmplacementBaseParDefaut; }
  void SetEmplacementBaseParDefaut(StringView AValeur) {
    FEmplacementBaseParDefaut = String(AValeur);
  }
  const String& FiltreRecherche() const { return FFiltreRecherche; }
  void SetFiltreRecherche(StringView AValeur) { FFiltreRecherche = String(AValeur); }
  // Ends with "/"; empty when no private folder could be made.
  const String& RepertoireTempAssistance() const { return FRepertoireTemp; }
  bool EnvoiBaseMemoire() const { return FEnvoiBaseMemoire; }
  void SetEnvoiBaseMemoire(bool AValeur) { FEnvoiBaseMemoire = AValeur; }
  TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoi() const { return FStrategieMethodeEnvoi; }

 protected:
  // The batch through the stored sending parameters.
  IPtr<IResultat> EnvoyerParSmtp(TEnvoiCourriersHtml& ALot) override;

  bool FAvecBase = false;
  String FNomBase;
  String FRepertoireTemp;
  String FExtensionBase;
  String FEmplacementBaseParDefaut;
  String FFiltreRecherche;
  bool FEnvoiBaseMemoire = false;

 private:
  void Initialiser();
  void PreparerRepertoireTemp();
  void Ecrire(StringView ANom, StringView AValeur);
  String Lire(StringView ANom);

  TRegistre FRegistre;
  String FClefRegistre;
  TypeStrategieMethodeEnvoiCA FStrategieMethodeEnvoi;
  IPtr<IStockageParametresInternet> FStockageParametresInternet;
};

// The request with an optional provider of the database to attach and the wizard's attachments.
class TCourrierAssistanceUtile : public TCourrierAssistance {
 public:
  TCourrierAssistanceUtile(IPtr<IInformationApplication> AInformationApplication,
                           IPtr<ISessionsClientsHttp> ASessionsHttp, IPtr<IAttente> AAttente,
                           IPtr<IInfoBasePourEnvoiAssistance> AInfoBase,
                           const TypePiecesJointesCourrierAssistance& APiecesJointes);

  // The whole wizard, then the request sent: true when it left. A cancel at any step sends
  // nothing. AInfoBase and AGestionnaire may be null.
  static bool Lancer(IPtr<IInformationApplication> AInformationApplication,
                     IPtr<ISessionsClientsHttp> ASessionsHttp, IPtr<IAttente> AAttente,
                     IPtr<IInfoBasePourEnvoiAssistance> AInfoBase,
                     const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                     const TypePiecesJointesCourrierAssistance& APiecesJointes,
                     TypeOptionBaseJointe AOption);

  void ActualiserVersionBase() override;
  // Before sending, when AvecBase: the provider's copy written as a zip in the working folder and
  // attached; a copy that fails leaves NomFichierZip empty. ANbJours: 0 without a second step.
  void CopierBase(int32_t ANbJours);

 private:
  void Initialiser();

  IPtr<IInfoBasePourEnvoiAssistance> FInfoBasePourAssistance;
};
