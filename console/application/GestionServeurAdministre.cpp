/*
 * Holds the console's view of one managed server: labels, lock, stored credentials, sessions,
 * progress windows and last known state. GetStatut goes through GetEtat and CompleterEtat, which
 * compares the state with the previous one and tells the subscribers of a change. Credentials
 * enter by MemoriserCredits and leave once by ExtraireCredits, or are erased by a lock. The
 * constructor builds the sessions and the event invokers, AfterConstruction adds the connection
 * action, and TerminerEntite takes the sessions, the action and the progress windows down before
 * the base class ends.
 */
#include "console/application/GestionServeurAdministre.h"

#include <exception>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/DroitsWindows.h"
#include "console/application/ActualisationMoteurAffichage.h"
#include "console/pages/FicheSaisieLibellesServeurAdministre.h"

KZ_CHAINE_RESSOURCE(GestionServeurAdministre, Eteint, u"Eteint");
KZ_CHAINE_RESSOURCE(GestionServeurAdministre, Inaccessible, u"Inaccessible");
KZ_CHAINE_RESSOURCE(GestionServeurAdministre, EnService, u"En service");
KZ_CHAINE_RESSOURCE(GestionServeurAdministre, Arrete, u"Arrêté");
KZ_CHAINE_RESSOURCE(GestionServeurAdministre, ServeurInaccessible, u"Le serveur est inaccessible.");
KZ_CHAINE_RESSOURCE(GestionServeurAdministre, VerificationsServeurInaccessible,
                    u"Veuillez vérifier :\r\nque le serveur est démarré,\r\nque le serveur est "
                    u"administrable à distance,\r\nque votre adresse IP est autorisée sur le "
                    u"serveur,\r\nque cet applicatif est compatible avec le serveur,\r\nles "
                    u"paramètres de connexion\r\nVoir la dernière erreur");

namespace {

constexpr const char16_t* kDiodeVerte = u"DiodeVerte";
constexpr const char16_t* kDiodeRouge = u"DiodeRouge";
constexpr const char16_t* kIdErreurConnexion = u"IDErreurConnexion";
// The placeholders are filled by position: eleven here, eleven arguments in
// PageServeurInaccessible. Adding or moving one means changing both in the same way.
constexpr const char16_t* kModelePageServeurInaccessible =
    u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">%s</p><div>%s</div><ul>"
    u"<li>%s</li><li>%s</li><li>%s</li><li>%s</li><li><a href=\"%s\">%s</a></li></ul>"
    u"<div style=\"color: red;\" id=\"%s\" title=\"%s\">%s</div></div>";
// One introduction, four checks, the link's text and the last error's text: the split resource
// must give at least these seven entries to be indexed from 0 to 6.
constexpr size_t kLignesVerificationsServeurInaccessible = 7;

// An empty text gives an empty value: nothing is kept of it.
template <class TValeur>
void AffecterCredit(TValeur& AValeur, StringView ATexte) {
  // Cleared first, so that a blank text also wipes an earlier credential. Trimming serves only for
  // the blank test: a password with spaces at its ends is stored with them.
  AValeur = TValeur{};
  if (!Rogner(ATexte).empty()) AValeur.AffecterEnClair(ATexte);
}

}  // namespace

