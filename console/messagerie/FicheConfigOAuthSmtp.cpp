/*
 * Edits the OAuth settings of an SMTP account in a modal form, and requests, refreshes or tries
 * its tokens. The constructor takes the parameters and picks the predefined applications,
 * InitialiserFiche builds and fills the controls, and the click handlers then work on the form's
 * copy. AfficherConfig carries a configuration to the controls and LireConfig carries the controls
 * back, so LireConfig has to run before that copy serves for tokens, a test or the result.
 * FScenario and FUtilisePredefinie decide which fields count and which ones MajVisibilite shows.
 */
#include "console/messagerie/FicheConfigOAuthSmtp.h"

#include <exception>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "CommunProduits/Internet/TestParametresSmtp.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Serialisation/TexteResultats.h"
#include "console/coquille/CasesSansOnClick.h"
#include "console/coquille/VariantesSupport.h"
#include "console/messagerie/EditionConfigOAuthSmtp.h"
#include "console/messagerie/PanneauSansBordure.h"
#include "console/messagerie/RecuperateurJetonsOAuth2ClientGraphique.h"

KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Titre, u"Configuration OAuth");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Scenario, u"Scénario OAuth");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, CodeGrant,
                    u"Application web ou application native (Code Authorization Grant)");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, DeviceGrant,
                    u"Périphérique à entrée limitée (Device Authorization Grant)");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Enregistrement, u"Enregistrement de l'application");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Identifiant, u"Identifiant :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Secret, u"Secret :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, VersAppVesk, u"Revenir à l'application prédéfinie");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, VersAppPerso, u"Utiliser votre application");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, PointTermAutorisation,
                    u"Point de terminaison d'autorisation :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, PointTermPeripherique,
                    u"Point de terminaison de périphérique :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, PointTermJeton, u"Point de terminaison de jeton :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Etendue, u"Autorisations demandées :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Pkce,
                    u"Utiliser PKCE pour une sécurité renforcée (recommandé)");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, DemanderJetons, u"Demander des jetons OAuth");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, ActualiserJetons, u"Actualiser les jetons OAuth");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, TestEMail, u"Tester l'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Succes, u"Succès");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, EnSavoirPlus,
                    u"En savoir plus sur la configuration OAuth");
// Not a text on screen: the language code placed in the documentation link, kept as a resource so
// that it is translated along with the form.
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Langue, u"fr");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, AvecJetons,
                    u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Expiration, u"Expiration du jeton d'accès :");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, SansJetons,
                    u"Il n'y a pas de jeton OAuth pour l'instant");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Incomplete, u"La configuration OAuth est incomplète.");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, Explications,
                    u"L'obtention d'un jeton d'autorisation OAuth nécessite votre authentification "
                    u"auprès de votre service de messagerie.<br/>Par sécurité, cette "
                    u"authentification sera réalisée dans un navigateur externe à l'application.");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, JetonsObtenus,
                    u"Les jetons OAuth ont été obtenus avec succès.");
KZ_CHAINE_RESSOURCE(FicheConfigOAuthSmtp, JetonsActualises,
                    u"Les jetons OAuth ont été actualisés avec succès.");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurConfigOAuth = 560;
constexpr int32_t kMargeConfigOAuth = 8;
constexpr int32_t kHauteurLigneConfigOAuth = 24;
constexpr int32_t kHauteurBoutonsConfigOAuth = 40;
// Also sets the left margin of the two buttons that switch application: 2 * 90 = 180.
constexpr int32_t kLargeurLibelleConfigOAuth = 90;

}  // namespace

