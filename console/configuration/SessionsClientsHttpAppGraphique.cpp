/*
 * Gives the HTTP sessions their graphical side: the modal configuration form, the proxy
 * credentials prompt and the check of Internet access. The check runs the sessions' tests under a
 * waiting box; when no https test succeeds, it shows an HTML box whose link only sets a flag and
 * closes it. The check then reads that flag, opens the configuration form and runs the tests a
 * second time. Small local structs release the boxes and the idle service, whether a modal call
 * returns or throws.
 */
#include "console/configuration/SessionsClientsHttpAppGraphique.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "console/configuration/ChoixConfigClientsHttp.h"
#include "console/configuration/FicheConfigClientsHttp.h"
#include "console/coquille/Fiche_VerificationMDP.h"

KZ_CHAINE_RESSOURCE(SessionsClientsHttpAppGraphique, DemandeAuthentification,
                    u"Demande d'authentification");
KZ_CHAINE_RESSOURCE(SessionsClientsHttpAppGraphique, AuthentificationProxy,
                    u"Veuillez vous authentifier auprès du serveur proxy %s");
KZ_CHAINE_RESSOURCE(SessionsClientsHttpAppGraphique, VerificationConnexion,
                    u"Vérification de la connexion Internet");
KZ_CHAINE_RESSOURCE(SessionsClientsHttpAppGraphique, AccesInternet,
                    u"%s parvient à accéder à internet.");
// The placeholders are numbered because %1:s, the executable's file name, appears twice. The href
// must stay equal to kLienConfigurationHttp: ActiverLien ignores any other text, and the link
// would do nothing.
KZ_CHAINE_RESSOURCE(
    SessionsClientsHttpAppGraphique, ProblemeInternet,
    u"<div style=\"font-weight: bold;\">%0:s ne parvient pas à accéder à internet.</div><br/>\r\n"
    u"<ul style=\"list-style-type: dash; text-align: justify;\">\r\n"
    u"<li style=\"margin-bottom: 10px;\">Testez la configuration HTTP depuis le menu "
    u"<a href=\"ConfHtml\">\"Configuration > Configuration HTTP...\"</a><br/>"
    u"(Configuration serveur proxy souvent nécessaire dans les établissements).</li>\r\n"
    u"<li style=\"margin-bottom: 10px;\">Vérifiez que toutes les mises à jour Windows sont "
    u"appliquées, y compris les mises à jour facultatives comme la mise à jour des certificats "
    u"racines.</li>\r\n"
    u"<li style=\"margin-bottom: 10px;\">Vérifiez que votre anti-virus ne bloque pas le processus "
    u"%1:s.</li>\r\n"
    u"<li style=\"margin-bottom: 10px;\">Vérifiez que le pare-feu de votre ordinateur autorise le "
    u"processus %1:s à utiliser les ports http (80) et https (443).</li>\r\n"
    u"<li style=\"margin-bottom: 10px;\">Le cas échéant, vérifiez que le pare-feu de votre réseau "
    u"ne filtre pas ce qui transite par les ports http (80) et https (443).</li>\r\n"
    u"</ul>");

namespace {

// Shows changes made outside the form while it is open.
class TServiceVerificationChangementConfig final : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceVerificationChangementConfig, TServiceVeskNonReentrant)
  explicit TServiceVerificationChangementConfig(IPtr<IConfigClientsHttp> AConfig)
      : TServiceVeskNonReentrant(true), FConfig(std::move(AConfig)) {}
  bool Executer() override {
    FConfig->VerifierChangementConfig(false);
    return true;
  }

 private:
  IPtr<IConfigClientsHttp> FConfig;
};

String NomApplication() {
  IPtr<IInformationApplication> information;
  if (TSingletonDictionnaireExtensions::TryGet(information) && information)
    return information->GetNomApplication();
  return TitreApplication();
}

// Keeps what follows the last slash: "/usr/bin/console" gives "console". A path without a slash is
// returned whole, as rfind then gives npos.
String NomFichierExecutable() {
  const String chemin = CheminExecutable();
  const size_t barre = chemin.rfind(u'/');
  return barre == String::npos ? chemin : chemin.substr(barre + 1);
}

// Whether the box was closed by its link.
bool AfficherProblemeInternet(StringView ANomApplication) {
  // Created without an owner, because the box takes it as a constructor argument. Until
  // InsertComponent runs, nothing else would free it, hence the catch below.
  auto* visionneuse = CreerComposant<TKzHTMLViewer>(nullptr);
  TKzInformationProblemeInternet* boite = nullptr;
  try {
    boite = CreerComposant<TKzInformationProblemeInternet>(GetFicheParenteDialogue(), visionneuse);
  } catch (...) {
    Detruire(visionneuse);
    throw;
  }
  // From here the box owns the viewer, so the guard below destroys only the box; destroying both
  // would free the viewer twice.
  boite->InsertComponent(visionneuse);
  struct TLiberation {
    TKzInformationProblemeInternet* Boite;
    ~TLiberation() { Detruire(Boite); }
  } liberation{boite};
  // The program's own text: its one link is handled here and never reaches the desktop.
  visionneuse->OnBeforeBrowse = [boite](TObject*, THtmlContent* ALien, bool& AExecuter) {
    // Set before the test on ALien, so the viewer is told not to follow the link even when it
    // passes null.
    AExecuter = false;
    if (ALien) boite->ActiverLien(ALien->GetURL());
  };
  visionneuse->SetHtml(TexteProblemeInternet(ANomApplication, NomFichierExecutable()));
  boite->SetTailleControle(550, 400);
  // Laid out again at the size the box gave it.
  visionneuse->SetHtml(TexteProblemeInternet(ANomApplication, NomFichierExecutable()));
  boite->ShowModal();
  return boite->ConfigurationDemandee;
}

}  // namespace