TGestionServeurAdministre::TGestionServeurAdministre(
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
    IPtr<IInformationApplication> AInformationDeclaree, bool AAvecCreationSuperAdministrateur,
    StringView ANomIcone, StringView ANomIconeGrande, TypeGenreApplicationVesk AGenreApplication,
    IPtr<IAttente> AAttente)
    : TImplemente(std::move(AVerrouillage), std::move(AGestionTraitementDiffere), ANomIcone,
                  ANomIconeGrande),
      FAttente(std::move(AAttente)),
      FAvecCreationSuperAdministrateur(AAvecCreationSuperAdministrateur),
      FInformationServeurDeclaree(std::move(AInformationDeclaree)) {
  // The field is set directly because SetVerrouille(true) would call the login invoker and the
  // sessions, which do not exist yet at this point.
  FVerrouille = true;
  FEstAdministrateurLocal = EstMembreAdministrateurs();
  FSessions = CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
      FInformationServeurDeclaree, CreerGestionSessionCourante(),
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(),
      CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>(), 0,
      nullptr);
  FInvocateurAbonnes = InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeurAdministre>(), geiPoursuivre);
  FInvocateurEvenementsLogin = InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneEvenementLoginServeurAdministre>(), geiPoursuivre);
  const TypeVersion version = FInformationServeurDeclaree->GetVersionApplication();
  FVersionMillesime = version.VersionMillesime();
  // Same description as the declared one except for the application kind, taken from the
  // parameter. AffecterVersion later replaces this object, while the declared one stays as it was
  // given.
  FInformationApplication = CreerReference<IInformationApplication, TInformationApplication>(
      FInformationServeurDeclaree->GetNomApplication(), FInformationServeurDeclaree->GetProduit(),
      AGenreApplication, version, FInformationServeurDeclaree->GetPlateforme(),
      FInformationServeurDeclaree->GetPaysDistribution(), kSourceEnvironnementAucune);
}

void TGestionServeurAdministre::AfterConstruction() {
  TEntiteAdministrable::AfterConstruction();
  EnregistrerFabriquesSessions();
  TGestionActualisationMoteurAffichage::Attacher(*this);
  // Created without an owner, so TerminerEntite has to destroy it; its two handlers point to this
  // entity and must not outlive it.
  CreerComposantDans(FActionConnexion, nullptr);
  FActionConnexion->GroupIndex = kGroupeActionConnexion;
  FActionConnexion->OnUpdate =
      TNotifyEvent(this, &TGestionServeurAdministre::MettreAJourActionConnexion);
  FActionConnexion->OnExecute =
      TNotifyEvent(this, &TGestionServeurAdministre::ExecuterActionConnexion);
}

void TGestionServeurAdministre::TerminerEntite() {
  // Windows are hidden while the map still refers to them, since clearing it drops the references.
  // The base class ends last, after the things built on top of it are gone.
  MasquerProgressions();
  FProgressions.clear();
  // The field becomes null before the destruction starts, so code running meanwhile cannot reach a
  // half-destroyed action.
  Detruire(std::exchange(FActionConnexion, nullptr));
  FSessions->Vider();
  FSessions->Arreter();
  FSessions = nullptr;
  TEntiteAdministrable::TerminerEntite();
}

IPtr<IInterface> TGestionServeurAdministre::GetService(const TGUID& AGuid) {
  IPtr<IInterface> service;
  // A lookup that succeeds with a null service is treated like a failed one, so callers can use
  // the result without testing it.
  if (!TryGetService(AGuid, service) || !service) LeverProxyNonRecense(AGuid);
  return service;
}

void TGestionServeurAdministre::AffecterLibelles(StringView ANom, StringView ADescriptif) {
  // Identical labels stop here, so a refresh that reads the same texts again does not disturb the
  // subscribers. When one differs, both fields are set before the call, and the subscribers read
  // the new values.
  if (FNom == ANom && FDescriptif == ADescriptif) return;
  FNom = String(ANom);
  FDescriptif = String(ADescriptif);
  FInvocateurAbonnes->GetInvocateurDe<IAbonneGestionServeurAdministre>()->SurModificationLibelles(
      IPtr<IInterface>(CommeInterface()));
}

void TGestionServeurAdministre::SaisirLibelles() {
  try {
    if (!Authentifier()) return;
    // The dialog edits copies: after a cancel or a failed send, FNom and FDescriptif are
    // unchanged. Even on success this method does not set them itself, but calls Actualiser.
    String nom = FNom;
    String descriptif = FDescriptif;
    if (!TFicheSaisieLibellesServeurAdministre::Saisir(nom, descriptif)) return;
    GetService<IServiceAdministrationApplicatifServeur>()->AffecterLibelles(nom, descriptif);
    Actualiser();
  } catch (const std::exception& e) {
    ErreurSimple(MessageException(e));
  }
}