TFicheConfigOAuthSmtp::TFicheConfigOAuthSmtp(TCleComposant ACle, TComponent* AOwner,
                                             IPtr<IInformationApplication> AInformationApplication,
                                             TSessionClientsHttp& ASessionHttp,
                                             IPtr<IAttente> AAttente,
                                             const TypeParametresSmtp& AParametres,
                                             StringView AUrlPasserelle, bool AAvecChoixScenario,
                                             TCustomTraceur* ATraceur, bool AShiftEtCtrl)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheConfigOAuthSmtp_RS_Titre), 1),
      FInformationApplication(std::move(AInformationApplication)),
      FSessionHttp(ASessionHttp),
      FAttente(std::move(AAttente)),
      FParametres(AParametres),
      FUrlPasserelle(AUrlPasserelle),
      FAvecChoixScenario(AAvecChoixScenario),
      FTraceur(ATraceur) {
  TypeConfigSmtp& smtp = FParametres.ConfigSmtp;
  // Runs before the server name and login are read, so that the choice of predefined applications
  // works on the completed configuration.
  smtp.CompleterValeursParDefaut();
  // The login serves twice: here to choose the predefined applications, later as the hint handed
  // over with a token request.
  FLoginHint = smtp.Identifiant.GetLoginEnClair();
  // The result stays fixed for the life of the form. The other methods ask it, scenario by
  // scenario, whether an application is available and what its configuration is.
  FPredefinies = ChoisirApplicationsOAuthPredefinies(
      LireConfigServicesEditeur().EnregistrementsOAuth, smtp.NomServeur, FLoginHint, AShiftEtCtrl,
      smtp.ConfigOAuth);
}