// Setting ModalResult ends ShowModal. The flag tells this way of closing from the others, which
// leave it false.
void TKzInformationProblemeInternet::ActiverLien(StringView AUrl) {
  if (AUrl != kLienConfigurationHttp) return;
  ConfigurationDemandee = true;
  ModalResult = mrOk;
}

String TexteProblemeInternet(StringView ANomApplication, StringView ANomExecutable) {
  return Format(ChargerChaine(SessionsClientsHttpAppGraphique_RS_ProblemeInternet),
                {ANomApplication, ANomExecutable});
}

void TSessionsClientsHttpAppGraphique::EditerConfig(TWinControl* AOwner,
                                                    const IPtr<IAttente>& AAttente,
                                                    bool AProposerModifications) {
  LancerRecherchesProxies();
  const IPtr<IServiceVesk> service =
      CreerReference<IServiceVesk, TServiceVerificationChangementConfig>(
          ReferenceVers<IConfigClientsHttp>(this));
  // Registered before the form is created, so the guard that removes it follows at once: an
  // exception while the form is built would otherwise leave the service registered.
  TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true);
  struct TRetrait {
    const IPtr<IServiceVesk>& Service;
    ~TRetrait() { TServicesApplication::Enlever(Service.get()); }
  } retrait{service};
  auto* fiche = CreerComposant<TFicheConfigClientsHttp>(
      AOwner, ReferenceVers<IConfigClientsHttp>(this), AAttente, AProposerModifications);
  struct TLiberation {
    TFicheConfigClientsHttp* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->ShowModal();
}

bool TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy(StringView AProxy,
                                                             TypeInfoAuthHttp& AInfoAuth) {
  String login;
  String motDePasse;
  const bool valide = SaisirLoginMotDePasse(
      ChargerChaine(SessionsClientsHttpAppGraphique_RS_DemandeAuthentification),
      Format(ChargerChaine(SessionsClientsHttpAppGraphique_RS_AuthentificationProxy), {AProxy}),
      u"", login, motDePasse);
  if (valide) {
    AInfoAuth.Identifiant.AffecterEnClair(login);
    AInfoAuth.MotDePasse.AffecterEnClair(motDePasse);
  }
  // The clear password lives no longer than needed.
  std::fill(motDePasse.begin(), motDePasse.end(), u'\0');
  std::fill(login.begin(), login.end(), u'\0');
  return valide;
}

// Two rules decide the result. The first run needs one successful https test, so one success among
// three is enough; the run after the failure box accepts no failed test, so the same three would
// give false. That second run takes place whatever was done in the configuration form. Closing the
// box without its link returns false with no new test.
bool VerifierConnexionInternet(ISessionsClientsHttp& ASessions, const IPtr<IAttente>& AAttente,
                               uint8_t AOptions, const IPtr<IActualisable>& AActualisable) {
  bool resultat = false;
  try {
    // Taken before the waiting and failure boxes appear; the configuration form opened later uses
    // it as owner.
    TCustomForm* parente = GetFicheParenteDialogue();
    TypeTabResultatsTestsConfigClientsHttp resultats =
        SousPatience(ChargerChaine(SessionsClientsHttpAppGraphique_RS_VerificationConnexion),
                     [&] { return ASessions.Tester(AAttente); });
    const String nom = NomApplication();
    if (AuMoinsUnTestHttpsAbouti(resultats)) {
      resultat = true;
      // Bit 0 counts only on this first run: 1 or 3 shows the message, 2 does not, and a success
      // after configuration is silent.
      if ((AOptions & 1) != 0)
        InformationSimple(
            Format(ChargerChaine(SessionsClientsHttpAppGraphique_RS_AccesInternet), {nom}), u"");
    } else if (AfficherProblemeInternet(nom)) {
      // Sessions that lack the graphical interface give null here: no form opens, and the tests
      // simply run again.
      if (const IPtr<ISessionsClientsHttpAppGraphique> graphique =
              Supports<ISessionsClientsHttpAppGraphique>(&ASessions))
        graphique->EditerConfig(parente, AAttente, true);
      resultats =
          SousPatience(ChargerChaine(SessionsClientsHttpAppGraphique_RS_VerificationConnexion),
                       [&] { return ASessions.Tester(AAttente); });
      resultat = !AuMoinsUnTestEnEchec(resultats);
    }
    // Reached by both success paths and still inside the try: if the refresh raises an Exception,
    // its message is shown and the result stays true.
    if (resultat && AActualisable) AActualisable->Actualiser();
  } catch (const Exception& e) {
    // An Exception from the tests or the form ends here as a message, with the result still false.
    // Other types pass through.
    InformationSimple(e.Message(), u"");
  }
  return resultat;
}