void TGestionServeurAdministre::MemoriserCredits(StringView ALogin, StringView AMotDePasse) {
  // The two halves are replaced separately. With "admin" and an empty password, the login is
  // stored, the password is cleared, and ExtraireCredits then returns false.
  AffecterCredit(FLoginStocke, ALogin);
  AffecterCredit(FMotDePasseStocke, AMotDePasse);
}

bool TGestionServeurAdministre::ExtraireCredits(String& ALogin, String& AMotDePasse) {
  ALogin.clear();
  AMotDePasse.clear();
  // A missing half gives two empty texts and false, and leaves the other half stored: only a
  // complete pair is consumed.
  if (FLoginStocke.ValeurOffusquee.empty() || FMotDePasseStocke.ValeurOffusquee.empty())
    return false;
  // Used once, even when a damaged value raises.
  const TypeLoginOffusque login = std::exchange(FLoginStocke, {});
  const TypeMotDePasseOffusque motDePasse = std::exchange(FMotDePasseStocke, {});
  ALogin = login.GetLoginEnClair();
  AMotDePasse = motDePasse.GetMotDePasseEnClair();
  return true;
}

void TGestionServeurAdministre::AffecterVersion(const TypeVersion& AVersion,
                                                TypePlateforme APlateforme,
                                                TypePaysDistribution APays) {
  // A new object replaces the old one instead of being modified, so a holder of the earlier
  // reference still sees the earlier version. Name, product and kind are carried over.
  FInformationApplication = CreerReference<IInformationApplication, TInformationApplication>(
      FInformationApplication->GetNomApplication(), FInformationApplication->GetProduit(),
      FInformationApplication->GetGenreApplication(), AVersion, APlateforme, APays,
      kSourceEnvironnementAucune);
}

bool TGestionServeurAdministre::GetProgression(const TGUID& AIdentifiant,
                                               IPtr<IProgression>& AProgression) const {
  const auto it = FProgressions.find(AIdentifiant);
  AProgression = it == FProgressions.end() ? nullptr : it->second;
  return AProgression != nullptr;
}

void TGestionServeurAdministre::AjouterProgression(const TGUID& AIdentifiant,
                                                   IPtr<IProgression> AProgression) {
  // An identifier already present has its progression replaced, without the earlier window being
  // hidden. The value must not be null, because ProgressionVisible and MasquerProgressions
  // dereference each entry.
  FProgressions[AIdentifiant] = std::move(AProgression);
}

void TGestionServeurAdministre::RetirerProgression(const TGUID& AIdentifiant) {
  FProgressions.erase(AIdentifiant);
}

bool TGestionServeurAdministre::ProgressionVisible() const {
  for (const auto& [identifiant, progression] : FProgressions)
    if (progression->GetVisible()) return true;
  return false;
}

void TGestionServeurAdministre::MasquerProgressions() {
  for (const auto& [identifiant, progression] : FProgressions) {
    // The try sits inside the loop so that one failing window does not leave the following ones on
    // screen.
    try {
      progression->Masquer();
    } catch (const std::exception&) {
      // A window that cannot hide any more is released all the same.
    }
  }
}

void TGestionServeurAdministre::SetVerrouille(bool AValeur) {
  // Set before the calls below, so a subscriber that asks finds the server already locked.
  // Unlocking does nothing more than this.
  FVerrouille = AValeur;
  if (!AValeur) return;
  // Forgotten whatever the subscribers or the sessions raise.
  struct TOubli {
    TGestionServeurAdministre& Serveur;
    // Runs when the method is left, normally or by an exception: the credentials therefore still
    // exist while the subscribers are told and the session is closed, and are gone afterwards.
    ~TOubli() {
      Serveur.FLoginStocke = {};
      Serveur.FMotDePasseStocke = {};
    }
  } oubli{*this};
  FInvocateurEvenementsLogin->GetInvocateurDe<IAbonneEvenementLoginServeurAdministre>()->SurDeLogin(
      true);
  FSessions->FermerSessionCourante();
}