// Builds the controls in code, with sizes at 96 dpi, and fills them at the end. The last two calls
// depend on their order: AfficherConfig sets FScenario and FUtilisePredefinie, from which
// MajVisibilite works out what shows and how high the form is.
void TFicheConfigOAuthSmtp::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poOwnerFormCenter);
  SetBorderWidth(1);
  SetClientWidth(kLargeurConfigOAuth);

  // Controls aligned to the top stack by their Top, so 100000 puts a new one below those already
  // there and the order of creation becomes the order on screen. The alignment comes last, once
  // the margins and bounds it uses are set.
  const auto placer = [](TControl& AControle, int32_t AHauteur, int32_t AMargeGauche) {
    AControle.SetMargins({AMargeGauche, kMargeConfigOAuth / 2, kMargeConfigOAuth, 0});
    AControle.SetAlignWithMargins(true);
    AControle.SetBounds(0, 100000, kLargeurConfigOAuth, AHauteur);
    AControle.SetAlign(alTop);
  };
  // Starts with a height of 0. The caller adds the contents, then calls AjusterHauteurAuContenu,
  // without which the group would have no room for them.
  const auto groupe = [&](TKzGroupBox*& AGroupe, const TChaineRessource& ATexte) {
    CreerComposantDans(AGroupe, this);
    AGroupe->SetParent(this);
    AGroupe->SetCaption(ChargerChaine(ATexte));
    placer(*AGroupe, 0, kMargeConfigOAuth);
  };
  // Leaves the placing to the caller. AClic may be empty, as for the two buttons that close the
  // form through their ModalResult.
  const auto bouton = [this](TKzButton*& ABouton, TWinControl* AParent,
                             const TChaineRessource& ATexte, TNotifyEvent AClic) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(AParent);
    ABouton->SetCaption(ChargerChaine(ATexte));
    ABouton->OnClick = AClic;
  };
  // A caption and its edit on one line, in APanneau.
  const auto ligne = [&](TWinControl* AParent, const TChaineRessource& ATexte, auto*& AEdition) {
    TKzSkinPanel* panneau = nullptr;
    CreerComposantDans(panneau, this);
    panneau->SetParent(AParent);
    SansBordure(*panneau);
    placer(*panneau, kHauteurLigneConfigOAuth, kMargeConfigOAuth);
    TKzLabel* libelle = nullptr;
    CreerComposantDans(libelle, this);
    libelle->SetParent(panneau);
    libelle->SetCaption(ChargerChaine(ATexte));
    libelle->SetWidth(kLargeurLibelleConfigOAuth);
    libelle->SetAlign(alLeft);
    // The kind of edit follows from the member passed: a TKzEdit for the identifier, a
    // TKzEditPassword for the secret.
    CreerComposantDans(AEdition, this);
    AEdition->SetParent(panneau);
    AEdition->SetAlign(alClient);
    return panneau;
  };
  // A caption above its edit.
  const auto rubrique = [&](TKzSkinPanel*& APanneau, const TChaineRessource& ATexte,
                            TKzEdit*& AEdition) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    SansBordure(*APanneau);
    // Two lines high, 2 * 24 = 48: the caption takes the upper 24 and the edit, aligned to the
    // client area, the 24 that remain.
    placer(*APanneau, 2 * kHauteurLigneConfigOAuth, kMargeConfigOAuth);
    TKzLabel* libelle = nullptr;
    CreerComposantDans(libelle, this);
    libelle->SetParent(APanneau);
    libelle->SetCaption(ChargerChaine(ATexte));
    libelle->SetHeight(kHauteurLigneConfigOAuth);
    libelle->SetAlign(alTop);
    CreerComposantDans(AEdition, this);
    AEdition->SetParent(APanneau);
    AEdition->SetAlign(alClient);
  };

  groupe(gbScenario, FicheConfigOAuthSmtp_RS_Scenario);
  // The pairs hold the addresses of the members, so that the loop fills rbCodeGrant and
  // rbDeviceGrant themselves. Both share one click handler, which tells them apart by the sender.
  for (auto [radio, texte] : {std::pair{&rbCodeGrant, &FicheConfigOAuthSmtp_RS_CodeGrant},
                              std::pair{&rbDeviceGrant, &FicheConfigOAuthSmtp_RS_DeviceGrant}}) {
    CreerComposantDans(*radio, this);
    (*radio)->SetParent(gbScenario);
    (*radio)->SetCaption(ChargerChaine(*texte));
    placer(**radio, kHauteurLigneConfigOAuth, kMargeConfigOAuth);
    (*radio)->OnClick = TNotifyEvent(this, &TFicheConfigOAuthSmtp::rbScenarioClick);
  }
  gbScenario->AjusterHauteurAuContenu();
  // When hidden, the radio buttons still exist and AfficherConfig still checks one of them, but
  // the scenario remains the one stored in the account.
  gbScenario->SetVisible(FAvecChoixScenario);

  // This group and gbAppVesk carry the same caption because they stand in for each other:
  // MajVisibilite shows exactly one of the two.
  groupe(gbAppPerso, FicheConfigOAuthSmtp_RS_Enregistrement);
  ligne(gbAppPerso, FicheConfigOAuthSmtp_RS_Identifiant, edIdClient);
  ligne(gbAppPerso, FicheConfigOAuthSmtp_RS_Secret, edSecretClient);
  bouton(btnVersAppVesk, gbAppPerso, FicheConfigOAuthSmtp_RS_VersAppVesk,
         TNotifyEvent(this, &TFicheConfigOAuthSmtp::btnVersAppVeskClick));
  placer(*btnVersAppVesk, kHauteurLigneConfigOAuth + 4, kLargeurLibelleConfigOAuth * 2);
  gbAppPerso->AjusterHauteurAuContenu();

  groupe(gbAppVesk, FicheConfigOAuthSmtp_RS_Enregistrement);
  CreerComposantDans(lbAppVesk, this);
  lbAppVesk->SetParent(gbAppVesk);
  // Set once: the label belongs to the whole set of predefined applications and does not change
  // with the scenario.
  lbAppVesk->SetCaption(FPredefinies.Libelle);
  placer(*lbAppVesk, kHauteurLigneConfigOAuth, kMargeConfigOAuth);
  bouton(btnVersAppPerso, gbAppVesk, FicheConfigOAuthSmtp_RS_VersAppPerso,
         TNotifyEvent(this, &TFicheConfigOAuthSmtp::btnVersAppPersoClick));
  placer(*btnVersAppPerso, kHauteurLigneConfigOAuth + 4, kLargeurLibelleConfigOAuth * 2);
  gbAppVesk->AjusterHauteurAuContenu();

  rubrique(pnPointTermAutorisation, FicheConfigOAuthSmtp_RS_PointTermAutorisation,
           edPointTermAutorisation);
  rubrique(pnPointTermPeripherique, FicheConfigOAuthSmtp_RS_PointTermPeripherique,
           edPointTermPeripherique);
  rubrique(pnPointTermJeton, FicheConfigOAuthSmtp_RS_PointTermJeton, edPointTermJeton);
  rubrique(pnEtendue, FicheConfigOAuthSmtp_RS_Etendue, edEtendue);
  CreerComposantDans(cbPkce, this);
  cbPkce->SetParent(this);
  cbPkce->SetCaption(ChargerChaine(FicheConfigOAuthSmtp_RS_Pkce));
  placer(*cbPkce, kHauteurLigneConfigOAuth, kMargeConfigOAuth);
  CreerComposantDans(lbInfoJetons, this);
  lbInfoJetons->SetParent(this);
  placer(*lbInfoJetons, kHauteurLigneConfigOAuth, kMargeConfigOAuth);
  CreerComposantDans(lbEnSavoirPlus, this);
  lbEnSavoirPlus->SetParent(this);
  lbEnSavoirPlus->SetCaption(ChargerChaine(FicheConfigOAuthSmtp_RS_EnSavoirPlus));
  lbEnSavoirPlus->GetFont()->SetStyle(fsUnderline);
  lbEnSavoirPlus->GetFont()->SetColor(clBlue);
  lbEnSavoirPlus->Cursor = crHandPoint;
  lbEnSavoirPlus->OnClick = TNotifyEvent(this, &TFicheConfigOAuthSmtp::lbEnSavoirPlusClick);
  placer(*lbEnSavoirPlus, kHauteurLigneConfigOAuth, kMargeConfigOAuth);

  // Aligned to the bottom, hence outside the stack that MajVisibilite lays out, which adds this
  // panel's height separately.
  CreerComposantDans(PanelBoutons, this);
  PanelBoutons->SetParent(this);
  SansBordure(*PanelBoutons);
  PanelBoutons->SetHeight(kHauteurBoutonsConfigOAuth);
  PanelBoutons->SetAlign(alBottom);
  // With margins of 8 above and below, a panel 40 high leaves 24 for the button. The right margin
  // is 0, so the gap between neighbours comes from the left margin of the next one.
  const auto boutonBas = [&](TKzButton*& ABouton, const TChaineRessource& ATexte, TAlign AAlign,
                             TNotifyEvent AClic) {
    bouton(ABouton, PanelBoutons, ATexte, AClic);
    ABouton->SetMargins({kMargeConfigOAuth, kMargeConfigOAuth, 0, kMargeConfigOAuth});
    ABouton->SetAlignWithMargins(true);
    ABouton->SetAutoSize(true);
    ABouton->SetAlign(AAlign);
  };
  // Each one aligned to the left goes before those already there.
  boutonBas(btnTestEMail, FicheConfigOAuthSmtp_RS_TestEMail, alLeft,
            TNotifyEvent(this, &TFicheConfigOAuthSmtp::btnTestEMailClick));
  boutonBas(btnActualiserJetons, FicheConfigOAuthSmtp_RS_ActualiserJetons, alLeft,
            TNotifyEvent(this, &TFicheConfigOAuthSmtp::btnActualiserJetonsClick));
  boutonBas(btnDemanderJetons, FicheConfigOAuthSmtp_RS_DemanderJetons, alLeft,
            TNotifyEvent(this, &TFicheConfigOAuthSmtp::btnDemanderJetonsClick));
  boutonBas(btnValider, FicheConfigOAuthSmtp_RS_Valider, alRight, {});
  // No handler reads the fields on OK. The modal result closes the form, and the caller then calls
  // GetConfigOAuth, so the controls must still exist at that point.
  btnValider->ModalResult = mrOk;
  boutonBas(btnAnnuler, FicheConfigOAuthSmtp_RS_Annuler, alRight, {});
  btnAnnuler->ModalResult = mrCancel;
  btnAnnuler->Cancel = true;

  // The test mail needs a login and complete sender details, neither of which can be edited here,
  // so the button's visibility is settled once. Whether it is enabled depends on the tokens and is
  // decided in AfficherInfoJetons.
  btnTestEMail->SetVisible(!LoginVide(FParametres.ConfigSmtp.Identifiant) &&
                           !FParametres.ComptesExpediteur.ParametresIncomplets());
  AfficherConfig(FParametres.ConfigSmtp.ConfigOAuth, true);
  MajVisibilite();
}