TypeEtatServeurAdministre TGestionServeurAdministre::GetEtat() {
  TypeEtatServeurAdministre etat;
  etat.Connecte = EstConnecte();
  return CompleterEtat(etat);
}

TypeEtatServeurAdministre TGestionServeurAdministre::CompleterEtat(
    TypeEtatServeurAdministre AEtat) {
  AEtat.EtatConnexionServeurPrincipal = GetEtatConnexionServeurPrincipal();
  AEtat.CodeAcces = GetCodeAcces();
  AEtat.IndicateursPublication = GetIndicateursPublication();
  TypeEtatServeurAdministre compare = AEtat;
  // The previous access code is copied in before comparing, so a change of that code alone is not
  // announced. If it goes from 0 to 1 and the rest is equal, no subscriber is called, yet the
  // returned and stored states both carry 1.
  compare.CodeAcces = FEtatPrecedent.CodeAcces;
  const bool change = compare != FEtatPrecedent;
  // Stored before the subscribers are called: one that asks for the state again is compared with
  // the new value, and an unchanged state does not start another round of calls.
  FEtatPrecedent = AEtat;
  if (change)
    FInvocateurAbonnes->GetInvocateurDe<IAbonneGestionServeurAdministre>()->SurChangementEtat(
        IPtr<IInterface>(CommeInterface()));
  return AEtat;
}

TypeStatutServeurAdministre TGestionServeurAdministre::GetStatut() {
  // Asking for the status can itself notify the subscribers, because the state is read and
  // compared on the way.
  const TypeEtatServeurAdministre etat = GetEtat();
  if (!etat.Connecte)
    return {u"", ChargerChaine(FEstLocal ? GestionServeurAdministre_RS_Eteint
                                         : GestionServeurAdministre_RS_Inaccessible)};
  const auto& indicateurs = etat.IndicateursPublication;
  // The three indicators must all be true: true, true, false already gives the red diode and
  // "Arrêté".
  if (indicateurs[0] && indicateurs[1] && indicateurs[2])
    return {kDiodeVerte, ChargerChaine(GestionServeurAdministre_RS_EnService)};
  return {kDiodeRouge, ChargerChaine(GestionServeurAdministre_RS_Arrete)};
}

void TGestionServeurAdministre::GetOptionsPages(bool& AOption1, bool& AOption2) {
  AOption1 = true;
  AOption2 = true;
}

String TGestionServeurAdministre::GetMessageHTML() {
  switch (GetCodeAcces()) {
    case 1:
      // The page for an unreachable server lists checks such as remote administration and the
      // allowed address, so it is kept for servers on other machines.
      return FEstLocal ? GetTexteAccesRefuseLocal() : PageServeurInaccessible();
    case 2:
      return GetTexteAccesRefuse();
    default:
      return {};
  }
}

String TGestionServeurAdministre::PageServeurInaccessible() const {
  // A translation is outside input: missing lines are left empty, extra ones dropped.
  std::vector<String> lignes =
      DecouperChaine(ChargerChaine(GestionServeurAdministre_RS_VerificationsServeurInaccessible),
                     u"\r\n", -1, false);
  // With a translation of five lines, entries 5 and 6 are empty: the page is still built, with a
  // link and an error area that have no text.
  lignes.resize(kLignesVerificationsServeurInaccessible);
  for (String& ligne : lignes) ligne = EchapperTexteXml(ligne, false);
  // Escaped with the other flag value than the lines above, because the identifier goes inside the
  // quoted href and title attributes and not into element text.
  const String identifiant = EchapperTexteXml(FIdentifiant, true);
  return Format(kModelePageServeurInaccessible,
                {ChargerChaine(GestionServeurAdministre_RS_ServeurInaccessible), lignes[0],
                 lignes[1], lignes[2], lignes[3], lignes[4], identifiant, lignes[5],
                 kIdErreurConnexion, identifiant, lignes[6]});
}