// Reads the controls once more, since edits made after the last token request or test exist only
// on screen. The tokens need no reading: they are already in the configuration and LireConfig
// leaves them alone.
TypeConfigOAuthSmtp TFicheConfigOAuthSmtp::GetConfigOAuth() {
  LireConfig(FParametres.ConfigSmtp.ConfigOAuth);
  return FParametres.ConfigSmtp.ConfigOAuth.Dupliquer();
}

// AInitial is true for the account's own configuration, when the form opens: the scenario, the
// choice of application and the token line are then set as well. With false, a predefined
// configuration is laid over the fields while the scenario and the tokens stay as they are.
void TFicheConfigOAuthSmtp::AfficherConfig(const TypeConfigOAuthSmtp& AConfig, bool AInitial) {
  if (AInitial) {
    FScenario = AConfig.Scenario;
    // The account counts as using the predefined application when one exists for its scenario and
    // the client identifiers match; the secret is not compared. Disponible is tested first, so
    // that Config is asked only about an available scenario.
    FUtilisePredefinie = FPredefinies.Disponible(FScenario) &&
                         AConfig.IdClient.MemeValeurQue(FPredefinies.Config(FScenario).IdClient);
    (FScenario == TypeScenarioOAuth::soaCodeGrant ? rbCodeGrant : rbDeviceGrant)
        ->CocherSansEvenement(true);
    AfficherInfoJetons();
  }
  // With a predefined application these two edits are left alone, so what the user typed is still
  // there on return. If the form opened on the predefined application, they are blank.
  if (!FUtilisePredefinie) {
    edIdClient->SetText(AConfig.IdClient.GetLoginEnClair());
    edSecretClient->SetText(AConfig.SecretClient.GetMotDePasseEnClair());
  }
  // Unlike the identifier and secret, these fields are overwritten on each call: moving to a
  // predefined application replaces endpoints typed by hand, and moving back does not restore
  // them.
  edPointTermAutorisation->SetText(AConfig.PointTermAutorisation);
  edPointTermPeripherique->SetText(AConfig.PointTermPeripherique);
  edPointTermJeton->SetText(AConfig.PointTermJeton);
  edEtendue->SetText(AConfig.Etendue);
  CocherCaseSansOnClick(*cbPkce, AConfig.Pkce);
}

// Copies the controls into AConfig, hidden ones included: under the code grant, the device
// endpoint is stored too. The token fields are not touched, so tokens obtained earlier survive
// each reading.
void TFicheConfigOAuthSmtp::LireConfig(TypeConfigOAuthSmtp& AConfig) {
  AConfig.Scenario = FScenario;
  if (FUtilisePredefinie) {
    // Taken from the predefined application itself, because AfficherConfig does not put these
    // values into the edits, which may hold the user's own.
    AConfig.IdClient = FPredefinies.Config(FScenario).IdClient;
    AConfig.SecretClient = FPredefinies.Config(FScenario).SecretClient;
  } else {
    AConfig.IdClient.AffecterEnClair(edIdClient->GetText());
    // A typed identifier gets the default comparison mode, whatever mode the previous one carried.
    AConfig.IdClient.ModeComparaison = {};
    AConfig.SecretClient.AffecterEnClair(edSecretClient->GetText());
  }
  AConfig.PointTermAutorisation = edPointTermAutorisation->GetText();
  AConfig.PointTermPeripherique = edPointTermPeripherique->GetText();
  AConfig.PointTermJeton = edPointTermJeton->GetText();
  AConfig.Etendue = edEtendue->GetText();
  AConfig.Pkce = cbPkce->GetChecked();
}

// Derives the layout from FScenario and FUtilisePredefinie alone, so a handler that changes either
// has to call this afterwards, or the form keeps showing the fields of the former choice.
void TFicheConfigOAuthSmtp::MajVisibilite() {
  const bool codeGrant = FScenario == TypeScenarioOAuth::soaCodeGrant;
  gbAppPerso->SetVisible(!FUtilisePredefinie);
  // Without a predefined application for this scenario there is nothing to go back to. This is
  // what lets btnVersAppVeskClick call Config without testing Disponible.
  btnVersAppVesk->SetVisible(FPredefinies.Disponible(FScenario));
  gbAppVesk->SetVisible(FUtilisePredefinie);
  pnPointTermAutorisation->SetVisible(codeGrant);
  cbPkce->SetVisible(codeGrant);
  pnPointTermPeripherique->SetVisible(!codeGrant);
  // Stacked from the top in this order, whatever shows.
  int32_t haut = 0;
  for (TControl* controle :
       {static_cast<TControl*>(gbScenario), static_cast<TControl*>(gbAppPerso),
        static_cast<TControl*>(gbAppVesk), static_cast<TControl*>(pnPointTermAutorisation),
        static_cast<TControl*>(pnPointTermPeripherique), static_cast<TControl*>(pnPointTermJeton),
        static_cast<TControl*>(pnEtendue), static_cast<TControl*>(cbPkce),
        static_cast<TControl*>(lbInfoJetons), static_cast<TControl*>(lbEnSavoirPlus)}) {
    // Hidden controls get a place too, without moving the next one down. Under the code grant, the
    // device endpoint panel receives the same top as the token endpoint panel after it, and so
    // keeps its rank when it shows again.
    controle->SetTop(haut);
    if (controle->GetVisible())
      haut += controle->GetHeight() + controle->GetMargins().Top + controle->GetMargins().Bottom;
  }
  // The margin is a 96 dpi value and is scaled here: at 144 dpi, 8 * 144 / 96 = 12. The heights
  // come from the controls and are added as they are.
  SetClientHeight(haut + kMargeConfigOAuth * GetCurrentPPI() / 96 + PanelBoutons->GetHeight());
}

// Works from the stored configuration, not from the controls. It runs when the form opens and
// again after each successful request or refresh, which keeps the text and both buttons in step
// with the tokens.
void TFicheConfigOAuthSmtp::AfficherInfoJetons() {
  const TypeConfigOAuthSmtp& config = FParametres.ConfigSmtp.ConfigOAuth;
  if (config.AvecJetons)
    lbInfoJetons->SetCaption(
        ChargerChaine(FicheConfigOAuthSmtp_RS_AvecJetons) + u" " +
        ChargerChaine(FicheConfigOAuthSmtp_RS_Expiration) + u" " +
        FormatDateTime(u"dd/mm/yyyy hh:nn:ss", TickEnDateTime(config.ExpirationJetonAcces, false)));
  else
    lbInfoJetons->SetCaption(ChargerChaine(FicheConfigOAuthSmtp_RS_SansJetons));
  btnActualiserJetons->SetEnabled(config.AvecJetons);
  // Tokens due for renewal disable the test. A successful refresh calls this method again and so
  // re-evaluates the button.
  btnTestEMail->SetEnabled(config.AvecJetons && !config.JetonsOAuthAMettreAJour());
}

void TFicheConfigOAuthSmtp::rbScenarioClick(TObject* ASender) {
  FScenario = ASender == rbDeviceGrant ? TypeScenarioOAuth::soaDeviceGrant
                                       : TypeScenarioOAuth::soaCodeGrant;
  // A predefined application is looked up again for the new scenario: if there is one, its
  // endpoints replace those shown, otherwise the form falls back to the user's own fields. Someone
  // already on their own application keeps everything typed.
  if (FUtilisePredefinie) {
    if (FPredefinies.Disponible(FScenario))
      AfficherConfig(FPredefinies.Config(FScenario), false);
    else
      FUtilisePredefinie = false;
  }
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppVeskClick(TObject*) {
  // Set before AfficherConfig, which tests it to leave the user's own identifier and secret in
  // their edits.
  FUtilisePredefinie = true;
  AfficherConfig(FPredefinies.Config(FScenario), false);
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppPersoClick(TObject*) {
  // The fields are not refilled: the endpoints keep the predefined values as a starting point, and
  // the identifier and secret show what they held before.
  FUtilisePredefinie = false;
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnDemanderJetonsClick(TObject*) { ObtenirJetons(false); }

void TFicheConfigOAuthSmtp::btnActualiserJetonsClick(TObject*) { ObtenirJetons(true); }

// Common path of the request and the refresh: read the form, check it, run the operation that
// fits, then update the token line. The configuration is a reference into FParametres, so new
// tokens are part of what GetConfigOAuth returns, even if no other field changes.
void TFicheConfigOAuthSmtp::ObtenirJetons(bool AActualiser) {
  try {
    TypeConfigOAuthSmtp& config = FParametres.ConfigSmtp.ConfigOAuth;
    LireConfig(config);
    // What counts as incomplete depends on the operation, hence the argument. The exception goes
    // to the handler below, so this case is reported in the same way as an Exception raised during
    // the request.
    if (config.ParametresIncomplets(AActualiser))
      throw Exception(ChargerChaine(FicheConfigOAuthSmtp_RS_Incomplete));
    // The explanation about the external browser accompanies a new request only; a refresh passes
    // an empty text.
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente, FSessionHttp, FScenario, FUrlPasserelle, config.PointTermAutorisation,
        config.PointTermPeripherique, config.PointTermJeton, config.IdClient, config.SecretClient,
        config.Etendue, FLoginHint, config.Pkce,
        AActualiser ? String() : ChargerChaine(FicheConfigOAuthSmtp_RS_Explications), false);
    bool ok = false;
    if (AActualiser)
      recuperateur.ActualiserJetons(ok, config.AvecJetons, config.JetonAcces,
                                    config.JetonActualisation, config.ExpirationJetonAcces);
    else if (FScenario == TypeScenarioOAuth::soaCodeGrant)
      recuperateur.DemanderJetonsCodeGrant(this, FTraceur, ok, config.AvecJetons, config.JetonAcces,
                                           config.JetonActualisation, config.ExpirationJetonAcces);
    else
      recuperateur.DemanderJetonsDeviceGrant(this, FTraceur, ok, config.AvecJetons,
                                             config.JetonAcces, config.JetonActualisation,
                                             config.ExpirationJetonAcces);
    // Without success there is no message here, and the token line and buttons stay as they were.
    if (!ok) return;
    AfficherInfoJetons();
    ErreurSimple(ChargerChaine(AActualiser ? FicheConfigOAuthSmtp_RS_JetonsActualises
                                           : FicheConfigOAuthSmtp_RS_JetonsObtenus));
  } catch (const Exception& AErreur) {
    InformationSimple(AErreur.Message(), u"");
  }
}

void TFicheConfigOAuthSmtp::btnTestEMailClick(TObject*) {
  // The test uses the fields as they stand on screen, even before OK. This has to come before
  // FParametres is handed to the test below.
  LireConfig(FParametres.ConfigSmtp.ConfigOAuth);
  // The case-by-case confirmation does not apply: the only recipient is the sender's own address.
  const auto gestionnaire =
      CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
          CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
          nullptr);
  // The SMTP method is the only one added to this manager, which is created for this one test.
  gestionnaire->AjouterConstructeur(CreerReference<TConstructeurMethodeSmtpAsync>(FAttente).get());
  TTestParametresSMTP test(FInformationApplication);
  test.ParametresSmtp = FParametres;
  test.GestionnaireMethodeEnvoiEMail = gestionnaire;
  test.Traceur = FTraceur;
  const IPtr<IResultat> resultat = test.Tester(nullptr);
  // No result object means success; otherwise its contents are shown, separated by line ends.
  ErreurSimple(resultat ? ResultatEnTexte(*resultat, u"\r\n")
                        : ChargerChaine(FicheConfigOAuthSmtp_RS_Succes));
}

void TFicheConfigOAuthSmtp::lbEnSavoirPlusClick(TObject*) {
  OuvrirDansBureau(ConstruireLienDocumentation(*FInformationApplication, u"configuration_oauth",
                                               ChargerChaine(FicheConfigOAuthSmtp_RS_Langue),
                                               u"TFicheConfigOAuthSmtp"));
}

// Needs to run before the SMTP frame's button is used. The callback captures nothing: what it
// needs comes from the request, so it can be kept for the whole run of the program.
void EnregistrerFicheConfigOAuthSmtp() {
  DefinirEditionConfigOAuthSmtp(
      [](const TypeDemandeConfigOAuthSmtp& ADemande) -> std::optional<TypeConfigOAuthSmtp> {
        // The constructor takes the session by reference, so a null pointer has to be stopped
        // here. The caller sees the same answer as after Cancel.
        if (!ADemande.Session) return std::nullopt;
        // The null argument is the tracer: forms opened this way pass none to token requests or
        // tests. The state of the keys is read now, as the form is created.
        auto* fiche = CreerComposant<TFicheConfigOAuthSmtp>(
            ADemande.Proprietaire, ADemande.InformationApplication, *ADemande.Session,
            ADemande.Attente, ADemande.Parametres, ADemande.UrlPasserelle,
            ADemande.AvecChoixScenario, nullptr, ExactementMajCtrl());
        // Destroys the form on each way out, including an exception from ShowModal. On OK, the
        // returned configuration is built before this destructor runs, so GetConfigOAuth still has
        // its controls.
        struct TLiberation {
          TFicheConfigOAuthSmtp* Fiche;
          ~TLiberation() { Detruire(Fiche); }
        } liberation{fiche};
        // Tokens obtained before a Cancel are dropped together with the form.
        if (fiche->ShowModal() != mrOk) return std::nullopt;
        return fiche->GetConfigOAuth();
      });
}
